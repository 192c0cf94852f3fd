#pragma once
// The waiter's order entry for one table (or none): search and category chips over the cached
// POS menu, a painted dish grid, an options sheet for sizes and add-ons, the cart and its
// review sheet with the guest count, and the send as an unpaid dine-in order. Pushed on the
// navigator; it closes with true once the order is placed or saved offline.

#include "app_state/app_state.h"
#include "core/json.h"
#include "features/pos/model/pos_cart_model.h"
#include "features/pos/pos_guest_count.h"
#include "ui/ui_completion.h"
#include "ui/ui_overlay.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

namespace kordal {

class AppState;
class Overlay;
class PosGuestCountField;
class WaiterItemGrid;

// What the options sheet gives back.
struct WaiterChoiceResult {
  std::optional<qint64> variationId;
  std::vector<qint64> addonIds;
  int quantity = 1;
};

namespace detail {

// The sheet of a dish with options: size, add-ons, quantity and the line price.
class WaiterOptionsSheet : public QWidget {
  Q_OBJECT
public:
  WaiterOptionsSheet(AppState &appState, Json item, QWidget *parent = nullptr);

  std::optional<qint64> variation() const { return _variation; }
  std::vector<qint64> addonIds() const;
  int quantity() const { return _quantity; }
  // formatMoney of the unit price of the choice times the quantity.
  QString priceText() const;
  void selectVariation(qint64 id);
  void toggleAddon(qint64 id);
  void setQuantity(int quantity);
  void accept();
  void dismiss();
  Completion<std::optional<WaiterChoiceResult>> result() const { return _result; }
  void setOverlay(Overlay *overlay) { _overlay = overlay; }

private:
  void _refresh();
  void _close(std::optional<WaiterChoiceResult> result);

  AppState &_appState;
  Json _item;
  Json _variations;
  Json _addons;
  std::optional<qint64> _variation;
  QSet<qint64> _chosen;
  int _quantity = 1;
  Completion<std::optional<WaiterChoiceResult>> _result;
  QPointer<Overlay> _overlay;
  std::vector<std::pair<qint64, QPushButton *>> _variationChips;
  std::vector<std::pair<qint64, QPushButton *>> _addonChips;
  QPushButton *_minus = nullptr;
  QPushButton *_plus = nullptr;
  QLabel *_quantityLabel = nullptr;
  QLabel *_price = nullptr;
};

class WaiterReviewSheet;

} // namespace detail

class WaiterOrderScreen : public QWidget {
  Q_OBJECT
public:
  WaiterOrderScreen(AppState &appState, std::optional<Json> table, std::optional<qint64> waiterId,
                    QWidget *parent = nullptr);
  ~WaiterOrderScreen() override;

  const PosCart &cart() const { return _cart; }
  bool sending() const { return _sending; }
  bool takesPaymentFirst() const { return _takesPaymentFirst; }
  bool kotTriggerLoaded() const { return _kotLoaded; }
  std::optional<qint64> selectedCategory() const { return _category; }
  QString title() const;
  WaiterItemGrid *grid() const { return _grid; }
  // The review sheet's guest field while the sheet is open; null otherwise.
  PosGuestCountField *guestField() const { return _guests; }
  const QString &guestText() const { return _guestText; }
  std::optional<QString> guestError() const { return _guestError; }
  detail::WaiterOptionsSheet *optionsSheet() const { return _options; }
  detail::WaiterReviewSheet *reviewSheet() const { return _reviewSheet; }
  double cartTotal() const;

  void setSearch(const QString &text);
  void selectCategory(std::optional<qint64> id);
  void _tapItem(Json item);
  void _addToCart(qint64 itemId, std::optional<qint64> variationId, std::vector<qint64> addonIds,
                  int quantity);
  void _setQuantity(const CartKey &key, int quantity);
  void _review();
  // The review sheet's send button.
  void _sendPressed();
  QCoro::Task<> _placeOrder();

protected:
  void hideEvent(QHideEvent *event) override;

private:
  friend class detail::WaiterReviewSheet;
  QCoro::Task<> _loadKotTrigger();
  QCoro::Task<> _openOptions(Json item);
  void _buildChips();
  void _refreshGrid();
  void _refreshBar();
  void _refreshReview();

  AppState &_appState;
  std::optional<Json> _table;
  std::optional<qint64> _waiterId;
  PosCart _cart;
  std::optional<qint64> _category;
  QString _search;
  bool _sending = false;
  bool _takesPaymentFirst = false;
  bool _kotLoaded = false;
  std::optional<QString> _guestError;
  QString _guestText;

  QLineEdit *_searchField = nullptr;
  QWidget *_chipStrip = nullptr;
  QHBoxLayout *_chips = nullptr;
  std::vector<std::pair<std::optional<qint64>, QPushButton *>> _chipButtons;
  WaiterItemGrid *_grid = nullptr;
  QLabel *_noItems = nullptr;
  QPushButton *_reviewButton = nullptr;
  QPointer<PosGuestCountField> _guests;
  QPointer<detail::WaiterOptionsSheet> _options;
  QPointer<detail::WaiterReviewSheet> _reviewSheet;
  QPointer<Overlay> _reviewOverlay;
};

namespace detail {

// The review sheet: the cart lines with their minus and plus buttons, the guest count, the
// total and "Send to kitchen". It redraws itself from the screen's cart.
class WaiterReviewSheet : public QWidget {
  Q_OBJECT
public:
  WaiterReviewSheet(AppState &appState, WaiterOrderScreen *screen, QWidget *parent = nullptr);

  QPushButton *sendButton() const { return _send; }
  // Redraws the lines, total and send button.
  void refresh();
  void close();

private:
  AppState &_appState;
  QPointer<WaiterOrderScreen> _screen;
  QVBoxLayout *_lines = nullptr;
  QLabel *_total = nullptr;
  QPushButton *_send = nullptr;
};

} // namespace detail

} // namespace kordal
