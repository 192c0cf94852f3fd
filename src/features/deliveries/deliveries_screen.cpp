/*
 * Shows the deliveries page in one of three forms, chosen once in the constructor from the
 * session: a locked notice, a rider view with active/history segments, or a dispatcher view with
 * figure cards and a data table. A StateSlice over locale, orders, online state, session and
 * refresh state calls _update, which rebuilds the header, strips and body only when what they show
 * has changed. _load fetches rider orders or the riders list, and a generation counter keeps late
 * results from landing. _refresh first waits for any app-wide refresh and then reloads. Assigning
 * a rider goes from a row button through the picker to a POST, a refresh and a snack, while
 * _setBusy keeps the write buttons off in between.
 */
#include "features/deliveries/deliveries_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/responsive.h"
#include "features/deliveries/deliveries_icons.h"
#include "features/deliveries/deliveries_screen_parts.h"
#include "features/deliveries/deliveries_sheets.h"
#include "features/deliveries/deliveries_texts.h"
#include "features/orders/orders_detail_screen.h"
#include "features/orders/orders_list_logic.h"
#include "features/orders/orders_parts.h"
#include "ui/max_content_width.h"
#include "ui/ui_button_text.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_motion.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QButtonGroup>
#include <QCoroTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace kordal {

namespace {

// How long a refresh waits for one that is already running: 30 s in 50 ms steps.
constexpr std::chrono::milliseconds kRefreshWaitStep{50};
// When the limit is reached the wait loop just ends and refreshAll runs anyway, so a stuck app
// refresh delays a refresh by at most 600 × 50 ms.
constexpr int kRefreshWaitSteps = 600;

// The delivery badge's label: the state's, or "No rider" in the muted tone.
OrderLabel deliveryBadgeLabel(const Json &order) {
  // Any delivery state, named or not, goes through deliveryStateLabel; only an order with no state
  // falls through to the muted label.
  if (const auto state = deliveryStatusOf(order)) return deliveryStateLabel(*state);
  return {QString::fromUtf8(DeliveriesText::noRider.en),
          QString::fromUtf8(DeliveriesText::noRider.bn), OrderTone::muted};
}

// value_or builds the bilingual fallback text even when the order has a rider name.
QString riderText(const AppState &state, const Json &order) {
  return orderRiderName(order).value_or(state.bilingual(DeliveriesText::noRiderAssigned));
}

} // namespace

// States listed in kDeliveryStateNames get deliveryStatusLabel unchanged. Any other state keeps
// that label's English and tone, but its Bengali text is replaced by the unknown-state text.
OrderLabel deliveryStateLabel(const QString &state) {
  for (const char *known : kDeliveryStateNames)
    if (state == QLatin1String(known)) return deliveryStatusLabel(state);
  OrderLabel label = deliveryStatusLabel(state);
  label.bn = QString::fromUtf8(DeliveriesText::unknownState.bn);
  return label;
}

// The least width of the delivery column: its widest badge, of a named state, "No rider" or
// a row's.
int deliveryBadgeRoom(const AppState &state, const Json &rows) {
  // Every named state, the empty object (an order with no delivery state) and each row's own label
  // are measured. Sizing against all of them keeps the column from changing width when the filter
  // hides some rows.
  QList<OrderLabel> labels;
  for (const char *known : kDeliveryStateNames)
    labels << deliveryStatusLabel(QString::fromLatin1(known));
  labels << deliveryBadgeLabel(Json::object());
  for (const Json &row : rows) labels << deliveryBadgeLabel(row);
  int widest = 0;
  for (const OrderLabel &label : labels) {
    // Each badge is built without a parent only to be measured, and the unique_ptr deletes it at
    // the end of the iteration.
    const std::unique_ptr<StatusBadge> badge(orderBadge(state, label, true));
    widest = std::max(widest, badge->sizeHint().width());
  }
  // The result is the widest size hint plus Spacing::sm.
  return widest + Spacing::sm;
}

