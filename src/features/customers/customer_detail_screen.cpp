/*
 * Shows one customer, found by id in the tenant's full customer list, with the customer's orders
 * (looked up by phone) and outstanding dues. _load reads the list, then starts _loadOrders and
 * _loadDues side by side. Every load step checks a shared generation counter after each await, so
 * results from an older _load are dropped. _update packs everything the view depends on into a
 * JSON snapshot and rebuilds the header, error and body only when that snapshot changes. Settling
 * goes through a confirmation dialog whose action posts to the settle endpoint, reloads the screen
 * and reports the outcome in a message bar.
 */
#include "features/customers/customer_detail_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/customers/customer_form_sheet.h"
#include "features/customers/customers_avatar.h"
#include "features/customers/customers_parts.h"
#include "features/customers/customers_texts.h"
#include "features/orders/model/orders_model.h"
#include "features/orders/orders_detail_screen.h"
#include "features/orders/orders_list_logic.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

const QString kCustomersPath = QStringLiteral("/api/tenant/customers");

// For example, id 42 gives "/api/tenant/customers/42"; the settle and edit guards and requests all
// build their paths from it.
QString customerPathOf(qint64 id) { return kCustomersPath + u'/' + QString::number(id); }

// A label in the given text role and ink colour, owned by the given parent.
KitLabel *detailLine(const QString &text, TextRole role, ColorRole ink, QWidget *parent) {
  auto *label = new KitLabel(text, role, parent);
  setInk(label, ink);
  return label;
}

// Exact, case-sensitive match on the order status; any other text, including an empty one, gets
// the neutral tone.
StatusTone customerOrderTone(const QString &status) {
  if (status == u"pending") return StatusTone::warning;
  if (status == u"confirmed") return StatusTone::info;
  if (status == u"preparing") return StatusTone::primary;
  if (status == u"ready") return StatusTone::success;
  if (status == u"delivered") return StatusTone::muted;
  if (status == u"cancelled") return StatusTone::danger;
  return StatusTone::neutral;
}

// The same mapping for the payment status; unknown values fall back to neutral.
StatusTone customerPaymentTone(const QString &status) {
  if (status == u"paid") return StatusTone::success;
  if (status == u"unpaid") return StatusTone::danger;
  if (status == u"partial") return StatusTone::warning;
  if (status == u"refunded") return StatusTone::muted;
  return StatusTone::neutral;
}

// Reads the first of the keys the order carries, which covers both snake_case and camelCase
// records. For example, keys {"order_type", "orderType"} on {"orderType": "takeaway"} give
// "takeaway". When jsonFirst yields null, the fallback is used, so a record without a type reads
// as "dine-in".
QString customerOrderText(const Json &order, std::initializer_list<std::string_view> keys,
                          const char *fallback) {
  const Json value = jsonFirst(jsonMapRef(order), keys);
  return value.is_null() ? QString::fromLatin1(fallback) : jsonText(value);
}

// A row that runs its action when pressed.
class CustomerOrderRow : public QWidget {
public:
  explicit CustomerOrderRow(std::function<void()> onTap) : _onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
  }

protected:
  // Runs the action only for a left-button release that lands inside the row. Pressing and then
  // dragging off the row does nothing, and a row without an action ignores presses.
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
      _onTap();
  }

private:
  std::function<void()> _onTap;
};

// Takes ownership of the page. It was built without a parent, so when the navigator is gone the
// page is deleted here rather than left behind.
QCoro::Task<> openCustomerOrder(QPointer<Navigator> navigator, QWidget *page) {
  if (!navigator) {
    delete page;
    co_return;
  }
  co_await navigator->push(page);
}

