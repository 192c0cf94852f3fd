/*
 * Builds the waiter's order page from the cached POS menu and keeps its cart. Search text and the
 * selected category choose the dishes shown in the painted grid. Tapping a dish either adds one
 * plain unit or opens an options sheet whose result is awaited. Every cart change calls
 * _refreshGrid, _refreshBar and _refreshReview, in that order. The review sheet reads and writes
 * the screen's cart, guest text and guest field through friendship. Sending checks the outlet's
 * payment-first rule and the guest count, then creates a dine-in order and pops the page with true
 * once it is placed.
 */
#include "features/waiter/waiter_order_screen.h"

#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "core/async.h"
#include "features/orders/model/orders_model.h"
#include "features/pos/pos_guest_count.h"
#include "features/pos/pos_order_payload.h"
#include "features/waiter/model/waiter_model.h"
#include "features/waiter/waiter_item_grid.h"
#include "features/waiter/waiter_screen.h"
#include "features/waiter/waiter_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_overlay.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <tuple>

namespace kordal {

namespace {

// Clicking a checkable button flips its check on its own, so every caller's click handler then
// re-sets all chips from its own selection; a second tap on a chip that is already selected
// therefore leaves it checked.
QPushButton *waiterChip(const QString &text, const QString &key) {
  auto *chip = new QPushButton(buttonText(text));
  chip->setObjectName(key);
  chip->setCheckable(true);
  chip->setFocusPolicy(Qt::StrongFocus);
  return chip;
}

// The visible text is a single sign, so the tooltip also serves as the accessible name.
QPushButton *waiterStepButton(const QString &text, const QString &tooltip, const QString &key) {
  auto *button = new QPushButton(text);
  button->setObjectName(key);
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  setButtonKind(button, ButtonKind::icon);
  return button;
}

QLabel *waiterPlainLabel(const QString &text, TextRole role) {
  auto *label = new QLabel(text);
  // Plain text makes a dish or variation name containing markup show literally.
  label->setTextFormat(Qt::PlainText);
  setTextRole(label, role);
  return label;
}

// Opens a bottom sheet holding content (taking ownership) over the context's window.
Overlay *waiterSheet(QWidget *context, QWidget *content, const QString &key) {
  // The content goes into a resizable scroll area with horizontal scrolling off, so tall content
  // scrolls and wide content is held to the panel width. The overlay comes back unopened: callers
  // wire dismissRequested first and then call open.
  auto *overlay = new Overlay(context, Overlay::Placement::BottomSheet);
  overlay->setObjectName(key);
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
  auto *scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(content);
  frame->addWidget(scroll);
  return overlay;
}

} // namespace

namespace detail {

// ---------------------------------------------------------------------------- options sheet

WaiterOptionsSheet::WaiterOptionsSheet(AppState &appState, Json item, QWidget *parent)
    : QWidget(parent), _appState(appState), _item(std::move(item)) {
  setObjectName(QStringLiteral("waiter-options"));
  // Both lists come from the item's own rows; either may be empty, which hides its whole section
  // below.
  _variations = waiterMenuRows(_item, "variations");
  _addons = waiterMenuRows(_item, "addons");
  const Json first = defaultVariation(_item);
  // The default variation is preselected when there is one; otherwise _variation stays empty and
  // no size chip starts checked.
  if (first.is_object()) _variation = jsonInt(jsonAt(first, "id"));
  AppState &s = appState;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  auto *name = waiterPlainLabel(jsonText(jsonAt(_item, "name")), TextRole::title);
  name->setWordWrap(true);
  column->addWidget(name);
  // onPick is a member-function pointer called on this sheet. The (id, chip) pairs let _refresh
  // set every chip's check from state, and each chip's object name is the prefix plus its id, e.g.
  // "waiter-addon-" and 12 give "waiter-addon-12".
  const auto chipRow = [&](const Json &rows, const char *prefix, auto &chips, auto onPick) {
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::sm);
    for (const Json &entry : rows) {
      const qint64 id = jsonInt(jsonAt(entry, "id"));
      auto *chip = waiterChip(jsonText(jsonAt(entry, "name")),
                              QString::fromLatin1(prefix) + QString::number(id));
      connect(chip, &QPushButton::clicked, this, [this, id, onPick] { (this->*onPick)(id); });
      chips.emplace_back(id, chip);
      line->addWidget(chip);
    }
    line->addStretch(1);
    column->addWidget(row);
  };
  if (!_variations.empty()) {
    column->addWidget(waiterPlainLabel(s.bilingual(WaiterText::size), TextRole::section));
    chipRow(_variations, "waiter-variation-", _variationChips,
            &WaiterOptionsSheet::selectVariation);
  }
  if (!_addons.empty()) {
    column->addWidget(waiterPlainLabel(s.bilingual(WaiterText::addons), TextRole::section));
    chipRow(_addons, "waiter-addon-", _addonChips, &WaiterOptionsSheet::toggleAddon);
  }
  auto *quantityRow = new QHBoxLayout;
  _minus = waiterStepButton(QStringLiteral("−"), s.bilingual(WaiterText::decrease),
                            QStringLiteral("waiter-option-minus"));
  _plus = waiterStepButton(QStringLiteral("+"), s.bilingual(WaiterText::increase),
                           QStringLiteral("waiter-option-plus"));
  _quantityLabel = waiterPlainLabel(QString(), TextRole::section);
  _quantityLabel->setObjectName(QStringLiteral("waiter-option-quantity"));
  _quantityLabel->setAlignment(Qt::AlignCenter);
  _quantityLabel->setMinimumWidth(36);
  _price = waiterPlainLabel(QString(), TextRole::section);
  _price->setObjectName(QStringLiteral("waiter-option-price"));
  quantityRow->addWidget(_minus);
  quantityRow->addWidget(_quantityLabel);
  quantityRow->addWidget(_plus);
  quantityRow->addStretch(1);
  quantityRow->addWidget(_price);
  column->addLayout(quantityRow);
  auto *add = new QPushButton(s.bilingual(WaiterText::addToOrder));
  add->setObjectName(QStringLiteral("waiter-option-add"));
  setButtonKind(add, ButtonKind::primary);
  column->addWidget(add);
  column->addStretch(1);
  // Both steps go through setQuantity, which clamps the value to at least 1.
  connect(_minus, &QPushButton::clicked, this, [this] { setQuantity(_quantity - 1); });
  connect(_plus, &QPushButton::clicked, this, [this] { setQuantity(_quantity + 1); });
  connect(add, &QPushButton::clicked, this, &WaiterOptionsSheet::accept);
  // The quantity label and price start empty; this first _refresh fills them and sets the chips'
  // checks.
  _refresh();
}

std::vector<qint64> WaiterOptionsSheet::addonIds() const {
  // Sorting makes the list independent of tap order and QSet iteration order: tapping add-on 9 and
  // then 4 still yields [4, 9].
  std::vector<qint64> ids(_chosen.begin(), _chosen.end());
  std::sort(ids.begin(), ids.end());
  return ids;
}

QString WaiterOptionsSheet::priceText() const {
  // The unit price depends on the variation and the add-on key, then is multiplied by the
  // quantity: a unit price of 3.50 with quantity 2 formats 7.00.
  return formatMoney(cartUnitPrice(_item, _variation, cartAddonKey(addonIds())) * _quantity);
}

void WaiterOptionsSheet::selectVariation(qint64 id) {
  _variation = id;
  _refresh();
}

void WaiterOptionsSheet::toggleAddon(qint64 id) {
  // QSet::remove reports whether the id was present, so one call either drops a chosen add-on or
  // adds a new one.
  if (!_chosen.remove(id)) _chosen.insert(id);
  _refresh();
}

void WaiterOptionsSheet::setQuantity(int quantity) {
  // Any value below 1 becomes 1, e.g. setQuantity(0) from the minus step gives 1.
  _quantity = std::max(1, quantity);
  _refresh();
}

void WaiterOptionsSheet::_refresh() {
  for (const auto &[id, chip] : _variationChips) chip->setChecked(_variation == id);
  for (const auto &[id, chip] : _addonChips) chip->setChecked(_chosen.contains(id));
  // Minus is disabled at 1 because a step down there would change nothing.
  _minus->setEnabled(_quantity > 1);
  _quantityLabel->setText(QString::number(_quantity));
  _price->setText(priceText());
}

// The result is a snapshot of the current choice; later taps cannot change it.
void WaiterOptionsSheet::accept() { _close(WaiterChoiceResult{_variation, addonIds(), _quantity}); }

void WaiterOptionsSheet::dismiss() { _close(std::nullopt); }

void WaiterOptionsSheet::_close(std::optional<WaiterChoiceResult> result) {
  // Only a result that settle accepts goes on to hide the overlay; a call after that returns here,
  // so accept followed by a dismissal does nothing further.
  if (!_result.settle(std::move(result))) return;
  if (_overlay) {
    _overlay->hideLayer();
    // Deletion is deferred because this usually runs inside one of the sheet's own click handlers,
    // and the overlay owns the sheet through the scroll area.
    _overlay->deleteLater();
  }
}

// ---------------------------------------------------------------------------- review sheet

WaiterReviewSheet::WaiterReviewSheet(AppState &appState, WaiterOrderScreen *screen, QWidget *parent)
    : QWidget(parent), _appState(appState), _screen(screen) {
  setObjectName(QStringLiteral("waiter-review-sheet"));
  AppState &s = appState;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  column->addWidget(waiterPlainLabel(s.bilingual(WaiterText::reviewOrder), TextRole::title));
  _lines = new QVBoxLayout;
  _lines->setSpacing(Spacing::sm);
  column->addLayout(_lines);
  auto *rule = new QFrame;
  rule->setFrameShape(QFrame::HLine);
  column->addWidget(rule);
  const JsonPtr menu = s.posMenu();
  auto *guests = new PosGuestCountField(s, requiresGuestCount(menu ? *menu : Json()));
  guests->setObjectName(QStringLiteral("waiter-guests"));
  guests->setHint(s.bilingual(WaiterText::howManyPeople));
  // The text comes from the screen, so a guest count typed before the sheet was closed reappears
  // when it is reopened.
  guests->setText(screen->_guestText);
  if (screen->_guestError) guests->setErrorText(*screen->_guestError);
  // The screen keeps a guarded pointer to the field; it becomes null when this sheet's overlay is
  // deleted.
  screen->_guests = guests;
  // Every edit is mirrored into the screen's _guestText, which outlives the sheet and is the text
  // _sendPressed and _placeOrder parse.
  connect(guests, &PosGuestCountField::textChanged, this, [this](const QString &text) {
    if (_screen) _screen->_guestText = text;
  });
  column->addWidget(guests);
  auto *totalRow = new QHBoxLayout;
  totalRow->addWidget(waiterPlainLabel(s.bilingual(WaiterText::total), TextRole::section));
  totalRow->addStretch(1);
  _total = waiterPlainLabel(QString(), TextRole::section);
  _total->setObjectName(QStringLiteral("waiter-total"));
  totalRow->addWidget(_total);
  column->addLayout(totalRow);
  _send = new QPushButton(kitIcon(KitIcon::check, ColorRole::onPrimary),
                          s.bilingual(WaiterText::sendToKitchen));
  _send->setObjectName(QStringLiteral("waiter-send"));
  setButtonKind(_send, ButtonKind::primary);
  _send->setMinimumHeight(int(scaledSize(this, 50)));
  // Sending is the screen's job: it validates the guest count and closes this sheet before placing
  // the order.
  connect(_send, &QPushButton::clicked, this, [this] {
    if (_screen) _screen->_sendPressed();
  });
  column->addWidget(_send);
  column->addStretch(1);
  refresh();
}

void WaiterReviewSheet::refresh() {
  if (!_screen) return;
  // takeAt frees only the layout item, so each row widget is deleted explicitly; the lines are
  // rebuilt from scratch on every refresh.
  while (QLayoutItem *item = _lines->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  AppState &s = _appState;
  const JsonPtr menu = s.posMenu();
  const Json items = waiterMenuRows(menu ? *menu : Json(), "items");
  // The buttons capture a guarded pointer, so a click that arrives after the screen is gone does
  // nothing.
  QPointer<WaiterOrderScreen> screen = _screen;
  for (const PosCart::Line &line : _screen->cart().lines()) {
    // A cart line whose dish is no longer in the menu still gets a row, with an empty name and no
    // size.
    const Json item = rowById(items, line.key.menuItemId);
    auto *row = new QWidget;
    auto *rowLine = new QHBoxLayout(row);
    rowLine->setContentsMargins(0, 0, 0, 0);
    auto *names = new QVBoxLayout;
    auto *name = waiterPlainLabel(item.is_object() ? jsonText(jsonAt(item, "name")) : QString(),
                                  TextRole::body);
    setKitFont(name, 14, 800);
    name->setWordWrap(true);
    names->addWidget(name);
    if (const auto variation =
            variationName(item.is_object() ? item : Json::object(), line.key.variationId)) {
      auto *size = waiterPlainLabel(*variation, TextRole::caption);
      setInk(size, ColorRole::secondaryText);
      names->addWidget(size);
    }
    rowLine->addLayout(names, 1);
    const QString suffix = waiterLineKey(line.key);
    const CartKey key = line.key;
    // The quantity is captured as it was at build time; each change triggers a refresh that
    // rebuilds these buttons with the new value.
    const int quantity = line.quantity;
    auto *minus = waiterStepButton(QStringLiteral("−"), s.bilingual(WaiterText::decrease),
                                   QStringLiteral("waiter-minus-") + suffix);
    auto *count = waiterPlainLabel(QString::number(quantity), TextRole::section);
    count->setAlignment(Qt::AlignCenter);
    count->setMinimumWidth(32);
    auto *plus = waiterStepButton(QStringLiteral("+"), s.bilingual(WaiterText::increase),
                                  QStringLiteral("waiter-plus-") + suffix);
    connect(minus, &QPushButton::clicked, this, [screen, key, quantity] {
      if (screen) screen->_setQuantity(key, quantity - 1);
    });
    connect(plus, &QPushButton::clicked, this, [screen, key, quantity] {
      if (screen) screen->_setQuantity(key, quantity + 1);
    });
    rowLine->addWidget(minus);
    rowLine->addWidget(count);
    rowLine->addWidget(plus);
    _lines->addWidget(row);
  }
  _total->setText(formatMoney(_screen->cartTotal()));
  // Send stays disabled while an order is in flight or the cart is empty.
  _send->setEnabled(!_screen->sending() && !_screen->cart().isEmpty());
  if (_screen->_guests) {
    // The required flag is read again because the menu may have changed since the sheet opened; an
    // empty _guestError clears the shown error.
    _screen->_guests->setRequired(requiresGuestCount(menu ? *menu : Json()));
    _screen->_guests->setErrorText(_screen->_guestError.value_or(QString()));
  }
}

void WaiterReviewSheet::close() {
  // The overlay belongs to the screen and owns this sheet, so closing hides it and defers its
  // deletion; the screen's _reviewSheet pointer then becomes null.
  if (_screen && _screen->_reviewOverlay) {
    Overlay *overlay = _screen->_reviewOverlay;
    overlay->hideLayer();
    overlay->deleteLater();
  }
}

} // namespace detail

// ---------------------------------------------------------------------------- screen

WaiterOrderScreen::WaiterOrderScreen(AppState &appState, std::optional<Json> table,
                                     std::optional<qint64> waiterId, QWidget *parent)
    : QWidget(parent), _appState(appState), _table(std::move(table)), _waiterId(waiterId) {
  setObjectName(QStringLiteral("waiter-order"));
  AppState &s = appState;
  // The back callback may run after the page is gone, so it holds a guarded pointer.
  QPointer<WaiterOrderScreen> self(this);
  auto *page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  PageHeader::Fields fields;
  fields.title = title();
  fields.onBack = [self] {
    if (!self) return;
    if (Navigator *n = Navigator::of(self)) n->popPage(self);
  };
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("waiter-order-header"));
  auto *top = new QVBoxLayout;
  top->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::sm);
  top->setSpacing(Spacing::sm);
  top->addWidget(header);
  _searchField = new QLineEdit;
  _searchField->setObjectName(QStringLiteral("waiter-search"));
  _searchField->setPlaceholderText(s.bilingual(WaiterText::searchDishes));
  _searchField->addAction(kitIcon(KitIcon::search, ColorRole::secondaryText),
                          QLineEdit::LeadingPosition);
  _searchField->setClearButtonEnabled(true);
  top->addWidget(_searchField);
  page->addLayout(top);

  auto *chipScroll = new QScrollArea;
  chipScroll->setObjectName(QStringLiteral("waiter-categories"));
  chipScroll->setFrameShape(QFrame::NoFrame);
  chipScroll->setWidgetResizable(true);
  chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  chipScroll->setFixedHeight(int(scaledSize(this, 46)) + 12);
  _chipStrip = chipScroll;
  auto *chipRow = new QWidget;
  _chips = new QHBoxLayout(chipRow);
  _chips->setContentsMargins(int(pagePadding(this)), 0, int(pagePadding(this)), 0);
  _chips->setSpacing(Spacing::sm);
  chipScroll->setWidget(chipRow);
  page->addWidget(chipScroll);

  // The grid and the empty-state label share the stretch; _refreshGrid makes exactly one of them
  // visible.
  _grid = new WaiterItemGrid;
  page->addWidget(_grid, 1);
  _noItems = new QLabel;
  _noItems->setObjectName(QStringLiteral("waiter-no-items"));
  _noItems->setTextFormat(Qt::PlainText);
  _noItems->setAlignment(Qt::AlignCenter);
  _noItems->setWordWrap(true);
  setInk(_noItems, ColorRole::secondaryText);
  page->addWidget(_noItems, 1);

  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(Spacing::lg, Spacing::sm, Spacing::lg, Spacing::lg);
  _reviewButton = new QPushButton(kitIcon(KitIcon::receiptLong, ColorRole::onPrimary), QString());
  _reviewButton->setObjectName(QStringLiteral("waiter-review"));
  setButtonKind(_reviewButton, ButtonKind::primary);
  _reviewButton->setMinimumHeight(int(scaledSize(this, 50)));
  bar->addWidget(_reviewButton);
  page->addLayout(bar);

  connect(_searchField, &QLineEdit::textChanged, this, &WaiterOrderScreen::setSearch);
  connect(_reviewButton, &QPushButton::clicked, this, &WaiterOrderScreen::_review);
  // The tap reports only an id, which is looked up in the current menu; an id no longer present is
  // ignored.
  _grid->setTapHandler([this](qint64 id) {
    const JsonPtr menu = _appState.posMenu();
    const Json item = rowById(waiterMenuRows(menu ? *menu : Json(), "items"), id);
    if (item.is_object()) _tapItem(item);
  });
  using Inputs = std::tuple<JsonPtr, QString>;
  // A new menu pointer or a new locale rebuilds the chips, grid, bar and any open review sheet.
  followState(
      this, appState,
      [](const AppState &st) {
        return Inputs{st.posMenu(), st.locale()};
      },
      [this] {
        _buildChips();
        _refreshGrid();
        _refreshBar();
        _refreshReview();
      });
  // These calls fill the page once at construction.
  _buildChips();
  _refreshGrid();
  _refreshBar();
  // Until this finishes, _takesPaymentFirst stays false and orders are not held back.
  fireAndForget(_loadKotTrigger(), QStringLiteral("waiter outlet rule"));
}