// A column's least width: the widest of its cells for the rows, so plain texts stay whole.
static int cellRoom(const Json &rows, const std::function<QWidget *(const Json &)> &cell) {
  // Builds each row's cell, reads its size hint and deletes it. With no rows the result is 0.
  int widest = 0;
  for (const Json &row : rows) {
    const std::unique_ptr<QWidget> widget(cell(row));
    widest = std::max(widest, widget->sizeHint().width());
  }
  return widest;
}

// Returns null when the due amount is not above zero, which also covers NaN, so callers must check
// the result. With a due of 250 the text is the bilingual collect word, ": " and formatMoney(250),
// in bold error colour.
QLabel *collectLine(const AppState &state, const Json &order, QWidget *parent) {
  const double due = orderDue(order);
  if (!(due > 0)) return nullptr;
  QLabel *line =
      plainText(state.bilingual(DeliveriesText::collect) + QStringLiteral(": ") + formatMoney(due),
                parent, TextSize::bodySmall, 700, ColorRole::error);
  line->setObjectName(QStringLiteral("delivery-collect"));
  return line;
}

DeliveriesScreen::DeliveriesScreen(AppState &state, QWidget *parent,
                                   std::chrono::milliseconds reloadInterval)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("deliveries-screen"));
  const auto &session = state.sessionHandle();
  // With no session, _rider is false and _locked becomes true.
  _rider = session && session->isRider();
  _locked = !_rider && !(session && session->can(QStringLiteral("orders.view")));

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // A locked screen returns here, so no slice, shortcut, timer or table exist. The destructor
  // checks _timer, and _load, _update and resizeEvent all return early on _locked.
  if (_locked) {
    outer->addStretch(1);
    QLabel *notice = plainText(state.bilingual(DeliveriesText::noOrdersView), this,
                               TextSize::bodyLarge, 500, ColorRole::secondaryText);
    notice->setObjectName(QStringLiteral("deliveries-locked"));
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    outer->addWidget(notice);
    outer->addStretch(1);
    return;
  }

  // Children and layout.
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("deliveries-scroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  const int pad = int(pagePadding(this));
  column->setContentsMargins(pad, 18, pad, 34);
  column->setSpacing(Spacing::lg);
  // The header and error slots come first, above the offline strip, and are emptied and refilled
  // by clearLayout on each rebuild.
  for (QVBoxLayout **slot : {&_headerSlot, &_errorSlot}) {
    *slot = new QVBoxLayout;
    (*slot)->setContentsMargins(0, 0, 0, 0);
    column->addLayout(*slot);
  }
  _offline = noticeStrip(kitIcon(KitIcon::wifiOff, toneColor(StatusTone::warning)),
                         state.bilingual(DeliveriesText::offline), content);
  _offline->setObjectName(QStringLiteral("deliveries-offline"));
  column->addWidget(_offline);
  // Only riders get the scope switch and a cards slot. The dispatcher branch leaves _scopeSwitch
  // and both segments null, and setScope checks for that.
  if (_rider) {
    _scopeSwitch = new QWidget(content);
    _scopeSwitch->setObjectName(QStringLiteral("deliveries-scope"));
    auto *segments = new QHBoxLayout(_scopeSwitch);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    auto *group = new QButtonGroup(_scopeSwitch);
    // With an exclusive group, checking one segment unchecks the other.
    group->setExclusive(true);
    for (QAbstractButton **segment : {&_activeSegment, &_historySegment}) {
      auto *button = new QPushButton(_scopeSwitch);
      button->setCheckable(true);
      group->addButton(button);
      segments->addWidget(button);
      *segment = button;
    }
    _activeSegment->setObjectName(QStringLiteral("deliveries-scope-active"));
    _historySegment->setObjectName(QStringLiteral("deliveries-scope-history"));
    _activeSegment->setChecked(true);
    segments->addStretch(1);
    column->addWidget(_scopeSwitch);
    _cardsSlot = new QVBoxLayout;
    _cardsSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_cardsSlot);
    connect(_activeSegment, &QAbstractButton::clicked, this,
            [this] { setScope(QStringLiteral("active")); });
    connect(_historySegment, &QAbstractButton::clicked, this,
            [this] { setScope(QStringLiteral("history")); });
  } else {
    _figuresSlot = new QVBoxLayout;
    _figuresSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_figuresSlot);
    _table = new AdminDataTable(state, AdminDataTableFields{}, content);
    _table->setObjectName(QStringLiteral("deliveries-table"));
    column->addWidget(_table);
  }
  column->addStretch(1);
  scroll->setWidget(new MaxContentWidth(content));
  outer->addWidget(scroll);

  // Models and connections.
  _slice = std::make_unique<StateSlice<Watched>>(
      this, state,
      [](const AppState &s) {
        return Watched{s.locale(), s.orders(), s.isOnline(), s.sessionHandle(), s.refreshing()};
      },
      [this](const Watched &) { _update(); });
  // F5 runs the full refresh, the same as the header button.
  auto *f5 = new QShortcut(QKeySequence::Refresh, this);
  connect(f5, &QShortcut::activated, this,
          [this] { fireAndForget(_refresh(), QStringLiteral("Deliveries refresh")); });
  // The timer reload is silent: it neither sets the loading flag nor shows an error panel when it
  // fails.
  _timer = new QTimer(this);
  _timer->setInterval(int(reloadInterval.count()));
  connect(_timer, &QTimer::timeout, this,
          [this] { fireAndForget(_load(true), QStringLiteral("Deliveries reload")); });
  _timer->start();
  // Only the dispatcher view asks the state to watch orders. The returned function is kept so the
  // destructor can stop the watch.
  if (!_rider) _unwatch = state.watchOrders();

  // First update and the first load.
  _update();
  fireAndForget(_load(false), QStringLiteral("Deliveries load"));
}

