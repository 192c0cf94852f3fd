/*
 * Builds the orders screen: a page header, a row of date chips, notice strips and a paged admin
 * table of orders that can also be shown as cards, all fed from AppState. A state slice and a
 * size-class watch both call _update, which works out a small Json key for each block and rebuilds
 * only the blocks whose key changed. Filters live in _filters; the chip, range and column-filter
 * handlers write them and call _update, which reapplies them through rows(). Refresh, export, open
 * and range picking run as coroutines started through _startAction, and every deferred callback
 * holds a QPointer so it does nothing once the screen is gone.
 */
#include "features/orders/orders_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/number_format.h"
#include "features/orders/orders_icons.h"
#include "features/orders/orders_parts.h"
#include "features/orders/orders_texts.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_data_table.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_pickers.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_spinner.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

using detail::orderBadge;
using detail::plainText;

namespace {

// One route shared by the whole program, kept in a function-local static; the setter, the test and
// detail::orderEditRoute all reach the same object.
OrderEditRoute &editRoute() {
  static OrderEditRoute route;
  return route;
}

// The page index that selectPage opens from the header create button, the floating button and the
// empty-table button.
constexpr int kPosPage = 2;

// Sends the outbox first, so the list shows what it sent.
QCoro::Task<> refreshOrders(AppState &state) {
  co_await state.flushQueue();
  co_await state.refreshAll();
}

// The number, the edited flag and the queued badges.
QWidget *numberCell(AppState &state, const Json &row, double size, int weight) {
  // Returns a vertical box even though it holds one line, so the table column can append the
  // queued badges under the number through cell->layout().
  auto *box = new QWidget;
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto *line = new QHBoxLayout;
  line->setSpacing(6);
  // Cut with "…" (the whole number in its tooltip) only below the column's least width.
  auto *number = new ElidedLabel(QStringLiteral("#") + orderNumberText(row), box);
  setKitFont(number, size, weight);
  setInk(number, ColorRole::primary);
  number->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  number->setObjectName(QStringLiteral("order-number"));
  // Stretch 1 gives the number all spare width and leaves the edited flag at its own size on the
  // right.
  line->addWidget(number, 1);
  if (QWidget *flag = detail::editedFlag(state, row, box)) line->addWidget(flag);
  column->addLayout(line);
  return box;
}

QWidget *dueLine(AppState &state, const Json &row, QWidget *parent) {
  // Only a partly paid order gets a due line; for any other status this returns nullptr, and
  // _orderCard checks for that before adding it.
  if (orderPaymentStatus(row) != QLatin1String("partial")) return nullptr;
  auto *due = new ElidedLabel(
      state.bilingual(OrdersText::due) + QStringLiteral(": ") + formatMoney(orderDue(row)), parent);
  setKitFont(due, TextSize::bodySmall, 400);
  setInk(due, ColorRole::secondaryText);
  due->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  due->setObjectName(QStringLiteral("order-due"));
  return due;
}

// A line of outside text (marketplace and order id, rider) cut with "…" in a narrow column.
ElidedLabel *cutLine(const QString &text, int weight, ColorRole ink) {
  // Built without a parent; the caller places it. The fixed vertical policy keeps a one-line
  // height when the cell is stacked.
  auto *line = new ElidedLabel(text);
  setKitFont(line, TextSize::bodySmall, weight);
  setInk(line, ink);
  line->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return line;
}

// The widest badge of these values at the text size in force: the column never cuts one.
int ordersWidestBadge(const AppState &state, std::initializer_list<const char *> values,
                      OrderLabel (*label)(const QString &), bool dot) {
  // Each value is laid out as a real badge with the same size and dot setting as the column draws,
  // so the measure follows the current font. An empty list gives 0.
  int widest = 0;
  for (const char *value : values) {
    // The tone is always neutral here; only the text, size and dot feed the width.
    const StatusBadge badge(orderText(state, label(QString::fromLatin1(value))),
                            StatusTone::neutral, BadgeSize::sm, dot);
    widest = std::max(widest, badge.sizeHint().width());
  }
  return widest;
}

} // namespace

