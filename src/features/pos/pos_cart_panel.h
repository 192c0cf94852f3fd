#pragma once
// The till's cart panel: the header, the order fields (type, table, waiter, guests, customer,
// marketplace), the cart lines, the discount and service fields, the totals and the submit
// button. Over an order being edited it shows that order in the header, a variation picker per
// line and the save button, without the order fields and the discount row. It holds no state
// of its own: it shows the POS state and sends every change back through the state's setters.
// Its widgets are made once; update() changes them in place, so a field being typed in keeps
// its focus and cursor.

#include "core/json.h"
#include "features/pos/model/pos_cart_model.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kordal {

class AppState;
class FlowLayout;
class PosGuestCountField;
class PosScreenState;
class PosTotalsView;
class Spinner;

namespace detail {

class CartLineRow;

class Cart : public QWidget {
  Q_OBJECT
public:
  // onSubmit: the submit callback (the sheet closes itself first).
  Cart(PosScreenState &state, std::function<void()> onSubmit, QWidget *parent = nullptr);
  ~Cart() override;

  // Shows the state; widgets are changed only where they differ.
  void update();

  // Table label of a table row: its trimmed name, else "Table" and its tableNumber.
  static QString tableLabel(const AppState &appState, const Json &row);
  // The submit button's label for the state.
  static QString submitLabel(const AppState &appState, const PosScreenState &state);

  bool tall() const { return _tall; }
  // A short panel shows the order fields (rather than their summary line).
  bool fieldsOpen() const { return _fieldsOpen; }
  PosGuestCountField *guestField() const { return _guests; }

protected:
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  void _build();
  void _placeControls();
  // The one-line summary of the order fields that stands for them on a short panel.
  void _updateFieldsToggle();
  void _updateHeader();
  void _updateControls();
  void _updateMarketplaces();
  void _updateLines();
  void _updateBottom();
  QPushButton *_typeButton(const QString &value, const QString &label);
  const Json *_menuItem(qint64 id);

  PosScreenState &_state;
  AppState &_appState;
  std::function<void()> _onSubmit;
  bool _tall = false;
  bool _updating = false;

  QLabel *_title = nullptr;
  QLabel *_subtitle = nullptr; // the edited order's customer, type and payment
  QLabel *_count = nullptr;
  QPushButton *_newOrder = nullptr;
  QToolButton *_detach = nullptr;

  QWidget *_fixedArea = nullptr;
  QVBoxLayout *_fixedLayout = nullptr;
  QFrame *_fixedDivider = nullptr;
  QWidget *_controls = nullptr;
  QScrollArea *_scroll = nullptr;
  QVBoxLayout *_scrollLayout = nullptr;
  QWidget *_controlsSlot = nullptr; // in the scrolling list on a short panel
  QVBoxLayout *_controlsSlotLayout = nullptr;
  // A short panel folds the order fields into this summary line, so the lines keep the room;
  // pressing it shows the fields above the lines.
  QPushButton *_fieldsToggle = nullptr;
  bool _fieldsOpen = false;
  QString _fieldsSummary;

  std::vector<std::pair<QString, QPushButton *>> _types;
  QWidget *_dineIn = nullptr;
  QLabel *_tableEmpty = nullptr;
  QComboBox *_table = nullptr;
  QComboBox *_waiter = nullptr;
  PosGuestCountField *_guests = nullptr;
  QWidget *_marketplace = nullptr;
  QLabel *_marketplaceCaption = nullptr;
  FlowLayout *_marketplaceFlow = nullptr;
  QPushButton *_direct = nullptr;
  std::vector<std::pair<qint64, QPushButton *>> _marketplaceTiles;
  QWidget *_orderIdBlock = nullptr;
  QLabel *_orderIdLabel = nullptr;
  QLineEdit *_orderId = nullptr;
  QLabel *_orderIdNote = nullptr;
  QComboBox *_customer = nullptr;

  QWidget *_linesBox = nullptr;
  QVBoxLayout *_linesLayout = nullptr;
  std::vector<CartLineRow *> _lines;
  QLabel *_empty = nullptr;

  QWidget *_discountRow = nullptr;
  QLabel *_discountLabel = nullptr;
  QLineEdit *_discount = nullptr;
  QPushButton *_fixed = nullptr;
  QPushButton *_percentage = nullptr;
  QLabel *_serviceLabel = nullptr;
  QLineEdit *_service = nullptr;
  PosTotalsView *_totals = nullptr;
  QWidget *_totalsRoom = nullptr; // the height of the discount and service rows while absent
  QLabel *_totalLabel = nullptr;
  QLabel *_total = nullptr;
  QLabel *_previewNote = nullptr; // edit mode: the server prices the saved order
  QWidget *_reprintRow = nullptr;
  QPushButton *_reprint = nullptr;
  QPushButton *_labels = nullptr;
  QPushButton *_submit = nullptr;
  Spinner *_spinner = nullptr;

  // Rows the pickers were last filled from (their identity).
  // What the pickers were last filled from: the source object and the language.
  std::pair<const void *, QString> _tablesFrom{};
  std::pair<const void *, QString> _customersFrom{};
  std::pair<const void *, QString> _marketplacesFrom{};
  const void *_menuIndexOf = nullptr;
  std::map<qint64, const Json *> _menuIndex;
};

} // namespace detail
} // namespace kordal