DeliveriesScreen::~DeliveriesScreen() {
  // Stopping the timer first keeps it from starting another reload while the screen is torn down.
  if (_timer) _timer->stop();
  if (_unwatch) _unwatch();
}

Json DeliveriesScreen::rows() const {
  // With no orders loaded yet, filtering runs on an empty array, so the result is empty rather
  // than failing.
  return deliveryOrders(_state.orders() ? *_state.orders() : Json::array(), _filter);
}

// The segment checks are set even when the scope is unchanged, so a call from code keeps the
// switch in step with _scope.
void DeliveriesScreen::setScope(const QString &scope) {
  if (_activeSegment) {
    _activeSegment->setChecked(scope == QLatin1String("active"));
    _historySegment->setChecked(scope != QLatin1String("active"));
  }
  if (scope == _scope) return;
  _scope = scope;
  // The cards of the previous scope stay until the new list arrives.
  _update();
  // The load is not silent, so the header shows loading and any failure is shown.
  fireAndForget(_load(false), QStringLiteral("Deliveries scope"));
}

void DeliveriesScreen::setFilter(const QString &filter) {
  // Filtering is done locally by rows(), so a change only rebuilds the page and triggers no load.
  if (filter == _filter) return;
  _filter = filter;
  _update();
}

// ---------------------------------------------------------------------------- loads

