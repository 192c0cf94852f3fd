/*
 * Builds the till screen: a header with search and a printers button, a kitchen filter and
 * category chips, a stacked body, a cart, and, outside order editing, an unpaid-bills rail. The
 * body shows the item grid, a no-match note, a loading skeleton or an offline sync prompt.
 * PosScreenState holds the sale. Its changed signal, and any change in locale, menu, busy,
 * refreshing or online status, runs _rebuild, which recomputes the filters and pushes them into
 * every child. _arrange and _fitRow size the cart and rail from the window width: wide windows
 * show the cart beside the grid, while narrow ones use a floating button that opens the cart as a
 * bottom sheet.
 */
#include "features/pos/pos_screen.h"

#include <QVariantAnimation>

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/pos/pos_cart_panel.h"
#include "features/pos/pos_categories.h"
#include "features/pos/pos_item_grid.h"
#include "features/pos/pos_item_options_dialog.h"
#include "features/pos/pos_screen_icons.h"
#include "features/pos/pos_texts.h"
#include "features/pos/pos_unpaid_rail.h"
#include "features/printing_ui/printing_setup_screen.h"
#include "ui/ui_button_text.h"
#include "ui/ui_icons.h"
#include "ui/ui_navigator.h"
#include "ui/ui_overlay.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_theme.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kordal {

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

// The icon is drawn as a square pixmap of the given size in the secondary-text colour.
QLabel *iconLabel(PosIcon icon, int size, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setPixmap(posIcon(icon, themeColor(ColorRole::secondaryText)).pixmap(size, size));
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// Builds a change key with one "id=name" line per entry. Example: entries 3 "Grill" and 5 unnamed
// give "3=Grill\n5=\n".
QString joinEntries(const QList<PosKitchenEntry> &entries) {
  QString key;
  for (const PosKitchenEntry &e : entries)
    key += QString::number(e.id) + QLatin1Char('=') + e.name + QLatin1Char('\n');
  return key;
}

// If the navigator has gone, nothing owns the page, so it is deleted here.
QCoro::Task<> pushPage(QPointer<Navigator> navigator, QWidget *page) {
  if (!navigator) {
    delete page;
    co_return;
  }
  Navigator::Result result = co_await navigator->push(page);
  Q_UNUSED(result);
}

} // namespace

namespace detail {

// ---- header

LineLabel::LineLabel(QWidget *parent) : QLabel(parent) {
  // The text is plain and the height fixed; the width may shrink, and _fit elides the text to
  // whatever width is left.
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// updateGeometry is needed because the size hint is measured from the whole text, not from the
// elided text shown.
void LineLabel::setWhole(const QString &text) {
  if (text == _whole) return;
  _whole = text;
  updateGeometry();
  _fit();
}

// The hint is the width of the whole, uncut text plus margins and one extra pixel.
QSize LineLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  return {fontMetrics().horizontalAdvance(_whole) + m.left() + m.right() + 1,
          QLabel::sizeHint().height()};
}

// A zero minimum width lets layouts squeeze the label; the text is then elided rather than the row
// overflowing.
QSize LineLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void LineLabel::resizeEvent(QResizeEvent *event) {
  QLabel::resizeEvent(event);
  _fit();
}

void LineLabel::changeEvent(QEvent *event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    updateGeometry();
    _fit();
  }
}

// The text is elided to the content width, and the tooltip carries the whole text only when
// something was cut. Each is set only when it changed, which avoids needless repaints.
void LineLabel::_fit() {
  const QString shown = fontMetrics().elidedText(_whole, Qt::ElideRight, contentsRect().width());
  if (text() != shown) setText(shown);
  const QString tip = shown == _whole ? QString() : _whole;
  if (toolTip() != tip) setToolTip(tip);
}

