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

const QString kCustomersListPath = QStringLiteral("/api/tenant/customers");

QString customerRowPath(const Json &row) {
  return kCustomersListPath + u'/' + QString::number(customerId(row));
}

KitLabel *customersLine(const QString &text, TextRole role, ColorRole ink,
                        QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, role, parent);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QWidget *customersCell(QWidget *content, Qt::Alignment align = Qt::AlignLeft) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  if (align & Qt::AlignRight) row->addStretch(1);
  row->addWidget(content, 0, align | Qt::AlignVCenter);
  if (!(align & Qt::AlignRight)) row->addStretch(1);
  return box;
}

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

QCoro::Task<> deleteCustomerNow(AppState &state, QPointer<CustomersScreen> screen, Json row,
                                Messenger messenger, std::shared_ptr<bool> deleted) {
  std::function<QCoro::Task<>()> reload = [screen] { return screen->_load(); };
  *deleted = co_await deleteRowNow(state, screen, customerRowPath(row), customerLabel(row),
                                   messenger, std::move(reload));
}

QCoro::Task<> bulkDeleteNow(AppState &state, QPointer<CustomersScreen> screen, Json ids,
                            Messenger messenger) {
  Json reply;
  QString failure;
  Json body = Json::object();
  body["ids"] = ids;
  try {
    reply = co_await sendRowWrite(state, QStringLiteral("/api/tenant/customers/bulk-delete"), body,
                                  QStringLiteral("POST"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    if (screen) showSnackOn(messenger, errorSnackText(state, failure));
    co_return;
  }
  const Json &answer = jsonMapRef(reply);
  const qint64 deleted = answer.contains("deleted") ? jsonInt(jsonAt(answer, "deleted"))
                                                    : static_cast<qint64>(ids.size());
  if (screen) co_await screen->_load();
  showSnackOn(messenger, state.bilingual(CustomersText::deletedCustomers).arg(deleted));
}

} // namespace

bool hasOrderAggregates(const Json &rows) {
  for (const Json &row : jsonListRef(rows))
    if (customerOrdersCount(row) || customerOrdersSumTotal(row)) return true;
  return false;
}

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

QList<AdminColumn> customerColumns(AppState &state, bool aggregates) {
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(CustomersText::name);
  name.cell = [s](const Json &row) -> QWidget * { return customerNameCell(*s, row, 34, 600); };
  name.value = [](const Json &row) { return Json(customerLabel(row).toStdString()); };
  name.sortable = true;
  name.flex = 2;
  columns << name;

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
    column.value = [s, read](const Json &row) {
      return Json(read(row).value_or(s->bilingual(UiText::notAvailable)).toStdString());
    };
    column.sortable = sortable;
    return column;
  };
  columns << muted("phoneNumber", CustomersText::phone, &customerPhoneOf, true);
  columns << muted("email", CustomersText::email, &customerEmailOf, false);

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
    column.value = [read](const Json &row) { return Json(read(row)); };
    column.sortable = true;
    column.numeric = true;
    return column;
  };
  columns << number("totalOrders", CustomersText::totalOrders, &customerTotalOrders, 400);
  columns << number("loyaltyPoints", CustomersText::loyaltyPoints, &customerLoyaltyPoints, 600);

  if (aggregates) {
    AdminColumn count;
    count.key = QStringLiteral("ordersCount");
    count.label = state.bilingual(CustomersText::orders);
    count.cell = [](const Json &row) -> QWidget * {
      return customersCell(customersLine(QString::number(customerOrdersCount(row).value_or(0)),
                                         TextRole::body, ColorRole::onSurface));
    };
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
      return Json(customerCreatedAtOf(row).value_or(QString()).toStdString());
    };
    joined.sortable = true;
    columns << joined;
  }
  return columns;
}

CustomersCsvTexts customersCsvTexts(const AppState &state) {
  return {state.bilingual(CustomersText::customers),    state.bilingual(CustomersText::summary),
          state.bilingual(CustomersText::name),         state.bilingual(CustomersText::phone),
          state.bilingual(CustomersText::email),        state.bilingual(CustomersText::totalOrders),
          state.bilingual(CustomersText::loyaltyPoints)};
}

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
  for (const Json &row : jsonListRef(rows)) sheet.rows.push_back(row);
  ReportContent content;
  content.sheets.push_back(std::move(sheet));
  ReportCsvOptions options;
  options.filter = QString();
  return reportCsv(content, QString(), texts.summary, texts.title, options);
}

QString customersCsv(AppState &state, const Json &rows) {
  return customersCsv(customersCsvTexts(state), rows);
}

QString customersExportFileName(const QDate &day) {
  return QStringLiteral("customers-") + day.toString(QStringLiteral("yyyy-MM-dd")) +
         QStringLiteral(".csv");
}