void setOrderEditRoute(OrderEditRoute route) { editRoute() = std::move(route); }
bool hasOrderEditRoute() { return bool(editRoute()); }
namespace detail {
const OrderEditRoute &orderEditRoute() { return editRoute(); }
} // namespace detail

QList<AdminColumn> orderColumns(AppState &state) {
  // The cell and value lambdas keep this pointer, not a copy, so the AppState must outlive the
  // columns and any table that holds them.
  AppState *s = &state;
  QList<AdminColumn> columns;
  AdminColumn number;
  number.key = QStringLiteral("orderNumber");
  number.label = state.bilingual(OrdersText::orderNumberSign);
  number.cell = [s](const Json &row) -> QWidget * {
    QWidget *cell = numberCell(*s, row, TextSize::bodyMedium, 800);
    if (QWidget *queued = detail::queuedBadges(*s, row, cell)) cell->layout()->addWidget(queued);
    return cell;
  };
  // value feeds sorting and search in place of the widget, so it returns the number text.
  number.value = [](const Json &row) { return Json(orderNumberText(row).toStdString()); };
  number.match = [](const Json &row, const QString &query) {
    return orderNumberMatches(row, query);
  };
  number.sortable = true;
  number.flex = 3;
  // Room for an order number of the usual length in its bold type, at the text size in force.
  number.minWidth = QFontMetrics(kitFont(TextSize::bodyMedium, 800))
                        .horizontalAdvance(QStringLiteral("#ORD-00000")) +
                    12;
  columns << number;

  AdminColumn customer;
  customer.key = QStringLiteral("customer");
  customer.label = state.bilingual(OrdersText::customer);
  customer.cell = [s](const Json &row) -> QWidget * {
    auto *name = new ElidedLabel(orderText(*s, orderCustomerName(row)));
    name->setObjectName(QStringLiteral("order-customer"));
    setKitFont(name, TextSize::bodyMedium, 600);
    return name;
  };
  customer.value = [s](const Json &row) {
    return Json(orderText(*s, orderCustomerName(row)).toStdString());
  };
  customer.flex = 3;
  // Room for a first and last name of the usual length, at the text size in force.
  customer.minWidth = QFontMetrics(kitFont(TextSize::bodyMedium, 600))
                          .horizontalAdvance(QStringLiteral("Tanvir Ahmed")) +
                      12;
  columns << customer;

  AdminColumn type;
  type.key = QStringLiteral("orderType");
  type.label = state.bilingual(OrdersText::type);
  type.cell = [s](const Json &row) -> QWidget * {
    // The marketplace and delivery lines are optional and stay null when the order has none.
    QWidget *marketplace = nullptr;
    if (const auto text = orderMarketplaceText(row))
      marketplace = cutLine(*text, 400, ColorRole::secondaryText);
    QWidget *delivery = nullptr;
    if (const auto status = deliveryStatusOf(row)) {
      QString text = orderText(*s, deliveryStatusLabel(*status));
      // The rider's name, when known, is joined after the delivery status, e.g. "Rejected · " and
      // then the name.
      if (const auto rider = orderRiderName(row)) text += QStringLiteral(" · ") + *rider;
      // A rejected delivery is drawn at weight 700 in error ink so it stands out from the grey 400
      // line used otherwise.
      const bool rejected = *status == QLatin1String("rejected");
      ElidedLabel *line = cutLine(text, rejected ? 700 : 400,
                                  rejected ? ColorRole::error : ColorRole::secondaryText);
      line->setObjectName(QStringLiteral("order-delivery-line"));
      delivery = line;
    }
    return stackedCell(
        {orderBadge(*s, orderTypeLabel(orderTypeOf(row)), false), marketplace, delivery});
  };
  type.value = [s](const Json &row) {
    return Json(orderText(*s, orderTypeLabel(orderTypeOf(row))).toStdString());
  };
  type.flex = 3;
  // The minimum width is the widest of the three type badges, drawn without a dot, so no type
  // label is cut.
  type.minWidth =
      ordersWidestBadge(state, {"dine-in", "takeaway", "delivery"}, orderTypeLabel, false);
  columns << type;

  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state.bilingual(OrdersText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return stackedCell({orderBadge(*s, orderStatusLabel(orderStatus(row)), true)});
  };
  status.value = [s](const Json &row) {
    return Json(orderText(*s, orderStatusLabel(orderStatus(row))).toStdString());
  };
  status.flex = 4;
  // Measured over seven status values, each drawn with a dot as the cell draws it.
  status.minWidth = ordersWidestBadge(
      state, {"pending", "confirmed", "preparing", "ready", "delivered", "completed", "cancelled"},
      orderStatusLabel, true);
  columns << status;

  AdminColumn payment;
  payment.key = QStringLiteral("paymentStatus");
  payment.label = state.bilingual(OrdersText::paymentStatus);
  payment.cell = [s](const Json &row) -> QWidget * {
    // The due line is built with no parent because stackedCell takes it in.
    return stackedCell({orderBadge(*s, paymentStatusLabel(orderPaymentStatus(row)), true),
                        dueLine(*s, row, nullptr)});
  };
  payment.value = [s](const Json &row) {
    return Json(orderText(*s, paymentStatusLabel(orderPaymentStatus(row))).toStdString());
  };
  payment.flex = 5;
  payment.minWidth =
      ordersWidestBadge(state, {"paid", "partial", "refunded", "unpaid"}, paymentStatusLabel, true);

  columns << payment;

  AdminColumn total;
  total.key = QStringLiteral("total");
  total.label = state.bilingual(OrdersText::total);
  total.cell = [](const Json &row) -> QWidget * {
    return plainText(formatMoney(orderTotal(row)), nullptr, TextSize::bodyMedium, 800);
  };
  // The raw number, not the formatted text, so sorting by total compares amounts.
  total.value = [](const Json &row) { return Json(orderTotal(row)); };
  total.sortable = true;
  total.numeric = true;
  total.flex = 4;
  // Room for a four-digit total with its paisa in the bold type, at the text size in force.
  total.minWidth =
      QFontMetrics(kitFont(TextSize::bodyMedium, 800)).horizontalAdvance(formatMoney(8888.88)) + 12;
  columns << total;

  AdminColumn created;
  created.key = QStringLiteral("createdAt");
  created.label = state.bilingual(OrdersText::created);
  created.cell = [](const Json &row) -> QWidget * {
    const auto at = orderCreatedAt(row);
    return stackedCell(
        {plainText(formatDay(at), nullptr, TextSize::bodyMedium, 400, ColorRole::secondaryText),
         plainText(formatClock(at), nullptr, TextSize::bodySmall, 400, ColorRole::secondaryText)});
  };
  // An order with no creation time sorts with a null value rather than an empty string.
  created.value = [](const Json &row) {
    const auto at = orderCreatedAt(row);
    return at ? Json(at->toStdString()) : Json();
  };
  created.sortable = true;
  created.flex = 5;
  // Room for the longest day and the clock line.
  created.minWidth = QFontMetrics(kitFont(TextSize::bodyMedium, 400))
                         .horizontalAdvance(QStringLiteral("Sep 30, 2025")) +
                     12;
  columns << created;
  return columns;
}