PosHeader::PosHeader(AppState &appState, QWidget *parent)
    : QWidget(parent), _appState(appState), _title(new LineLabel(this)),
      _status(new LineLabel(this)), _search(new QLineEdit(this)), _printers(new QToolButton(this)) {
  setObjectName(QStringLiteral("pos-header"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::sm);
  row->setSpacing(Spacing::md);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  _title->setObjectName(QStringLiteral("pos-title"));
  setKitFont(_title, TextSize::titleLarge, 900);
  _status->setObjectName(QStringLiteral("pos-status"));
  setTextRole(_status, TextRole::caption);
  setInk(_status, ColorRole::secondaryText);
  texts->addWidget(_title);
  texts->addWidget(_status);
  row->addLayout(texts, 1);
  _search->setObjectName(QStringLiteral("pos-search"));
  _search->addAction(kitIcon(KitIcon::search, ColorRole::secondaryText),
                     QLineEdit::LeadingPosition);
  _search->setClearButtonEnabled(false);
  row->addWidget(_search);
  _printers->setObjectName(QStringLiteral("pos-printers"));
  _printers->setIcon(kitIcon(KitIcon::printer, ColorRole::onSurface));
  _printers->setIconSize(QSize(22, 22));
  setButtonKind(_printers, ButtonKind::icon);
  row->addWidget(_printers);
  connect(_search, &QLineEdit::textEdited, this, &PosHeader::searchEdited);
  connect(_printers, &QToolButton::clicked, this, &PosHeader::printersRequested);
  // Fills every text once at construction; _rebuild calls update again on each change.
  update();
}

void PosHeader::update() {
  _title->setWhole(_appState.bilingual(PosText::pointOfSale));
  // The status line follows connectivity: one text while online, another while offline.
  _status->setWhole(_appState.isOnline() ? _appState.bilingual(PosText::serverPricingEnabled)
                                         : _appState.bilingual(PosText::offlineMenuQueueActive));
  const QString hint = _appState.bilingual(PosText::searchItems);
  if (_search->placeholderText() != hint) _search->setPlaceholderText(hint);
  _printers->setToolTip(_appState.bilingual(PosText::printers));
  _fitSearch();
}

void PosHeader::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  _fitSearch();
}

// Adds the margins, the two gaps, the title capped at 72 scaled pixels, the least search width of
// 120 scaled pixels and the printers button.
int PosHeader::leastWidth() const {
  const QMargins m = layout()->contentsMargins();
  const int title = std::min(_title->sizeHint().width(), static_cast<int>(scaledSize(this, 72)));
  return m.left() + m.right() + 2 * layout()->spacing() + title +
         static_cast<int>(scaledSize(this, 120)) + _printers->sizeHint().width();
}

void PosHeader::_fitSearch() {
  // 280 (170 on compact windows), narrower when the title would be cut to a few letters.
  const int wanted = isAtLeast(this, WindowSize::medium) ? 280 : 170;
  const int least = static_cast<int>(scaledSize(this, 120));
  // room is the window width less everything except the search box at its least width. Example, on
  // a medium window at scale 1: a width of 500 with a least width of 400 gives room 220, and
  // clamp(220, 120, 280) is 220.
  const int room = width() - (leastWidth() - least);
  const int search = std::clamp(room, std::min(least, wanted), wanted);
  if (_search->width() != search || _search->minimumWidth() != search)
    _search->setFixedWidth(search);
}

// ---- kitchen filter

KitchenFilter::KitchenFilter(AppState &appState, QWidget *parent)
    : QToolButton(parent), _appState(appState), _menu(new QMenu(this)) {
  setObjectName(QStringLiteral("pos-kitchen"));
  // The menu opens on the first click. The chosen action's data, a kitchen id, is emitted through
  // picked.
  setPopupMode(QToolButton::InstantPopup);
  setMenu(_menu);
  setCursor(Qt::PointingHandCursor);
  setFixedHeight(40);
  connect(_menu, &QMenu::triggered, this,
          [this](QAction *action) { Q_EMIT picked(action->data().toLongLong()); });
}

// An unnamed kitchen is labelled with the kitchen prefix and its id.
QString KitchenFilter::entryLabel(const AppState &appState, const PosKitchenEntry &entry) {
  if (!entry.name.isEmpty()) return entry.name;
  return appState.bilingual(PosText::kitchenPrefix) + QString::number(entry.id);
}

void KitchenFilter::setEntries(const QList<PosKitchenEntry> &entries, bool offerMine,
                               qint64 effective) {
  // The key covers the entries, the "mine" offer, the locale and the selected value. The menu is
  // refilled only when one of these changed, which includes a language switch.
  const QString key = joinEntries(entries) + (offerMine ? u("mine") : QString()) +
                      _appState.locale() + QLatin1Char('@') + QString::number(effective);
  if (key == _filledFor) return;
  _filledFor = key;
  _entries = entries;
  _offerMine = offerMine;
  _current = effective;
  _fill();
}