// The settlement the confirmation runs, with the dues as they were when it was asked.
QCoro::Task<> settleCustomerNow(AppState &state, QPointer<CustomerDetailScreen> screen,
                                qint64 customerId, CustomerDue due, Messenger messenger) {
  // The error is caught and kept as text, and handled after the try block. A null failure string
  // means the write succeeded.
  Json reply;
  QString failure;
  try {
    reply =
        co_await sendRowWrite(state, customerPathOf(customerId) + QStringLiteral("/settle-dues"),
                              Json::object(), QStringLiteral("POST"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // isNull rather than isEmpty, so an empty error text still counts as a failure and stops before
  // any reload.
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return;
  }
  // The counts come from the reply's "settled" and "pointsEarned" fields.
  const Json &answer = jsonMapRef(reply);
  const qint64 settled = jsonInt(jsonAt(answer, "settled"));
  const qint64 points = jsonInt(jsonAt(answer, "pointsEarned"));
  // Reloads before the message so the dues panel is already current. If the screen has closed, the
  // reload is skipped but the message still appears through the messenger captured earlier.
  if (screen) co_await screen->_load();
  // Uses the name and total from when the dialog was asked. The shape is "<settled> · <name> ·
  // <amount>", then " · +12 <pts>" when points are 1 or more, then the nothing-outstanding note
  // when the reply reports 0 settled.
  QString text = state.bilingual(CustomersText::duesSettled) + QStringLiteral(" · ") + due.name +
                 QStringLiteral(" · ") + formatMoney(due.totalDue);
  if (points >= 1)
    text += QStringLiteral(" · +") + QString::number(points) + u' ' +
            state.bilingual(CustomersText::pts);
  if (settled == 0)
    text += QStringLiteral(" · ") + state.bilingual(CustomersText::nothingOutstanding);
  showSnackOn(messenger, text);
}

} // namespace

// The first load runs when the page is first shown (FirstLoad::onShow). Calling _update right away
// lets the loading skeleton appear before then, since _loading starts true.
CustomerDetailScreen::CustomerDetailScreen(AppState &state, qint64 customerId, QWidget *parent)
    : DetailPage(state, QStringLiteral("Customer load"), FirstLoad::onShow, parent),
      _customerId(customerId) {
  setObjectName(QStringLiteral("customer-detail-screen"));
  _watch({}, [this] { _update(); });
  _update();
}

CustomerDetailScreen::~CustomerDetailScreen() = default;

std::optional<QString>
CustomerDetailScreen::customerDetailWriteBlock(const QString &method, const QString &path,
                                               const QString &permission) const {
  return customersWriteGuard(_state, method, path, permission);
}

void CustomerDetailScreen::showEvent(QShowEvent *event) {
  DetailPage::showEvent(event);
  // The back action depends on whether the page was opened over another one.
  _update();
}

QCoro::Task<> CustomerDetailScreen::_load() {
  QPointer<CustomerDetailScreen> self(this);
  AppState &state = _state;
  // Only _load advances the generation. _loadOrders and _loadDues copy it without advancing it, so
  // a new _load makes all three in-flight steps of the previous one stop at their next check.
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  // The whole customer list is read, and the row is found by a linear scan for a matching id.
  const PageRead read = co_await readForPage(state, QStringLiteral("customers"), kCustomersPath);
  if (!self || generation != _loadGeneration) co_return;
  if (!read.failure) {
    _customer.reset();
    for (const Json &row : customerRows(read.reply)) {
      if (customerId(row) == _customerId) {
        _customer = row;
        break;
      }
    }
    // A read that works but holds no such id turns into the not-found message. A failed read keeps
    // its own failure text.
    if (_customer) {
      _error.reset();
    } else {
      _error = state.bilingual(CustomersText::customerNotFound);
    }
  } else {
    _error = read.failure;
  }
  _loading = false;
  // With no customer the orders are never requested, so their loading flag is cleared here.
  // Otherwise the history would stay a skeleton.
  if (!_customer) _ordersLoading = false;
  _update();
  if (!_customer) co_return;
  // Both tasks are created before either is awaited. QCoro tasks start eagerly, so the orders and
  // dues requests run at the same time.
  QCoro::Task<> orders = _loadOrders();
  QCoro::Task<> dues = _loadDues();
  co_await orders;
  co_await dues;
}

QCoro::Task<> CustomerDetailScreen::_loadOrders() {
  QPointer<CustomerDetailScreen> self(this);
  AppState &state = _state;
  const quint64 generation = _loadGeneration;
  // Without "orders.view" no request is made and _orders keeps whatever it held before. The
  // history panel then shows its no-access note.
  if (!_can("orders.view")) {
    _ordersLoading = false;
    _update();
    co_return;
  }
  const std::optional<QString> phone = _customer ? customerPhoneOf(*_customer) : std::nullopt;
  // Orders are looked up by phone number, so a customer without a phone shows an empty history.
  if (!phone) {
    _orders = Json::array();
    _ordersLoading = false;
    _update();
    co_return;
  }
  _ordersLoading = true;
  _update();
  Json reply;
  bool failed = false;
  try {
    // The cache key is per customer id, so two customers never share cached orders.
    reply =
        co_await state.cachedRead(QStringLiteral("customer-orders-") + QString::number(_customerId),
                                  customerOrdersPath(*phone));
  } catch (...) {
    failed = true;
  }
  if (!self || generation != _loadGeneration) co_return;
  // A failed read shows as an empty list. Otherwise customerOrdersOf keeps the orders matching
  // this id and phone.
  _orders = failed ? Json::array() : customerOrdersOf(reply, _customerId, *phone);
  _ordersLoading = false;
  _update();
}

QCoro::Task<> CustomerDetailScreen::_loadDues() {
  QPointer<CustomerDetailScreen> self(this);
  AppState &state = _state;
  const quint64 generation = _loadGeneration;
  Json reply;
  bool failed = false;
  try {
    // One shared report holds the dues of every customer. Only the entry whose customerId matches
    // is kept.
    reply = co_await state.cachedRead(QStringLiteral("customer-dues"),
                                      QStringLiteral("/api/tenant/reports/customer-dues"));
  } catch (...) {
    failed = true;
  }
  if (!self || generation != _loadGeneration) co_return;
  // Reset first, so a failed read or a missing entry leaves no dues. The panel then shows no
  // outstanding dues.
  _dues.reset();
  if (!failed) {
    for (const CustomerDue &due : customerDuesOf(reply)) {
      if (due.customerId == _customerId) {
        _dues = due;
        break;
      }
    }
  }
  _update();
}

void CustomerDetailScreen::settlePressed() {
  // The refusal is checked against the same POST path and "orders.edit" permission the settle
  // request uses. A refusal is shown in a message bar and _settle is not started.
  if (const auto block = customerDetailWriteBlock(
          QStringLiteral("POST"), customerPathOf(_customerId) + QStringLiteral("/settle-dues"),
          QStringLiteral("orders.edit"))) {
    showSnack(this, *block);
    return;
  }
  fireAndForget(_settle(), QStringLiteral("Customer settle"));
}

QCoro::Task<> CustomerDetailScreen::_settle() {
  // Leaves when there are no dues, when editing orders is not allowed, or while a settle is
  // already running. This stops a second tap from opening a second dialog.
  if (!_dues || !canEditOrders(_state) || _settling) co_return;
  QPointer<CustomerDetailScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  // The due and id are copied before the dialog. The action settles with the figures the user was
  // shown, even if the screen reloads meanwhile.
  const CustomerDue due = *_dues;
  const qint64 id = _customerId;
  // The action marks the screen as settling, which turns the button into a disabled "settling"
  // state. It then returns the settlement task for the dialog to run.
  ConfirmDialog::Action action = [&state, self, id, due, messenger] {
    if (self) {
      self->_settling = true;
      self->_update();
    }
    return settleCustomerNow(state, self, id, due, messenger);
  };
  ConfirmOptions options;
  options.confirmKey = QStringLiteral("customer-settle-confirm");
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(CustomersText::settleDues),
      state
          .bilingual(pluralOf(double(due.orders), CustomersText::settleMessageOne,
                              CustomersText::settleMessage))
          .arg(due.orders)
          .arg(due.name),
      state.bilingual(CustomersText::settle), action, options);
  Q_UNUSED(confirmed);
  // _settling is cleared once the dialog's await returns, whether it was confirmed or not, unless
  // the screen is gone.
  if (!self) co_return;
  _settling = false;
  _update();
}

