#pragma once
// Everything the till works on, without widgets: the cart and the order fields of the cart
// panel (their texts live here; the screen's fields mirror them), the lookups the panel offers
// (customers, marketplaces, tables, waiters, kitchens), the kitchen filter and the grid's feed,
// the unpaid-bill fields, the last receipt, and the sale itself (checkout, order creation,
// printing after the sale, reprints). The screen builds its widgets on it and rebuilds on
// changed().
//
// Lists read from the server are shared immutable values replaced as a whole, so identity
// (pointer) comparison tells whether something changed.

#include "core/bilingual_text.h"
#include "core/json.h"
#include "features/pos/model/pos_cart_model.h"
#include "features/pos/model/pos_pricing.h"
#include "features/pos/pos_checkout_sheet.h"
#include "features/pos/pos_order_edit.h"
#include "features/pos/pos_order_payload.h"
#include "features/printing/printing_receipt.h"
#include "features/printing/printing_transport.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kordal {

class AppState;
class MessageArea;

using PosJsonPtr = std::shared_ptr<const Json>;

// One choice of the kitchen filter.
struct PosKitchenEntry {
  qint64 id = 0;
  QString name;
  bool operator==(const PosKitchenEntry &) const = default;
};

// An unpaid bill loaded into the cart.
struct PosBill {
  qint64 id = 0;
  QString number;
  QString status;
  bool operator==(const PosBill &) const = default;
};

// Discounts a loaded bill carries.
struct PosCarried {
  double coupon = 0.0;
  double loyalty = 0.0;
  bool operator==(const PosCarried &) const = default;
};

// ---- pure rules of the kitchen filter (the state's lookups call them)

// The int parse of a text (trimmed); 0 when it is not an integer.
qint64 posIntParse(const QString &text);
// Each element of a list through jsonMap; anything else gives an empty list.
Json posListOfMaps(const Json &value);
// A map gives its "data", a list is taken as it is; each element through jsonMap; else none.
Json kitchenRows(const Json &value);
// An id of a kitchen row: a number as int, else the int parse of its text, else 0.
qint64 kitchenRowId(const Json &value);
// "kitchenId", else "kitchen_id" when absent, as a lenient integer.
qint64 itemKitchenId(const Json &item);
// The filter entries from the menu items, the menu's "kitchens" value, the kitchens read from
// the server and the kitchen print service's options (id and name).
QList<PosKitchenEntry> posKitchenEntries(const Json &menuItems, const Json &menuKitchens,
                                         const Json &fetchedKitchens,
                                         const QList<PosKitchenEntry> &options);
// 0 all, -1 my kitchens, else a kitchen id.
qint64 effectiveKitchen(const QSet<qint64> &myKitchenIds, const QList<PosKitchenEntry> &entries,
                        std::optional<qint64> choice);
// The category ids of a kitchen's items (for -1: of my kitchens' items); none for 0.
std::optional<QSet<qint64>> categoriesOfKitchen(const Json &menuItems, qint64 kitchen,
                                                const QSet<qint64> &myKitchenIds);

// The payable shown and the total the server recorded, and the difference to collect from the
// customer or return, compared in whole paisa.
QString totalDifferenceText(const AppState &state, double shown, double recorded);

class PosScreenState : public QObject {
  Q_OBJECT
public:
  explicit PosScreenState(AppState &appState, QObject *parent = nullptr);
  // Edit mode: the cart starts from the order being edited and the submit saves its items.
  PosScreenState(AppState &appState, std::shared_ptr<PosOrderEdit> edit, QObject *parent = nullptr);
  ~PosScreenState() override;

  AppState &appState() const { return *_appState; }

  // Starts the loaders and the listeners (new-order mode). Call once, after connecting.
  void start();
  // The widget messages and the checkout sheet go to (the screen); may be null.
  void setScreen(QWidget *screen) { _screen = screen; }
  QWidget *screen() const { return _screen; }
  // The screen is still shown (false after dispose()).
  bool mounted() const { return !_disposed; }
  // The screen has gone: listeners removed, loaders' late results dropped.
  void dispose();