void KitchenFilter::_fill() {
  _menu->clear();
  struct Choice {
    qint64 value;
    QString label;
  };
  QList<Choice> choices;
  // The value 0 means all kitchens and -1 means the user's own kitchens; the latter is offered
  // only when asked for. Kitchen ids follow.
  choices.push_back({0, _appState.bilingual(PosText::allKitchens)});
  if (_offerMine) choices.push_back({-1, _appState.bilingual(PosText::myKitchens)});
  for (const PosKitchenEntry &entry : _entries)
    choices.push_back({entry.id, entryLabel(_appState, entry)});
  const auto current = std::find_if(choices.begin(), choices.end(),
                                    [this](const Choice &c) { return c.value == _current; });
  // A selected value that is not among the choices shows as "all kitchens".
  const qint64 shown = current == choices.end() ? 0 : current->value;
  _label = current == choices.end() ? choices.front().label : current->label;
  for (const Choice &choice : choices) {
    QAction *action = _menu->addAction(buttonText(choice.label));
    action->setObjectName(QStringLiteral("pos-kitchen-") + QString::number(choice.value));
    action->setData(choice.value);
    action->setCheckable(true);
    action->setChecked(choice.value == shown);
  }
  setToolTip(_appState.bilingual(PosText::filterByKitchen));
  // The "active" property drives the highlighted border and fill in paintEvent.
  setProperty("active", shown != 0);
  updateGeometry();
  QWidget::update();
}

QSize KitchenFilter::sizeHint() const {
  const int max = isAtLeast(this, WindowSize::medium) ? 220 : 136;
  const QFontMetrics metrics(kitFont(13, 700));
  // The widths mirror the layout of paintEvent: 12 padding, a 17 icon, an 8 gap, the label, 6, an
  // 18 chevron and 10 padding. The result is capped at 220, or 136 on compact windows.
  const int width = 12 + 17 + 8 + metrics.horizontalAdvance(_label) + 6 + 18 + 10;
  return {std::min(max, width), 40};
}

void KitchenFilter::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool active = property("active").toBool();
  const QColor primary = themeColor(ColorRole::primary);
  // The half-pixel inset keeps the one-pixel border on whole pixels.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(active ? primary : themeColor(ColorRole::divider), 1));
  p.setBrush(active ? withOpacity(primary, 0.14) : themeColor(ColorRole::surface));
  p.drawRoundedRect(box, Radius::md, Radius::md);
  const QColor ink = themeColor(ColorRole::onSurface);
  paintKitIcon(p, KitIcon::kitchen, QRectF(12, (height() - 17) / 2.0, 17, 17),
               active ? primary : ink);
  const QRectF chevron(width() - 28, (height() - 18) / 2.0, 18, 18);
  paintPosIcon(p, PosIcon::dropDown, chevron, ink);
  p.setFont(kitFont(13, 700));
  p.setPen(ink);
  // The label starts at 37, just after the padding, icon and gap, and stops 4 pixels before the
  // chevron, being elided when it does not fit.
  const QRectF text(37, 0, chevron.left() - 37 - 4, height());
  p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
             QFontMetrics(p.font()).elidedText(_label, Qt::ElideRight, int(text.width())));
}

// ---- empty states

NoMatch::NoMatch(AppState &appState, QWidget *parent)
    : QWidget(parent), _appState(appState), _text(new QLabel(this)) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(28, 28, 28, 28);
  column->addStretch(1);
  column->addWidget(iconLabel(PosIcon::searchOff, 40, this));
  column->addSpacing(10);
  _text->setObjectName(QStringLiteral("pos-no-match"));
  _text->setTextFormat(Qt::PlainText);
  _text->setWordWrap(true);
  _text->setAlignment(Qt::AlignCenter);
  setInk(_text, ColorRole::secondaryText);
  column->addWidget(_text);
  column->addStretch(1);
}