WaiterOrderScreen::~WaiterOrderScreen() {
  // Settles an open options sheet's result with no choice and removes its overlay.
  if (_options) _options->dismiss();
  if (_reviewOverlay) delete _reviewOverlay.data();
}

void WaiterOrderScreen::hideEvent(QHideEvent *event) {
  QWidget::hideEvent(event);
  // A page taken off the stack takes its sheets with it.
  if (event->spontaneous()) return;
  if (_options) _options->dismiss();
  if (_reviewSheet) _reviewSheet->close();
}

QString WaiterOrderScreen::title() const {
  return _table ? tableTitle(_appState, *_table) : _appState.bilingual(WaiterText::newOrder);
}

double WaiterOrderScreen::cartTotal() const {
  const JsonPtr menu = _appState.posMenu();
  // Prices come from the current menu; with no menu loaded an empty Json is passed.
  return waiterCartTotal(_cart, menu ? *menu : Json());
}

QCoro::Task<> WaiterOrderScreen::_loadKotTrigger() {
  QPointer<WaiterOrderScreen> self(this);
  AppState &state = _appState;
  bool paymentFirst = false;
  bool read = false;
  try {
    const Json body =
        co_await state.cachedRead(QStringLiteral("outlets"), QStringLiteral("/api/tenant/outlets"));
    // Only a successful read changes the rule; an exception leaves read false.
    paymentFirst = outletTakesPaymentFirst(body, state.branchId());
    read = true;
  } catch (...) {
    // An unreadable outlet rule is ignored: orders go as usual.
  }
  // The screen may have been deleted while the read was pending.
  if (!self) co_return;
  if (read) _takesPaymentFirst = paymentFirst;
  // Set even when the read failed, so it marks that loading finished, not that it succeeded.
  _kotLoaded = true;
}