CustomersScreen::CustomersScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("customers-screen"));
  QPointer<CustomersScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("Customers load"));
      },
      this);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("customers-table"));
  _frame->setBody(_table);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_frame);
  _slice = std::make_unique<StateSlice<Watched>>(
      this, state,
      [](const AppState &s) {
        return Watched{s.locale(), s.isOnline(), s.sessionHandle()};
      },
      [this](const Watched &) { _update(); });
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  _update();
  fireAndForget(_load(), QStringLiteral("Customers load"));
}

CustomersScreen::~CustomersScreen() = default;

bool CustomersScreen::_can(const char *permission) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

std::optional<QString>
CustomersScreen::customersWriteBlock(const QString &method, const QString &path,
                                     const std::optional<QString> &permission) const {
  return customersWriteGuard(_state, method, path, permission);
}

void CustomersScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  _update();
}

QWidget *CustomersScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(CustomersText::customers);
  fields.subtitle = _state.bilingual(CustomersText::directorySubtitle);
  fields.icon = KitIcon::people;
  QPointer<CustomersScreen> self(this);
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       _state.bilingual(CustomersText::exportCsv));
  exportButton->setObjectName(QStringLiteral("customers-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!exporting() && !_loading);
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting())
      fireAndForget(self->_export(), QStringLiteral("Customers export"));
  });
  fields.actions << exportButton;
  if (_can("customers.create")) {
    auto *import = new QPushButton(kitIcon(KitIcon::cloudUpload, ColorRole::onSurface),
                                   _state.bilingual(CustomersText::import));
    import->setObjectName(QStringLiteral("customers-import"));
    setButtonKind(import, ButtonKind::outlined);
    connect(import, &QPushButton::clicked, this, [self] {
      if (self) self->importCustomers();
    });
    fields.actions << import;
    if (isAtLeast(this, WindowSize::expanded)) {
      auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     _state.bilingual(CustomersText::addCustomer));
      create->setObjectName(QStringLiteral("customer-create"));
      setButtonKind(create, ButtonKind::primary);
      connect(create, &QPushButton::clicked, this, [self] {
        if (self) self->addCustomer();
      });
      fields.actions << create;
    }
  }
  Navigator *navigator = Navigator::of(this);
  if (navigator && navigator->pages().contains(this)) {
    fields.onBack = [self] {
      if (!self) return;
      if (Navigator *n = Navigator::of(self)) n->popPage(self);
    };
  }
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("customers-header"));
  return header;
}

QWidget *CustomersScreen::_buildFigures() {
  const bool waiting = _loading && _rows->empty();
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
  cards << card(CustomersText::totalCustomers, customerCountText(qint64(_rows->size())),
                StatusTone::primary, KitIcon::people, "customers-figure-total");
  cards << card(CustomersText::withEmail, customerCountText(withEmail), StatusTone::info,
                KitIcon::receipt, "customers-figure-email");
  if (aggregates) {
    cards << card(CustomersText::totalSpent, formatMoney(spent), StatusTone::success,
                  KitIcon::payments, "customers-figure-spent");
  } else {
    cards << card(CustomersText::withPhone, customerCountText(withPhone), StatusTone::success,
                  KitIcon::trendingUp, "customers-figure-phone");
  }
  _figures = new CustomerFigureGrid(cards, 3, 820, 520);
  _figures->setObjectName(QStringLiteral("customers-figures"));
  return _figures;
}

void CustomersScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(_state.sessionHandle().get());
  Navigator *navigator = Navigator::of(this);
  const Json header{{"locale", locale},
                    {"session", sessionId},
                    {"loading", _loading},
                    {"exporting", exporting()},
                    {"expanded", isAtLeast(this, WindowSize::expanded)},
                    {"back", navigator && navigator->pages().contains(this)}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }
  _frame->showError(_error);
  // The rows by identity: comparing 50 000 rows on every update would hold the window.
  const auto rowsId = reinterpret_cast<std::uintptr_t>(_rows.get());
  const Json figures{{"locale", locale}, {"rows", rowsId}, {"waiting", _loading && _rows->empty()}};
  if (figures != _figuresShown) {
    _figuresShown = figures;
    _frame->setStrips({_buildFigures()});
  }
  const Json table{{"locale", locale},
                   {"rows", rowsId},
                   {"loading", _loading && _rows->empty()},
                   {"bulk", _bulkDeleting},
                   {"session", sessionId}};
  if (table != _tableShown) {
    _tableShown = table;
    _setTableFields();
  }
  const bool mayCreate = _can("customers.create");
  const Json fab{{"locale", locale}, {"create", mayCreate}};
  if (fab != _fabShown) {
    _fabShown = fab;
    if (mayCreate) {
      QPointer<CustomersScreen> self(this);
      _frame->setFab(_state.bilingual(CustomersText::addCustomer), QStringLiteral("customer-fab"),
                     [self] {
                       if (self) self->addCustomer();
                     });
    } else {
      _frame->clearFab();
    }
  }
}

