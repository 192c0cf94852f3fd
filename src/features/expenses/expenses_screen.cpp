#include "features/expenses/expenses_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/number_format.h"
#include "core/report_export.h"
#include "data/export_files.h"
#include "features/expenses/expense_categories_screen.h"
#include "features/expenses/expense_form_sheet.h"
#include "features/expenses/expenses_services.h"
#include "features/expenses/expenses_texts.h"
#include "ui/ui_confirm_dialog.h"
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
#include "ui/ui_pickers.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

constexpr auto kExpensesCardRadius = 16;

QString expenseRowPath(qint64 id) { return kExpensesPath + u'/' + QString::number(id); }

QString expenseNameOr(const ExpenseNames &names, const std::optional<qint64> &id,
                      const QString &fallback) {
  if (!id) return fallback;
  const auto it = names.constFind(*id);
  return it == names.constEnd() || it->isEmpty() ? fallback : *it;
}

ExpenseNames expenseLookupNames(const QList<ExpenseLookup> &rows) {
  ExpenseNames names;
  for (const ExpenseLookup &row : rows) names.insert(row.id, row.name);
  return names;
}

QString expenseDayText(const QDate &day) {
  return QStringLiteral("%1-%2-%3")
      .arg(day.year(), 4, 10, QLatin1Char('0'))
      .arg(day.month(), 2, 10, QLatin1Char('0'))
      .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QDate expenseDayOf(const QString &text) { return QDate::fromString(text, Qt::ISODate); }

// The button's own day when it lies in the limits, else now's day when now does (the last day
// standing for its midnight), else the first day.
QDate expenseInitialDay(const QString &own, const QDate &first, const QDate &last,
                        const QDateTime &now) {
  const QDate value = expenseDayOf(own);
  if (value.isValid() && value >= first && value <= last) return value;
  if (now >= first.startOfDay() && now <= last.startOfDay()) return now.date();
  return first;
}

QWidget *expenseStatusBadge(AppState &state, const QString &status, QWidget *parent = nullptr) {
  return new StatusBadge(expenseStatusLabel(state, status), expenseStatusTone(status),
                         BadgeSize::sm, true, parent);
}

QWidget *expenseCellBox(QWidget *content) {
  auto *box = new QWidget;
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(content, 0, Qt::AlignLeft | Qt::AlignVCenter);
  line->addStretch(1);
  return box;
}

KitLabel *expenseMutedLabel(const QString &text) {
  auto *label = new KitLabel(text, TextRole::body);
  setInk(label, ColorRole::secondaryText);
  return label;
}

class ExpenseCard : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kExpensesCardRadius,
                        kExpensesCardRadius);
    painter.fillPath(path, themeColor(ColorRole::surface));
    painter.setPen(QPen(themeColor(ColorRole::divider), 1));
    painter.drawPath(path);
  }
};

// The confirmation's action: the delete, then the reload and the message.
QCoro::Task<> expenseRunDelete(QPointer<ExpensesScreen> screen, AppState *state,
                               Messenger messenger, Expense expense,
                               std::shared_ptr<bool> deleted) {
  std::function<QCoro::Task<>()> reload = [screen] { return screen->_load(); };
  *deleted = co_await deleteRowNow(*state, screen, expenseRowPath(expense.id),
                                   expense.expenseNumber, messenger, std::move(reload));
}

// The categories page above this one; coming back reloads nothing.
QCoro::Task<> expenseOpenCategories(QPointer<ExpensesScreen> screen, AppState *state) {
  Navigator *navigator = screen ? Navigator::of(screen) : nullptr;
  if (!navigator) co_return;
  const Navigator::Result result = co_await navigator->push(new ExpenseCategoriesScreen(*state));
  Q_UNUSED(result);
}

// The lists of one load, each read on its own.
struct ExpenseLoad {
  Json expenses;
  Json categories;
  Json paymentMethods;
  Json suppliers;
  Json branches;
};

} // namespace

QString expenseVendorText(const Expense &expense, const QString &fallback,
                          const ExpenseNames &suppliers) {
  if (expense.vendorName && !expense.vendorName->isEmpty()) return *expense.vendorName;
  return expenseNameOr(suppliers, expense.supplierId, fallback);
}