// The hint text changes with whether the kitchen filter is on screen.
void NoMatch::update(bool kitchenFilterShown) {
  const QString text = kitchenFilterShown ? _appState.bilingual(PosText::noDishesMatchTry)
                                          : _appState.bilingual(PosText::noDishesMatchTryAnother);
  if (_text->text() != text) _text->setText(text);
}

OfflineEmpty::OfflineEmpty(AppState &appState, QWidget *parent)
    : QWidget(parent), _appState(appState), _text(new QLabel(this)), _sync(new QPushButton(this)) {
  setObjectName(QStringLiteral("pos-offline-empty"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(28, 28, 28, 28);
  column->addStretch(1);
  column->addWidget(iconLabel(PosIcon::cloudDownload, 44, this));
  column->addSpacing(10);
  _text->setObjectName(QStringLiteral("pos-offline-text"));
  _text->setTextFormat(Qt::PlainText);
  _text->setWordWrap(true);
  _text->setAlignment(Qt::AlignCenter);
  setInk(_text, ColorRole::secondaryText);
  column->addWidget(_text);
  column->addSpacing(14);
  _sync->setObjectName(QStringLiteral("pos-offline-sync"));
  _sync->setIcon(kitIcon(KitIcon::sync, ColorRole::onPrimary));
  setButtonKind(_sync, ButtonKind::primary);
  column->addWidget(_sync, 0, Qt::AlignHCenter);
  column->addStretch(1);
  // The sync is started without waiting for it; update enables the button only while online.
  connect(_sync, &QPushButton::clicked, this, [this] {
    fireAndForget(_appState.syncOfflineData(), QStringLiteral("POS offline sync"));
  });
}

void OfflineEmpty::update() {
  const QString text = _appState.bilingual(PosText::syncTheDeviceOnce);
  if (_text->text() != text) _text->setText(text);
  const QString label = _appState.bilingual(PosText::syncOfflineData);
  if (_sync->text() != label) _sync->setText(label);
  _sync->setEnabled(_appState.isOnline());
}

} // namespace detail

// ---- screen

PosScreen::PosScreen(AppState &appState, QWidget *parent) : PosScreen(appState, nullptr, parent) {}

// The state is created before any child, because the cart panels read it. The rail exists only
// when no order is being edited.
PosScreen::PosScreen(AppState &appState, std::shared_ptr<PosOrderEdit> edit, QWidget *parent)
    : QWidget(parent), _appState(appState),
      _state(std::make_unique<PosScreenState>(appState, std::move(edit))) {
  setObjectName(QStringLiteral("pos-screen"));
  _state->setScreen(this);

  // Children.
  if (!_state->editing()) {
    _rail = new detail::UnpaidRail(appState, this);
    _rail->onToggle = [this](bool open) { _state->_toggleBills(open); };
    _rail->onRefresh = [this] {
      fireAndForget(_state->_refreshBills(), QStringLiteral("POS bills"));
    };
    _rail->onPick = [this](const Json &row) {
      fireAndForget(_state->_pickBill(row), QStringLiteral("POS pick bill"));
    };
    _rail->hide();
  }
  _main = new QWidget(this);
  auto *mainColumn = new QVBoxLayout(_main);
  mainColumn->setContentsMargins(0, 0, 0, 0);
  mainColumn->setSpacing(0);
  _header = new detail::PosHeader(appState, _main);
  _categories = new detail::Categories(appState, _main);
  // The kitchen filter gets no parent here; it is handed to the category bar as its leading widget
  // and stays hidden until there are two or more kitchens.
  _kitchenFilter = new detail::KitchenFilter(appState);
  _categories->setLeading(_kitchenFilter);
  _categories->setLeadingVisible(false);
  _body = new QStackedWidget(_main);
  _grid = new PosItemGrid(appState, _body);
  // The skeleton is created only when the body first needs it; see _updateBody.
  _skeleton = nullptr;
  _noMatch = new detail::NoMatch(appState, _body);
  _offline = new detail::OfflineEmpty(appState, _body);
  _body->addWidget(_grid);
  _body->addWidget(_noMatch);
  _body->addWidget(_offline);
  mainColumn->addWidget(_header);
  mainColumn->addWidget(_categories);
  mainColumn->addWidget(_body, 1);
  _cart = new detail::Cart(
      *_state, [this] { fireAndForget(_state->_submit(), QStringLiteral("POS submit")); }, this);
  _cartButton = new QPushButton(this);
  _cartButton->setObjectName(QStringLiteral("pos-cart-button"));
  _cartButton->setIcon(posIcon(PosIcon::shoppingBag, ColorRole::onPrimary));
  setButtonKind(_cartButton, ButtonKind::primary);
  _cartButton->hide();

  // Layout.
  _row = new QHBoxLayout(this);
  _row->setContentsMargins(0, 0, 0, 0);
  _row->setSpacing(0);
  // The window decides the width; the arrangement follows it.
  _row->setSizeConstraint(QLayout::SetNoConstraint);
  if (_rail) _row->addWidget(_rail);
  _row->addWidget(_main, 1);
  _row->addWidget(_cart);

  // Connections.
  connect(_header, &detail::PosHeader::searchEdited, this,
          [this](const QString &text) { _state->setSearch(text); });
  connect(_header, &detail::PosHeader::printersRequested, this, &PosScreen::_openPrinters);
  connect(_kitchenFilter, &detail::KitchenFilter::picked, this,
          [this](qint64 value) { _state->_pickKitchen(value); });
  _categories->setOnSelect([this](std::optional<qint64> id) { _state->setCategory(id); });
  _grid->setTapHandler(
      [this](qint64 id) { fireAndForget(tapItem(id), QStringLiteral("POS tap")); });
  connect(_cartButton, &QPushButton::clicked, this, &PosScreen::showCart);
  connect(_state.get(), &PosScreenState::changed, this, &PosScreen::_rebuild);
  // The slice compares the menu by pointer, so only a replaced menu, not an edit inside it,
  // triggers a rebuild through this path.
  _slice = std::make_unique<StateSlice<Slice>>(
      this, appState,
      [](const AppState &s) {
        return Slice{s.locale(), s.posMenu().get(), s.busy(), s.refreshing(), s.isOnline()};
      },
      [this](const Slice &) { _rebuild(); });
  // The kitchen print service reaches the screen through the state, which rebuilds only when
  // its kitchens changed.

  // First update.
  _state->start();
  // The arrangement runs before the first rebuild, so the wide-or-narrow choice is known when the
  // rail and cart are filled.
  _arrange();
  _rebuild();
}

// The cart sheet is closed before the state is disposed, because that sheet's cart is bound to the
// state.
PosScreen::~PosScreen() {
  closeCart();
  _state->dispose();
}

// Kitchens of the user that the menu does not list are ignored.
QSet<qint64> PosScreen::myKitchensAmong(const QList<qint64> &userKitchens,
                                        const QList<PosKitchenEntry> &entries) {
  QSet<qint64> ids;
  for (const PosKitchenEntry &entry : entries) {
    if (userKitchens.contains(entry.id)) ids.insert(entry.id);
  }
  return ids;
}

// The index is kept for as long as the menu items pointer is the same; a new pointer rebuilds it.
// With no items, an empty index is rebuilt on every call. _visibleRows reads the names, kitchens
// and categories at a card's position.
const detail::PosMenuIndex &PosScreen::_index() {
  const PosJsonPtr &items = _state->menuItems();
  if (items && items.get() == _menuIndex.owner.get()) return _menuIndex;
  detail::PosMenuIndex index;
  index.owner = items;
  index.source = items.get();
  if (items && items->is_array()) {
    index.cards = posGridItems(*items, _appState.api().origin());
    index.lowerNames.reserve(items->size());
    for (const Json &item : *items) {
      index.lowerNames.push_back(jsonText(jsonAt(item, "name")).toLower());
      index.kitchens.push_back(itemKitchenId(item));
      index.categories.push_back(jsonInt(jsonAt(item, "categoryId")));
    }
  }
  _menuIndex = std::move(index);
  return _menuIndex;
}

std::vector<int> PosScreen::_visibleRows(qint64 kitchen,
                                         const std::optional<QSet<qint64>> &categories) {
  const detail::PosMenuIndex &index = _index();
  const std::optional<qint64> chosen = _state->categoryId();
  // A chosen category filters only when it belongs to the current kitchen's categories, or when
  // the kitchen limits none.
  const bool byCategory = chosen.has_value() && (!categories || categories->contains(*chosen));
  const qint64 category = chosen.value_or(0);
  const QString query = _state->search().toLower();
  const QSet<qint64> &mine = _state->myKitchenIds();
  std::vector<int> rows;
  const int count = static_cast<int>(index.cards.size());
  rows.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const qint64 itemKitchen = index.kitchens[at];
    // Kitchen 0 passes every item, and -1 passes items of the user's kitchens; any other value
    // must equal the item's kitchen. The search is a lower-cased substring match on the name.
    const bool kitchenOk =
        kitchen == 0 || (kitchen == -1 && mine.contains(itemKitchen)) || itemKitchen == kitchen;
    if (!kitchenOk) continue;
    if (byCategory && index.categories[at] != category) continue;
    if (!query.isEmpty() && !index.lowerNames[at].contains(query)) continue;
    rows.push_back(i);
  }
  return rows;
}