void WaiterOrderScreen::setSearch(const QString &text) {
  // A call from code also updates the field, whose textChanged re-enters this method.
  // setSearch("soup") sets the field, the inner call stores "soup" and refreshes, and the outer
  // call then finds _search equal and returns, so the grid refreshes once.
  if (_searchField->text() != text) _searchField->setText(text);
  if (_search == text) return;
  _search = text;
  _refreshGrid();
}

void WaiterOrderScreen::selectCategory(std::optional<qint64> id) {
  // nullopt stands for the "All" chip, and comparing the optionals checks exactly the matching
  // chip.
  _category = id;
  for (const auto &[chipId, chip] : _chipButtons) chip->setChecked(chipId == _category);
  _refreshGrid();
}

void WaiterOrderScreen::_buildChips() {
  const JsonPtr menu = _appState.posMenu();
  const Json categories = waiterMenuRows(menu ? *menu : Json(), "categories");
  // Chip widgets are deleted through _chipButtons, and the loop below frees the layout items,
  // including the old stretch.
  for (const auto &[id, chip] : _chipButtons) delete chip;
  _chipButtons.clear();
  while (QLayoutItem *item = _chips->takeAt(0)) delete item;
  // Without categories the whole strip is hidden and no chips are built.
  _chipStrip->setVisible(!categories.empty());
  if (categories.empty()) return;
  auto *all =
      waiterChip(_appState.bilingual(WaiterText::all), QStringLiteral("waiter-category-all"));
  connect(all, &QPushButton::clicked, this, [this] { selectCategory(std::nullopt); });
  _chipButtons.emplace_back(std::nullopt, all);
  _chips->addWidget(all);
  for (const Json &category : categories) {
    const qint64 id = jsonInt(jsonAt(category, "id"));
    auto *chip = waiterChip(jsonText(jsonAt(category, "name")),
                            QStringLiteral("waiter-category-%1").arg(id));
    connect(chip, &QPushButton::clicked, this, [this, id] { selectCategory(id); });
    _chipButtons.emplace_back(id, chip);
    _chips->addWidget(chip);
  }
  _chips->addStretch(1);
  // After a rebuild the check is taken again from _category, so the selection survives a menu or
  // locale change.
  for (const auto &[chipId, chip] : _chipButtons) chip->setChecked(chipId == _category);
}