QCoro::Task<> CustomerDetailScreen::_edit() {
  if (!_customer) co_return;
  QPointer<CustomerDetailScreen> self(this);
  // The refusal, if any, is computed before the sheet opens and handed to it, so the sheet knows
  // the customer cannot be saved.
  const std::optional<QString> locked = customerDetailWriteBlock(
      QStringLiteral("PUT"), customerPathOf(_customerId), QStringLiteral("customers.edit"));
  // Handed to the sheet along with the refusal. It starts a detached reload, guarded so it does
  // nothing once the screen is gone.
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Customer load"));
  };
  const bool saved =
      co_await CustomerFormSheet(this, _customer, locked, _state, {}, std::move(onLateSuccess));
  // A save reported when the sheet closes is followed by an awaited reload.
  if (saved && self) co_await self->_load();
}

QWidget *CustomerDetailScreen::_buildHeader() {
  PageHeader::Fields fields;
  // Until the customer is found, the title falls back to the section name and there is no subtitle
  // or second crumb.
  fields.title = _customer ? customerLabel(*_customer) : _state.bilingual(CustomersText::customers);
  if (_customer) fields.subtitle = _state.bilingual(CustomersText::customerProfile);
  std::function<void()> back = _popAction();
  fields.crumbs << Crumb{_state.bilingual(CustomersText::customers), back};
  if (_customer) fields.crumbs << Crumb{customerLabel(*_customer), {}};
  fields.icon = KitIcon::people;
  // The back button appears only when the page sits on a navigator, though the first crumb always
  // carries the pop action.
  if (_onNavigator()) fields.onBack = back;
  // Editing is offered only once the customer is loaded and the session may edit customers.
  if (_customer && _can("customers.edit"))
    fields.actions << headerButton(
        KitIcon::pencil, ColorRole::onSurface, _state.bilingual(UiText::edit),
        QStringLiteral("customer-detail-edit"), ButtonKind::outlined,
        pageTask(this, &CustomerDetailScreen::_edit, QStringLiteral("Customer edit")));
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("customer-detail-header"));
  return header;
}