void PosScreen::_rebuild() {
  // The guard stops nested rebuilds, since setters called below may emit the state's changed
  // signal again.
  if (_rebuilding) return;
  _rebuilding = true;
  ++_rebuilds;

  // The user's kitchens among the entries are an input of the state's filter.
  const QList<PosKitchenEntry> entries = _state->kitchenEntries();
  _state->setMyKitchenIds(myKitchensAmong(_appState.kitchenPrint().kitchenIds(), entries));
  const qint64 kitchen = _state->effectiveKitchen();
  const std::optional<QSet<qint64>> categories = _state->categoriesOfKitchen(kitchen);
  const std::optional<qint64> chosen = _state->categoryId();
  const std::optional<qint64> category =
      chosen && (!categories || categories->contains(*chosen)) ? chosen : std::nullopt;
  const bool filterShown = entries.size() >= 2;

  _header->update();
  // The "mine" choice is offered only when the user works in two or more of the listed kitchens.
  if (filterShown) _kitchenFilter->setEntries(entries, _state->myKitchenIds().size() >= 2, kitchen);
  _categories->setLeadingVisible(filterShown);
  const PosJsonPtr menu = _appState.posMenu();
  _categories->setChips(detail::Categories::chipsFor(_appState, menu ? *menu : Json(), categories));
  _categories->setSelected(category);

  _updateBody(_visibleRows(kitchen, categories), filterShown);

  _cart->update();
  if (_sheetCart) _sheetCart->update();
  const int units = _state->cartItemCount();
  // The button reads "units · total". A new text changes its size, so it is placed again in the
  // bottom-right corner.
  const QString label =
      QString::number(units) + QStringLiteral(" · ") + posMoney(_state->currentTotals().total);
  if (_cartButton->text() != label) {
    _cartButton->setText(label);
    _cartButton->adjustSize();
    _arrange();
  }
  _cartButton->setEnabled(units > 0);
  _updateRail();
  _rebuilding = false;
}