OrdersScreen::OrdersScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("orders-screen"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto *content = new QWidget(scroll);
  auto *column = new QVBoxLayout(content);
  const int pad = 16;
  column->setContentsMargins(pad, pad, pad, pad);
  column->setSpacing(12);
  auto *topBox = new QWidget(content);
  auto *top = new QVBoxLayout(topBox);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(12);
  // The three slots are filled later by _update, and replaceBlock swaps the contents of each
  // without touching the others or their order.
  for (QVBoxLayout **slot : {&_headerSlot, &_dateSlot, &_stripsSlot}) {
    *slot = new QVBoxLayout;
    (*slot)->setContentsMargins(0, 0, 0, 0);
    (*slot)->setSpacing(12);
    top->addLayout(*slot);
  }
  column->addWidget(topBox);
  // Starts with empty fields; the first _update fills it through _setTableFields.
  _table = new AdminDataTable(state, AdminDataTableFields{}, content);
  column->addWidget(_table);
  column->addStretch(1);
  scroll->setWidget(content);
  outer->addWidget(scroll);

  // Any change to one of these nine values, including the session handle, calls _update. Values
  // left out, such as the filters, reach _update through their own setters.
  _slice = std::make_unique<StateSlice<Watched>>(
      this, state,
      [](const AppState &s) {
        return Watched{s.locale(),         s.orders(),       s.queuedOrderMutations(),
                       s.queuedPayments(), s.pendingCount(), s.refreshing(),
                       s.lastError(),      s.isOnline(),     s.sessionHandle()};
      },
      [this](const Watched &) { _update(); });
  // The size class decides whether the header shows its create button, so a resize across classes
  // has to rebuild the header too.
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  // Builds every block once at start, before any state change arrives.
  _update();
}

