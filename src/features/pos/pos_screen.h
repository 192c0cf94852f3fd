#pragma once
// The cashier's order-taking screen, the shell's POS page: the header with the item search and
// the printers button, the category strip (with the kitchen filter when there are kitchens to
// choose), the item grid or an empty state, and the cart — a side panel on wide windows, a
// bottom sheet behind a floating button on narrow ones. It rebuilds from its state and from
// five values of the application state (language, POS menu, busy, refreshing, online) only;
// widgets are made once per arrangement and changed in place.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "features/pos/pos_screen_state.h"

#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QToolButton>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kordal {

class Overlay;
class PosItemGrid;
struct PosGridItem;
class SkeletonGrid;

namespace detail {

class Cart;
class Categories;
class UnpaidRail;

// One line that cuts its text with "…" when narrower, the whole text in its tooltip.
class LineLabel : public QLabel {
  Q_OBJECT
public:
  explicit LineLabel(QWidget *parent = nullptr);
  void setWhole(const QString &text);
  QString whole() const { return _whole; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  void _fit();
  QString _whole;
};

class PosHeader : public QWidget {
  Q_OBJECT
public:
  PosHeader(AppState &appState, QWidget *parent = nullptr);
  void update();
  QLineEdit *search() const { return _search; }
  // The least width that shows the title's start, a search field of 120 and the printers button.
  int leastWidth() const;

Q_SIGNALS:
  void searchEdited(const QString &text);
  void printersRequested();

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void _fitSearch();

  AppState &_appState;
  LineLabel *_title;
  LineLabel *_status;
  QLineEdit *_search;
  QToolButton *_printers;
};

class KitchenFilter : public QToolButton {
  Q_OBJECT
public:
  KitchenFilter(AppState &appState, QWidget *parent = nullptr);
  // The entries (id, name); whether "My kitchens" is offered; the effective value.
  void setEntries(const QList<PosKitchenEntry> &entries, bool offerMine, qint64 effective);
  QMenu *entryMenu() const { return _menu; }
  qint64 current() const { return _current; }
  // The label of an entry as the menu shows it.
  static QString entryLabel(const AppState &appState, const PosKitchenEntry &entry);

Q_SIGNALS:
  void picked(qint64 value);

protected:
  void paintEvent(QPaintEvent *event) override;
  QSize sizeHint() const override;

private:
  void _fill();

  AppState &_appState;
  QMenu *_menu;
  QList<PosKitchenEntry> _entries;
  bool _offerMine = false;
  qint64 _current = 0;
  QString _label;
  QString _filledFor; // entries, offer, language and value the menu was filled for
};

class NoMatch : public QWidget {
  Q_OBJECT
public:
  NoMatch(AppState &appState, QWidget *parent = nullptr);
  void update(bool kitchenFilterShown);

private:
  AppState &_appState;
  QLabel *_text;
};

class OfflineEmpty : public QWidget {
  Q_OBJECT
public:
  OfflineEmpty(AppState &appState, QWidget *parent = nullptr);
  void update();

private:
  AppState &_appState;
  QLabel *_text;
  QPushButton *_sync;
};

// What the grid filters, made once per menu item list.
struct PosMenuIndex {
  const Json *source = nullptr;
  PosJsonPtr owner;
  std::vector<PosGridItem> cards;
  std::vector<QString> lowerNames;
  std::vector<qint64> kitchens;
  std::vector<qint64> categories;
};

} // namespace detail

class PosScreen : public QWidget {
  Q_OBJECT
public:
  explicit PosScreen(AppState &appState, QWidget *parent = nullptr);
  // Edit mode: the items of an existing order (no unpaid-bills rail).
  PosScreen(AppState &appState, std::shared_ptr<PosOrderEdit> edit, QWidget *parent = nullptr);
  ~PosScreen() override;

  PosScreenState &state() const { return *_state; }
  // Wide (side panel) or narrow (floating button and sheet) arrangement.
  bool wide() const { return _wide; }
  PosItemGrid *grid() const { return _grid; }
  detail::Cart *cartPanel() const { return _cart; }
  // The unpaid-bills rail; null in edit mode.
  detail::UnpaidRail *rail() const { return _rail; }
  // The cart sheet of a narrow window while it is open.
  detail::Cart *sheetCart() const;
  // How many times the screen was rebuilt (tests: background changes do not rebuild).
  int rebuildCount() const { return _rebuilds; }
  // The user's kitchens among the filter's entries, as handed to the state.
  static QSet<qint64> myKitchensAmong(const QList<qint64> &userKitchens,
                                      const QList<PosKitchenEntry> &entries);

  // The cart sheet (narrow windows).
  void showCart();
  void closeCart();
  // A dish's tap: its options first when it has any, else one unit.
  QCoro::Task<> tapItem(qint64 menuItemId);

protected:
  void resizeEvent(QResizeEvent *event) override;
  bool event(QEvent *event) override;

private:
  using Slice = std::tuple<QString, const void *, bool, bool, bool>;

  void _rebuild();
  void _arrange();
  void _updateRail();
  void _fitRow();
  void _placeRail();
  void _updateBody(const std::vector<int> &visible, bool filterShown);
  std::vector<int> _visibleRows(qint64 kitchen, const std::optional<QSet<qint64>> &categories);
  const detail::PosMenuIndex &_index();
  void _submitFromSheet();
  void _openPrinters();

  AppState &_appState;
  std::unique_ptr<PosScreenState> _state;
  std::unique_ptr<StateSlice<Slice>> _slice;
  // The collapsed rail's strip.
  static constexpr int kRailStripWidth = 44;

  bool _wide = true;
  bool _railFloats = false; // the open rail lies over the main column
  bool _railOpen = false;
  bool _arranged = false;
  bool _rebuilding = false;
  int _rebuilds = 0;
  detail::PosMenuIndex _menuIndex;

  QHBoxLayout *_row = nullptr;
  detail::UnpaidRail *_rail = nullptr; // null in edit mode
  QWidget *_main = nullptr;
  detail::PosHeader *_header = nullptr;
  detail::Categories *_categories = nullptr;
  detail::KitchenFilter *_kitchenFilter = nullptr;
  QStackedWidget *_body = nullptr;
  PosItemGrid *_grid = nullptr;
  SkeletonGrid *_skeleton = nullptr;
  int _skeletonColumns = 0;
  detail::NoMatch *_noMatch = nullptr;
  detail::OfflineEmpty *_offline = nullptr;
  detail::Cart *_cart = nullptr;
  QPushButton *_cartButton = nullptr;
  QPointer<Overlay> _sheet;
  QPointer<detail::Cart> _sheetCart;
};

} // namespace kordal