QList<AdminColumn> expenseColumns(AppState &state, const ExpenseNames &categories,
                                  const ExpenseNames &paymentMethods,
                                  const ExpenseNames &suppliers) {
  AppState *s = &state;
  const QString na = state.bilingual(UiText::notAvailable);
  QList<AdminColumn> columns;

  AdminColumn number;
  number.key = QStringLiteral("expenseNumber");
  number.label = state.bilingual(ExpensesText::expenseNumber);
  number.cell = [](const Json &row) -> QWidget * {
    const Expense e = Expense::fromJson(row);
    auto *label = new KitLabel(e.expenseNumber.isEmpty() ? QStringLiteral("-") : e.expenseNumber);
    setKitFont(label, TextSize::bodyMedium, 700);
    return label;
  };
  // A missing number or date is written as "-" in the export.
  number.value = [](const Json &row) {
    const QString text = Expense::fromJson(row).expenseNumber;
    return text.isEmpty() ? Json() : Json(text.toStdString());
  };
  number.sortable = true;
  columns << number;

  AdminColumn category;
  category.key = QStringLiteral("category");
  category.label = state.bilingual(ExpensesText::category);
  category.value = [categories, na](const Json &row) {
    return Json(
        expenseNameOr(categories, Expense::fromJson(row).expenseCategoryId, na).toStdString());
  };
  columns << category;

  AdminColumn amount;
  amount.key = QStringLiteral("amount");
  amount.label = state.bilingual(ExpensesText::amount);
  amount.cell = [](const Json &row) -> QWidget * {
    auto *label = new KitLabel(formatMoney(Expense::fromJson(row).amount));
    setKitFont(label, TextSize::bodyMedium, 800);
    return label;
  };
  amount.value = [](const Json &row) { return Json(Expense::fromJson(row).amount); };
  amount.sortable = true;
  amount.numeric = true;
  columns << amount;

  AdminColumn date;
  date.key = QStringLiteral("expenseDate");
  date.label = state.bilingual(ExpensesText::date);
  date.cell = [](const Json &row) -> QWidget * {
    return expenseMutedLabel(formatExpenseDay(Expense::fromJson(row).expenseDate));
  };
  date.value = [](const Json &row) {
    const QString text = Expense::fromJson(row).expenseDate;
    return text.isEmpty() ? Json() : Json(text.toStdString());
  };
  date.sortable = true;
  columns << date;

  AdminColumn vendor;
  vendor.key = QStringLiteral("vendor");
  vendor.label = state.bilingual(ExpensesText::vendor);
  vendor.cell = [suppliers, na](const Json &row) -> QWidget * {
    return expenseMutedLabel(expenseVendorText(Expense::fromJson(row), na, suppliers));
  };
  vendor.value = [suppliers, na](const Json &row) {
    return Json(expenseVendorText(Expense::fromJson(row), na, suppliers).toStdString());
  };
  columns << vendor;

  AdminColumn payment;
  payment.key = QStringLiteral("paymentMethod");
  payment.label = state.bilingual(ExpensesText::paymentMethod);
  payment.cell = [paymentMethods, na](const Json &row) -> QWidget * {
    return expenseMutedLabel(
        expenseNameOr(paymentMethods, Expense::fromJson(row).paymentMethodId, na));
  };
  payment.value = [paymentMethods, na](const Json &row) {
    return Json(
        expenseNameOr(paymentMethods, Expense::fromJson(row).paymentMethodId, na).toStdString());
  };
  columns << payment;

  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state.bilingual(ExpensesText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return expenseCellBox(expenseStatusBadge(*s, Expense::fromJson(row).status));
  };
  status.value = [](const Json &row) { return Json(Expense::fromJson(row).status.toStdString()); };
  columns << status;
  return columns;
}

QString expenseFilterText(AppState &state, const QString &categoryFilter,
                          const QString &statusFilter, const QList<ExpenseCategory> &categories) {
  QStringList parts;
  if (categoryFilter != u"all") {
    bool ok = false;
    const qint64 id = categoryFilter.toLongLong(&ok);
    QString name = categoryFilter;
    if (ok)
      for (const ExpenseCategory &c : categories)
        if (c.id == id) name = c.name;
    parts << name;
  }
  if (statusFilter != u"all") parts << expenseStatusLabel(state, statusFilter);
  return parts.join(QStringLiteral(" · "));
}

