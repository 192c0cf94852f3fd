/*
 * Builds the expense categories list screen on top of ExpensesListScreen: it fetches the rows,
 * keeps a parsed ExpenseCategory beside each raw JSON row, and feeds both into the data table, the
 * row cards, the CSV export and the category form sheet. _take fills _categories in the same order
 * as the rows it passes to _setRows, and _filteredRows relies on that index pairing to apply the
 * status filter. The same column list serves the table and the CSV, and the same status test
 * serves both, so the two show the same rows.
 */
#include "features/expenses/expense_categories_screen.h"

#include "app_state/app_state.h"
#include "features/expenses/expense_category_form_sheet.h"
#include "features/expenses/expenses_services.h"
#include "features/expenses/expenses_texts.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_icons.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_status_filter.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kordal {

namespace {

// Gives the item path for one category, e.g. id 7 gives kExpenseCategoriesPath followed by "/7";
// used for row actions and for locking an edit form.
QString expenseCategoryRowPath(qint64 id) {
  return kExpenseCategoriesPath + u'/' + QString::number(id);
}

// True when at least one loaded category carries a count; the counts column is added only then, so
// rows read without counts produce no such column.
bool expenseCategoriesCounted(const QList<ExpenseCategory> &loaded) {
  return std::any_of(loaded.begin(), loaded.end(),
                     [](const ExpenseCategory &c) { return c.expensesCount.has_value(); });
}

// Any status text other than "active" or "inactive", including an empty one, lets every category
// through.
bool expenseCategoryPasses(const ExpenseCategory &category, const QString &status) {
  if (status == u"active") return category.isActive;
  if (status == u"inactive") return !category.isActive;
  return true;
}

QWidget *expenseCategoryBadge(AppState &state, bool active, QWidget *parent = nullptr) {
  return new StatusBadge(state.bilingual(active ? ExpensesText::active : ExpensesText::inactive),
                         active ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true,
                         parent);
}

} // namespace

QList<AdminColumn> expenseCategoryColumns(AppState &state, const QList<ExpenseCategory> &loaded) {
  // The status cell keeps this pointer, so the AppState must outlive the returned columns.
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(ExpensesText::name);
  name.cell = [](const Json &row) -> QWidget * {
    const ExpenseCategory category = ExpenseCategory::fromJson(row);
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xxs);
    auto *title = new KitLabel(category.name, TextRole::body, box);
    setKitFont(title, TextSize::bodyMedium, 700);
    column->addWidget(title);
    // The description line is added only when the row has one, so a category without it shows the
    // name alone.
    if (category.description) {
      auto *note = new KitLabel(*category.description, TextRole::caption, box);
      setInk(note, ColorRole::secondaryText);
      column->addWidget(note);
    }
    return box;
  };
  name.value = [](const Json &row) {
    return Json(ExpenseCategory::fromJson(row).name.toStdString());
  };
  name.sortable = true;
  name.flex = 2;
  columns << name;

  AdminColumn slug;
  slug.key = QStringLiteral("slug");
  slug.label = state.bilingual(ExpensesText::slug);
  slug.cell = [](const Json &row) -> QWidget * {
    auto *label = new KitLabel(ExpenseCategory::fromJson(row).slug.value_or(QStringLiteral("-")),
                               TextRole::body);
    setInk(label, ColorRole::secondaryText);
    return label;
  };
  slug.value = [](const Json &row) {
    return Json(ExpenseCategory::fromJson(row).slug.value_or(QStringLiteral("-")).toStdString());
  };
  columns << slug;

  if (expenseCategoriesCounted(loaded)) {
    AdminColumn count;
    count.key = QStringLiteral("expensesCount");
    count.label = state.bilingual(ExpensesText::expenses);
    count.value = [](const Json &row) {
      // Within the column, a single row lacking a count is read as 0.
      return Json(ExpenseCategory::fromJson(row).expensesCount.value_or(0));
    };
    count.numeric = true;
    columns << count;
  }

  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = state.bilingual(ExpensesText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return listCell(expenseCategoryBadge(*s, ExpenseCategory::fromJson(row).isActive));
  };
  status.value = [](const Json &row) {
    // The value is 1 or 0 rather than the badge text, so it does not depend on the shown language.
    return Json(ExpenseCategory::fromJson(row).isActive ? 1 : 0);
  };
  columns << status;
  return columns;
}

