/*
 * Builds the customer directory on top of ListScreen and supplies the tally, column and CSV
 * helpers it uses. The list is read through the state's cache under the key "customers". The reply
 * is turned into shared rows and a CustomerTally on a worker, and both are then handed back to
 * this screen. The figures and the table columns are built from the tally, and the tally's
 * aggregates flag picks the third figure and the last columns. Every write is first checked
 * through customersWriteGuard, and the form, the import and the profile each reload the list when
 * they finish with a change.
 */
#include "features/customers/customers_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/decode_worker.h"
#include "core/report_export.h"
#include "features/customers/customer_detail_screen.h"
#include "features/customers/customer_form_sheet.h"
#include "features/customers/customers_avatar.h"
#include "features/customers/customers_import_sheet.h"
#include "features/customers/customers_parts.h"
#include "features/customers/customers_texts.h"
#include "features/customers/model/customers_model.h"
#include "features/orders/model/orders_model.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_danger_button.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

// The base path of the list. A row's own path is this plus "/" and its id, and writeBlock checks
// every method against this base path.
const QString kCustomersListPath = QStringLiteral("/api/tenant/customers");

// For example, a row whose id is 42 gives "/api/tenant/customers/42".
QString customerRowPath(const Json &row) {
  return kCustomersListPath + u'/' + QString::number(customerId(row));
}

// The label is fixed vertically so that a cell is as tall as its text. An unparented label gets
// its owner when it is added to a layout.
KitLabel *customersLine(const QString &text, TextRole role, ColorRole ink,
                        QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, role, parent);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

// The stretch goes on the side opposite the content. Any alignment holding AlignRight puts the
// stretch first; every other alignment puts it after, so the content sits against the left edge,
// centred vertically.
QWidget *customersCell(QWidget *content, Qt::Alignment align = Qt::AlignLeft) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  if (align & Qt::AlignRight) row->addStretch(1);
  row->addWidget(content, 0, align | Qt::AlignVCenter);
  if (!(align & Qt::AlignRight)) row->addStretch(1);
  return box;
}

// The avatar is `avatar` pixels and `weight` is the name's font weight. A missing name shows the
// guest text, and the e-mail line is added only when the row has one.
QWidget *customerNameCell(AppState &state, const Json &row, int avatar, int weight) {
  auto *box = new QWidget;
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(Spacing::sm);
  line->addWidget(new CustomerAvatar(row, avatar, box), 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  KitLabel *name =
      customersLine(customerNameOf(row).value_or(state.bilingual(CustomersText::guest)),
                    TextRole::body, ColorRole::onSurface, box);
  setKitFont(name, TextSize::bodyMedium, weight);
  name->setObjectName(QStringLiteral("customer-name-text"));
  texts->addWidget(name);
  if (const auto email = customerEmailOf(row))
    texts->addWidget(customersLine(*email, TextRole::caption, ColorRole::secondaryText, box));
  line->addLayout(texts, 1);
  return box;
}

} // namespace

// Stops at the first row that has either value. The test is whether the value is present, so a
// present count or sum of 0 still counts. An empty list gives false.
bool hasOrderAggregates(const Json &rows) {
  for (const Json &row : jsonListRef(rows))
    if (customerOrdersCount(row) || customerOrdersSumTotal(row)) return true;
  return false;
}

// Walks the rows once more after the aggregates pass. A row without an orders sum adds 0, so sums
// of 10.5 and none give spent = 10.5.
CustomerTally customerTally(const Json &rows) {
  CustomerTally tally;
  tally.aggregates = hasOrderAggregates(rows);
  for (const Json &row : jsonListRef(rows)) {
    if (customerEmailOf(row)) ++tally.withEmail;
    if (customerPhoneOf(row)) ++tally.withPhone;
    tally.spent += customerOrdersSumTotal(row).value_or(0);
  }
  return tally;
}