QWidget *CustomerDetailScreen::_profilePanel() {
  // Requires _customer to be set. _buildBody calls this only after checking it.
  const Json &row = *_customer;
  auto *panel = new CustomerPanel(Radius::lg);
  panel->setObjectName(QStringLiteral("customer-profile"));
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
  column->setSpacing(Spacing::sm);
  column->addWidget(new CustomerAvatar(row, 64, panel), 0, Qt::AlignHCenter);
  KitLabel *name = detailLine(customerNameOf(row).value_or(_state.bilingual(CustomersText::guest)),
                              TextRole::section, ColorRole::onSurface, panel);
  name->setObjectName(QStringLiteral("customer-profile-name"));
  name->setAlignment(Qt::AlignHCenter);
  column->addWidget(name);
  if (const auto phone = customerPhoneOf(row)) {
    KitLabel *line = detailLine(*phone, TextRole::caption, ColorRole::secondaryText, panel);
    line->setAlignment(Qt::AlignHCenter);
    column->addWidget(line);
  }
  column->addWidget(new Divider(Qt::Horizontal, panel));
  const QString na = _state.bilingual(UiText::notAvailable);
  // Each entry pairs a caption with its value. Missing values show the not-available text instead
  // of dropping the line, so all five lines always appear.
  const std::pair<const BilingualText *, QString> lines[] = {
      {&CustomersText::phone, customerPhoneOf(row).value_or(na)},
      {&CustomersText::email, customerEmailOf(row).value_or(na)},
      {&CustomersText::dateOfBirth, customerDobOf(row) ? customerDateText(customerDobOf(row)) : na},
      {&CustomersText::address, customerAddressOf(row).value_or(na)},
      {&CustomersText::joined,
       customerCreatedAtOf(row) ? customerDateText(customerCreatedAtOf(row)) : na},
  };
  for (const auto &[label, value] : lines) {
    auto *box = new QVBoxLayout;
    box->setSpacing(Spacing::xxs);
    box->addWidget(
        detailLine(_state.bilingual(*label), TextRole::caption, ColorRole::secondaryText, panel));
    box->addWidget(detailLine(value, TextRole::body, ColorRole::onSurface, panel));
    column->addLayout(box);
  }
  column->addStretch(1);
  return panel;
}

