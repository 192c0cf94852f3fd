/*
 * Implements the expenses page on top of ExpensesListScreen. _read loads the expense rows and then
 * four lookup lists that yield no rows on failure, and _take splits that combined reply into typed
 * expenses, categories and lookups while handing the raw rows to the base list. The category,
 * status and date-range filters are kept as strings; each setter calls _update, and visibleRows
 * applies them, giving the rows both the table and the export use. Cards, the form sheet, delete
 * confirmation and the date pickers draw their names and limits from what _take loaded.
 */
#include "features/expenses/expenses_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/number_format.h"
#include "features/expenses/expense_categories_screen.h"
#include "features/expenses/expense_form_sheet.h"
#include "features/expenses/expenses_services.h"
#include "features/expenses/expenses_texts.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_icons.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_pickers.h"
#include "ui/ui_responsive.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Example: id 42 gives kExpensesPath + "/42".
QString expenseRowPath(qint64 id) { return kExpensesPath + u'/' + QString::number(id); }

// The categories page above this one; coming back reloads nothing.
QCoro::Task<> expenseOpenCategories(QPointer<ExpensesScreen> screen, AppState *state) {
  // The navigator is looked up only while the screen still exists; the push result is ignored.
  Navigator *navigator = screen ? Navigator::of(screen) : nullptr;
  if (!navigator) co_return;
  const Navigator::Result result = co_await navigator->push(new ExpenseCategoriesScreen(*state));
  Q_UNUSED(result);
}

QCoro::Task<Json> expenseSoftRows(AppState &state, QString path) {
  Json rows = co_await loadExpenseRows(state, std::move(path), true);
  co_return rows;
}

// Each row becomes an ExpenseLookup, in the list's order.
QList<ExpenseLookup> expenseLookups(const Json &rows) {
  QList<ExpenseLookup> list;
  for (const Json &row : jsonListRef(rows)) list << ExpenseLookup::fromJson(row);
  return list;
}

ListScreen::Fields expensesListFields() {
  // Starts from the shared fields and adds the expense texts and row callbacks; each callback
  // parses the row again with Expense::fromJson.
  ListScreen::Fields f = expenseListFields(QStringLiteral("expense"), QStringLiteral("expenses"));
  f.listName = QStringLiteral("Expenses");
  f.itemName = QStringLiteral("Expense");
  f.addText = ExpensesText::addExpense;
  f.deleteTitle = ExpensesText::deleteExpense;
  f.rowPath = [](const Json &row) { return expenseRowPath(Expense::fromJson(row).id); };
  f.rowName = [](const Json &row) { return Expense::fromJson(row).expenseNumber; };
  return f;
}

} // namespace

ExpensesScreen::ExpensesScreen(AppState &state, QWidget *parent)
    : ExpensesListScreen(state, expensesListFields(), kExpensesPath, parent) {
  setObjectName(QStringLiteral("expenses-screen"));
  _start(_makeTable());
}

ExpensesScreen::~ExpensesScreen() = default;

void ExpensesScreen::setCategoryFilter(const QString &value) {
  _categoryFilter = value;
  _update();
}

void ExpensesScreen::setStatusFilter(const QString &value) {
  _statusFilter = value;
  _update();
}

// Each setter stores its filter and calls _update; the date bar's reset passes two empty strings.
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

// Each expense is tested alone by filterExpenses and, when kept, the raw row at the same index is
// copied. This relies on _take filling _expenses and rows() from the same reply["expenses"] array
// in the same order.
Json ExpensesScreen::visibleRows() const {
  Json kept = Json::array();
  for (qsizetype i = 0; i < _expenses.size(); ++i)
    if (!filterExpenses({_expenses.at(i)}, _categoryFilter, _from, _statusFilter, _to).isEmpty())
      kept.push_back(rows().at(static_cast<std::size_t>(i)));
  return kept;
}

// Finds the raw row by id; if none is loaded, a minimal row with just the id and number is built.
Json ExpensesScreen::_rowOf(const Expense &expense) const {
  for (const Json &row : rows())
    if (jsonInt(jsonAt(row, "id")) == expense.id) return row;
  return Json{{"id", expense.id}, {"expenseNumber", expense.expenseNumber.toStdString()}};
}