  // The order being edited; null when taking new orders.
  PosOrderEdit *edit() const { return _edit.get(); }
  bool editing() const { return _edit != nullptr; }

  // ---- fields
  const PosCart &cart() const { return _cart; }
  std::optional<qint64> categoryId() const { return _categoryId; }
  const QString &search() const { return _search; }
  bool busy() const { return _busy; }
  std::optional<qint64> kitchenFilter() const { return _kitchenFilter; }
  const QString &orderType() const { return _orderType; }
  std::optional<qint64> tableId() const { return _tableId; }
  std::optional<qint64> waiterId() const { return _waiterId; }
  const QString &guestCountText() const { return _guestCount; }
  std::optional<qint64> customerId() const { return _customerId; }
  const PosJsonPtr &customers() const { return _customers; }
  const PosJsonPtr &marketplaces() const { return _marketplaces; }
  std::optional<qint64> marketplaceId() const { return _marketplaceId; }
  const QString &marketplaceOrderIdText() const { return _marketplaceOrderId; }
  const QString &discountText() const { return _discount; }
  const QString &discountType() const { return _discountType; }
  const QString &serviceChargeText() const { return _serviceCharge; }
  const std::optional<PosBill> &bill() const { return _bill; }
  const PosCart &billFetched() const { return _billFetched; }
  const PosFetchedLines &billLines() const { return _billLines; }
  const PosCart &billKept() const { return _billKept; }
  const PosCarried &carried() const { return _carried; }
  int generation() const { return _generation; }
  const PosJsonPtr &bills() const { return _bills; }
  bool billsLoading() const { return _billsLoading; }
  bool billsOpen() const { return _billsOpen; }
  std::optional<qint64> pickingBillId() const { return _pickingBillId; }
  const QSet<qint64> &autoPrintKitchenIds() const { return _autoPrintKitchenIds; }
  bool kotOnPayment() const { return _kotOnPayment; }
  const PosJsonPtr &fetchedKitchens() const { return _fetchedKitchens; }
  const std::optional<ReceiptData> &lastReceipt() const { return _lastReceipt; }
  // The last sale whose server total differed from the payable shown: (shown, recorded).
  const std::optional<std::pair<double, double>> &totalDifference() const {
    return _totalDifference;
  }

  // ---- lookups (no change)
  // posMenu["items"] as maps; the same object until posMenu["items"] is another object.
  const PosJsonPtr &menuItems();
  Json tables() const;
  Json waiters() const;
  // The waiters the picker offers: those not marked inactive ("isActive" or "is_active").
  Json activeWaiters() const;
  double defaultServiceCharge() const;
  bool requiresGuestCount() const;
  // The discount or service charge holds a text the till cannot read whole ("1,50"): no sale.
  bool typedFieldRefused() const;
  // The signed-in user's kitchens among the filter's entries (the screen computes them).
  const QSet<qint64> &myKitchenIds() const { return _myKitchenIds; }
  bool hasLastReceipt() const { return _lastReceipt.has_value(); }
  // The same list object until one of its four inputs is another object.
  const QList<PosKitchenEntry> &kitchenEntries();
  int cartQuantityOf(qint64 menuItemId) const;
  // The kitchen the filter stands on now (0 all, -1 mine, else an id).
  qint64 effectiveKitchen();
  std::optional<QSet<qint64>> categoriesOfKitchen(qint64 kitchen);
  // The grid's items: kitchen, category and search applied.
  Json visibleItems();
  PosTotals currentTotals();
  double currentVatPercentage() const;
  int cartItemCount() const { return _cart.itemCount(); }
  // A dish of the cart belongs to a kitchen that prints its own tickets.
  bool cartHasAutoPrintKitchen();
  bool _needsGuestCount() const;
  // The row of the marketplaces whose id is the chosen one; null when none.
  Json _selectedMarketplace() const;
  // The kitchen print service's kitchen ids and options (id, name) last seen.
  QList<qint64> kitchenPrintIds() const;
  QList<PosKitchenEntry> kitchenPrintOptions() const;