namespace {

// Applies only the status filter to the parsed categories, and writes slug, description and
// expensesCount as JSON null when missing.
Json expenseCategoryCsvRows(const QList<ExpenseCategory> &loaded, const QString &statusFilter) {
  Json rows = Json::array();
  for (const ExpenseCategory &category : loaded) {
    if (!expenseCategoryPasses(category, statusFilter)) continue;
    Json row{
        {"id", category.id},
        {"name", category.name.toStdString()},
        {"slug", category.slug ? Json(category.slug->toStdString()) : Json()},
        {"description", category.description ? Json(category.description->toStdString()) : Json()},
        {"isActive", category.isActive},
        {"expensesCount", category.expensesCount ? Json(*category.expensesCount) : Json()}};
    rows.push_back(std::move(row));
  }
  return rows;
}

ActiveStatusTexts expenseCategoryStatusTexts() {
  return {ExpensesText::status, ExpensesText::allStatuses, ExpensesText::active,
          ExpensesText::inactive};
}

ExpenseCsvTexts expenseCategoryCsvTexts(AppState &state, const QList<ExpenseCategory> &loaded,
                                        const QString &statusFilter) {
  ExpenseCsvTexts texts;
  texts.title = state.bilingual(ExpensesText::expenseCategories);
  texts.summary = state.bilingual(ExpensesText::summary);
  // The filter line describes the status filter in force, so the file states which rows it holds.
  texts.filter = activeStatusLine(state, expenseCategoryStatusTexts(), statusFilter);
  // Columns are built from the same list as the rows, so the counts column appears in the CSV
  // exactly when it does in the table.
  texts.columns = expenseCategoryColumns(state, loaded);
  return texts;
}

} // namespace

QString expenseCategoriesCsv(AppState &state, const QList<ExpenseCategory> &loaded,
                             const QString &statusFilter) {
  return expenseListCsv(expenseCategoryCsvTexts(state, loaded, statusFilter),
                        expenseCategoryCsvRows(loaded, statusFilter));
}

namespace {

ListScreen::Fields expenseCategoriesListFields() {
  ListScreen::Fields f =
      expenseListFields(QStringLiteral("expense-category"), QStringLiteral("expense-categories"));
  f.listName = QStringLiteral("Expense categories");
  f.itemName = QStringLiteral("Category");
  f.addText = ExpensesText::addCategory;
  f.deleteTitle = ExpensesText::deleteCategory;
  f.rowPath = [](const Json &row) {
    return expenseCategoryRowPath(ExpenseCategory::fromJson(row).id);
  };
  f.rowName = [](const Json &row) { return ExpenseCategory::fromJson(row).name; };
  return f;
}

} // namespace

ExpenseCategoriesScreen::ExpenseCategoriesScreen(AppState &state, QWidget *parent)
    : ExpensesListScreen(state, expenseCategoriesListFields(), kExpenseCategoriesPath, parent) {
  setObjectName(QStringLiteral("expense-categories-screen"));
  // The table is made and handed to _start in the constructor body, after the base class is built
  // with this screen's fields and path.
  _start(_makeTable());
}

ExpenseCategoriesScreen::~ExpenseCategoriesScreen() = default;

void ExpenseCategoriesScreen::setStatusFilter(const QString &status) {
  _statusFilter = status;
  // Stores the new value and rebuilds through _update; the filter then works on the rows already
  // loaded, via _filteredRows.
  _update();
}

Json ExpenseCategoriesScreen::_filteredRows() const {
  Json kept = Json::array();
  for (qsizetype i = 0; i < _categories.size(); ++i)
    if (expenseCategoryPasses(_categories.at(i), _statusFilter))
      kept.push_back(rows().at(static_cast<std::size_t>(i)));
  return kept;
}