QString expenseRangeText(AppState &state, const QString &from, const QString &to) {
  if (from.isEmpty() && to.isEmpty()) return state.bilingual(ExpensesText::allTime);
  const QString open = QStringLiteral("…");
  return (from.isEmpty() ? open : from) + QStringLiteral(" → ") + (to.isEmpty() ? open : to);
}

QString expensesCsv(AppState &state, const Json &rows, const ExpenseNames &categories,
                    const QString &filterText, const ExpenseNames &paymentMethods,
                    const QString &rangeText, const ExpenseNames &suppliers) {
  const QString title = state.bilingual(ExpensesText::expenses);
  ReportContent content;
  content.sheets.push_back(columnsToReportSheet(
      rows, expenseColumns(state, categories, paymentMethods, suppliers), title));
  ReportCsvOptions options;
  if (!filterText.isEmpty()) options.filter = filterText;
  return reportCsv(content, rangeText, state.bilingual(ExpensesText::summary), title, options);
}

ExpenseDayLimits expenseFromLimits(const QString &from, const QString &to, const QDateTime &now) {
  const int year = now.date().year();
  const QDate first(year - 5, 1, 1);
  const QDate toDay = expenseDayOf(to);
  const QDate last = toDay.isValid() ? toDay : QDate(year + 1, 1, 1);
  return {first, expenseInitialDay(from, first, last, now), last};
}

ExpenseDayLimits expenseToLimits(const QString &from, const QString &to, const QDateTime &now) {
  const int year = now.date().year();
  const QDate fromDay = expenseDayOf(from);
  const QDate first = fromDay.isValid() ? fromDay : QDate(year - 5, 1, 1);
  const QDate last(year + 1, 1, 1);
  return {first, expenseInitialDay(to, first, last, now), last};
}

ExpensesScreen::ExpensesScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("expenses-screen"));
  QPointer<ExpensesScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("Expenses load"));
      },
      this);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("expenses-table"));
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
  fireAndForget(_load(), QStringLiteral("Expenses load"));
}

ExpensesScreen::~ExpensesScreen() = default;

void ExpensesScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  _update();
}

void ExpensesScreen::setCategoryFilter(const QString &value) {
  _categoryFilter = value;
  _update();
}

void ExpensesScreen::setStatusFilter(const QString &value) {
  _statusFilter = value;
  _update();
}

void ExpensesScreen::setRange(const QString &from, const QString &to) {
  _from = from;
  _to = to;
  _update();
}

ExpenseNames ExpensesScreen::_categoryNames() const {
  ExpenseNames names;
  for (const ExpenseCategory &c : _categories) names.insert(c.id, c.name);
  return names;
}

Json ExpensesScreen::visibleRows() const {
  Json kept = Json::array();
  for (qsizetype i = 0; i < _expenses.size(); ++i)
    if (!filterExpenses({_expenses.at(i)}, _categoryFilter, _from, _statusFilter, _to).isEmpty())
      kept.push_back(_rows.at(static_cast<std::size_t>(i)));
  return kept;
}

QWidget *ExpensesScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(ExpensesText::expenses);
  fields.subtitle = _state.bilingual(ExpensesText::expensesSubtitle);
  fields.icon = KitIcon::receipt;
  QPointer<ExpensesScreen> self(this);
  Navigator *navigator = Navigator::of(this);
  if (navigator && navigator->pages().contains(this))
    fields.onBack = [self] {
      if (!self) return;
      if (Navigator *n = Navigator::of(self)) n->popPage(self);
    };
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       _state.bilingual(ExpensesText::exportCsv));
  exportButton->setObjectName(QStringLiteral("expenses-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!exporting());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting())
      fireAndForget(self->_export(), QStringLiteral("Expenses export"));
  });
  fields.actions << exportButton;
  auto *categories = new QPushButton(kitIcon(KitIcon::label, ColorRole::onSurface),
                                     _state.bilingual(ExpensesText::expenseCategories));
  categories->setObjectName(QStringLiteral("expenses-categories"));
  setButtonKind(categories, ButtonKind::outlined);
  AppState *state = &_state;
  connect(categories, &QPushButton::clicked, this, [self, state] {
    if (self)
      fireAndForget(expenseOpenCategories(self, state), QStringLiteral("Expense categories"));
  });
  fields.actions << categories;
  if (mayCreateExpenses(_state) && isAtLeast(this, WindowSize::medium)) {
    auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(ExpensesText::addExpense));
    create->setObjectName(QStringLiteral("expenses-new"));
    setButtonKind(create, ButtonKind::primary);
    connect(create, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->openExpenseForm(), QStringLiteral("Expense form"));
    });
    fields.actions << create;
  }
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("expenses-header"));
  return header;
}