QCoro::Task<> DeliveriesScreen::_load(bool silent) {
  // The QPointer tells whether the screen was deleted during an await, and state is a reference
  // held outside this object. Each load takes a new generation number, and a result is applied
  // only while its number is still the newest. For example, if load 3 asks for active and the user
  // switches to history, load 4 starts, and load 3's reply is dropped.
  if (_locked) co_return;
  QPointer<DeliveriesScreen> self(this);
  AppState &state = _state;
  // Only the newest load applies, and only to the scope it was asked for.
  const int generation = ++_loadGeneration;
  const QString scope = _scope;
  const bool rider = _rider;
  // Only a visible load turns the loading flag on, and only if it is off.
  if (!silent && !_loading) {
    _loading = true;
    _update();
  }
  std::exception_ptr failure;
  try {
    if (rider) {
      const Json body =
          co_await state.cachedRead(QStringLiteral("rider-orders-") + scope,
                                    QStringLiteral("/api/tenant/rider/orders?scope=") + scope);
      if (self && generation == _loadGeneration && scope == _scope) {
        _riderOrders = jsonRows(body);
        _error.reset();
      }
    } else {
      // The dispatcher's orders come from the app state, so this branch fetches only the riders
      // list, and only for users who can edit orders.
      if (canEditOrders(state)) {
        std::optional<QList<RiderOption>> riders;
        try {
          const Json body = co_await state.cachedRead(QStringLiteral("riders"),
                                                      QStringLiteral("/api/tenant/riders"));
          // A null body or a failed read leaves riders empty, so the list loaded before is kept.
          if (!body.is_null()) riders = riderOptions(body);
        } catch (...) {
          // The previous list stays.
        }
        if (self && riders && generation == _loadGeneration) _riders = *riders;
      }
      if (self && generation == _loadGeneration) _error.reset();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  // Errors are shown only for visible loads that are still the newest. A failed silent reload
  // leaves any earlier error in place.
  if (failure && !silent && generation == _loadGeneration) _error = errorText(failure);
  // Only the newest load clears the flag. If visible load 1 is running when silent load 2 starts,
  // load 1 finishing leaves loading on, and load 2 clears it.
  if (generation == _loadGeneration) _loading = false;
  // The page is updated on success and on failure alike.
  _update();
}

QCoro::Task<> DeliveriesScreen::_refresh() {
  QPointer<DeliveriesScreen> self(this);
  AppState &state = _state;
  // Riders, or anyone offline, skip the app refresh and only reload.
  if (!_rider && state.isOnline()) {
    // A refresh that is already running may have read the orders before a write: wait for it
    // and run one more.
    for (int i = 0; i < kRefreshWaitSteps && state.refreshing(); ++i) {
      co_await QCoro::sleepFor(kRefreshWaitStep);
      // The screen can be deleted during each sleep, so it is checked before the next step.
      if (!self) co_return;
    }
    co_await state.refreshAll();
  }
  if (!self) co_return;
  co_await _load(false);
}

// ---------------------------------------------------------------------------- page

void DeliveriesScreen::_update() {
  // The header and strips come first, then the body for the role fixed in the constructor.
  if (_locked) return;
  _updateHeader();
  _updateStrips();
  if (_rider)
    _updateRider();
  else
    _updateDispatcher();
}

void DeliveriesScreen::_updateHeader() {
  Navigator *navigator = Navigator::of(this);
  // back is true only while this screen is one of the navigator's pages.
  const bool back = navigator && navigator->pages().contains(this);
  const Json shown{
      {"locale", _state.locale().toStdString()}, {"loading", _loading}, {"back", back}};
  // Rebuilding only on a change in locale, loading or back lets resizeEvent call this on every
  // resize at little cost.
  if (shown == _headerShown) return;
  _headerShown = shown;
  clearLayout(_headerSlot);
  PageHeader::Fields fields;
  fields.title =
      _state.bilingual(_rider ? DeliveriesText::myDeliveries : DeliveriesText::deliveries);
  fields.subtitle =
      _state.bilingual(_rider ? DeliveriesText::assignedToYou : DeliveriesText::assignAndFollow);
  fields.icon = KitIcon::receipt;
  auto *refresh = new QPushButton(buttonText(_state.bilingual(UiText::refresh)));
  refresh->setObjectName(QStringLiteral("deliveries-refresh"));
  refresh->setIcon(kitIcon(KitIcon::refresh, ColorRole::onSurface));
  refresh->setEnabled(!_loading);
  connect(refresh, &QPushButton::clicked, this,
          [this] { fireAndForget(_refresh(), QStringLiteral("Deliveries refresh")); });
  // _refreshButton is set to the new button on each rebuild. The old one goes away with the
  // cleared header.
  _refreshButton = refresh;
  fields.actions = {refresh};
  QPointer<DeliveriesScreen> self(this);
  if (back)
    fields.onBack = [self] {
      if (self)
        if (Navigator *n = Navigator::of(self)) n->popPage(self);
    };
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("deliveries-header"));
  _headerSlot->addWidget(header);
}

void DeliveriesScreen::_updateStrips() {
  // The offline strip is toggled on every update. The error panel is rebuilt only when the locale
  // or the error text changes.
  _offline->setVisible(!_state.isOnline());
  const Json shown{{"locale", _state.locale().toStdString()},
                   {"error", _error ? Json(_error->toStdString()) : Json()}};
  if (shown == _errorShown) return;
  _errorShown = shown;
  clearLayout(_errorSlot);
  if (!_error) return;
  QPointer<DeliveriesScreen> self(this);
  // Retry runs a visible load, so a second failure is shown again.
  auto *panel = new DataError(_state, _error, [self] {
    if (self) fireAndForget(self->_load(false), QStringLiteral("Deliveries retry"));
  });
  panel->setObjectName(QStringLiteral("deliveries-error"));
  _errorSlot->addWidget(panel);
}

void DeliveriesScreen::_updateDispatcher() {
  // Built again only when what it shows changed; the pointers are kept, so an equal address is
  // the same list and session.
  const Json shown{{"locale", _state.locale().toStdString()},
                   {"filter", _filter.toStdString()},
                   {"loading", _loading}};
  if (shown == _tableShown && _tableOrders == _state.orders() &&
      _tableSession == _state.sessionHandle())
    return;
  // Changes only to online state or refresh state trigger _update but pass the check above, so the
  // table is not rebuilt for them.
  _tableShown = shown;
  _tableOrders = _state.orders();
  _tableSession = _state.sessionHandle();
  ++_builds;
  // The filtered rows are computed once and feed the figures, the columns' widths and the table.
  const Json rows = this->rows();
  const DeliveryFigures figures = deliveryFigures(rows);
  clearLayout(_figuresSlot);
  auto *figuresBox = new QWidget;
  figuresBox->setObjectName(QStringLiteral("deliveries-figures"));
  auto *flow = new FlowLayout(figuresBox, 12, 12);
  flow->setContentsMargins(0, 0, 0, 0);
  const int cardWidth = int(scaledSize(this, 220));
  StatCard::Fields all;
  all.label = _state.bilingual(DeliveriesText::deliveries);
  all.value = QString::number(figures.deliveries);
  all.icon = KitIcon::receipt;
  all.tone = StatusTone::neutral;
  StatCard::Fields waiting;
  waiting.label = _state.bilingual(DeliveriesText::waitingForARider);
  waiting.value = QString::number(figures.waiting);
  waiting.icon = KitIcon::people;
  // The waiting card turns to the warning tone as soon as one order waits: 0 gives muted, 3 gives
  // warning.
  waiting.tone = figures.waiting == 0 ? StatusTone::muted : StatusTone::warning;
  const std::pair<StatCard::Fields, QString> cards[] = {
      {all, QStringLiteral("deliveries-figure-count")},
      {waiting, QStringLiteral("deliveries-figure-waiting")}};
  for (const auto &[cardFields, key] : cards) {
    auto *card = new StatCard(cardFields, figuresBox);
    card->setObjectName(key);
    card->setFixedWidth(cardWidth);
    flow->addWidget(card);
  }
  _figuresSlot->addWidget(figuresBox);

  // The list is emptied before the new fields are set, and _dispatchActions adds each button it
  // makes.
  _writeButtons.clear();
  AdminDataTableFields fields;
  fields.columns = _columns(rows);
  fields.rows = rows;
  // The skeleton shows only while loading with no rows, so rows already shown stay visible during
  // a reload.
  fields.loading = _loading && rows.empty();
  fields.rowId = [](const Json &row) { return QString::number(orderId(row)); };
  // Without edit rights, rows get no action buttons at all.
  if (canEditOrders(_state))
    fields.rowActions = [this](const Json &row) { return _dispatchActions(row); };
  fields.onRowTap = [this](const Json &row) { _openOrder(row); };
  fields.searchable = true;
  fields.searchHint = _state.bilingual(DeliveriesText::searchHint);
  DataTableFilter filter;
  filter.key = QStringLiteral("deliveryStatus");
  filter.label = _state.bilingual(DeliveriesText::allDeliveryStates);
  filter.value = _filter;
  filter.onChanged = [this](const QString &value) { setFilter(value); };
  // The options are "all", "unassigned" and then each named delivery state. A choice goes through
  // setFilter, which rebuilds the table with the new value.
  filter.options << DataTableFilterOption{_state.bilingual(DeliveriesText::allDeliveryStates),
                                          QStringLiteral("all")}
                 << DataTableFilterOption{_state.bilingual(DeliveriesText::noRiderAssigned),
                                          QStringLiteral("unassigned")};
  for (const char *state : kDeliveryStateNames)
    filter.options << DataTableFilterOption{
        orderText(_state, deliveryStatusLabel(QString::fromLatin1(state))),
        QString::fromLatin1(state)};
  fields.filters = {filter};
  fields.pageSize = 15;
  fields.cardBuilder = [this](const Json &row, const QList<QWidget *> &actions) {
    return _dispatchCard(row, actions);
  };
  fields.emptyTitle = _state.bilingual(DeliveriesText::noDeliveriesYet);
  fields.emptyMessage = _state.bilingual(DeliveriesText::deliveriesShowUpHere);
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

QList<AdminColumn> DeliveriesScreen::_columns(const Json &rows) {
  // The cell and value lambdas capture this pointer to the state and are called later by the
  // table, after this method has returned.
  AppState *s = &_state;
  QList<AdminColumn> columns;
  AdminColumn number;
  number.key = QStringLiteral("orderNumber");
  number.label = s->bilingual(DeliveriesText::order);
  number.cell = [](const Json &row) -> QWidget * {
    QLabel *label =
        plainText(QStringLiteral("#") + orderNumberText(row), nullptr, TextSize::bodyMedium, 800);
    label->setObjectName(QStringLiteral("delivery-number"));
    return label;
  };
  number.value = [](const Json &row) { return Json(orderNumber(row)); };
  // A leading '#' is dropped and the rest must equal the order number exactly: "#42" and "42"
  // match order 42, while "4" does not.
  number.match = [](const Json &row, const QString &query) {
    QString q = query;
    if (q.startsWith(QLatin1Char('#'))) q.remove(0, 1);
    return orderNumberText(row) == q;
  };
  number.sortable = true;
  // Widths are measured against the current rows, so they are worked out again on each rebuild.
  number.minWidth = cellRoom(rows, number.cell);
  columns << number;

  AdminColumn customer;
  customer.key = QStringLiteral("customer");
  customer.label = s->bilingual(DeliveriesText::customer);
  customer.value = [s](const Json &row) {
    return Json(orderText(*s, orderCustomerName(row)).toStdString());
  };
  customer.flex = 2;
  columns << customer;

  AdminColumn rider;
  rider.key = QStringLiteral("rider");
  rider.label = s->bilingual(DeliveriesText::rider);
  rider.value = [s](const Json &row) { return Json(riderText(*s, row).toStdString()); };
  rider.flex = 2;
  columns << rider;

  AdminColumn delivery;
  delivery.key = QStringLiteral("deliveryStatus");
  delivery.label = s->bilingual(DeliveriesText::delivery);
  delivery.cell = [s](const Json &row) -> QWidget * {
    StatusBadge *badge = orderBadge(*s, deliveryBadgeLabel(row), true);
    badge->setObjectName(QStringLiteral("delivery-badge"));
    return stackedCell({badge});
  };
  delivery.minWidth = deliveryBadgeRoom(*s, rows);
  delivery.value = [s](const Json &row) {
    return Json(orderText(*s, deliveryBadgeLabel(row)).toStdString());
  };
  columns << delivery;

  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = s->bilingual(DeliveriesText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return stackedCell({orderBadge(*s, orderStatusLabel(orderStatus(row)), true)});
  };
  status.value = [s](const Json &row) {
    return Json(orderText(*s, orderStatusLabel(orderStatus(row))).toStdString());
  };
  columns << status;

  AdminColumn total;
  total.key = QStringLiteral("total");
  total.label = s->bilingual(DeliveriesText::total);
  total.cell = [](const Json &row) -> QWidget * {
    QLabel *label = plainText(formatMoney(orderTotal(row)), nullptr, TextSize::bodyMedium, 800);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
  };
  total.value = [](const Json &row) { return Json(orderTotal(row)); };
  total.sortable = true;
  total.numeric = true;
  total.minWidth = cellRoom(rows, total.cell);
  columns << total;

  AdminColumn placed;
  placed.key = QStringLiteral("createdAt");
  placed.label = s->bilingual(DeliveriesText::placed);
  placed.cell = [](const Json &row) -> QWidget * {
    const auto at = orderCreatedAt(row);
    return stackedCell(
        {plainText(formatDay(at), nullptr, TextSize::bodyMedium, 400),
         plainText(formatClock(at), nullptr, TextSize::bodySmall, 400, ColorRole::secondaryText)});
  };
  placed.value = [](const Json &row) {
    const auto at = orderCreatedAt(row);
    // An order with no creation time gives a null value.
    return at ? Json(at->toStdString()) : Json();
  };
  placed.sortable = true;
  placed.minWidth = cellRoom(rows, placed.cell);
  columns << placed;
  return columns;
}

QList<QWidget *> DeliveriesScreen::_dispatchActions(const Json &order) {
  const qint64 id = orderId(order);
  std::optional<QString> refusal;
  // The demo check comes first, so a demo session sees the demo refusal even on a closed order.
  if (!_state.demoMayWrite(QStringLiteral("POST"), QStringLiteral("/api/tenant/orders/") +
                                                       QString::number(id) +
                                                       QStringLiteral("/assign-rider")))
    refusal = _state.bilingual(DeliveriesText::demoCannotDispatch);
  else if (!canAssignRider(order))
    refusal = _state.bilingual(DeliveriesText::closedOrder);
  QPointer<DeliveriesScreen> self(this);
  std::function<void()> pick;
  if (!refusal)
    pick = [self, order] {
      if (self) fireAndForget(self->_pickRider(order), QStringLiteral("Deliveries assign"));
    };
  QToolButton *button =
      rowActionButton(deliveriesIcon(DeliveriesIcon::bicycle, ColorRole::onSurface),
                      QStringLiteral("delivery-assign-") + QString::number(id),
                      refusal.value_or(_state.bilingual(DeliveriesText::assignRider)), pick);
  button->setAccessibleName(_state.bilingual(DeliveriesText::assignRider));
  // The property records whether the row may be assigned at all, so _setBusy can later re-enable
  // only allowed buttons.
  button->setProperty("deliveryAllowed", !refusal.has_value());
  // A button built while an assignment is running starts disabled.
  button->setEnabled(!refusal && !_busy);
  _writeButtons << QPointer<QWidget>(button);
  return {button};
}

// The table calls this through cardBuilder. The collect line appears only when an amount is due,
// and actions sit right-aligned after a stretch.
QWidget *DeliveriesScreen::_dispatchCard(const Json &order, const QList<QWidget *> &actions) {
  auto *card = new detail::OrdersCard(Radius::md);
  card->setObjectName(QStringLiteral("delivery-card-") + QString::number(orderId(order)));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::xs);
  auto *top = new QHBoxLayout;
  top->addWidget(
      plainText(QStringLiteral("#") + orderNumberText(order), card, TextSize::titleMedium, 800), 1);
  top->addWidget(orderBadge(_state, deliveryBadgeLabel(order), true, card));
  column->addLayout(top);
  column->addWidget(
      new KitLabel(orderText(_state, orderCustomerName(order)), TextRole::body, card));
  column->addWidget(plainText(formatStamp(orderCreatedAt(order)), card, TextSize::bodySmall, 400,
                              ColorRole::secondaryText));
  auto *riderLine = new QHBoxLayout;
  auto *bike = new QLabel(card);
  bike->setPixmap(deliveriesIcon(DeliveriesIcon::bicycle, ColorRole::secondaryText).pixmap(16, 16));
  riderLine->addWidget(bike);
  riderLine->addWidget(new KitLabel(riderText(_state, order), TextRole::caption, card), 1);
  riderLine->addWidget(plainText(formatMoney(orderTotal(order)), card, TextSize::bodyMedium, 800));
  column->addLayout(riderLine);
  if (QLabel *collect = collectLine(_state, order, card)) column->addWidget(collect);
  if (!actions.isEmpty()) {
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *action : actions) row->addWidget(action);
    column->addLayout(row);
  }
  return card;
}