QWidget *CustomerDetailScreen::_duesPanel() {
  auto *panel = new CustomerPanel(Radius::lg);
  panel->setObjectName(QStringLiteral("customer-dues"));
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
  column->setSpacing(Spacing::sm);
  auto *heading = new QHBoxLayout;
  heading->setSpacing(Spacing::sm);
  auto *icon = new QLabel(panel);
  icon->setPixmap(
      kitIconPixmap(KitIcon::payments, themeColor(ColorRole::primary), 20, devicePixelRatioF()));
  heading->addWidget(icon);
  heading->addWidget(detailLine(_state.bilingual(CustomersText::customerDues), TextRole::section,
                                ColorRole::onSurface, panel),
                     1);
  column->addLayout(heading);
  // With no dues entry the total is 0, and the panel shows only the no-dues note. That also keeps
  // the _dues dereference below inside a branch where it is set.
  const double totalDue = _dues ? _dues->totalDue : 0;
  if (totalDue > 0) {
    column->addWidget(detailLine(_state.bilingual(CustomersText::outstanding), TextRole::caption,
                                 ColorRole::secondaryText, panel));
    KitLabel *amount = detailLine(formatMoney(totalDue), TextRole::figure, ColorRole::error, panel);
    amount->setObjectName(QStringLiteral("customer-due-amount"));
    column->addWidget(amount);
    column->addWidget(detailLine(QString::number(_dues->orders) + u' ' +
                                     _state.bilingual(CustomersText::unpaidOrders),
                                 TextRole::body, ColorRole::onSurface, panel));
    // The settle button needs the order-edit right. Its label switches to the settling text and it
    // is disabled while a settlement runs.
    if (canEditOrders(_state)) {
      auto *settle = new QPushButton(
          kitIcon(KitIcon::check, ColorRole::onPrimary),
          _state.bilingual(_settling ? CustomersText::settling : CustomersText::settle), panel);
      settle->setObjectName(QStringLiteral("customer-settle-dues"));
      setButtonKind(settle, ButtonKind::primary);
      settle->setEnabled(!_settling);
      QPointer<CustomerDetailScreen> self(this);
      // Goes through settlePressed, so the demo and permission refusal is checked on every press.
      connect(settle, &QPushButton::clicked, this, [self] {
        if (self) self->settlePressed();
      });
      column->addWidget(settle, 0, Qt::AlignLeft);
    }
  } else {
    KitLabel *none = detailLine(_state.bilingual(CustomersText::noOutstandingDues), TextRole::body,
                                ColorRole::secondaryText, panel);
    none->setObjectName(QStringLiteral("customer-no-dues"));
    column->addWidget(none);
  }
  return panel;
}