void WaiterOrderScreen::_refreshGrid() {
  const JsonPtr menu = _appState.posMenu();
  const Json &menuJson = menu ? *menu : Json::object();
  const Json items = waiterMenuRows(menuJson, "items");
  std::vector<WaiterGridItem> cells;
  for (const Json &item : waiterVisibleItems(items, _category, _search)) {
    const qint64 id = jsonInt(jsonAt(item, "id"));
    // Each cell's quantity is summed over the cart for that dish; setItems updates the model in
    // place when the ids and their order are unchanged.
    cells.push_back({id, jsonText(jsonAt(item, "name")), formatMoney(posCardPrice(item)),
                     waiterItemQuantity(_cart, id)});
  }
  const bool none = cells.empty();
  _grid->model()->setItems(std::move(cells));
  _grid->setVisible(!none);
  _noItems->setVisible(none);
  // A missing or empty menu asks for a sync; a loaded menu with no match says nothing matches.
  const bool menuEmpty = !menuJson.is_object() || menuJson.empty();
  _noItems->setText(
      _appState.bilingual(menuEmpty ? WaiterText::syncOnce : WaiterText::nothingMatches));
}

void WaiterOrderScreen::_refreshBar() {
  AppState &s = _appState;
  // An empty cart disables the button and shows the start hint instead of a total.
  if (_cart.isEmpty()) {
    _reviewButton->setText(s.bilingual(WaiterText::tapToStart));
    _reviewButton->setEnabled(false);
    return;
  }
  // The label joins the review text, the cart's item count and the formatted total with " · ".
  _reviewButton->setText(buttonText(s.bilingual(WaiterText::reviewSend) + QStringLiteral(" · ") +
                                    QString::number(_cart.itemCount()) + QStringLiteral(" · ") +
                                    formatMoney(cartTotal())));
  _reviewButton->setEnabled(true);
}