void DeliveriesScreen::_openOrder(const Json &order) {
  fireAndForget(_openOrderTask(orderId(order)), QStringLiteral("Deliveries open"));
}

QCoro::Task<> DeliveriesScreen::_openOrderTask(qint64 orderId) {
  // Without a navigator the tap does nothing. The detail screen's result is awaited but ignored.
  QPointer<Navigator> navigator = Navigator::of(this);
  if (!navigator) co_return;
  auto result = co_await navigator->push(new OrderDetailScreen(_state, orderId));
  Q_UNUSED(result);
}

void DeliveriesScreen::_setBusy(bool busy) {
  _busy = busy;
  // Buttons already deleted are skipped through the QPointer, and ending busy re-enables only
  // buttons whose row allows assignment.
  for (const QPointer<QWidget> &button : _writeButtons)
    if (button) button->setEnabled(!busy && button->property("deliveryAllowed").toBool());
}

// ---------------------------------------------------------------------------- assignment

QCoro::Task<> DeliveriesScreen::_pickRider(Json order) {
  // An empty choice means the picker was dismissed. A choice that holds no rider id is passed on
  // and becomes an unassign.
  QPointer<DeliveriesScreen> self(this);
  const RiderChoice choice = co_await showRiderPicker(this, _state, order, _riders);
  if (!self || !choice) co_return;
  co_await _assignRider(order, *choice);
}