OrdersScreen::~OrdersScreen() = default;

bool OrdersScreen::_can(const char *permission) const {
  const auto &session = _state.sessionHandle();
  // With no session every permission check fails.
  return session && session->can(QString::fromLatin1(permission));
}

// The orders left after the date, status, type and payment filters in _filters are applied.
Json OrdersScreen::rows() const { return visibleOrders(_state, _filters); }

// The tag names the task for fireAndForget; the screen does not wait for it.
void OrdersScreen::_startAction(QCoro::Task<> task, const char *tag) {
  fireAndForget(std::move(task), QString::fromLatin1(tag));
}

void OrdersScreen::pickDateChip(DateFilter filter) {
  _filters.date = filter;
  // A preset chip drops any custom range, so the date key in _update no longer carries it and the
  // bar shows the plain custom label again.
  _filters.range.reset();
  _update();
}

// Choosing a range also switches the chip selection to custom.
void OrdersScreen::setCustomRange(const DateRange &range) {
  _filters.range = range;
  _filters.date = DateFilter::custom;
  _update();
}

void OrdersScreen::pickFilter(const QString &key, const QString &value) {
  // Keys other than these three change nothing, though _update still runs.
  if (key == QLatin1String("status"))
    _filters.status = value;
  else if (key == QLatin1String("orderType"))
    _filters.type = value;
  else if (key == QLatin1String("paymentStatus"))
    _filters.payment = value;
  _update();
}

QWidget *OrdersScreen::_buildHeader() {
  const Json shown = rows();
  // Loading means a refresh with nothing to show yet. Then the subtitle is left out rather than
  // reading zero orders.
  const bool loading = shown.empty() && _state.refreshing();
  PageHeader::Fields fields;
  fields.title = _state.bilingual(OrdersText::orders);
  if (!loading)
    fields.subtitle = countWithNoun(qint64(shown.size()), _state.bilingual(OrdersText::orderWord),
                                    _state.bilingual(OrdersText::ordersWord));
  fields.icon = KitIcon::receipt;

  QPointer<OrdersScreen> self(this);
  // While refreshing, a spinner takes the place of the refresh button, so a second refresh cannot
  // be started from the header.
  if (_state.refreshing()) {
    auto *spinner = new Spinner(18, 2);
    spinner->setObjectName(QStringLiteral("orders-refresh"));
    spinner->setToolTip(_state.bilingual(UiText::refreshing));
    fields.actions << spinner;
  } else {
    auto *refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("orders-refresh"));
    refresh->setIcon(kitIcon(KitIcon::refresh, ColorRole::onSurface));
    refresh->setToolTip(_state.bilingual(UiText::refresh));
    refresh->setAccessibleName(refresh->toolTip());
    setButtonKind(refresh, ButtonKind::icon);
    // The header can outlive a click's delivery, so the lambda checks the screen through the
    // QPointer before starting the task.
    connect(refresh, &QToolButton::clicked, this, [self] {
      if (self) self->_startAction(self->_refresh(), "Orders refresh");
    });
    fields.actions << refresh;
  }
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       _state.bilingual(OrdersText::exportCsv));
  exportButton->setObjectName(QStringLiteral("orders-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  // The enabled state is fixed when the header is built; the click handler also checks exporting()
  // so a second export is not started.
  exportButton->setEnabled(!exporting());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting()) self->_startAction(self->_export(), "Orders export");
  });
  _exportButton = exportButton;
  fields.actions << exportButton;
  // The header button appears only when the window is at least expanded; the floating button from
  // _update covers create at every size.
  if (_can("orders.create") && isAtLeast(this, WindowSize::expanded)) {
    auto *create = new QPushButton(ordersIcon(OrdersIcon::calculator, ColorRole::onPrimary),
                                   _state.bilingual(OrdersText::newOrderPos));
    create->setObjectName(QStringLiteral("orders-new-order"));
    setButtonKind(create, ButtonKind::primary);
    AppState *state = &_state;
    connect(create, &QPushButton::clicked, this, [state] { state->selectPage(kPosPage); });
    fields.actions << create;
  }
  return new PageHeader(std::move(fields));
}