  // ---- setters (each emits changed())
  void setMyKitchenIds(QSet<qint64> ids);
  // Adds units to a line (a new key is appended).
  void addToCart(const CartKey &key, int quantity = 1);
  void _setQty(const CartKey &key, int quantity);
  void _setVariation(const CartKey &key, std::optional<qint64> variationId);
  void _setOrderType(const QString &type);
  void setMarketplace(std::optional<qint64> id);
  void setCustomer(std::optional<qint64> id);
  void setTable(std::optional<qint64> id);
  void setWaiter(std::optional<qint64> id);
  void setDiscountType(const QString &type);
  void setCategory(std::optional<qint64> id);
  void setSearch(const QString &text);
  void setGuestCountText(const QString &text);
  void setMarketplaceOrderIdText(const QString &text);
  void setDiscountText(const QString &text);
  void setServiceChargeText(const QString &text);
  void _pickKitchen(std::optional<qint64> choice);
  void _resetCart();
  // Fields of the unpaid-bills rail.
  void setBillsOpen(bool open);
  void setBills(PosJsonPtr rows, bool loading);
  void setPickingBillId(std::optional<qint64> id);
  void setLastReceipt(std::optional<ReceiptData> receipt);

  // ---- unpaid bills
  // Reads the rail's open flag, refreshes and starts the 30 s timer (new-order mode).
  QCoro::Task<> _loadBillsRail();
  void _toggleBills(bool open);
  QCoro::Task<> _pickBill(Json row);
  // Loads the order into the cart when at least one line is still on the menu; the number of
  // lines kept and dropped.
  std::pair<int, int> loadBillIntoCart(const Json &order);
  void _detachBill();
  QCoro::Task<> _newOrderFromBill();
  QCoro::Task<> _cancelBill(Json row);
  // Sends the loaded bill's items, payment and status; true when it was finished.
  QCoro::Task<bool> finishOpenBill(PosPaymentOutcome outcome);
  // Edit mode's submit: replaces the order's items and closes the page with true.
  QCoro::Task<> saveEditedOrder();

  // ---- the sale
  // The cart panel's submit: the checkout of a new order (saving the items in edit mode).
  QCoro::Task<> _submit();
  QCoro::Task<> openCheckout();
  // The checkout sheet's confirm action.
  QCoro::Task<bool> _createOrder(PosPaymentOutcome outcome);
  // Both totals and what to collect or return, awaited before the receipt prints.
  QCoro::Task<> _showTotalDifference(double shown, double recorded);
  QCoro::Task<> printAfterSale(ReceiptData data, std::optional<ReceiptData> added = std::nullopt,
                               bool bill = false, bool cooked = false);
  QCoro::Task<> printItemLabels(ReceiptData data);
  QCoro::Task<> _reprint();
  QCoro::Task<> _reprintLabels();
  void _showGuestCountRequired();
  // A non-persistent message bar on the screen's window.
  void _toast(const QString &en, const QString &bn);
  void _toast(const BilingualText &text) { _toast(text.english(), text.bengali()); }
  // Nothing for done; else printResultMessage on the given host, else the screen's.
  void _reportPrintResult(PrintResult result, QPointer<QWidget> host = {}, bool label = false);
  // The same on a message area captured earlier (shown even after the screen has gone).
  void _reportPrintResultOn(PrintResult result, const QPointer<MessageArea> &host,
                            bool label = false);

  // ---- loaders (each swallows its errors)
  QCoro::Task<Json> _kitchensOnce();
  QCoro::Task<> _loadKitchens();
  QCoro::Task<> _loadPrintRules();
  QCoro::Task<> _loadCustomers();
  QCoro::Task<> _loadMarketplaces();
  // Reloads the rail's bills.
  QCoro::Task<> _refreshBills();
  void _onAppState();
  void _onKitchenPrinting();
  // A new POS menu: the service field follows its charge unless the cashier typed one, and the
  // auto-print kitchens follow its list.
  void _followMenu();
  // The kitchens whose dishes print on their own, from the menu or the kitchens read.
  QCoro::Task<> _loadAutoPrintKitchens();