// Only a failed expense load fails the read; the lookup lists are requested one after another
// after it.
QCoro::Task<ListRead> ExpensesScreen::_read() {
  AppState &state = _state;
  ListRead read;
  Json expenses;
  try {
    expenses = co_await loadExpenseRows(state, kExpensesPath);
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  // A failed read returns before any lookup is requested, with no reply set.
  if (!read.failure.isNull()) co_return read;
  // The lists the names come from; each answers no rows on a failure.
  Json categories =
      co_await expenseSoftRows(state, QStringLiteral("/api/tenant/expense-categories"));
  Json methods = co_await expenseSoftRows(state, QStringLiteral("/api/tenant/payment-methods"));
  Json suppliers = co_await expenseSoftRows(state, QStringLiteral("/api/tenant/suppliers"));
  Json branches = co_await expenseSoftRows(state, QStringLiteral("/api/tenant/branches"));
  read.reply = Json{{"expenses", std::move(expenses)},
                    {"categories", std::move(categories)},
                    {"paymentMethods", std::move(methods)},
                    {"suppliers", std::move(suppliers)},
                    {"branches", std::move(branches)}};
  co_return read;
}

// _expenses is parsed before the array is moved into _setRows, so the typed list and the raw rows
// keep the same order.
void ExpensesScreen::_take(Json reply) {
  _expenses.clear();
  for (const Json &row : reply["expenses"]) _expenses << Expense::fromJson(row);
  _categories.clear();
  for (const Json &row : jsonListRef(reply["categories"]))
    _categories << ExpenseCategory::fromJson(row);
  _paymentMethods = expenseLookups(reply["paymentMethods"]);
  _suppliers = expenseLookups(reply["suppliers"]);
  _branches = expenseLookups(reply["branches"]);
  _setRows(std::move(reply["expenses"]));
}

PageHeader::Fields ExpensesScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(ExpensesText::expenses);
  fields.subtitle = _state.bilingual(ExpensesText::expensesSubtitle);
  fields.icon = KitIcon::receipt;
  return fields;
}

// The click handler captures a QPointer and a state pointer, so a click after the screen is gone
// does nothing.
QList<QWidget *> ExpensesScreen::_headerActions() {
  QPointer<ExpensesScreen> self(this);
  auto *categories = new QPushButton(kitIcon(KitIcon::label, ColorRole::onSurface),
                                     _state.bilingual(ExpensesText::expenseCategories));
  categories->setObjectName(QStringLiteral("expenses-categories"));
  setButtonKind(categories, ButtonKind::outlined);
  AppState *state = &_state;
  connect(categories, &QPushButton::clicked, this, [self, state] {
    if (self)
      fireAndForget(expenseOpenCategories(self, state), QStringLiteral("Expense categories"));
  });
  return {categories};
}

// Gathers the month statistics, the window width, the loading flag, the month start and the range
// into one Json value.
Json ExpensesScreen::_stripInputs() const {
  const ExpenseMonthStats stats = expenseMonthStats(_expenses);
  return Json{{"wide", isAtLeast(this, WindowSize::medium)},
              {"loading", loading()},
              {"count", stats.count},
              {"total", stats.total},
              {"pending", stats.pending},
              {"month", monthStartText().toStdString()},
              {"from", _from.toStdString()},
              {"to", _to.toStdString()}};
}

// The figures strip goes before the error area and the date bar everywhere else; the bar's
// callbacks hold a QPointer and do nothing once the screen is gone.
QList<QWidget *> ExpensesScreen::_strips(ListPage::StripPlace place) {
  if (place == ListPage::StripPlace::beforeError)
    return {expensesFigures(_state, expenseMonthStats(_expenses),
                            isAtLeast(this, WindowSize::medium), loading())};
  QPointer<ExpensesScreen> self(this);
  ExpenseDateBarActions actions;
  actions.pickFrom = [self] {
    if (self) fireAndForget(self->_pickFrom(), QStringLiteral("Expenses from date"));
  };
  actions.pickTo = [self] {
    if (self) fireAndForget(self->_pickTo(), QStringLiteral("Expenses to date"));
  };
  actions.reset = [self] {
    if (self) self->setRange(QString(), QString());
  };
  return {expensesDateBar(_state, _from, _to, actions)};
}

// Packs the current filter values as strings.
Json ExpensesScreen::_tableInputs() const {
  return Json{{"categories", _categoryFilter.toStdString()},
              {"status", _statusFilter.toStdString()},
              {"from", _from.toStdString()},
              {"to", _to.toStdString()}};
}

