/*
 * Holds the till's working state without widgets: the cart, the order fields, lookups derived from
 * the app state's POS menu, and server lists that loaders fill in. Each setter changes a field and
 * calls `_rebuild`, which emits `changed()` so the screen redraws. The menu-derived lookups are
 * memoized by object identity, so they return the same object until an input object is replaced.
 * Construct the state, call `start()` once to launch the loaders and connect the listeners, then
 * call `dispose()`; the destructor also calls `dispose()`. Loaders check `_disposed` after every
 * await and drop late results, and the kitchens request is shared through a single `KitchensRead`
 * until it is reset.
 */
#include "features/pos/pos_screen_state.h"
#include "features/pos/pos_guest_count.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/printing/printing_kitchen_service.h"

#include <QCoreApplication>

#include <algorithm>
#include <coroutine>
#include <exception>
#include <map>

namespace kordal {

namespace {

// The typed text read whole (a percentage or an amount); blank or refused 0. A refused text
// also holds the sale back (PosScreenState::typedFieldRefused).
double fieldNumber(const QString &text, bool percent) {
  return (percent ? posTypedPercent(text) : posTypedAmount(text)).value_or(0.0);
}

// A single shared empty array, so list fields are never null and start out as the same object;
// identity checks such as the `fetched` key in `kitchenEntries` stay equal until a loader replaces
// the list.
const PosJsonPtr &emptyList() {
  static const PosJsonPtr empty = std::make_shared<const Json>(Json::array());
  return empty;
}

} // namespace

// ---- the one kitchens read of a state

struct PosScreenState::KitchensRead {
  // Set when the first caller launches the runner, so later callers only wait for the result.
  bool started = false;
  // Set by `finish()`; an awaiter that arrives after this sees `await_ready` as true and does not
  // suspend.
  bool done = false;
  Json value;
  // When set, each waiter rethrows this exception instead of reading `value`.
  std::exception_ptr error;
  // The coroutines suspended before `done` was set; `finish()` resumes them.
  std::vector<std::coroutine_handle<>> waiters;

  // Holds a raw pointer; `_kitchensOnce` keeps a `shared_ptr` to the read across the await, so the
  // read outlives the suspension.
  struct Awaiter {
    KitchensRead *read;
    bool await_ready() const noexcept { return read->done; }
    void await_suspend(std::coroutine_handle<> h) { read->waiters.push_back(h); }
    void await_resume() const noexcept {}
  };