QWidget *CustomerDetailScreen::_orderRow(const Json &order) {
  QPointer<CustomerDetailScreen> self(this);
  AppState *state = &_state;
  // The id is read once and captured. Tapping the row pushes a new order detail page on the
  // nearest navigator, if there still is one.
  const qint64 id = jsonInt(jsonAt(order, "id"));
  auto *row = new CustomerOrderRow([self, state, id] {
    if (!self) return;
    fireAndForget(openCustomerOrder(Navigator::of(self), new OrderDetailScreen(*state, id)),
                  QStringLiteral("Customer order"));
  });
  row->setObjectName(QStringLiteral("customer-order-") + QString::number(id));
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, Spacing::sm, 0, Spacing::sm);
  line->setSpacing(Spacing::md);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  // For example, number 1024 of type takeaway gives "#1024  <takeaway label>". A blank type adds
  // nothing after the number.
  QString first = u'#' + orderNumberText(order);
  const QString type = customerOrderText(order, {"order_type", "orderType"}, "dine-in");
  if (!type.isEmpty()) first += QStringLiteral("  ") + orderText(_state, orderTypeLabel(type));
  KitLabel *number = detailLine(first, TextRole::body, ColorRole::onSurface, row);
  setKitFont(number, TextSize::bodyMedium, 600);
  texts->addWidget(number);
  texts->addWidget(
      detailLine(formatDateText(jsonTextOrNull(jsonFirst(order, {"created_at", "createdAt"})),
                                OrderDateFormat::stamp),
                 TextRole::caption, ColorRole::secondaryText, row));
  line->addLayout(texts, 1);
  auto *badges = new QVBoxLayout;
  badges->setSpacing(Spacing::xxs);
  // Missing statuses read as pending and unpaid, which also picks the warning and danger tones.
  const QString status = customerOrderText(order, {"status"}, "pending");
  const QString payment = customerOrderText(order, {"payment_status", "paymentStatus"}, "unpaid");
  badges->addWidget(new StatusBadge(orderText(_state, orderStatusLabel(status)),
                                    customerOrderTone(status), BadgeSize::sm, true, row),
                    0, Qt::AlignRight);
  badges->addWidget(new StatusBadge(orderText(_state, paymentStatusLabel(payment)),
                                    customerPaymentTone(payment), BadgeSize::sm, false, row),
                    0, Qt::AlignRight);
  line->addLayout(badges);
  KitLabel *total =
      detailLine(formatMoney(orderTotal(order)), TextRole::body, ColorRole::onSurface, row);
  setKitFont(total, TextSize::bodyMedium, 700);
  line->addWidget(total);
  return row;
}

QWidget *CustomerDetailScreen::_historyPanel() {
  auto *panel = new CustomerPanel(Radius::lg);
  panel->setObjectName(QStringLiteral("customer-history"));
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
  column->setSpacing(Spacing::sm);
  column->addWidget(detailLine(_state.bilingual(CustomersText::orderHistory), TextRole::section,
                               ColorRole::onSurface, panel));
  auto note = [&](const BilingualText &title, const BilingualText &message, const char *key) {
    KitLabel *head =
        detailLine(_state.bilingual(title), TextRole::body, ColorRole::onSurface, panel);
    head->setObjectName(QString::fromLatin1(key));
    column->addWidget(head);
    column->addWidget(
        detailLine(_state.bilingual(message), TextRole::caption, ColorRole::secondaryText, panel));
  };
  // The states are checked in order: the permission note first, then the four-row skeleton while
  // loading, then the empty note, then one row per order with a divider above each.
  if (!_can("orders.view")) {
    note(CustomersText::noAccessToOrders, CustomersText::noOrderPermission, "customer-no-access");
  } else if (_ordersLoading) {
    column->addWidget(new SkeletonList(4, {}, false, panel));
  } else if (_orders.empty()) {
    note(CustomersText::noOrdersYet, CustomersText::noOrdersPlaced, "customer-no-orders");
  } else {
    for (const Json &order : _orders) {
      column->addWidget(new Divider(Qt::Horizontal, panel));
      column->addWidget(_orderRow(order));
    }
  }
  return panel;
}