void CustomersScreen::_setTableFields() {
  QPointer<CustomersScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = customerColumns(_state, _tally.aggregates);
  fields.sharedRows = _rows;
  fields.loading = _loading && _rows->empty();
  fields.rowId = [](const Json &row) { return QString::number(customerId(row)); };
  if (_can("customers.view") || _can("customers.edit") || _can("customers.delete"))
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  if (_can("customers.view"))
    fields.onRowTap = [self](const Json &row) {
      if (self) fireAndForget(self->_openDetail(row), QStringLiteral("Customer detail"));
    };
  fields.searchable = true;
  fields.searchHint = _state.bilingual(CustomersText::searchCustomers);
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_customerCard(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(CustomersText::noCustomersYet);
  fields.emptyMessage = _state.bilingual(CustomersText::addYourFirstCustomer);
  if (_can("customers.create")) {
    AppState *state = &_state;
    fields.emptyAction = [self, state]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     state->bilingual(CustomersText::addCustomer));
      button->setObjectName(QStringLiteral("customer-empty-create"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) self->addCustomer();
      });
      return button;
    };
  }
  if (_can("customers.delete")) {
    DataTableSelection selection;
    selection.selected = _selected;
    selection.onChanged = [self](const QSet<RowId> &selected) {
      if (self) self->_selected = selected;
    };
    const bool blocked = customersWriteBlock(QStringLiteral("POST"),
                                             QStringLiteral("/api/tenant/customers/bulk-delete"),
                                             QStringLiteral("customers.delete"))
                             .has_value();
    AppState *state = &_state;
    const bool busy = _bulkDeleting;
    selection.actions = [self, state, blocked, busy](const QList<Json> &rows) -> QList<QWidget *> {
      auto *button = new DangerButton;
      button->setIcon(kitIcon(KitIcon::bin, ColorRole::onPrimary));
      button->setText(state->bilingual(CustomersText::deleteSelected).arg(rows.size()));
      button->setObjectName(QStringLiteral("customers-bulk-delete"));
      button->setEnabled(!rows.isEmpty() && !blocked && !busy);
      QObject::connect(button, &QPushButton::clicked, [self, rows] {
        if (self) fireAndForget(self->_bulkDelete(rows), QStringLiteral("Customers bulk delete"));
      });
      return {button};
    };
    fields.selection = std::move(selection);
  }
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

QList<QWidget *> CustomersScreen::_rowActions(const Json &row) {
  QPointer<CustomersScreen> self(this);
  const QString id = QString::number(customerId(row));
  QList<QWidget *> actions;
  if (_can("customers.view"))
    actions << rowActionButton(
        kitIcon(KitIcon::eye, ColorRole::secondaryText), QStringLiteral("customer-view-") + id,
        _state.bilingual(CustomersText::view), [self, row] {
          if (self) fireAndForget(self->_openDetail(row), QStringLiteral("Customer detail"));
        });
  if (_can("customers.edit"))
    actions << rowEditButton(
        _state, QStringLiteral("customer-edit-") + id, std::nullopt, [self, row] {
          if (self) fireAndForget(self->_openForm(row), QStringLiteral("Customer form"));
        });
  if (_can("customers.delete"))
    actions << rowDeleteButton(
        _state, QStringLiteral("customer-delete-") + id,
        customersWriteBlock(QStringLiteral("DELETE"), customerRowPath(row)), [self, row] {
          if (self) fireAndForget(self->_confirmDelete(row), QStringLiteral("Customer delete"));
        });
  return actions;
}

QWidget *CustomersScreen::_customerCard(const Json &row, const QList<QWidget *> &actions) {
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
  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal, card));
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    for (QWidget *action : actions) line->addWidget(action);
    column->addLayout(line);
  }
  return card;
}

QCoro::Task<> CustomersScreen::_load() {
  QPointer<CustomersScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QString failure;
  Json reply;
  try {
    reply = co_await state.cachedRead(QStringLiteral("customers"), kCustomersListPath);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self || generation != _loadGeneration) co_return;
  if (failure.isNull()) {
    // The rows and their figures are made on the worker: 50 000 rows would hold the window.
    struct Loaded {
      std::shared_ptr<const Json> rows;
      CustomerTally tally;
    };
    auto make = [reply = std::move(reply)]() mutable {
      auto rows = std::make_shared<const Json>(customerRows(std::move(reply)));
      return Loaded{rows, customerTally(*rows)};
    };
    Loaded loaded = co_await DecodeWorker::shared().run(std::move(make));
    if (!self || generation != _loadGeneration) co_return;
    DecodeWorker::shared().release(std::exchange(_rows, std::move(loaded.rows)));
    _tally = loaded.tally;
    _selected.clear();
    _error.reset();
  } else {
    _error = failure;
  }
  _loading = false;
  _tableShown = Json();
  _update();
}