  // The shared state of the one kitchens read.
  struct KitchensRead;

Q_SIGNALS:
  void changed();
  // Edit mode: the items were saved; the edit page closes with true.
  void editSaved();
  // The guest-count field should take the keyboard focus.
  void guestFocusRequested();

private:
  // Tells the screen and the shell (the cart's item count) that something changed.
  void _rebuild();
  // The named values of an order payload from the order fields and the checkout's outcome.
  OrderPayloadOptions _payloadOptions(const PosPaymentOutcome &outcome, const Json &customer) const;
  // The waiter row's name, else the signed-in user's.
  std::optional<QString> _waiterNameOf(const Json &waiterRow) const;
  // The name of the checkout's payment method: the active row with its id, else (a built-in
  // method, which sends no id) the name the sheet chose.
  std::optional<QString> _paymentMethodName(const PosPaymentOutcome &outcome) const;
  QCoro::Task<> _cancelBillNow(qint64 id, QString label, QPointer<MessageArea> messenger);
  void _startNewOrderLoaders();
  // After a branch switch: no table, waiter, customer or marketplace of the old branch, and no
  // loaded bill (with its lines).
  void _forgetBranchChoices();
  QString _tenant() const;

  AppState *_appState;
  std::shared_ptr<PosOrderEdit> _edit;
  QPointer<QWidget> _screen;
  bool _disposed = false;
  bool _started = false;
  std::optional<QString> _branchSeen;

  PosCart _cart;
  std::optional<qint64> _categoryId;
  QString _search;
  bool _busy = false;
  std::optional<qint64> _kitchenFilter;
  QString _orderType = QStringLiteral("dine-in");
  std::optional<qint64> _tableId;
  std::optional<qint64> _waiterId;
  QString _guestCount;
  std::optional<qint64> _customerId;
  PosJsonPtr _customers;
  PosJsonPtr _marketplaces;
  std::optional<qint64> _marketplaceId;
  QString _marketplaceOrderId;
  QString _discount;
  QString _discountType = QStringLiteral("fixed");
  QString _serviceCharge;
  // The cashier typed the service charge (or a loaded bill set it): menu loads leave it alone.
  bool _serviceTyped = false;
  PosJsonPtr _menuSeen;
  int _tillGenerationSeen = 0;
  std::optional<PosBill> _bill;
  PosCart _billFetched;
  PosFetchedLines _billLines;
  PosCart _billKept;
  PosCarried _carried;
  int _generation = 0;
  PosJsonPtr _bills;
  bool _billsLoading = true;
  bool _billsOpen = false;
  std::optional<qint64> _pickingBillId;
  QTimer *_billsTimer = nullptr;
  // The last finish of a bill failed part way: the next one reads the bill again first.
  std::optional<qint64> _billFinishFailed;
  // The key of a bill's finish (its items, payment and status steps), kept for its retries so
  // that a change the server already applied is not applied again; a step whose body changed
  // (a new status target) gets a key of its own.
  struct BillFinishKey {
    qint64 billId = 0;
    OperationKey key;
  };
  BillFinishKey _billFinishKey;
  QSet<qint64> _autoPrintKitchenIds;
  bool _kotOnPayment = false;
  std::shared_ptr<KitchensRead> _kitchensRead;
  PosJsonPtr _fetchedKitchens;
  // The service's lists, held as they were handed out (compared by identity).
  struct KitchenPrintSnapshot;
  std::unique_ptr<KitchenPrintSnapshot> _kitchenPrintSnapshot;
  struct EntriesKey;
  std::unique_ptr<EntriesKey> _kitchenEntriesKey;
  QList<PosKitchenEntry> _kitchenEntriesMemo;
  std::optional<ReceiptData> _lastReceipt;
  std::optional<std::pair<double, double>> _totalDifference;
  const Json *_itemsSource = nullptr;
  PosJsonPtr _itemsSourceOwner;
  PosJsonPtr _itemsMemo;
  QSet<qint64> _myKitchenIds;
  QMetaObject::Connection _appStateConnection;
  QMetaObject::Connection _kitchenConnection;
};

} // namespace kordal