  // Swaps the waiter list out so the stored vector is empty afterwards. Each waiter is resumed by
  // a queued call on the application object, so it resumes later from the event loop and not
  // inside the runner's frame.
  void finish() {
    done = true;
    for (std::coroutine_handle<> h : std::exchange(waiters, {})) {
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    }
  }
};

namespace {

// Declared ahead so `_kitchensOnce` can launch it before its definition.
QCoro::Task<> runKitchensRead(AppState *appState,
                              std::shared_ptr<PosScreenState::KitchensRead> read);

} // namespace

// Only here so the free runner above may name the private type.
QCoro::Task<Json> PosScreenState::_kitchensOnce() {
  // Created lazily. Resetting `_kitchensRead` (on a till write or a new generation) makes the next
  // call start a fresh read, while earlier waiters keep their own pointer to the old one.
  if (!_kitchensRead) _kitchensRead = std::make_shared<KitchensRead>();
  std::shared_ptr<KitchensRead> read = _kitchensRead;
  // Only the first caller starts the request. For example, `_loadKitchens` and
  // `_loadAutoPrintKitchens` started together share one server read.
  if (!read->started) {
    read->started = true;
    fireAndForget(runKitchensRead(_appState, read), QStringLiteral("POS kitchens"));
  }
  KitchensRead::Awaiter awaiter{read.get()};
  co_await awaiter;
  // Every waiter sees the same failure; the loaders that call this catch it and give up.
  if (read->error) std::rethrow_exception(read->error);
  // Copied, so each caller gets its own `Json` while the shared value stays intact for later
  // waiters.
  Json value = read->value;
  co_return value;
}

namespace {

// Takes the `shared_ptr` by value, so the read stays alive until `finish()` even if the state
// resets or drops it. Catching everything ensures `finish()` always runs and no waiter is left
// suspended.
QCoro::Task<> runKitchensRead(AppState *appState,
                              std::shared_ptr<PosScreenState::KitchensRead> read) {
  try {
    Json value = co_await appState->cachedRead(QStringLiteral("kitchens"),
                                               QStringLiteral("/api/tenant/kitchens"));
    read->value = std::move(value);
  } catch (...) {
    read->error = std::current_exception();
  }
  read->finish();
}

} // namespace

// ---- the state

struct PosScreenState::KitchenPrintSnapshot {
  // The lists exactly as the service handed them out; `isSharedWith` on these detects a new list
  // by identity.
  QList<qint64> ids;
  QList<KitchenOption> options;
};

// The inputs that produced `_kitchenEntriesMemo`; the memo is rebuilt when any one of them is a
// different object.
struct PosScreenState::EntriesKey {
  PosJsonPtr items;
  const Json *kitchens = nullptr; // the menu's "kitchens" value, alive with menu
  // Kept so the `kitchens` pointer stays valid and a later menu is not mistaken for this one.
  PosJsonPtr menu;
  PosJsonPtr fetched;
  QList<KitchenOption> options;
};

// The kitchen print service's lists; empty when this build prints no kitchen tickets.
static void readKitchenPrint(AppState &appState, QList<qint64> &ids,
                             QList<KitchenOption> &options) {
  // `kitchenPrint()` yields a `KitchenPrintService`; only the `PrintingKitchenService` subclass
  // has kitchen lists to read.
  if (auto *service = dynamic_cast<PrintingKitchenService *>(&appState.kitchenPrint())) {
    ids = service->kitchenIds();
    options = service->kitchens();
  } else {
    ids.clear();
    options.clear();
  }
}

// The snapshot is created in the constructor, so it is never null here.
QList<qint64> PosScreenState::kitchenPrintIds() const { return _kitchenPrintSnapshot->ids; }

QList<PosKitchenEntry> PosScreenState::kitchenPrintOptions() const {
  QList<PosKitchenEntry> entries;
  for (const KitchenOption &option : _kitchenPrintSnapshot->options)
    entries.append(PosKitchenEntry{option.id, option.name});
  return entries;
}

// Every list pointer starts as the shared empty list, and the current refresh generation is
// recorded, so `_onAppState` reloads only when a later generation arrives.
PosScreenState::PosScreenState(AppState &appState, QObject *parent)
    : QObject(parent), _appState(&appState), _customers(emptyList()), _marketplaces(emptyList()),
      _generation(appState.refreshGeneration()), _bills(emptyList()), _fetchedKitchens(emptyList()),
      _kitchenPrintSnapshot(std::make_unique<KitchenPrintSnapshot>()), _itemsMemo(emptyList()) {
  // Read now so that `kitchenEntries` and the print options work before `start()`.
  readKitchenPrint(appState, _kitchenPrintSnapshot->ids, _kitchenPrintSnapshot->options);
}

PosScreenState::PosScreenState(AppState &appState, std::shared_ptr<PosOrderEdit> edit,
                               QObject *parent)
    : PosScreenState(appState, parent) {
  _edit = std::move(edit);
  // A null edit leaves the state in new-order mode with an empty cart.
  if (_edit) _cart = _edit->cart;
}

// `dispose` returns early if already run, so an explicit `dispose()` followed by destruction is
// harmless.
PosScreenState::~PosScreenState() { dispose(); }

void PosScreenState::_rebuild() {
  // Only a new-order cart reports its item count to the shell, and only until disposal, because
  // `dispose` sets that count to 0.
  if (!editing() && !_disposed) _appState->setOpenCartItems(_cart.itemCount());
  Q_EMIT changed();
}

QString PosScreenState::_tenant() const { return _appState->tenantKey(); }

// Guarded, so a second call or a call after `dispose` does nothing.
void PosScreenState::start() {
  if (_started || _disposed) return;
  _started = true;
  _branchSeen = _appState->branchId();
  // Edit mode skips menu tracking, the new-order loaders and the bills rail; only the kitchens
  // load runs.
  if (!_edit) {
    _menuSeen = _appState->posMenu();
    _tillGenerationSeen = _appState->tillGeneration();
    // Prefills the service field from the menu's charge, for example 10 gives "10".
    if (defaultServiceCharge() > 0) _serviceCharge = numberText(defaultServiceCharge());
    _startNewOrderLoaders();
    fireAndForget(_loadBillsRail(), QStringLiteral("POS bills rail"));
  }
  fireAndForget(_loadKitchens(), QStringLiteral("POS kitchens"));
  KitchenPrintService &service = _appState->kitchenPrint();
  // Read again before connecting, so a change to the kitchen print service between construction
  // and `start` is not missed.
  readKitchenPrint(*_appState, _kitchenPrintSnapshot->ids, _kitchenPrintSnapshot->options);
  _kitchenConnection =
      connect(&service, &KitchenPrintService::changed, this, &PosScreenState::_onKitchenPrinting);
  _appStateConnection = connect(_appState, &AppState::changed, this, &PosScreenState::_onAppState);
}

// The lists that belong to a branch and generation; `_onAppState` calls this again when either
// changes.
void PosScreenState::_startNewOrderLoaders() {
  fireAndForget(_loadMarketplaces(), QStringLiteral("POS marketplaces"));
  fireAndForget(_loadCustomers(), QStringLiteral("POS customers"));
  fireAndForget(_loadPrintRules(), QStringLiteral("POS print rules"));
}

void PosScreenState::dispose() {
  if (_disposed) return;
  _disposed = true;
  // Clears the shell's open-cart count. After this, `_rebuild` no longer updates it.
  if (!editing()) _appState->setOpenCartItems(0);
  if (_billsTimer) _billsTimer->stop();
  // Running loaders are not cancelled; each checks `_disposed` after its await and stops there.
  disconnect(_kitchenConnection);
  disconnect(_appStateConnection);
}

// ---- lookups

const PosJsonPtr &PosScreenState::menuItems() {
  // The memo is keyed by the address of the menu's "items" value plus the menu pointer that owns
  // it. The same menu object keeps the same address, so this returns the same `shared_ptr`, which
  // keeps `kitchenEntries`' key stable.
  const PosJsonPtr menu = _appState->posMenu();
  const Json *source = menu ? &jsonAt(*menu, "items") : nullptr;
  // A missing or null "items" value maps to the shared empty list.
  if (source && source->is_null()) source = nullptr;
  if (source != _itemsSource || (source && menu != _itemsSourceOwner)) {
    _itemsSource = source;
    // Holding the menu keeps `_itemsSource` pointing into live memory.
    _itemsSourceOwner = menu;
    _itemsMemo = source ? std::make_shared<const Json>(posListOfMaps(*source)) : emptyList();
  }
  return _itemsMemo;
}

// Built fresh on every call; unlike `menuItems`, this is not memoized.
Json PosScreenState::tables() const {
  const PosJsonPtr menu = _appState->posMenu();
  return menu ? posListOfMaps(jsonAt(*menu, "tables")) : Json::array();
}

Json PosScreenState::waiters() const {
  const PosJsonPtr menu = _appState->posMenu();
  return menu ? posListOfMaps(jsonAt(*menu, "waiters")) : Json::array();
}

Json PosScreenState::activeWaiters() const {
  Json active = Json::array();
  for (const Json &row : waiters()) {
    // "isActive" takes precedence, with "is_active" as the fallback; a row with neither flag
    // counts as active.
    const Json &flag =
        jsonAt(row, "isActive").is_null() ? jsonAt(row, "is_active") : jsonAt(row, "isActive");
    if (flag.is_null() || sharedFlag(flag)) active.push_back(row);
  }
  return active;
}

double PosScreenState::defaultServiceCharge() const {
  const PosJsonPtr menu = _appState->posMenu();
  if (!menu) return 0;
  // The service-charge settings live inside the menu's "vat" map.
  const Json &settings = jsonMapRef(jsonAt(*menu, "vat"));
  if (!sharedFlag(jsonAt(settings, "isServiceChargeEnabled"))) return 0;
  const double value = jsonDouble(jsonAt(settings, "serviceChargePercentage"));
  // Negative or zero values are treated as no charge; for example -5 gives 0.
  return value > 0 ? value : 0;
}

bool PosScreenState::requiresGuestCount() const {
  const PosJsonPtr menu = _appState->posMenu();
  return menu && jsonBool(jsonAt(*menu, "requireGuestCount"));
}

double PosScreenState::currentVatPercentage() const {
  const PosJsonPtr menu = _appState->posMenu();
  if (!menu) return 0;
  const Json &vat = jsonMapRef(jsonAt(*menu, "vat"));
  if (!sharedFlag(jsonAt(vat, "isVatEnabled"))) return 0;
  const double value = jsonDouble(jsonAt(vat, "vatPercentage"));
  return value > 0 ? value : 0;
}

const QList<PosKitchenEntry> &PosScreenState::kitchenEntries() {
  const PosJsonPtr items = menuItems();
  const PosJsonPtr menu = _appState->posMenu();
  const Json *kitchens = menu ? &jsonAt(*menu, "kitchens") : nullptr;
  // Every input is compared by identity. The menu is compared only when it supplied a "kitchens"
  // value, since otherwise its pointer does not matter.
  const bool same = _kitchenEntriesKey && _kitchenEntriesKey->items == items &&
                    _kitchenEntriesKey->kitchens == kitchens &&
                    (kitchens == nullptr || _kitchenEntriesKey->menu == menu) &&
                    _kitchenEntriesKey->fetched == _fetchedKitchens &&
                    _kitchenEntriesKey->options.isSharedWith(_kitchenPrintSnapshot->options);
  if (!same) {
    // A null `Json` stands for "the menu lists no kitchens".
    static const Json none;
    _kitchenEntriesMemo = posKitchenEntries(*items, kitchens ? *kitchens : none, *_fetchedKitchens,
                                            kitchenPrintOptions());
    _kitchenEntriesKey = std::make_unique<EntriesKey>(
        EntriesKey{items, kitchens, menu, _fetchedKitchens, _kitchenPrintSnapshot->options});
  }
  return _kitchenEntriesMemo;
}

int PosScreenState::cartQuantityOf(qint64 menuItemId) const {
  int sum = 0;
  // Sums every line of the item regardless of variation; for example, lines of item 5 with 2 and 3
  // units give 5.
  for (const PosCart::Line &line : _cart.lines())
    if (line.key.menuItemId == menuItemId) sum += line.quantity;
  return sum;
}

qint64 PosScreenState::effectiveKitchen() {
  return kordal::effectiveKitchen(_myKitchenIds, kitchenEntries(), _kitchenFilter);
}

std::optional<QSet<qint64>> PosScreenState::categoriesOfKitchen(qint64 kitchen) {
  return kordal::categoriesOfKitchen(*menuItems(), kitchen, _myKitchenIds);
}

Json PosScreenState::visibleItems() {
  const qint64 kitchen = effectiveKitchen();
  const std::optional<QSet<qint64>> categories = categoriesOfKitchen(kitchen);
  // The chosen category applies only if the kitchen has no category set (0, all) or its set
  // includes that category. A category outside the kitchen is ignored rather than emptying the
  // grid.
  const bool byCategory =
      _categoryId.has_value() && (!categories || categories->contains(*_categoryId));
  const qint64 category = _categoryId.value_or(0);
  const QString search = _search.toLower();
  Json visible = Json::array();
  for (const Json &item : *menuItems()) {
    const qint64 itemKitchen = itemKitchenId(item);
    // Kitchen 0 passes every item, -1 passes items of the user's kitchens (with mine = {3}, an
    // item in kitchen 3 passes), and any other value must match exactly.
    const bool kitchenOk = kitchen == 0 || (kitchen == -1 && _myKitchenIds.contains(itemKitchen)) ||
                           itemKitchen == kitchen;
    if (!kitchenOk) continue;
    if (byCategory && jsonInt(jsonAt(item, "categoryId")) != category) continue;
    // Case-insensitive substring match on the name; an empty search passes every item.
    if (!search.isEmpty() && !jsonText(jsonAt(item, "name")).toLower().contains(search)) continue;
    visible.push_back(item);
  }
  return visible;
}

Json PosScreenState::_selectedMarketplace() const {
  return rowById(*_marketplaces, _marketplaceId);
}

PosTotals PosScreenState::currentTotals() {
  PosPricingInputs inputs;
  // Edit mode prices with the figures stored on the edited order and ignores the typed fields.
  if (_edit) {
    inputs.discountAmount = _edit->discountAmount;
    inputs.discountType = _edit->discountType;
    inputs.serviceChargePercentage = _edit->serviceChargePercentage;
    inputs.marketplaceDiscountPercentage = _edit->marketplaceDiscountPercentage;
    inputs.coupon = _edit->couponDiscount;
    inputs.carriedLoyalty = _edit->loyaltyDiscount;
    inputs.orderType = _edit->orderType;
  } else {
    // The discount text is read as a percentage only when the type is "percentage"; otherwise it
    // is read as an amount.
    inputs.discountAmount = fieldNumber(_discount, _discountType == QLatin1String("percentage"));
    inputs.discountType = _discountType;
    inputs.serviceChargePercentage = fieldNumber(_serviceCharge, true);
    const Json marketplace = _selectedMarketplace();
    inputs.marketplaceDiscountPercentage =
        marketplace.is_null() ? 0 : looseDouble(jsonAt(marketplace, "discountPercentage"));
    inputs.coupon = _carried.coupon;
    // Loyalty is carried only with a loaded bill. The coupon always comes from `_carried`, which
    // `_resetCart` zeroes.
    if (_bill) inputs.carriedLoyalty = _carried.loyalty;
    inputs.orderType = _orderType;
  }
  inputs.vatPercentage = currentVatPercentage();
  const PosJsonPtr menu = _appState->posMenu();
  inputs.deliveryFee = menu ? jsonMap(jsonAt(*menu, "deliveryFee")) : Json::object();
  return computePosTotals(posCartLines(_cart, *menuItems()), inputs);
}

bool PosScreenState::cartHasAutoPrintKitchen() {
  // With no auto-print kitchens, the cart is not scanned at all.
  if (_autoPrintKitchenIds.isEmpty()) return false;
  const PosJsonPtr items = menuItems();
  for (const PosCart::Line &line : _cart.lines()) {
    const Json item = rowById(*items, line.key.menuItemId);
    // Cart lines whose item is no longer on the menu are skipped.
    if (!item.is_null() && _autoPrintKitchenIds.contains(itemKitchenId(item))) return true;
  }
  return false;
}

// ---- setters

void PosScreenState::setMyKitchenIds(QSet<qint64> ids) {
  // An identical set emits no `changed()`.
  if (ids == _myKitchenIds) return;
  _myKitchenIds = std::move(ids);
  _rebuild();
}

void PosScreenState::addToCart(const CartKey &key, int quantity) {
  // Zero or negative quantities are ignored.
  if (quantity <= 0) return;
  _cart.add(key, quantity);
  _rebuild();
}

void PosScreenState::_setQty(const CartKey &key, int quantity) {
  _cart.setQty(key, quantity);
  // An emptied cart ends the sale: the next one is new, however alike.
  if (_cart.isEmpty()) _appState->endSale();
  _rebuild();
}

void PosScreenState::_setVariation(const CartKey &key, std::optional<qint64> variationId) {
  // A false result means nothing changed, so no signal is emitted.
  if (!_cart.setVariation(key, variationId)) return;
  if (_edit) {
    // In edit mode, the fetched record of the line follows it to its new key, so it still matches
    // the cart line.
    CartKey moved = key;
    moved.variationId = variationId;
    moveFetchedLine(_edit->lines, key, moved);
  }
  _rebuild();
}

void PosScreenState::_setOrderType(const QString &type) {
  _orderType = type;
  // Leaving dine-in drops the table, waiter and guest count; leaving delivery drops the
  // marketplace and its order id.
  if (type != QLatin1String("dine-in")) {
    _tableId.reset();
    _waiterId.reset();
    _guestCount.clear();
  }
  if (type != QLatin1String("delivery")) {
    _marketplaceId.reset();
    _marketplaceOrderId.clear();
  }
  _rebuild();
}

void PosScreenState::setMarketplace(std::optional<qint64> id) {
  _marketplaceId = id;
  // Any marketplace change clears the order id typed for the previous one.
  _marketplaceOrderId.clear();
  _rebuild();
}

void PosScreenState::setCustomer(std::optional<qint64> id) {
  _customerId = id;
  _rebuild();
}

void PosScreenState::setTable(std::optional<qint64> id) {
  _tableId = id;
  _rebuild();
}

void PosScreenState::setWaiter(std::optional<qint64> id) {
  _waiterId = id;
  _rebuild();
}

void PosScreenState::setDiscountType(const QString &type) {
  _discountType = type;
  _rebuild();
}

void PosScreenState::setCategory(std::optional<qint64> id) {
  _categoryId = id;
  _rebuild();
}

void PosScreenState::setSearch(const QString &text) {
  _search = text;
  _rebuild();
}

void PosScreenState::setGuestCountText(const QString &text) {
  _guestCount = text;
  _rebuild();
}

void PosScreenState::setMarketplaceOrderIdText(const QString &text) {
  _marketplaceOrderId = text;
  _rebuild();
}

void PosScreenState::setDiscountText(const QString &text) {
  _discount = text;
  _rebuild();
}

void PosScreenState::setServiceChargeText(const QString &text) {
  _serviceCharge = text;
  // From now on `_followMenu` stops overwriting the typed charge.
  _serviceTyped = true;
  _rebuild();
}

void PosScreenState::_pickKitchen(std::optional<qint64> choice) {
  _kitchenFilter = choice;
  const qint64 kitchen = effectiveKitchen();
  const std::optional<QSet<qint64>> categories = categoriesOfKitchen(kitchen);
  // Drops a category that the newly chosen kitchen does not offer. With kitchen 0 there is no
  // category set, so the category stays.
  if (categories && _categoryId && !categories->contains(*_categoryId)) _categoryId.reset();
  _rebuild();
}

void PosScreenState::_resetCart() {
  _cart.clear();
  // Ends the sale in the app state as well, so the next order starts fresh.
  _appState->endSale();
  _orderType = QStringLiteral("dine-in");
  _tableId.reset();
  _waiterId.reset();
  _customerId.reset();
  _marketplaceId.reset();
  _guestCount.clear();
  _marketplaceOrderId.clear();
  _discount.clear();
  _discountType = QStringLiteral("fixed");
  const double service = defaultServiceCharge();
  // The service charge goes back to the menu default and is marked untyped, so later menus may
  // update it again.
  _serviceCharge = service > 0 ? numberText(service) : QString();
  _serviceTyped = false;
  _bill.reset();
  _billFetched.clear();
  _billLines.clear();
  _billKept.clear();
  _carried = PosCarried{};
  _rebuild();
}

void PosScreenState::_forgetBranchChoices() {
  // A loaded bill is another branch's order: its lines leave with it.
  if (_bill) {
    _resetCart();
    return;
  }
  // With no bill loaded, the cart lines stay; only the choices that belong to the old branch are
  // cleared.
  _tableId.reset();
  _waiterId.reset();
  _customerId.reset();
  _marketplaceId.reset();
  _marketplaceOrderId.clear();
  _rebuild();
}

void PosScreenState::setBillsOpen(bool open) {
  _billsOpen = open;
  _rebuild();
}

void PosScreenState::setBills(PosJsonPtr rows, bool loading) {
  // A null row list is stored as the shared empty list.
  _bills = rows ? std::move(rows) : emptyList();
  _billsLoading = loading;
  _rebuild();
}

void PosScreenState::setPickingBillId(std::optional<qint64> id) {
  _pickingBillId = id;
  _rebuild();
}

void PosScreenState::setLastReceipt(std::optional<ReceiptData> receipt) {
  _lastReceipt = std::move(receipt);
  _rebuild();
}

// ---- loaders

QCoro::Task<> PosScreenState::_loadKitchens() {
  // Watches for destruction across the await; the check after the await uses it together with
  // `_disposed`.
  QPointer<PosScreenState> self(this);
  const PosJsonPtr menu = _appState->posMenu();
  // A menu that already lists its kitchens makes the server read unnecessary.
  if (menu && jsonAt(*menu, "kitchens").is_array()) co_return;
  const std::optional<AuthSession> session = _appState->session();
  // Only a session with "settings.view" may read the kitchens; without one the menu's entries
  // stand alone.
  if (!session || !session->can(QStringLiteral("settings.view"))) co_return;
  Json answer;
  try {
    answer = co_await _kitchensOnce();
  } catch (...) {
    co_return;
  }
  if (!self || _disposed) co_return;
  Json rows = kitchenRows(answer);
  // An empty answer keeps the previously fetched kitchens rather than blanking the filter.
  if (rows.empty()) co_return;
  _fetchedKitchens = std::make_shared<const Json>(std::move(rows));
  _rebuild();
}

QCoro::Task<> PosScreenState::_loadAutoPrintKitchens() {
  QPointer<PosScreenState> self(this);
  const PosJsonPtr menu = _appState->posMenu();
  const Json *listed = menu ? &jsonAt(*menu, "autoPrintKitchenIds") : nullptr;
  // A list on the menu takes precedence over the server rows; only positive ids are kept.
  if (listed && listed->is_array()) {
    QSet<qint64> ids;
    for (const Json &value : *listed) {
      const qint64 id = jsonInt(value);
      if (id > 0) ids.insert(id);
    }
    _autoPrintKitchenIds = ids;
    co_return;
  }
  try {
    Json answer = co_await _kitchensOnce();
    if (!self || _disposed) co_return;
    QSet<qint64> ids;
    for (const Json &row : kitchenRows(answer)) {
      const Json &autoPrint =
          row.contains("autoPrint") ? jsonAt(row, "autoPrint") : jsonAt(row, "auto_print");
      const bool active = !row.contains("isActive") || sharedFlag(jsonAt(row, "isActive"));
      if (sharedFlag(autoPrint) && active) ids.insert(kitchenRowId(jsonAt(row, "id")));
    }
    _autoPrintKitchenIds = ids;
    _rebuild();
  } catch (...) {
  }
}

QCoro::Task<> PosScreenState::_loadPrintRules() {
  QPointer<PosScreenState> self(this);
  // Awaited first so that the auto-print set is settled before the outlet rule is read.
  co_await _loadAutoPrintKitchens();
  if (!self || _disposed) co_return;

  try {
    const Json answer = co_await _appState->cachedRead(QStringLiteral("outlets"),
                                                       QStringLiteral("/api/tenant/outlets"));
    if (!self || _disposed) co_return;
    const Json outlets = jsonMap(answer);
    // With outlets disabled, `_kotOnPayment` keeps its previous value.
    if (!sharedFlag(jsonAt(outlets, "enabled"))) co_return;
    const std::optional<QString> &branch = _appState->branchId();
    // A missing or non-numeric branch id becomes 0.
    const qint64 branchNumber = branch ? posIntParse(*branch) : 0;
    bool onPayment = false;
    for (const Json &entry : posListOfMaps(jsonAt(outlets, "outlets"))) {
      // Uses the first outlet whose id matches the branch; if none matches, kitchen tickets are
      // not deferred to payment.
      if (jsonInt(jsonAt(entry, "id")) != branchNumber) continue;
      onPayment = jsonText(jsonAt(jsonMapRef(jsonAt(entry, "config")), "kotTrigger")) ==
                  QLatin1String("on_payment");
      break;
    }
    _kotOnPayment = onPayment;
    _rebuild();
  } catch (...) {
  }
}

QCoro::Task<> PosScreenState::_loadCustomers() {
  QPointer<PosScreenState> self(this);
  try {
    const Json answer = co_await _appState->cachedRead(QStringLiteral("customers"),
                                                       QStringLiteral("/api/tenant/customers"));
    if (!self || _disposed) co_return;
    // Replaced as a whole, so identity comparisons see the change.
    _customers = std::make_shared<const Json>(jsonRows(answer));
    _rebuild();
  } catch (...) {
  }
}

QCoro::Task<> PosScreenState::_loadMarketplaces() {
  QPointer<PosScreenState> self(this);
  try {
    const Json answer = co_await _appState->cachedRead(QStringLiteral("marketplaces"),
                                                       QStringLiteral("/api/tenant/marketplaces"));
    if (!self || _disposed) co_return;
    Json rows = Json::array();
    for (const Json &row : jsonRows(answer)) {
      if (row.contains("isActive")) {
        // Rows whose "isActive" reads "false" or "0" in any case are skipped; rows without the key
        // are kept.
        const QString text = jsonText(jsonAt(row, "isActive")).toLower();
        if (text == QLatin1String("false") || text == QLatin1String("0")) continue;
      }
      rows.push_back(row);
    }
    _marketplaces = std::make_shared<const Json>(std::move(rows));
    _rebuild();
  } catch (...) {
  }
}

void PosScreenState::_followMenu() {
  const PosJsonPtr menu = _appState->posMenu();
  const int tillGeneration = _appState->tillGeneration();
  // Neither a new menu object nor a till write means there is nothing to follow.
  if (menu == _menuSeen && tillGeneration == _tillGenerationSeen) return;
  const bool tillWritten = tillGeneration != _tillGenerationSeen;
  _menuSeen = menu;
  _tillGenerationSeen = tillGeneration;
  // The service field follows the menu only while the cashier has not typed a charge and no bill
  // is loaded.
  if (!_serviceTyped && !_bill) {
    const double service = defaultServiceCharge();
    _serviceCharge = service > 0 ? numberText(service) : QString();
  }
  // A write from this PC may have changed the kitchens or the outlet rule behind the menu.
  if (tillWritten) {
    // Dropping the shared read makes the reload below fetch fresh kitchens instead of a finished
    // result.
    _kitchensRead.reset();
    fireAndForget(_loadPrintRules(), QStringLiteral("POS print rules"));
  } else {
    // Without a till write, the auto-print set can still come from a shared read that has already
    // finished.
    fireAndForget(_loadAutoPrintKitchens(), QStringLiteral("POS auto-print kitchens"));
  }
  _rebuild();
}

void PosScreenState::_onAppState() {
  // Edit mode ignores app-state changes entirely.
  if (_disposed || _edit) return;
  _followMenu();
  const int generation = _appState->refreshGeneration();
  // A branch switch reloads like a new generation: customers, outlet rule and bills are the
  // branch's own.
  const bool branchChanged = _appState->branchId() != _branchSeen;
  if (generation == _generation && !branchChanged) return;
  _generation = generation;
  _branchSeen = _appState->branchId();
  // Clears the old branch's choices before the loaders refill the branch's lists.
  if (branchChanged) _forgetBranchChoices();
  // Reset so the reloads below do not reuse the previous generation's kitchens.
  _kitchensRead.reset();
  _startNewOrderLoaders();
  fireAndForget(_refreshBills(), QStringLiteral("POS bills"));
  fireAndForget(_loadKitchens(), QStringLiteral("POS kitchens"));
}

void PosScreenState::_onKitchenPrinting() {
  if (_disposed) return;
  QList<qint64> ids;
  QList<KitchenOption> options;
  readKitchenPrint(*_appState, ids, options);
  // Lists that are the same objects as the snapshot mean no change and no signal.
  if (ids.isSharedWith(_kitchenPrintSnapshot->ids) &&
      options.isSharedWith(_kitchenPrintSnapshot->options))
    return;
  _kitchenPrintSnapshot->ids = ids;
  _kitchenPrintSnapshot->options = options;
  _rebuild();
}

} // namespace kordal

#include "moc_pos_screen_state.cpp"