// Every cell and value lambda keeps a pointer to state, so state must outlive the table that holds
// these columns. Each column gives a widget for display (`cell`) and a plain Json value (`value`)
// apart from it.
QList<AdminColumn> customerColumns(AppState &state, bool aggregates) {
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(CustomersText::name);
  // Avatar of 34 px, with the name at weight 600.
  name.cell = [s](const Json &row) -> QWidget * { return customerNameCell(*s, row, 34, 600); };
  // Sorts by the row's label text, not by the widget.
  name.value = [](const Json &row) { return Json(customerLabel(row).toStdString()); };
  name.sortable = true;
  name.flex = 2;
  columns << name;

  // Builds a text column from an optional reader. A missing value shows the not-available text in
  // the secondary colour, and the same text is its value, so missing entries group under it.
  auto muted = [s](const char *key, const BilingualText &label,
                   std::optional<QString> (*read)(const Json &), bool sortable) {
    AdminColumn column;
    column.key = QString::fromLatin1(key);
    column.label = s->bilingual(label);
    column.cell = [s, read](const Json &row) -> QWidget * {
      const auto value = read(row);
      return customersCell(customersLine(value.value_or(s->bilingual(UiText::notAvailable)),
                                         TextRole::body,
                                         value ? ColorRole::onSurface : ColorRole::secondaryText));
    };
    // The not-available text is read here, once, so this value lambda never touches the state.
    // This is what valuesOffGuiThread below depends on.
    column.value = [missing = s->bilingual(UiText::notAvailable), read](const Json &row) {
      return Json(read(row).value_or(missing).toStdString());
    };
    column.sortable = sortable;
    return column;
  };
  columns << muted("phoneNumber", CustomersText::phone, &customerPhoneOf, true);
  columns << muted("email", CustomersText::email, &customerEmailOf, false);

  // Builds a right-aligned number column. Total orders uses weight 400 and loyalty points uses
  // weight 600.
  auto number = [s](const char *key, const BilingualText &label, qint64 (*read)(const Json &),
                    int weight) {
    AdminColumn column;
    column.key = QString::fromLatin1(key);
    column.label = s->bilingual(label);
    column.cell = [read, weight](const Json &row) -> QWidget * {
      KitLabel *text =
          customersLine(customerCountText(read(row)), TextRole::body, ColorRole::onSurface);
      setKitFont(text, TextSize::bodyMedium, weight);
      return customersCell(text, Qt::AlignRight);
    };
    // The raw integer rather than the formatted text, so the column compares numerically.
    column.value = [read](const Json &row) { return Json(read(row)); };
    column.sortable = true;
    column.numeric = true;
    return column;
  };
  columns << number("totalOrders", CustomersText::totalOrders, &customerTotalOrders, 400);
  columns << number("loyaltyPoints", CustomersText::loyaltyPoints, &customerLoyaltyPoints, 600);

  // When any row carries aggregates, the orders count and total spent columns take the place of
  // the Joined column; otherwise Joined is shown.
  if (aggregates) {
    AdminColumn count;
    count.key = QStringLiteral("ordersCount");
    count.label = state.bilingual(CustomersText::orders);
    count.cell = [](const Json &row) -> QWidget * {
      return customersCell(customersLine(QString::number(customerOrdersCount(row).value_or(0)),
                                         TextRole::body, ColorRole::onSurface));
    };
    // A row without a count is valued 0, matching what its cell shows.
    count.value = [](const Json &row) { return Json(customerOrdersCount(row).value_or(0)); };
    count.sortable = true;
    count.numeric = true;
    columns << count;
    AdminColumn spent;
    spent.key = QStringLiteral("ordersSumTotal");
    spent.label = state.bilingual(CustomersText::totalSpent);
    spent.cell = [](const Json &row) -> QWidget * {
      KitLabel *text = customersLine(formatMoney(customerOrdersSumTotal(row).value_or(0)),
                                     TextRole::body, ColorRole::onSurface);
      setKitFont(text, TextSize::bodyMedium, 600);
      return customersCell(text, Qt::AlignRight);
    };
    spent.value = [](const Json &row) { return Json(customerOrdersSumTotal(row).value_or(0)); };
    spent.sortable = true;
    spent.numeric = true;
    columns << spent;
  } else {
    AdminColumn joined;
    joined.key = QStringLiteral("createdAt");
    joined.label = state.bilingual(CustomersText::joined);
    joined.cell = [](const Json &row) -> QWidget * {
      return customersCell(customersLine(customerDateText(customerCreatedAtOf(row)), TextRole::body,
                                         ColorRole::secondaryText));
    };
    joined.value = [](const Json &row) {
      // Sorts by the raw createdAt string, which is empty when the row has none.
      return Json(customerCreatedAtOf(row).value_or(QString()).toStdString());
    };
    joined.sortable = true;
    columns << joined;
  }
  return columns;
}