QCoro::Task<> CustomersScreen::_export() {
  if (_rows->empty()) {
    showSnack(this, _state.bilingual(CustomersText::noCustomersYet));
    co_return;
  }
  QPointer<CustomersScreen> self(this);
  AppState &state = _state;
  // Built on a worker over the shared rows: 50 000 customers would hold the window.
  std::function<QString()> text = [texts = customersCsvTexts(state), rows = _rows] {
    return customersCsv(texts, *rows);
  };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, customersExportFileName(Clock::now().date()), std::move(text),
      std::move(busyChanged), ExportTextOn::worker);
  Q_UNUSED(outcome);
}

void CustomersScreen::addCustomer() {
  if (const auto block = customersWriteBlock(QStringLiteral("POST"), kCustomersListPath,
                                             QStringLiteral("customers.create"))) {
    showSnack(this, *block);
    return;
  }
  fireAndForget(_openForm(std::nullopt), QStringLiteral("Customer form"));
}

void CustomersScreen::importCustomers() {
  if (const auto block = customersWriteBlock(QStringLiteral("POST"), kCustomersListPath,
                                             QStringLiteral("customers.create"))) {
    showSnack(this, *block);
    return;
  }
  fireAndForget(_openImport(), QStringLiteral("Customer import"));
}

QCoro::Task<bool> CustomersScreen::_openForm(std::optional<Json> editing) {
  QPointer<CustomersScreen> self(this);
  AppState &state = _state;
  const QString path = editing ? customerRowPath(*editing) : kCustomersListPath;
  const std::optional<QString> locked = customersWriteBlock(
      editing ? QStringLiteral("PUT") : QStringLiteral("POST"), path,
      editing ? QStringLiteral("customers.edit") : QStringLiteral("customers.create"));
  FormDeleteButton::OnDelete onDelete;
  if (editing && _can("customers.delete") && !customersWriteBlock(QStringLiteral("DELETE"), path)) {
    const Json row = *editing;
    onDelete = [self, row] { return self ? self->_confirmDelete(row) : nothingDone(); };
  }
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Customers load"));
  };
  const bool saved = co_await CustomerFormSheet(this, std::move(editing), locked, state,
                                                std::move(onDelete), std::move(onLateSuccess));
  if (saved && self) co_await self->_load();
  co_return saved;
}

QCoro::Task<> CustomersScreen::_openDetail(Json row) {
  QPointer<CustomersScreen> self(this);
  QPointer<Navigator> navigator = Navigator::of(this);
  if (!navigator) co_return;
  co_await navigator->push(new CustomerDetailScreen(_state, customerId(row)));
  if (self) co_await self->_load();
}

QCoro::Task<> CustomersScreen::_openImport() {
  QPointer<CustomersScreen> self(this);
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Customers load"));
  };
  const bool imported = co_await showCustomerImport(this, _state, std::move(onLateSuccess));
  if (imported && self) co_await self->_load();
}

QCoro::Task<bool> CustomersScreen::_confirmDelete(Json row) {
  const Messenger messenger = messengerOf(this);
  QPointer<CustomersScreen> self(this);
  AppState &state = _state;
  auto deleted = std::make_shared<bool>(false);
  ConfirmDialog::Action action = [&state, self, row, messenger, deleted] {
    return deleteCustomerNow(state, self, row, messenger, deleted);
  };
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(CustomersText::areYouSure),
      state.bilingual(CustomersText::deleteWarning), state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  const bool result = *deleted;
  co_return result;
}

QCoro::Task<> CustomersScreen::_bulkDelete(QList<Json> rows) {
  Json ids = Json::array();
  for (const Json &row : rows) ids.push_back(customerId(row));
  if (ids.empty() || _bulkDeleting) co_return;
  const Messenger messenger = messengerOf(this);
  QPointer<CustomersScreen> self(this);
  AppState &state = _state;
  ConfirmDialog::Action action = [&state, self, ids, messenger] {
    if (self) {
      self->_bulkDeleting = true;
      self->_update();
    }
    return bulkDeleteNow(state, self, ids, messenger);
  };
  const bool confirmed =
      co_await showConfirmDialog(this, state, state.bilingual(CustomersText::areYouSure),
                                 state.bilingual(CustomersText::bulkDeleteWarning).arg(ids.size()),
                                 state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  if (!self) co_return;
  _bulkDeleting = false;
  _update();
}

} // namespace kordal