QCoro::Task<> DeliveriesScreen::_assignRider(Json order, std::optional<qint64> riderId) {
  QPointer<DeliveriesScreen> self(this);
  AppState &state = _state;
  // The messenger is taken before any await and used below without checking self, so the success
  // snack is still sent when the screen is deleted during the write.
  const Messenger messenger = messengerOf(this);
  _setBusy(true);
  std::exception_ptr failure;
  try {
    const QString path = QStringLiteral("/api/tenant/orders/") + QString::number(orderId(order)) +
                         QStringLiteral("/assign-rider");
    Json body = Json::object();
    // A missing riderId is sent as JSON null, which asks the server to clear the rider.
    body["riderId"] = riderId ? Json(*riderId) : Json();
    co_await sendRowWrite(state, path, body, QStringLiteral("POST"));
    // The refresh waits for any running app refresh and then reloads, so the table shows the write
    // before the snack.
    if (self) co_await self->_refresh();
    if (!riderId) {
      showSnackOn(messenger, state.bilingual(DeliveriesText::riderUnassigned));
    } else {
      // If the rider is not in the loaded list, the snack shows the numeric id instead of a name.
      QString name = QString::number(*riderId);
      if (self)
        if (const auto rider = riderById(self->_riders, *riderId)) name = rider->name;
      showSnackOn(messenger,
                  state.bilingual(DeliveriesText::riderAssigned) + QStringLiteral(": ") + name);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // When the screen is gone, no error is shown and busy is not reset, because the buttons went
  // with it.
  if (!self) co_return;
  if (failure) showSnackOn(messenger, errorText(failure));
  _setBusy(false);
}

void DeliveriesScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  if (_locked) return;
  // Resizing rebuilds the header only if something it shows changed. The dispatcher's table is not
  // rebuilt here.
  _updateHeader();
  if (_rider) _updateRider();
}

} // namespace kordal

#include "moc_deliveries_screen.cpp"