void WaiterOrderScreen::_refreshReview() {
  if (_reviewSheet) _reviewSheet->refresh();
}

void WaiterOrderScreen::_tapItem(Json item) {
  // Dishes with options go through the awaited sheet; the rest add one unit with no variation and
  // no add-ons.
  if (itemHasOptions(item)) {
    fireAndForget(_openOptions(std::move(item)), QStringLiteral("waiter options"));
    return;
  }
  _addToCart(jsonInt(jsonAt(item, "id")), std::nullopt, {}, 1);
}

QCoro::Task<> WaiterOrderScreen::_openOptions(Json item) {
  QPointer<WaiterOrderScreen> self(this);
  // The id is read before the item is moved into the sheet.
  const qint64 itemId = jsonInt(jsonAt(item, "id"));
  auto *sheet = new detail::WaiterOptionsSheet(_appState, std::move(item));
  Overlay *overlay = waiterSheet(this, sheet, QStringLiteral("waiter-options-layer"));
  sheet->setOverlay(overlay);
  connect(overlay, &Overlay::dismissRequested, sheet, &detail::WaiterOptionsSheet::dismiss);
  // Kept as a guarded pointer so hideEvent and the destructor can dismiss the sheet.
  _options = sheet;
  // The result handle is taken before the overlay opens so it is already held when the sheet
  // settles.
  const Completion<std::optional<WaiterChoiceResult>> result = sheet->result();
  overlay->open();
  const std::optional<WaiterChoiceResult> choice = co_await result.wait();
  // Nothing is added if the screen is gone or the sheet was dismissed.
  if (!self || !choice) co_return;
  _addToCart(itemId, choice->variationId, choice->addonIds, choice->quantity);
}