QWidget *OrdersScreen::_buildDateBar() {
  auto *scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("orders-date-bar"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *bar = new QWidget(scroll);
  auto *row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  QPointer<OrdersScreen> self(this);
  const struct {
    DateFilter filter;
    const char *key;
  } chips[] = {{DateFilter::all, "all"},
               {DateFilter::today, "today"},
               {DateFilter::week, "week"},
               {DateFilter::month, "month"}};
  for (const auto &chip : chips) {
    // Each chip's checked state and kind follow _filters.date at build time; a click rebuilds the
    // whole bar rather than changing these buttons.
    auto *button = new QPushButton(dateChipLabel(_state, chip.filter), bar);
    button->setObjectName(QStringLiteral("orders-date-") + QString::fromLatin1(chip.key));
    button->setCheckable(true);
    button->setChecked(_filters.date == chip.filter);
    setButtonKind(button,
                  _filters.date == chip.filter ? ButtonKind::primary : ButtonKind::outlined);
    const DateFilter filter = chip.filter;
    connect(button, &QPushButton::clicked, this, [self, filter] {
      if (!self) return;
      // pickDateChip runs _update, which clears the date slot and so deletes this button. Queuing
      // the call lets the clicked signal finish before that happens.
      QMetaObject::invokeMethod(
          self,
          [self, filter] {
            if (self) self->pickDateChip(filter);
          },
          Qt::QueuedConnection);
    });
    row->addWidget(button);
  }
  QString label = _state.bilingual(OrdersText::customRange);
  // An active custom range replaces the label with its ends in a fixed US English form, e.g. "Mar
  // 3 – Mar 9", whatever the app locale.
  if (_filters.date == DateFilter::custom && _filters.range) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    label = us.toString(_filters.range->start, QStringLiteral("MMM d")) + QStringLiteral(" – ") +
            us.toString(_filters.range->end, QStringLiteral("MMM d"));
  }
  auto *custom = new QPushButton(kitIcon(KitIcon::dateRange, ColorRole::primary), label, bar);
  custom->setObjectName(QStringLiteral("orders-date-custom"));
  custom->setCheckable(true);
  custom->setChecked(_filters.date == DateFilter::custom);
  setButtonKind(custom, ButtonKind::outlined);
  // The custom button keeps the outlined kind and shows it is active by primary ink only.
  if (_filters.date == DateFilter::custom) setInk(custom, ColorRole::primary);
  connect(custom, &QPushButton::clicked, this, [self] {
    if (self) self->_startAction(self->_pickRange(), "Orders date range");
  });
  row->addWidget(custom);
  row->addStretch(1);
  scroll->setWidget(bar);
  // The height is pinned to the chip row's hint plus 4, so the bar never grows in the column and
  // scrolls only sideways.
  scroll->setFixedHeight(bar->sizeHint().height() + 4);
  return scroll;
}

namespace {

// Puts the block into its slot in place of the one built before.
void replaceBlock(QVBoxLayout *slot, QWidget *block) {
  // clearLayout empties the slot first. A null block leaves it empty, which is how a screen with
  // no strips shows nothing.
  clearLayout(slot);
  if (block) slot->addWidget(block);
}

Json optionalText(const std::optional<QString> &text) {
  // A missing text becomes a null Json, so an error that goes away changes the strips key.
  return text ? Json(text->toStdString()) : Json();
}

} // namespace