void PosScreen::_updateRail() {
  if (!_rail) return;
  // The rail shows only on wide windows.
  _rail->setVisible(_wide);
  if (!_wide) return;
  const std::optional<AuthSession> session = _appState.session();
  // Cancelling bills needs the "orders.edit" permission. The handler is set or cleared only when
  // that permission changes.
  const bool mayCancel = session && session->can(QStringLiteral("orders.edit"));
  if (mayCancel != bool(_rail->onCancel)) {
    if (mayCancel)
      _rail->onCancel = [this](const Json &row) {
        fireAndForget(_state->_cancelBill(row), QStringLiteral("POS cancel bill"));
      };
    else
      _rail->onCancel = {};
  }
  detail::UnpaidRailFields fields;
  fields.bills = _state->bills();
  fields.loading = _state->billsLoading();
  fields.open = _state->billsOpen();
  fields.pickingId = _state->pickingBillId();
  if (_state->bill()) fields.inCartId = _state->bill()->id;
  _rail->update(fields);
  // Opening or closing the rail changes the widths, so the row is fitted again.
  if (_railOpen != fields.open) {
    _railOpen = fields.open;
    _fitRow();
  }
}

void PosScreen::_updateBody(const std::vector<int> &visible, bool filterShown) {
  const detail::PosMenuIndex &index = _index();
  // Cards are copied from the index with the current cart quantity, so the cached index itself
  // never holds quantities.
  if (!visible.empty()) {
    std::vector<PosGridItem> cards;
    cards.reserve(visible.size());
    for (int row : visible) {
      PosGridItem card = index.cards[static_cast<std::size_t>(row)];
      card.quantity = _state->cartQuantityOf(card.id);
      cards.push_back(std::move(card));
    }
    _grid->model()->setItems(std::move(cards));
    _body->setCurrentWidget(_grid);
    return;
  }
  _grid->model()->setItems({});
  // The order of choices is: matching items, then a no-match note when the menu has items, then a
  // skeleton while loading, then the offline prompt.
  if (!index.cards.empty()) {
    _noMatch->update(filterShown);
    _body->setCurrentWidget(_noMatch);
    return;
  }
  if (_appState.busy() || _appState.refreshing()) {
    const int columns = _grid->metrics().columns;
    // The skeleton of 8 tiles is rebuilt only when the grid's column count changes.
    if (!_skeleton || _skeletonColumns != columns) {
      if (_skeleton) _skeleton->deleteLater();
      _skeleton = new SkeletonGrid(columns, 8, _grid->metrics().tileHeight, 10,
                                   QMargins(16, 16, 16, 16), _body);
      _skeleton->setObjectName(QStringLiteral("pos-grid-skeleton"));
      _skeletonColumns = columns;
      _body->addWidget(_skeleton);
    }
    _body->setCurrentWidget(_skeleton);
    return;
  }
  _offline->update();
  _body->setCurrentWidget(_offline);
}