// Aggregate initialisation is positional, so this order must match the field order of
// CustomersCsvTexts: title, summary, name, phone, email, totalOrders, loyaltyPoints.
CustomersCsvTexts customersCsvTexts(const AppState &state) {
  return {state.bilingual(CustomersText::customers),    state.bilingual(CustomersText::summary),
          state.bilingual(CustomersText::name),         state.bilingual(CustomersText::phone),
          state.bilingual(CustomersText::email),        state.bilingual(CustomersText::totalOrders),
          state.bilingual(CustomersText::loyaltyPoints)};
}

// Uses only the texts passed in and the rows, never the state, which lets _export call it off the
// GUI thread. Missing text values become empty cells, and numbers are written in decimal.
QString customersCsv(const CustomersCsvTexts &texts, const Json &rows) {
  ReportSheet sheet;
  sheet.title = texts.title;
  auto text = [](std::optional<QString> (*read)(const Json &)) {
    return std::function<QString(const Json &)>(
        [read](const Json &row) { return read(row).value_or(QString()); });
  };
  auto digits = [](qint64 (*read)(const Json &)) {
    return std::function<QString(const Json &)>(
        [read](const Json &row) { return QString::number(read(row)); });
  };
  sheet.columns = {ReportColumn{texts.name, text(&customerNameOf)},
                   ReportColumn{texts.phone, text(&customerPhoneOf)},
                   ReportColumn{texts.email, text(&customerEmailOf)},
                   ReportColumn{texts.totalOrders, digits(&customerTotalOrders), true},
                   ReportColumn{texts.loyaltyPoints, digits(&customerLoyaltyPoints), true}};
  // Copies each row into the sheet, in list order.
  for (const Json &row : jsonListRef(rows)) sheet.rows.push_back(row);
  return sheetCsv(std::move(sheet), texts.summary);
}

QString customersCsv(AppState &state, const Json &rows) {
  return customersCsv(customersCsvTexts(state), rows);
}

// A four-digit year, then a two-digit month and a two-digit day, so the exported file names sort
// by day.
QString customersExportFileName(const QDate &day) {
  return QStringLiteral("customers-") + day.toString(QStringLiteral("yyyy-MM-dd")) +
         QStringLiteral(".csv");
}

namespace {

// The keys and texts ListScreen uses for this list. rowPath and rowId come from the customer's id,
// and a blocked add is explained to the user rather than silently refused.
ListScreen::Fields customersListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("customer");
  f.listKey = QStringLiteral("customers");
  f.listName = QStringLiteral("Customers");
  f.itemName = QStringLiteral("Customer");
  f.addText = CustomersText::addCustomer;
  f.exportText = CustomersText::exportCsv;
  f.deleteTitle = CustomersText::areYouSure;
  f.deleteMessage = CustomersText::deleteWarning;
  f.rowPath = &customerRowPath;
  f.rowName = &customerLabel;
  f.rowId = [](const Json &row) { return QString::number(customerId(row)); };
  f.addKey = QStringLiteral("customer-create");
  f.emptyAddKey = QStringLiteral("customer-empty-create");
  f.exportKey = QStringLiteral("customers-export");
  f.blockedAdd = ListScreen::Fields::BlockedAdd::explained;
  return f;
}