QWidget *ExpensesScreen::_buildFigures() {
  const ExpenseMonthStats stats = expenseMonthStats(_expenses);
  const bool wide = isAtLeast(this, WindowSize::medium);
  auto *box = new QWidget;
  box->setObjectName(QStringLiteral("expenses-figures"));
  auto *layout = new QBoxLayout(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(wide ? 12 : 10);
  const auto card = [&](const BilingualText &label, const QString &value, const BilingualText &hint,
                        KitIcon icon, StatusTone tone, const char *key) {
    StatCard::Fields f;
    f.label = _state.bilingual(label);
    f.value = value;
    f.hint = _state.bilingual(hint);
    f.icon = icon;
    f.tone = tone;
    f.loading = _loading;
    auto *widget = new StatCard(f, box);
    widget->setObjectName(QString::fromLatin1(key));
    layout->addWidget(widget, 1);
  };
  card(ExpensesText::totalThisMonth, formatMoney(stats.total), ExpensesText::approvedAndPaid,
       KitIcon::wallet, StatusTone::primary, "expenses-stat-month-total");
  card(ExpensesText::expensesThisMonth, QString::number(stats.count), ExpensesText::recordsCounted,
       KitIcon::trendingUp, StatusTone::info, "expenses-stat-month-count");
  card(ExpensesText::pendingApproval, QString::number(stats.pending), ExpensesText::awaitingReview,
       KitIcon::dateRange, stats.pending > 0 ? StatusTone::warning : StatusTone::neutral,
       "expenses-stat-pending");
  return box;
}

QWidget *ExpensesScreen::_buildDateBar() {
  auto *bar = new QWidget;
  bar->setObjectName(QStringLiteral("expenses-date-bar"));
  auto *flow = new FlowLayout(bar, Spacing::sm, Spacing::sm);
  flow->setContentsMargins(0, 0, 0, 0);
  auto *label = new KitLabel(_state.bilingual(ExpensesText::dateRange), TextRole::body, bar);
  setInk(label, ColorRole::secondaryText);
  flow->addWidget(label);
  QPointer<ExpensesScreen> self(this);
  const auto dateButton = [&](const QString &value, const BilingualText &placeholder,
                              const char *key) {
    auto *button = new QPushButton(
        kitIcon(KitIcon::dateRange,
                value.isEmpty() ? ColorRole::secondaryText : ColorRole::primary),
        value.isEmpty() ? _state.bilingual(placeholder) : formatExpenseDay(value), bar);
    button->setObjectName(QString::fromLatin1(key));
    setButtonKind(button, ButtonKind::text);
    setInk(button, value.isEmpty() ? ColorRole::secondaryText : ColorRole::primary);
    flow->addWidget(button);
    return button;
  };
  QPushButton *from = dateButton(_from, ExpensesText::fromDate, "expenses-date-from");
  connect(from, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->_pickFrom(), QStringLiteral("Expenses from date"));
  });
  flow->addWidget(new KitLabel(QStringLiteral("–"), TextRole::body, bar));
  QPushButton *to = dateButton(_to, ExpensesText::toDate, "expenses-date-to");
  connect(to, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->_pickTo(), QStringLiteral("Expenses to date"));
  });
  if (!_from.isEmpty() || !_to.isEmpty()) {
    auto *reset = new QPushButton(_state.bilingual(ExpensesText::reset), bar);
    reset->setObjectName(QStringLiteral("expenses-date-reset"));
    setButtonKind(reset, ButtonKind::text);
    connect(reset, &QPushButton::clicked, this, [self] {
      if (self) self->setRange(QString(), QString());
    });
    flow->addWidget(reset);
  }
  return bar;
}

void ExpensesScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(_state.sessionHandle().get());
  Navigator *navigator = Navigator::of(this);
  const bool back = navigator && navigator->pages().contains(this);
  const bool wide = isAtLeast(this, WindowSize::medium);
  const Json header{{"locale", locale},
                    {"exporting", exporting()},
                    {"create", mayCreateExpenses(_state) && wide},
                    {"back", back}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }

  const ExpenseMonthStats stats = expenseMonthStats(_expenses);
  const Json figures{{"locale", locale},
                     {"wide", wide},
                     {"loading", _loading},
                     {"count", stats.count},
                     {"total", stats.total},
                     {"pending", stats.pending},
                     {"month", monthStartText().toStdString()}};
  if (figures != _figuresShown) {
    _figuresShown = figures;
    _frame->setStrips({_buildFigures()}, ListPage::StripPlace::beforeError);
  }

  _frame->showError(_error);

  const Json bar{{"locale", locale}, {"from", _from.toStdString()}, {"to", _to.toStdString()}};
  if (bar != _barShown) {
    _barShown = bar;
    _frame->setStrips({_buildDateBar()}, ListPage::StripPlace::afterError);
  }

  const auto block = expenseWriteBlock(_state, QStringLiteral("DELETE"), kExpensesPath);
  const Json table{{"locale", locale},
                   {"rows", _rows},
                   {"categories", _categoryFilter.toStdString()},
                   {"status", _statusFilter.toStdString()},
                   {"from", _from.toStdString()},
                   {"to", _to.toStdString()},
                   {"loading", _loading},
                   {"session", sessionId},
                   {"block", block ? Json(block->toStdString()) : Json()}};
  if (table != _tableShown) {
    _tableShown = table;
    _setTableFields();
  }

  const bool mayCreate = mayCreateExpenses(_state);
  const Json fab{{"locale", locale}, {"create", mayCreate}};
  if (fab != _fabShown) {
    _fabShown = fab;
    if (mayCreate) {
      QPointer<ExpensesScreen> self(this);
      _frame->setFab(_state.bilingual(ExpensesText::addExpense), QStringLiteral("expenses-new-fab"),
                     [self] {
                       if (self)
                         fireAndForget(self->openExpenseForm(), QStringLiteral("Expense form"));
                     });
    } else {
      _frame->clearFab();
    }
  }
}

void ExpensesScreen::_setTableFields() {
  QPointer<ExpensesScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = expenseColumns(_state, _categoryNames(), expenseLookupNames(_paymentMethods),
                                  expenseLookupNames(_suppliers));
  fields.rows = visibleRows();
  fields.loading = _loading;
  fields.rowId = [](const Json &row) { return QString::number(jsonInt(jsonAt(row, "id"))); };
  const bool mayEdit = mayEditExpenses(_state);
  if (mayEdit || mayDeleteExpenses(_state))
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  if (mayEdit)
    fields.onRowTap = [self](const Json &row) {
      if (self)
        fireAndForget(self->openExpenseForm(Expense::fromJson(row)),
                      QStringLiteral("Expense form"));
    };
  DataTableFilter category;
  category.key = QStringLiteral("category");
  category.label = _state.bilingual(ExpensesText::category);
  category.value = _categoryFilter;
  category.options = {{_state.bilingual(ExpensesText::allCategories), QStringLiteral("all")}};
  for (const ExpenseCategory &c : _categories)
    category.options.push_back({c.name, QString::number(c.id)});
  category.onChanged = [self](const QString &value) {
    if (self) self->setCategoryFilter(value);
  };
  DataTableFilter status;
  status.key = QStringLiteral("status");
  status.label = _state.bilingual(ExpensesText::status);
  status.value = _statusFilter;
  status.options = {{_state.bilingual(ExpensesText::allStatuses), QStringLiteral("all")}};
  for (const QString &s : expenseStatuses())
    status.options.push_back({expenseStatusLabel(_state, s), s});
  status.onChanged = [self](const QString &value) {
    if (self) self->setStatusFilter(value);
  };
  fields.filters << category << status;
  fields.searchable = true;
  fields.searchHint = _state.bilingual(ExpensesText::searchExpenses);
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_card(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(ExpensesText::noExpensesYet);
  fields.emptyMessage = _state.bilingual(ExpensesText::noExpensesMessage);
  if (mayCreateExpenses(_state)) {
    AppState *state = &_state;
    fields.emptyAction = [self, state]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     state->bilingual(ExpensesText::addExpense));
      button->setObjectName(QStringLiteral("expenses-empty-add"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) fireAndForget(self->openExpenseForm(), QStringLiteral("Expense form"));
      });
      return button;
    };
  }
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