void OrdersScreen::_update() {
  const Json shown = rows();
  const bool refreshing = _state.refreshing();
  const bool mayCreate = _can("orders.create");
  const std::string locale = _state.locale().toStdString();

  // Holds only what the header depends on. The header rebuilds when this changes, or when its slot
  // is empty, as on the first call.
  const Json header{{"locale", locale},
                    {"count", shown.size()},
                    {"loading", shown.empty() && refreshing},
                    {"refreshing", refreshing},
                    {"create", mayCreate && isAtLeast(this, WindowSize::expanded)}};
  if (header != _headerShown || _headerSlot->isEmpty()) {
    _headerShown = header;
    replaceBlock(_headerSlot, _buildHeader());
    ++_builds;
  }

  // The date key holds the chip, and the range ends in ISO form when a range is set.
  Json date{{"locale", locale}, {"date", static_cast<int>(_filters.date)}};
  if (_filters.range)
    date["range"] = {_filters.range->start.toString(Qt::ISODate).toStdString(),
                     _filters.range->end.toString(Qt::ISODate).toStdString()};
  if (date != _dateShown || _dateSlot->isEmpty()) {
    _dateShown = date;
    replaceBlock(_dateSlot, _buildDateBar());
    ++_builds;
  }

  const Json strips{{"locale", locale},
                    {"error", optionalText(_state.lastError())},
                    {"online", _state.isOnline()},
                    {"waiting", ordersWaitingCount(_state)}};
  // Strips are compared by key alone, without the empty-slot check used above. _buildStrips often
  // returns nothing and leaves the slot empty, so that check would rebuild them on every call.
  if (strips != _stripsShown) {
    _stripsShown = strips;
    replaceBlock(_stripsSlot, _buildStrips());
    ++_builds;
  }

  const auto &session = _state.sessionHandle();
  // The table key holds every visible row, so any order change or filter result resets the table
  // fields. The session is keyed by its address, so a new session object rebuilds the row actions
  // and empty action that depend on permissions.
  Json table{{"locale", locale},
             {"rows", shown},
             {"loading", shown.empty() && refreshing},
             {"session", reinterpret_cast<std::uintptr_t>(session.get())},
             {"filters",
              {_filters.status.toStdString(), _filters.type.toStdString(),
               _filters.payment.toStdString()}},
             {"editRoute", bool(editRoute())}};
  if (table != _tableShown) {
    _tableShown = std::move(table);
    _setTableFields();
    ++_builds;
  }

  // The floating create button follows the permission alone. It is made on gain and deleted later
  // on loss, so it is never created twice.
  if (mayCreate && !_fab) {
    AppState *state = &_state;
    _fab = new Fab(
        _state.bilingual(OrdersText::newOrderPos), KitIcon::add,
        [state] { state->selectPage(kPosPage); }, this);
    _fab->setObjectName(QStringLiteral("orders-fab"));
  } else if (!mayCreate && _fab) {
    // deleteLater, because this can run while the button's own events are still being handled.
    _fab->deleteLater();
    _fab = nullptr;
  }
}

QWidget *OrdersScreen::_buildStrips() {
  auto *box = new QWidget;
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  AppState *state = &_state;
  // The retry only calls refreshAll; unlike the refresh button it does not send the outbox first.
  if (const auto &error = _state.lastError()) {
    auto *panel = new DataError(_state, *error, [state] {
      fireAndForget(state->refreshAll(), QStringLiteral("Orders retry"));
    });
    panel->setObjectName(QStringLiteral("orders-error"));
    column->addWidget(panel);
  }
  if (!_state.isOnline()) {
    QWidget *strip = noticeStrip(kitIcon(KitIcon::wifiOff, ColorRole::onSurface),
                                 _state.bilingual(OrdersText::offlineShowingTheLastSaved));
    strip->setObjectName(QStringLiteral("orders-offline-strip"));
    column->addWidget(strip);
  }
  // The waiting strip shows the count after its text, e.g. " (3)" for three queued items, and only
  // when the count is above zero.
  if (const int waiting = ordersWaitingCount(_state); waiting > 0) {
    QWidget *strip = noticeStrip(kitIcon(KitIcon::cloudUpload, ColorRole::onSurface),
                                 _state.bilingual(OrdersText::waitingToSync) +
                                     QStringLiteral(" (") + QString::number(waiting) + u')');
    strip->setObjectName(QStringLiteral("orders-waiting-strip"));
    column->addWidget(strip);
  }
  // With no strip to show, the empty box is deleted and nullptr tells replaceBlock to leave the
  // slot empty.
  if (column->isEmpty()) {
    delete box;
    return nullptr;
  }
  return box;
}