// The ids of the rows in their order, sent in one request; the count from "deleted", else the
// number sent.
QCoro::Task<qint64> customersBulkDeleteRequest(AppState *state, QList<Json> rows) {
  Json ids = Json::array();
  for (const Json &row : rows) ids.push_back(customerId(row));
  Json body = Json::object();
  body["ids"] = ids;
  const Json reply = co_await sendRowWrite(
      *state, QStringLiteral("/api/tenant/customers/bulk-delete"), body, QStringLiteral("POST"));
  const Json &answer = jsonMapRef(reply);
  co_return answer.contains("deleted") ? jsonInt(jsonAt(answer, "deleted"))
                                       : static_cast<qint64>(ids.size());
}

} // namespace

// The object name is set before _start, so it is already in place when the table starts.
CustomersScreen::CustomersScreen(AppState &state, QWidget *parent)
    : ListScreen(state, customersListFields(), parent) {
  setObjectName(QStringLiteral("customers-screen"));
  _start(_makeTable());
}

CustomersScreen::~CustomersScreen() = default;

// Runs customersWriteGuard with this screen's state. When no permission is passed, only the demo
// rule is checked.
std::optional<QString>
CustomersScreen::customersWriteBlock(const QString &method, const QString &path,
                                     const std::optional<QString> &permission) const {
  return customersWriteGuard(_state, method, path, permission);
}

// Maps the method to a permission: POST gives create, PUT gives edit, and any other method, DELETE
// included, gives delete. The check is made against the list path, not a row path.
std::optional<QString> CustomersScreen::writeBlock(const QString &method) const {
  const QString permission = method == u"POST"  ? QStringLiteral("customers.create")
                             : method == u"PUT" ? QStringLiteral("customers.edit")
                                                : QStringLiteral("customers.delete");
  return customersWriteGuard(_state, method, kCustomersListPath, permission);
}