QCoro::Task<ListRead> ExpenseCategoriesScreen::_read() {
  ListRead read;
  try {
    read.reply = co_await loadExpenseRows(_state, kExpenseCategoriesPath);
  } catch (...) {
    // Any exception from the load is turned into failure text here, so the caller gets a ListRead
    // either way rather than an exception.
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

void ExpenseCategoriesScreen::_take(Json reply) {
  _categories.clear();
  // Cleared and refilled before _setRows takes the reply, keeping the parsed list in step with the
  // raw rows.
  for (const Json &row : reply) _categories << ExpenseCategory::fromJson(row);
  _setRows(std::move(reply));
}

PageHeader::Fields ExpenseCategoriesScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(ExpensesText::expenseCategories);
  fields.subtitle = _state.bilingual(ExpensesText::categoriesSubtitle);
  fields.icon = KitIcon::label;
  const std::function<void()> back = _backAction();
  // The first crumb runs the back action; the last, this page, has no action.
  fields.crumbs << Crumb{_state.bilingual(ExpensesText::expenses), back}
                << Crumb{_state.bilingual(ExpensesText::expenseCategories), {}};
  return fields;
}

Json ExpenseCategoriesScreen::_tableInputs() const { return Json(_statusFilter.toStdString()); }

void ExpenseCategoriesScreen::_setTableFields() {
  // Held in a QPointer so a filter change arriving after the screen is gone does nothing.
  QPointer<ExpenseCategoriesScreen> self(this);
  AdminDataTableFields fields = _tableBasics(_filteredRows());
  fields.columns = expenseCategoryColumns(_state, _categories);
  fields.filters << activeStatusFilter(_state, expenseCategoryStatusTexts(), _statusFilter,
                                       [self](const QString &value) {
                                         if (self) self->setStatusFilter(value);
                                       });
  fields.searchHint = _state.bilingual(ExpensesText::searchCategories);
  fields.emptyTitle = _state.bilingual(ExpensesText::noCategoriesYet);
  fields.emptyMessage = _state.bilingual(ExpensesText::noCategoriesMessage);
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

QString ExpenseCategoriesScreen::_deleteMessage(const Json &row) const {
  // The category name fills the message's %1.
  return _state.bilingual(ExpensesText::deleteCategoryMessage)
      .arg(ExpenseCategory::fromJson(row).name);
}

QWidget *ExpenseCategoriesScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  const ExpenseCategory category = ExpenseCategory::fromJson(row);
  auto [card, column, top] = rowCardParts();
  auto *names = new QVBoxLayout;
  names->setSpacing(Spacing::xxs);
  auto *title = new KitLabel(category.name, TextRole::body, card);
  setKitFont(title, TextSize::bodyMedium, 700);
  names->addWidget(title);
  if (category.description) {
    auto *note = new KitLabel(*category.description, TextRole::caption, card);
    note->setObjectName(QStringLiteral("expense-category-card-description"));
    setInk(note, ColorRole::secondaryText);
    names->addWidget(note);
  }
  top->addLayout(names, 1);
  top->addWidget(expenseCategoryBadge(_state, category.isActive, card), 0, Qt::AlignTop);
  column->addLayout(top);
  // The count line appears only for rows that carry a count.
  if (category.expensesCount) {
    auto *count = new KitLabel(QString::number(*category.expensesCount) + u' ' +
                                   _state.bilingual(ExpensesText::expensesWord),
                               TextRole::caption, card);
    count->setObjectName(QStringLiteral("expense-category-card-count"));
    column->addWidget(count);
  }
  addCardActions(column, card, actions);
  return card;
}

QCoro::Task<> ExpenseCategoriesScreen::_export() {
  co_await _exportRows(QStringLiteral("expense-categories"),
                       expenseCategoryCsvTexts(_state, _categories, _statusFilter),
                       expenseCategoryCsvRows(_categories, _statusFilter));
}

Json ExpenseCategoriesScreen::_rowOf(const ExpenseCategory &category) const {
  for (const Json &loaded : rows())
    if (jsonInt(jsonAt(loaded, "id")) == category.id) return loaded;
  // With no loaded row of that id, a minimal row of id and name is built so delete and edit still
  // have a row to pass on.
  return Json{{"id", category.id}, {"name", category.name.toStdString()}};
}

QCoro::Task<bool> ExpenseCategoriesScreen::_confirmDelete(ExpenseCategory category) {
  co_return co_await ListScreen::_confirmDelete(_rowOf(category));
}

QCoro::Task<> ExpenseCategoriesScreen::_openForm(ExpenseCategory editing) {
  // Goes through _rowOf so the form gets the loaded JSON row when there is one, not one rebuilt
  // from the parsed struct.
  co_await _openForm(std::optional<Json>(_rowOf(editing)));
}

QCoro::Task<> ExpenseCategoriesScreen::_openForm(std::optional<Json> editing) {
  QPointer<ExpenseCategoriesScreen> self(this);
  FormParts parts =
      _formParts(editing, ExpensesText::categoryCreated, ExpensesText::categoryUpdated);
  std::optional<ExpenseCategory> category;
  if (editing) category = ExpenseCategory::fromJson(*editing);
  // An edit locks the category's own path and a new category locks the collection path.
  parts.locked = _formLock(editing.has_value(), category ? expenseCategoryRowPath(category->id)
                                                         : kExpenseCategoriesPath);
  const std::optional<QString> name =
      co_await ExpenseCategoryFormSheet(this, std::move(category), parts.locked, parts.onDelete,
                                        parts.deleteEnabled, _state, parts.onLateSuccess);
  // The sheet is awaited while the screen may be closed, so the reload runs only if self is still
  // alive; name is passed on as the sheet returned it.
  if (self) co_await self->_formClosedReload(std::move(parts), name);
}

} // namespace kordal

#include "moc_expense_categories_screen.cpp"