void WaiterOrderScreen::_addToCart(qint64 itemId, std::optional<qint64> variationId,
                                   std::vector<qint64> addonIds, int quantity) {
  // The add-on ids become part of the key, together with the dish and variation.
  const CartKey key{itemId, variationId, cartAddonKey(std::move(addonIds))};
  _cart.add(key, quantity);
  // The grid is refreshed too because its cells show per-dish cart quantities.
  _refreshGrid();
  _refreshBar();
  _refreshReview();
}

void WaiterOrderScreen::_setQuantity(const CartKey &key, int quantity) {
  _cart.setQty(key, quantity);
  _refreshGrid();
  _refreshBar();
  _refreshReview();
}

void WaiterOrderScreen::_review() {
  // A stale guest error from an earlier attempt is cleared before the new sheet reads it.
  _guestError.reset();
  // Deleting the previous overlay also deletes its sheet and guest field, so only one review sheet
  // exists at a time.
  if (_reviewOverlay) delete _reviewOverlay.data();
  auto *sheet = new detail::WaiterReviewSheet(_appState, this);
  Overlay *overlay = waiterSheet(this, sheet, QStringLiteral("waiter-review-layer"));
  _reviewSheet = sheet;
  _reviewOverlay = overlay;
  connect(overlay, &Overlay::dismissRequested, sheet, &detail::WaiterReviewSheet::close);
  // The guest field's edit is passed to open, or null when no field was created.
  overlay->open(_guests ? _guests->edit() : nullptr);
}