QWidget *CustomerDetailScreen::_buildBody() {
  // Returning null while not loading leaves the frame to show the error that _update set.
  if (!_customer) {
    if (_loading) return new SkeletonList(4, {}, true);
    return nullptr;
  }
  double spent = 0;
  QString last;
  // Sums every order total and keeps the latest creation stamp. Stamps are compared as text.
  for (const Json &order : _orders) {
    spent += orderTotal(order);
    if (const auto at = orderCreatedAt(order); at && *at > last) last = *at;
  }
  const qint64 count = static_cast<qint64>(_orders.size());
  const QString dash = QStringLiteral("—");
  auto card = [&](const BilingualText &label, const QString &value, StatusTone tone, KitIcon icon,
                  bool loading, std::optional<QString> hint = std::nullopt) {
    StatCard::Fields f;
    f.label = _state.bilingual(label);
    f.value = value;
    f.tone = tone;
    f.icon = icon;
    f.loading = loading;
    f.hint = std::move(hint);
    return new StatCard(f);
  };
  // While orders load, the three order-based figures show a dash and their loading state. Loyalty
  // points come from the customer record, so they show at once.
  const bool waiting = _ordersLoading;
  std::optional<QString> lastHint;
  if (!last.isEmpty())
    lastHint = _state.bilingual(CustomersText::last) + u' ' + customerDateText(last);
  QWidget *orders = card(CustomersText::orders, waiting ? dash : customerCountText(count),
                         StatusTone::primary, KitIcon::receipt, waiting);
  orders->setObjectName(QStringLiteral("customer-figure-orders"));
  QWidget *total = card(CustomersText::totalSpent, waiting ? dash : formatMoney(spent),
                        StatusTone::success, KitIcon::payments, waiting);
  total->setObjectName(QStringLiteral("customer-figure-spent"));
  QWidget *average =
      card(CustomersText::avgOrder, waiting ? dash : formatMoney(count ? spent / count : 0),
           StatusTone::info, KitIcon::trendingUp, waiting, lastHint);
  average->setObjectName(QStringLiteral("customer-figure-average"));
  QWidget *points =
      card(CustomersText::loyaltyPoints, customerCountText(customerLoyaltyPoints(*_customer)),
           StatusTone::warning, KitIcon::label, false);
  points->setObjectName(QStringLiteral("customer-loyalty"));
  _figures = new CustomerFigureGrid({orders, total, average, points}, 4, 720, 420);
  _figures->setObjectName(QStringLiteral("customer-figures"));

  auto *body = new QWidget;
  body->setObjectName(QStringLiteral("customer-detail-body"));
  QWidget *profile = _profilePanel();
  auto *side = new QVBoxLayout;
  side->setSpacing(16);
  side->addWidget(_figures);
  side->addWidget(_duesPanel());
  side->addWidget(_historyPanel());
  side->addStretch(1);
  // On expanded windows the profile is a fixed 320-wide column beside the figures, dues and
  // history. Narrower windows stack the profile above them.
  if (isAtLeast(this, WindowSize::expanded)) {
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    profile->setFixedWidth(320);
    row->addWidget(profile, 0, Qt::AlignTop);
    row->addLayout(side, 1);
  } else {
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(profile);
    column->addLayout(side);
  }
  return body;
}

void CustomerDetailScreen::_update() {
  const auto &session = _state.sessionHandle();
  // The snapshot covers every input the view is built from. The session is compared by pointer
  // value, so a change of session forces a rebuild even when the other fields match.
  const Json shown{{"locale", _state.locale().toStdString()},
                   {"session", reinterpret_cast<std::uintptr_t>(session.get())},
                   {"customer", _customer ? *_customer : Json()},
                   {"orders", _orders},
                   {"dues", _dues ? Json{{"orders", _dues->orders},
                                         {"total", _dues->totalDue},
                                         {"name", _dues->name.toStdString()}}
                                  : Json()},
                   {"loading", _loading},
                   {"ordersLoading", _ordersLoading},
                   {"settling", _settling},
                   {"error", _error ? Json(_error->toStdString()) : Json()},
                   {"expanded", isAtLeast(this, WindowSize::expanded)},
                   {"back", _onNavigator()}};
  // Skipping equal snapshots avoids rebuilding widgets when a watched change does not affect this
  // page.
  if (shown == _shown) return;
  _shown = shown;
  _frame->setHeader(_buildHeader());
  // Cleared before the body is rebuilt. _buildBody sets it again only when a customer is present.
  _figures = nullptr;
  // The error shows only when loading has finished without a customer. If no message was stored,
  // it falls back to the not-found text.
  const bool showError = !_customer && !_loading;
  _frame->setError(showError ? std::optional<QString>(_error.value_or(
                                   _state.bilingual(CustomersText::customerNotFound)))
                             : std::nullopt);
  _frame->setBody(_buildBody());
}

} // namespace kordal

#include "moc_customer_detail_screen.cpp"