QList<QWidget *> ExpensesScreen::_rowActions(const Json &row) {
  QPointer<ExpensesScreen> self(this);
  const Expense expense = Expense::fromJson(row);
  const QString id = QString::number(expense.id);
  const QString path = expenseRowPath(expense.id);
  QList<QWidget *> actions;
  if (mayEditExpenses(_state)) {
    const std::optional<QString> block = expenseWriteBlock(_state, QStringLiteral("PUT"), path);
    // Always enabled: the form shows the lock.
    actions << rowActionButton(
        kitIcon(KitIcon::pencil, ColorRole::onSurface), QStringLiteral("expense-edit-") + id,
        block.value_or(_state.bilingual(UiText::edit)), [self, expense] {
          if (self) fireAndForget(self->openExpenseForm(expense), QStringLiteral("Expense form"));
        });
  }
  if (mayDeleteExpenses(_state))
    actions << rowDeleteButton(
        _state, QStringLiteral("expense-delete-") + id,
        expenseWriteBlock(_state, QStringLiteral("DELETE"), path), [self, expense] {
          if (self)
            fireAndForget(self->confirmDeleteExpense(expense), QStringLiteral("Expense delete"));
        });
  return actions;
}

QWidget *ExpensesScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  const Expense e = Expense::fromJson(row);
  const QString na = _state.bilingual(UiText::notAvailable);
  auto *card = new ExpenseCard;
  card->setObjectName(QStringLiteral("expense-card-") + QString::number(e.id));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  auto *left = new QVBoxLayout;
  left->setSpacing(Spacing::xxs);
  auto *number = new KitLabel(e.expenseNumber.isEmpty() ? QStringLiteral("-") : e.expenseNumber,
                              TextRole::body, card);
  setKitFont(number, TextSize::bodyMedium, 800);
  left->addWidget(number);
  auto *day = new KitLabel(formatExpenseDay(e.expenseDate), TextRole::caption, card);
  setInk(day, ColorRole::secondaryText);
  left->addWidget(day);
  top->addLayout(left, 1);
  auto *right = new QVBoxLayout;
  right->setSpacing(Spacing::xxs);
  auto *amount = new KitLabel(formatMoney(e.amount), TextRole::body, card);
  setKitFont(amount, TextSize::bodyLarge, 900);
  amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  right->addWidget(amount, 0, Qt::AlignRight);
  right->addWidget(expenseStatusBadge(_state, e.status, card), 0, Qt::AlignRight);
  top->addLayout(right);
  column->addLayout(top);
  const ExpenseNames payments = expenseLookupNames(_paymentMethods);
  const ExpenseNames suppliers = expenseLookupNames(_suppliers);
  const auto line = [&](const BilingualText &label, const QString &value) {
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    auto *name = new QLabel(_state.bilingual(label) + QStringLiteral(": "), card);
    name->setTextFormat(Qt::PlainText);
    setKitFont(name, 13);
    setInk(name, ColorRole::secondaryText);
    auto *text = new KitLabel(value, TextRole::body, card);
    setKitFont(text, 13, 600);
    row->addWidget(name);
    row->addWidget(text, 1);
    column->addLayout(row);
  };
  line(ExpensesText::category, expenseNameOr(_categoryNames(), e.expenseCategoryId, na));
  line(ExpensesText::payment, expenseNameOr(payments, e.paymentMethodId, na));
  line(ExpensesText::vendor, expenseVendorText(e, na, suppliers));
  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal, card));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QWidget *action : actions) buttons->addWidget(action);
    column->addLayout(buttons);
  }
  return card;
}

namespace {

QCoro::Task<Json> expenseSoftRows(AppState &state, QString path) {
  Json rows = co_await loadExpenseRows(state, std::move(path), true);
  co_return rows;
}

} // namespace