void WaiterOrderScreen::_sendPressed() {
  // Repeated presses while sending, or a press with an empty cart, are ignored.
  if (_sending || _cart.isEmpty()) return;
  const JsonPtr menu = _appState.posMenu();
  if (guestCountMissing(menu ? *menu : Json(), parseGuestCount(_guestText),
                        QStringLiteral("dine-in"))) {
    _guestError = guestCountRequiredText(_appState);
    _refreshReview();
    return;
  }
  // The sheet closes before the order starts, so the result is shown only as a snack.
  if (_reviewSheet) _reviewSheet->close();
  fireAndForget(_placeOrder(), QStringLiteral("waiter send"));
}

QCoro::Task<> WaiterOrderScreen::_placeOrder() {
  if (_cart.isEmpty()) co_return;
  AppState &state = _appState;
  const Messenger messages = messengerOf(this);
  // An outlet that takes payment first gets a notice instead of an order.
  if (_takesPaymentFirst) {
    showSnackOn(messages, state.bilingual(WaiterText::paymentFirst));
    co_return;
  }
  const JsonPtr menu = state.posMenu();
  const std::optional<int> guests = parseGuestCount(_guestText);
  // The guest rule is checked again here, so a direct call is held to the same rule as the send
  // button.
  if (guestCountMissing(menu ? *menu : Json(), guests, QStringLiteral("dine-in"))) {
    showSnackOn(messages, guestCountRequiredText(state));
    co_return;
  }
  _sending = true;
  // Marks the screen as sending; an open review sheet's send button is disabled by this refresh.
  _refreshReview();
  OrderPayloadOptions options;
  options.guestCount = guests;
  std::optional<qint64> tableId;
  if (_table) tableId = jsonInt(jsonAt(*_table, "id"));
  const Json body =
      buildOrderPayload(_cart, false, QStringLiteral("dine-in"), tableId, _waiterId, options);
  QPointer<WaiterOrderScreen> self(this);
  bool placed = false;
  try {
    placed = co_await state.createOrder(body);
  } catch (...) {
    placed = false;
  }
  // After the await the screen may be gone; the sending flag is then never reset.
  if (!self) co_return;
  _sending = false;
  _refreshReview();
  if (placed) {
    const std::optional<QString> ref = state.lastOfflineRef();
    // An offline reference means the order was stored locally; it is shown after the saved-offline
    // text.
    showSnackOn(messages,
                ref ? state.bilingual(WaiterText::savedOffline) + QStringLiteral(" · ") + *ref
                    : state.bilingual(WaiterText::sentToKitchen));
    // Popping with true tells the pushing page that an order was placed or saved.
    if (Navigator *navigator = Navigator::of(this)) navigator->popPage(this, QVariant(true));
    co_return;
  }
  const std::optional<QString> error = state.lastError();
  showSnackOn(messages,
              error && !error->isEmpty() ? *error : state.bilingual(WaiterText::couldNotPlace));
}

} // namespace kordal

#include "moc_waiter_order_screen.cpp"