// A failure is caught and kept as error text, so the base always receives a ListRead holding
// either a reply or a failure.
QCoro::Task<ListRead> CustomersScreen::_read() {
  ListRead read;
  try {
    read.reply = co_await _state.cachedRead(QStringLiteral("customers"), kCustomersListPath);
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

std::function<ListScreen::Keep()> CustomersScreen::_takeOnWorker(Json &reply) {
  // The rows and their figures are made on the worker: 50 000 rows would hold the window.
  QPointer<CustomersScreen> self(this);
  // The outer closure takes the reply by move, so the caller's reply is left moved-from. The rows
  // are held as a const shared Json, letting the table and the export share them without copying.
  return [self, reply = std::move(reply)]() mutable -> Keep {
    auto rows = std::make_shared<const Json>(customerRows(std::move(reply)));
    const CustomerTally tally = customerTally(*rows);
    // The inner closure checks `self` because the screen may have been destroyed while the worker
    // ran. The tally is assigned before _setRows, so it already matches the rows when they are
    // set.
    return [self, rows, tally] {
      if (!self) return;
      self->_tally = tally;
      self->_setRows(rows);
    };
  };
}

// Without the delete right there is no bulk delete at all. The block is worked out once, here,
// against a POST to the bulk path with the delete permission.
std::optional<ListScreen::BulkDelete> CustomersScreen::_bulkDelete() const {
  if (!_may(QStringLiteral("customers.delete"))) return std::nullopt;
  AppState *state = &_state;
  BulkDelete bulk;
  bulk.key = QStringLiteral("customers-bulk-delete");
  // For example, 3 selected rows give "Delete selected (3)" in the language in force.
  bulk.buttonText = [state](int count) {
    return state->bilingual(CustomersText::deleteSelected).arg(count);
  };
  bulk.title = CustomersText::areYouSure;
  bulk.message = CustomersText::bulkDeleteWarning;
  bulk.send = [state](QList<Json> rows) {
    return customersBulkDeleteRequest(state, std::move(rows));
  };
  bulk.doneText = CustomersText::deletedCustomers;
  bulk.block = customersWriteBlock(QStringLiteral("POST"),
                                   QStringLiteral("/api/tenant/customers/bulk-delete"),
                                   QStringLiteral("customers.delete"));
  return bulk;
}

PageHeader::Fields CustomersScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(CustomersText::customers);
  fields.subtitle = _state.bilingual(CustomersText::directorySubtitle);
  fields.icon = KitIcon::people;
  return fields;
}

Json CustomersScreen::_headerInputs() const {
  // The loading flag and the create right, gathered as one Json value.
  return Json{{"loading", loading()}, {"import", _mayCreate()}};
}

// Export is allowed whenever the list is not loading, even with no rows; in that case _export
// shows a message instead of writing a file.
bool CustomersScreen::_mayExport() const { return !loading(); }

QList<QWidget *> CustomersScreen::_headerActions() {
  // The Import button exists only with the create right. Its click goes through importCustomers,
  // which checks the demo rule again before opening anything.
  if (!_mayCreate()) return {};
  QPointer<CustomersScreen> self(this);
  auto *import = new QPushButton(kitIcon(KitIcon::cloudUpload, ColorRole::onSurface),
                                 _state.bilingual(CustomersText::import));
  import->setObjectName(QStringLiteral("customers-import"));
  setButtonKind(import, ButtonKind::outlined);
  connect(import, &QPushButton::clicked, this, [self] {
    if (self) self->importCustomers();
  });
  return {import};
}

QWidget *CustomersScreen::_buildFigures() {
  // Placeholders show only while the first load has no rows yet. A reload over existing rows keeps
  // showing the real figures.
  const bool waiting = loading() && rows().empty();
  const bool aggregates = _tally.aggregates;
  const qint64 withEmail = _tally.withEmail, withPhone = _tally.withPhone;
  const double spent = _tally.spent;
  const QString dash = QStringLiteral("—");
  auto card = [&](const BilingualText &label, const QString &value, StatusTone tone, KitIcon icon,
                  const char *key) -> QWidget * {
    StatCard::Fields f;
    f.label = _state.bilingual(label);
    f.value = waiting ? dash : value;
    f.tone = tone;
    f.icon = icon;
    f.loading = waiting;
    auto *widget = new StatCard(f);
    widget->setObjectName(QString::fromLatin1(key));
    return widget;
  };
  QList<QWidget *> cards;
  cards << card(CustomersText::totalCustomers, customerCountText(qint64(rows().size())),
                StatusTone::primary, KitIcon::people, "customers-figure-total");
  cards << card(CustomersText::withEmail, customerCountText(withEmail), StatusTone::info,
                KitIcon::receipt, "customers-figure-email");
  // The third card shows total spent when any row has aggregates, and with phone when none does.
  if (aggregates) {
    cards << card(CustomersText::totalSpent, formatMoney(spent), StatusTone::success,
                  KitIcon::payments, "customers-figure-spent");
  } else {
    cards << card(CustomersText::withPhone, customerCountText(withPhone), StatusTone::success,
                  KitIcon::trendingUp, "customers-figure-phone");
  }
  // Three columns from 820 px wide, two from 520 px, and one below that.
  _figures = new CustomerFigureGrid(cards, 3, 820, 520);
  _figures->setObjectName(QStringLiteral("customers-figures"));
  return _figures;
}

void CustomersScreen::_setTableFields() {
  // The figures follow the same inputs as the table (the rows by identity, the language).
  const auto rowsId = reinterpret_cast<std::uintptr_t>(&rows());
  const Json figures{{"locale", _state.locale().toStdString()},
                     {"rows", rowsId},
                     {"waiting", loading() && rows().empty()}};
  if (figures != _figuresShown) {
    _figuresShown = figures;
    frame()->setStrips({_buildFigures()});
  }
  QPointer<CustomersScreen> self(this);
  AdminDataTableFields fields = _tableBasics();
  fields.columns = customerColumns(_state, _tally.aggregates);
  // The columns' values read only their row and texts taken here.
  fields.valuesOffGuiThread = true;
  fields.rowActions = {};
  // The actions column appears only when at least one of view, edit or delete is allowed.
  if (_may(QStringLiteral("customers.view")) || _mayEdit() || _mayDelete())
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  fields.onRowTap = {};
  // Tapping a row opens the profile only with the view right; otherwise the tap does nothing.
  if (_may(QStringLiteral("customers.view")))
    fields.onRowTap = [self](const Json &row) {
      if (self) fireAndForget(self->_openDetail(row), QStringLiteral("Customer detail"));
    };
  fields.pageSize = DataTableLogic::kDefaultPageSize;
  fields.searchHint = _state.bilingual(CustomersText::searchCustomers);
  fields.emptyTitle = _state.bilingual(CustomersText::noCustomersYet);
  fields.emptyMessage = _state.bilingual(CustomersText::addYourFirstCustomer);
  // Caps the table at 560 px tall.
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

QList<QWidget *> CustomersScreen::_rowActions(const Json &row) {
  QPointer<CustomersScreen> self(this);
  // The id goes into each control's object name; for example, id 7 gives "customer-view-7",
  // "customer-edit-7" and "customer-delete-7".
  const QString id = QString::number(customerId(row));
  QList<QWidget *> actions;
  if (_may(QStringLiteral("customers.view")))
    actions << rowActionButton(
        kitIcon(KitIcon::eye, ColorRole::secondaryText), QStringLiteral("customer-view-") + id,
        _state.bilingual(CustomersText::view), [self, row] {
          if (self) fireAndForget(self->_openDetail(row), QStringLiteral("Customer detail"));
        });
  if (_mayEdit())
    actions << rowEditButton(
        _state, QStringLiteral("customer-edit-") + id, std::nullopt, [self, row] {
          if (self) fireAndForget(self->_openForm(row), QStringLiteral("Customer form"));
        });
  if (_mayDelete())
    actions << rowDeleteButton(
        _state, QStringLiteral("customer-delete-") + id,
        customersWriteBlock(QStringLiteral("DELETE"), customerRowPath(row)), [self, row] {
          if (self) fireAndForget(self->_confirmDelete(row), QStringLiteral("Customer delete"));
        });
  return actions;
}

// The card used in narrow layouts, with a radius of 16, a 40 px avatar and the name at weight 700.
// The phone and e-mail lines appear only when present. The meta line wraps and always shows orders
// and points, but shows the sum only when the row has one.
QWidget *CustomersScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  auto *card = new CustomerPanel(16);
  card->setObjectName(QStringLiteral("customer-card-") + QString::number(customerId(row)));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  top->addWidget(new CustomerAvatar(row, 40, card), 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  KitLabel *name =
      customersLine(customerNameOf(row).value_or(_state.bilingual(CustomersText::guest)),
                    TextRole::body, ColorRole::onSurface, card);
  setKitFont(name, TextSize::bodyMedium, 700);
  texts->addWidget(name);
  if (const auto phone = customerPhoneOf(row))
    texts->addWidget(customersLine(*phone, TextRole::caption, ColorRole::secondaryText, card));
  if (const auto email = customerEmailOf(row))
    texts->addWidget(customersLine(*email, TextRole::caption, ColorRole::secondaryText, card));
  top->addLayout(texts, 1);
  column->addLayout(top);

  auto *metaBox = new QWidget(card);
  auto *flow = new FlowLayout(metaBox, Spacing::md, Spacing::xs);
  flow->setContentsMargins(0, 0, 0, 0);
  const QColor muted = themeColor(ColorRole::secondaryText);
  flow->addWidget(metaLine(kitIcon(KitIcon::receipt, muted),
                           customerCountText(customerTotalOrders(row)) + u' ' +
                               _state.bilingual(CustomersText::ordersWord),
                           metaBox));
  flow->addWidget(metaLine(kitIcon(KitIcon::label, muted),
                           customerCountText(customerLoyaltyPoints(row)) + u' ' +
                               _state.bilingual(CustomersText::pts),
                           metaBox));
  if (const auto sum = customerOrdersSumTotal(row))
    flow->addWidget(metaLine(kitIcon(KitIcon::payments, muted), formatMoney(*sum), metaBox));
  column->addWidget(metaBox);
  addCardActions(column, card, actions);
  return card;
}

QCoro::Task<> CustomersScreen::_export() {
  // With no rows, the user gets a message and no file is written.
  if (rows().empty()) {
    showSnack(this, _state.bilingual(CustomersText::noCustomersYet));
    co_return;
  }
  // Built on a worker over the shared rows: 50 000 customers would hold the window.
  std::function<QString()> text = [texts = customersCsvTexts(_state), rows = sharedRows()] {
    return customersCsv(texts, *rows);
  };
  // The file name takes the day from Clock::now().
  co_await _exportCsvAs(customersExportFileName(Clock::now().date()), std::move(text),
                        ExportTextOn::worker);
}

void CustomersScreen::importCustomers() {
  // Checks both the demo rule and the create permission before opening the import, and shows any
  // refusal in a message bar.
  if (const auto block = customersWriteBlock(QStringLiteral("POST"), kCustomersListPath,
                                             QStringLiteral("customers.create"))) {
    showSnack(this, *block);
    return;
  }
  fireAndForget(_openImport(), QStringLiteral("Customer import"));
}

QCoro::Task<> CustomersScreen::_openForm(std::optional<Json> editing) {
  QPointer<CustomersScreen> self(this);
  AppState &state = _state;
  // Editing targets a PUT on the row path with the edit right; creating targets a POST on the list
  // path with the create right. Any refusal is passed to the sheet as `locked`.
  const QString path = editing ? customerRowPath(*editing) : kCustomersListPath;
  const std::optional<QString> locked = customersWriteBlock(
      editing ? QStringLiteral("PUT") : QStringLiteral("POST"), path,
      editing ? QStringLiteral("customers.edit") : QStringLiteral("customers.create"));
  FormDeleteButton::OnDelete onDelete;
  // The form offers delete only when editing, with the delete right, and when the demo rule does
  // not block a DELETE on the row path.
  if (editing && _mayDelete() && !customersWriteBlock(QStringLiteral("DELETE"), path)) {
    // The row is copied because `editing` is moved into the sheet below.
    const Json row = *editing;
    // Returns nothingDone when the screen is already gone.
    onDelete = [self, row] { return self ? self->_confirmDelete(row) : nothingDone(); };
  }
  // A reload the sheet can trigger on its own later; it is skipped if the screen no longer exists.
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Customers load"));
  };
  const bool saved = co_await CustomerFormSheet(this, std::move(editing), locked, state,
                                                std::move(onDelete), std::move(onLateSuccess));
  // The list reloads only after a save, and only while the screen still exists.
  if (saved && self) co_await self->_load();
}

QCoro::Task<> CustomersScreen::_openDetail(Json row) {
  QPointer<CustomersScreen> self(this);
  QPointer<Navigator> navigator = Navigator::of(this);
  // Without a navigator, nothing opens.
  if (!navigator) co_return;
  co_await navigator->push(new CustomerDetailScreen(_state, customerId(row)));
  // Reloads after the pushed profile finishes, whatever happened there, as long as this screen
  // still exists.
  if (self) co_await self->_load();
}

QCoro::Task<> CustomersScreen::_openImport() {
  QPointer<CustomersScreen> self(this);
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Customers load"));
  };
  // Follows the same pattern as _openForm: the list reloads only when the import reports rows sent
  // and the screen still exists.
  const bool imported = co_await showCustomerImport(this, _state, std::move(onLateSuccess));
  if (imported && self) co_await self->_load();
}

} // namespace kordal

#include "moc_customers_screen.cpp"