QCoro::Task<> ExpensesScreen::_load() {
  QPointer<ExpensesScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QString failure;
  ExpenseLoad load;
  try {
    load.expenses = co_await loadExpenseRows(state, kExpensesPath);
    if (self && generation == self->_loadGeneration) {
      load.categories =
          co_await expenseSoftRows(state, QStringLiteral("/api/tenant/expense-categories"));
      load.paymentMethods =
          co_await expenseSoftRows(state, QStringLiteral("/api/tenant/payment-methods"));
      load.suppliers = co_await expenseSoftRows(state, QStringLiteral("/api/tenant/suppliers"));
      load.branches = co_await expenseSoftRows(state, QStringLiteral("/api/tenant/branches"));
    }
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // Only the newest load is applied: an older one may answer after a delete or a save.
  if (!self || generation != self->_loadGeneration) co_return;
  if (failure.isNull()) {
    _rows = std::move(load.expenses);
    _expenses.clear();
    for (const Json &row : _rows) _expenses << Expense::fromJson(row);
    _categories.clear();
    for (const Json &row : jsonListRef(load.categories))
      _categories << ExpenseCategory::fromJson(row);
    const auto lookups = [](const Json &rows) {
      QList<ExpenseLookup> list;
      for (const Json &row : jsonListRef(rows)) list << ExpenseLookup::fromJson(row);
      return list;
    };
    _paymentMethods = lookups(load.paymentMethods);
    _suppliers = lookups(load.suppliers);
    _branches = lookups(load.branches);
    _error.reset();
    _tableShown = Json();
  } else {
    _error = failure;
  }
  _loading = false;
  _update();
}

QCoro::Task<> ExpensesScreen::_export() {
  QPointer<ExpensesScreen> self(this);
  AppState &state = _state;
  const Json rows = visibleRows();
  const ExpenseNames categories = _categoryNames();
  const ExpenseNames payments = expenseLookupNames(_paymentMethods);
  const ExpenseNames suppliers = expenseLookupNames(_suppliers);
  const QString filter = expenseFilterText(state, _categoryFilter, _statusFilter, _categories);
  const QString range = expenseRangeText(state, _from, _to);
  std::function<QString()> text = [&state, rows, categories, filter, payments, range, suppliers] {
    return expensesCsv(state, rows, categories, filter, payments, range, suppliers);
  };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const QString fileName = exportFileName(QStringLiteral("expenses"), Clock::now().date());
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

QCoro::Task<bool> ExpensesScreen::confirmDeleteExpense(Expense expense) {
  QPointer<ExpensesScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  auto deleted = std::make_shared<bool>(false);
  AppState *s = &state;
  ConfirmDialog::Action action = [self, s, messenger, expense, deleted] {
    return expenseRunDelete(self, s, messenger, expense, deleted);
  };
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(ExpensesText::deleteExpense),
      state.bilingual(ExpensesText::deleteExpenseMessage).arg(expense.expenseNumber),
      state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  co_return *deleted;
}

QCoro::Task<> ExpensesScreen::openExpenseForm(std::optional<Expense> editing) {
  QPointer<ExpensesScreen> self(this);
  AppState &state = _state;
  const bool edit = editing.has_value();
  const QString path = edit ? expenseRowPath(editing->id) : kExpensesPath;
  const std::optional<QString> locked =
      expenseWriteBlock(state, edit ? QStringLiteral("PUT") : QStringLiteral("POST"), path,
                        edit ? QStringLiteral("expenses.edit") : QStringLiteral("expenses.create"));
  FormDeleteButton::OnDelete onDelete;
  if (edit && mayDeleteExpenses(state)) {
    const Expense expense = *editing;
    onDelete = [self, expense] {
      return self ? self->confirmDeleteExpense(expense) : nothingDone();
    };
  }
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Expenses load"));
  };
  const bool saved = co_await showExpenseForm(this, _branches, _categories, std::move(editing),
                                              locked, std::move(onDelete), _paymentMethods, state,
                                              _suppliers, std::move(onLateSuccess));
  if (saved && self) co_await self->_load();
}

QCoro::Task<> ExpensesScreen::_pickFrom() {
  QPointer<ExpensesScreen> self(this);
  const ExpenseDayLimits limits = expenseFromLimits(_from, _to, Clock::now());
  const std::optional<QDate> picked =
      co_await showDayPicker(this, limits.first, limits.initial, limits.last);
  if (!self || !picked) co_return;
  setRange(expenseDayText(*picked), _to);
}

QCoro::Task<> ExpensesScreen::_pickTo() {
  QPointer<ExpensesScreen> self(this);
  const ExpenseDayLimits limits = expenseToLimits(_from, _to, Clock::now());
  const std::optional<QDate> picked =
      co_await showDayPicker(this, limits.first, limits.initial, limits.last);
  if (!self || !picked) co_return;
  setRange(_from, expenseDayText(*picked));
}

} // namespace kordal