void PosScreen::_arrange() {
  const bool wide = isAtLeast(this, WindowSize::expanded);
  // The cart panel and the sheet swap only when the width class changes. Growing to wide closes
  // any open sheet.
  if (wide != _wide || !_arranged) {
    _arranged = true;
    _wide = wide;
    _cart->setVisible(_wide);
    if (_wide) closeCart();
    // During a rebuild the rail is skipped here, because _rebuild updates it itself at the end.
    if (_rail && !_rebuilding) _updateRail();
  }
  if (_wide) _fitRow();
  _cartButton->setVisible(!_wide);
  if (!_wide) {
    _cartButton->adjustSize();
    // The floating cart button sits 16 pixels from the bottom-right corner and is raised above the
    // grid.
    _cartButton->move(width() - _cartButton->width() - 16, height() - _cartButton->height() - 16);
    _cartButton->raise();
  }
}

void PosScreen::_fitRow() {
  // The cart is 360 wide while the main column keeps its least width beside the collapsed
  // rail; a narrower screen takes from the cart down to 300. When the open rail would then
  // squeeze the main column, it lies over the column's start instead of pushing it.
  const int strip = _rail ? kRailStripWidth : 0;
  const int open = _rail ? static_cast<int>(scaledSize(this, 280)) : 0;
  const int mainLeast = std::max(_header->leastWidth(), static_cast<int>(scaledSize(this, 280)));
  // The cart gets whatever is left beside the main column's least width, held between 300 and 360
  // scaled pixels.
  const int cart = std::clamp(width() - strip - mainLeast, static_cast<int>(scaledSize(this, 300)),
                              static_cast<int>(scaledSize(this, 360)));
  if (_cart->width() != cart || _cart->minimumWidth() != cart) _cart->setFixedWidth(cart);
  if (!_rail) return;
  // Example: with a 360 cart and a 400 least main width, a 1000-wide screen gives 1000 − 280 − 360
  // = 360, which is under 400, so the rail floats.
  const bool floats = width() - open - cart < mainLeast;
  if (floats != _railFloats) {
    _railFloats = floats;
    if (floats) {
      // A floating rail leaves the layout; a left margin of the strip width keeps the collapsed
      // rail's space free beneath it.
      _row->removeWidget(_rail);
      _row->setContentsMargins(strip, 0, 0, 0);
    } else {
      _row->setContentsMargins(0, 0, 0, 0);
      _row->insertWidget(0, _rail);
    }
  }
  // The columns stay when the rail opens: they are counted as if it were open.
  _grid->setColumnReserve(!floats && !_state->billsOpen() ? open - strip : 0);
  _placeRail();
}