void OrdersScreen::_setTableFields() {
  AppState *state = &_state;
  // The table fields are rebuilt whole each time, including the columns, so their widths follow
  // the current font.
  const bool mayCreate = _can("orders.create");
  QPointer<OrdersScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = orderColumns(_state);
  fields.rows = rows();
  fields.loading = fields.rows.empty() && _state.refreshing();
  // An order saved offline has no server id yet, so its offline ref keeps its row id distinct.
  fields.rowId = [](const Json &row) {
    const auto ref = orderOfflineRef(row);
    return ref ? *ref : QString::number(orderId(row));
  };
  // These callbacks can run after the screen is gone. They then return no actions, open nothing or
  // build no card.
  fields.rowActions = [self](const Json &row) {
    return self ? self->_rowActions(row) : QList<QWidget *>{};
  };
  fields.onRowTap = [self](const Json &row) {
    if (self) self->_startAction(self->_open(row), "Order open");
  };
  fields.searchHint = _state.bilingual(OrdersText::searchByOrderOrCustomer);
  // Captures by reference only for use inside this function; the onChanged it returns keeps copies
  // of self and the key.
  auto filter = [&](const char *key, const QString &label, const QString &value,
                    QList<DataTableFilterOption> options) {
    DataTableFilter f;
    f.key = QString::fromLatin1(key);
    f.label = label;
    f.value = value;
    // The "all" choice goes first and reuses the filter's own label, e.g. the status filter opens
    // with its all-statuses label under the value "all".
    options.prepend({label, QStringLiteral("all")});
    f.options = options;
    const QString k = f.key;
    f.onChanged = [self, k](const QString &v) {
      if (self) self->pickFilter(k, v);
    };
    return f;
  };
  QList<DataTableFilterOption> statuses;
  // The status filter offers six values.
  for (const char *v : {"pending", "confirmed", "preparing", "ready", "delivered", "cancelled"})
    statuses.append(
        {orderText(_state, orderStatusLabel(QString::fromLatin1(v))), QString::fromLatin1(v)});
  QList<DataTableFilterOption> types;
  for (const char *v : {"dine-in", "takeaway", "delivery"})
    types.append(
        {orderText(_state, orderTypeLabel(QString::fromLatin1(v))), QString::fromLatin1(v)});
  QList<DataTableFilterOption> payments;
  for (const char *v : {"unpaid", "partial", "paid", "refunded"})
    payments.append(
        {orderText(_state, paymentStatusLabel(QString::fromLatin1(v))), QString::fromLatin1(v)});
  fields.filters = {
      filter("status", _state.bilingual(OrdersText::allStatuses), _filters.status, statuses),
      filter("orderType", _state.bilingual(OrdersText::allTypes), _filters.type, types),
      filter("paymentStatus", _state.bilingual(OrdersText::allPaymentStatuses), _filters.payment,
             payments)};
  // Fifteen rows per page, and the table is capped at 560 pixels in height.
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_orderCard(row, actions) : nullptr;
  };
  fields.maxTableHeight = 560;
  fields.emptyTitle = _state.bilingual(OrdersText::noOrdersFound);
  fields.emptyMessage = _state.bilingual(OrdersText::ordersPlacedThroughPosOr);
  // Without create permission an empty table shows only its title and message.
  if (mayCreate) {
    fields.emptyAction = [state]() -> QWidget * {
      auto *button = new QPushButton(state->bilingual(OrdersText::newOrderPos));
      button->setObjectName(QStringLiteral("orders-empty-new-order"));
      setButtonKind(button, ButtonKind::primary);
      // No context object is given here; the lambda captures the AppState pointer only.
      QObject::connect(button, &QPushButton::clicked, [state] { state->selectPage(kPosPage); });
      return button;
    };
  }
  _table->setFields(std::move(fields));
}