// Rebuilds the table from the filtered rows. The columns resolve ids to names through the lookups,
// and each filter lists an "all" option first, then one entry per category id or status; a change
// calls back into the matching setter.
void ExpensesScreen::_setTableFields() {
  QPointer<ExpensesScreen> self(this);
  AdminDataTableFields fields = _tableBasics(visibleRows());
  fields.columns = expenseColumns(_state, _categoryNames(), expenseLookupNames(_paymentMethods),
                                  expenseLookupNames(_suppliers));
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
  fields.searchHint = _state.bilingual(ExpensesText::searchExpenses);
  fields.emptyTitle = _state.bilingual(ExpensesText::noExpensesYet);
  fields.emptyMessage = _state.bilingual(ExpensesText::noExpensesMessage);
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

// The tooltip is the refusal text for a PUT to this row, or the plain Edit label when there is
// none.
QString ExpensesScreen::_editTip(const Json &row) const {
  return expenseWriteBlock(_state, QStringLiteral("PUT"), expenseRowPath(Expense::fromJson(row).id))
      .value_or(_state.bilingual(UiText::edit));
}

// The expense number fills the message's lowest-numbered placeholder.
QString ExpensesScreen::_deleteMessage(const Json &row) const {
  return _state.bilingual(ExpensesText::deleteExpenseMessage)
      .arg(Expense::fromJson(row).expenseNumber);
}

// Number and date sit on the left, amount and status badge on the right, then the category,
// payment and vendor lines, which use the not-available text for missing names; an empty number
// shows "-".
QWidget *ExpensesScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  const Expense e = Expense::fromJson(row);
  const QString na = _state.bilingual(UiText::notAvailable);
  auto *card = new ListRowCard;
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
  addCardActions(column, card, actions);
  return card;
}

// The filter and range texts are built before the await, and the CSV gets the same visibleRows the
// table shows.
QCoro::Task<> ExpensesScreen::_export() {
  AppState &state = _state;
  const QString filter = expenseFilterText(state, _categoryFilter, _statusFilter, _categories);
  const QString range = expenseRangeText(state, _from, _to);
  co_await _exportRows(QStringLiteral("expenses"),
                       expensesCsvTexts(state, _categoryNames(), filter,
                                        expenseLookupNames(_paymentMethods), range,
                                        expenseLookupNames(_suppliers)),
                       visibleRows());
}

// Maps the expense back to its raw row, or a minimal one, before the base class asks for
// confirmation.
QCoro::Task<bool> ExpensesScreen::confirmDeleteExpense(Expense expense) {
  co_return co_await _confirmDelete(_rowOf(expense));
}

QCoro::Task<> ExpensesScreen::openExpenseForm(std::optional<Expense> editing) {
  // Not a conditional inside the co_await: the compiler mishandles its temporaries.
  std::optional<Json> row;
  if (editing) row = _rowOf(*editing);
  co_await _openForm(std::move(row));
}

// The lock is checked on the row's path when editing and on the list path when creating. The
// reload runs with the sheet's returned number only if the screen still exists.
QCoro::Task<> ExpensesScreen::_openForm(std::optional<Json> editing) {
  QPointer<ExpensesScreen> self(this);
  FormParts parts =
      _formParts(editing, ExpensesText::expenseRecorded, ExpensesText::expenseUpdated);
  std::optional<Expense> expense;
  if (editing) expense = Expense::fromJson(*editing);
  parts.locked =
      _formLock(editing.has_value(), expense ? expenseRowPath(expense->id) : kExpensesPath);
  ExpenseFormLists lists{_branches, _categories, _paymentMethods, _suppliers};
  const std::optional<QString> number =
      co_await ExpenseFormSheet(this, std::move(lists), std::move(expense), parts.locked,
                                parts.onDelete, parts.deleteEnabled, _state, parts.onLateSuccess);
  if (self) co_await self->_formClosedReload(std::move(parts), number);
}

QCoro::Task<> ExpensesScreen::_pickFrom() {
  QPointer<ExpensesScreen> self(this);
  // The limits come from the current range and today's clock; a cancelled picker or a destroyed
  // screen leaves the range alone, and otherwise only the start changes.
  const ExpenseDayLimits limits = expenseFromLimits(_from, _to, Clock::now());
  const std::optional<QDate> picked =
      co_await showDayPicker(this, limits.first, limits.initial, limits.last);
  if (!self || !picked) co_return;
  setRange(expenseDayText(*picked), _to);
}

QCoro::Task<> ExpensesScreen::_pickTo() {
  QPointer<ExpensesScreen> self(this);
  // Same as the start picker, except that only the end of the range changes.
  const ExpenseDayLimits limits = expenseToLimits(_from, _to, Clock::now());
  const std::optional<QDate> picked =
      co_await showDayPicker(this, limits.first, limits.initial, limits.last);
  if (!self || !picked) co_return;
  setRange(_from, expenseDayText(*picked));
}

} // namespace kordal

#include "moc_expenses_screen.cpp"