// A floating rail covers the full height at the left edge, 280 scaled pixels wide when open and
// the strip width when closed, raised above the main column.
void PosScreen::_placeRail() {
  if (!_rail || !_railFloats) return;
  const int width = _railOpen ? static_cast<int>(scaledSize(this, 280)) : kRailStripWidth;
  _rail->setGeometry(0, 0, width, height());
  _rail->raise();
}

void PosScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  _arrange();
  // An open sheet keeps its cart at 78% of the window height.
  if (_sheetCart) _sheetCart->setFixedHeight(static_cast<int>(window()->height() * 0.78));
}

bool PosScreen::event(QEvent *event) {
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
    _grid->viewport()->update();
  return QWidget::event(event);
}

void PosScreen::showCart() {
  // Only one sheet opens at a time, and only on narrow windows. Its cart is a second panel over
  // the same state.
  if (_sheet || _wide) return;
  auto *overlay = new Overlay(this, Overlay::Placement::BottomSheet);
  overlay->setObjectName(QStringLiteral("pos-cart-sheet"));
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, Spacing::sm, 0, 0);
  frame->setSpacing(6);
  auto *handle = new QWidget(overlay->panel());
  handle->setObjectName(QStringLiteral("pos-cart-sheet-handle"));
  handle->setFixedSize(36, 4);
  handle->setAutoFillBackground(true);
  QPalette palette = handle->palette();
  palette.setColor(QPalette::Window, themeColor(ColorRole::divider));
  handle->setPalette(palette);
  frame->addWidget(handle, 0, Qt::AlignHCenter);
  auto *cart = new detail::Cart(
      *_state, [this] { _submitFromSheet(); }, overlay->panel());
  cart->setObjectName(QStringLiteral("pos-cart-sheet-panel"));
  cart->setFixedHeight(static_cast<int>(window()->height() * 0.78));
  frame->addWidget(cart);
  _sheet = overlay;
  _sheetCart = cart;
  // Dismissing the overlay goes through closeCart, so the sheet pointers are cleared too.
  connect(overlay, &Overlay::dismissRequested, this, &PosScreen::closeCart);
  overlay->open();
}

detail::Cart *PosScreen::sheetCart() const { return _sheetCart.data(); }

void PosScreen::closeCart() {
  // The sheet is hidden now and deleted later. Clearing the pointers stops _rebuild from updating
  // it; with no sheet open, only the pointers are reset.
  if (_sheet) {
    _sheet->hideLayer();
    _sheet->deleteLater();
  }
  _sheet = nullptr;
  _sheetCart = nullptr;
}

void PosScreen::_submitFromSheet() {
  // The sheet is closed before submitting, so the checkout opens over the till itself.
  closeCart();
  fireAndForget(_state->_submit(), QStringLiteral("POS submit"));
}

void PosScreen::_openPrinters() {
  Navigator *navigator = Navigator::of(this);
  // Without a navigator, the printers button does nothing.
  if (!navigator) return;
  // Not awaited: the till stays as it is while the setup screen is open.
  fireAndForget(pushPage(navigator, PrinterSetupScreen::route(_appState)),
                QStringLiteral("POS printers"));
}

QCoro::Task<> PosScreen::tapItem(qint64 menuItemId) {
  QPointer<PosScreen> self(this);
  Json item;
  // The tapped item is found by its display id; an unknown id adds nothing.
  if (const PosJsonPtr &items = _state->menuItems(); items && items->is_array()) {
    for (const Json &row : *items) {
      if (displayId(row) == menuItemId) {
        item = row;
        break;
      }
    }
  }
  if (item.is_null()) co_return;
  if (!itemHasOptions(item)) {
    // An item without options is added once, with no variation and no addons.
    _state->addToCart(cartKeyFor(item, Json(), {}), 1);
    co_return;
  }
  QCoro::Task<std::optional<detail::PosItemOptions>> dialog =
      detail::showItemOptionsDialog(this, _appState, item);
  std::optional<detail::PosItemOptions> picked = co_await std::move(dialog);
  // The screen may have closed while the dialog was open, and a dismissed dialog gives no choice;
  // in either case nothing is added.
  if (!self || !picked) co_return;
  _state->addToCart(cartKeyFor(item, picked->variation, picked->addonIds), picked->quantity);
}

} // namespace kordal

#include "moc_pos_screen.cpp"