QWidget *OrdersScreen::_orderCard(const Json &row, const QList<QWidget *> &actions) {
  auto *card = new detail::OrdersCard(16);
  card->setObjectName(QStringLiteral("order-card"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(8);

  // Top row: number, customer and queued badges fill the left, and total, payment badge and any
  // due line stand at the right edge.
  auto *top = new QHBoxLayout;
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  left->addWidget(numberCell(_state, row, 17, 900));
  left->addWidget(plainText(orderText(_state, orderCustomerName(row)), card, TextSize::bodyMedium,
                            400, ColorRole::secondaryText));
  if (QWidget *queued = detail::queuedBadges(_state, row, card)) left->addWidget(queued);
  top->addLayout(left, 1);
  auto *right = new QVBoxLayout;
  right->setSpacing(2);
  right->addWidget(plainText(formatMoney(orderTotal(row)), card, 17, 900), 0, Qt::AlignRight);
  right->addWidget(orderBadge(_state, paymentStatusLabel(orderPaymentStatus(row)), true, card), 0,
                   Qt::AlignRight);
  if (QWidget *due = dueLine(_state, row, card)) right->addWidget(due, 0, Qt::AlignRight);
  top->addLayout(right);
  column->addLayout(top);

  auto *wrap = new QWidget(card);
  // The status and type badges, the marketplace and the time wrap onto more lines when the card is
  // narrow.
  auto *flow = new FlowLayout(wrap, 6, 6);
  flow->addWidget(orderBadge(_state, orderStatusLabel(orderStatus(row)), true, wrap));
  flow->addWidget(orderBadge(_state, orderTypeLabel(orderTypeOf(row)), false, wrap));
  if (const auto market = orderMarketplaceText(row))
    flow->addWidget(plainText(QStringLiteral("· ") + *market, wrap, TextSize::bodySmall, 400,
                              ColorRole::secondaryText));
  flow->addWidget(
      plainText(formatStamp(orderCreatedAt(row)), wrap, 12, 400, ColorRole::secondaryText));
  column->addWidget(wrap);

  // The divider and action row appear only when the table passes actions for this row.
  if (!actions.isEmpty()) {
    column->addWidget(detail::dividerLine(card));
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    for (QWidget *action : actions) line->addWidget(action);
    column->addLayout(line);
  }
  return card;
}

QCoro::Task<> OrdersScreen::_refresh() {
  AppState *state = &_state;
  ScreenActionSteps steps;
  // Only when offline do the steps carry a guard message, the text saying the last list is shown.
  if (!_state.isOnline()) steps.guard = _state.bilingual(OrdersText::offlineShowingTheLastList);
  std::function<QCoro::Task<>()> work = [state] { return refreshOrders(*state); };
  // The outcome is awaited so the run completes, but the result is not used.
  const ScreenActionOutcome outcome =
      co_await _refreshAction.run(this, std::move(work), std::move(steps));
  Q_UNUSED(outcome);
}

QCoro::Task<> OrdersScreen::_pickRange() {
  // The picker is awaited while the screen may be closed, so the result is applied only through
  // the QPointer.
  QPointer<OrdersScreen> self(this);
  const QDate today = QDate::currentDate();
  std::optional<DayRange> initial;
  if (_filters.range) initial = DayRange{_filters.range->start, _filters.range->end};
  // The earliest pickable day is January 1 three years before the current year, and the latest is
  // today.
  const QDate first(today.year() - 3, 1, 1);
  auto picked = co_await showDateRangePicker(this, first, today, initial);
  // A cancelled picker gives no value and leaves the filters unchanged.
  if (!self || !picked) co_return;
  self->setCustomRange(DateRange{picked->start, picked->end});
}

} // namespace kordal

#include "moc_orders_screen.cpp"
