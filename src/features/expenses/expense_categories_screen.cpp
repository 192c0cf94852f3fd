#include "features/expenses/expense_categories_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/report_export.h"
#include "data/export_files.h"
#include "features/expenses/expense_category_form_sheet.h"
#include "features/expenses/expenses_services.h"
#include "features/expenses/expenses_texts.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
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
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

QString expenseCategoryRowPath(qint64 id) {
  return kExpenseCategoriesPath + u'/' + QString::number(id);
}

bool expenseCategoriesCounted(const QList<ExpenseCategory> &loaded) {
  return std::any_of(loaded.begin(), loaded.end(),
                     [](const ExpenseCategory &c) { return c.expensesCount.has_value(); });
}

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

QWidget *expenseCategoryCell(QWidget *content, bool end = false) {
  auto *box = new QWidget;
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  if (end) line->addStretch(1);
  line->addWidget(content, 0, (end ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  if (!end) line->addStretch(1);
  return box;
}

class ExpenseCategoryCard : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::lg, Radius::lg);
    painter.fillPath(path, themeColor(ColorRole::surface));
    painter.setPen(QPen(themeColor(ColorRole::divider), 1));
    painter.drawPath(path);
  }
};

// The confirmation's action: the delete, then the reload and the message.
QCoro::Task<> expenseCategoryRunDelete(QPointer<ExpenseCategoriesScreen> screen, AppState *state,
                                       Messenger messenger, ExpenseCategory category,
                                       std::shared_ptr<bool> deleted) {
  std::function<QCoro::Task<>()> reload = [screen] { return screen->_load(); };
  *deleted = co_await deleteRowNow(*state, screen, expenseCategoryRowPath(category.id),
                                   category.name, messenger, std::move(reload));
}

} // namespace

QList<AdminColumn> expenseCategoryColumns(AppState &state, const QList<ExpenseCategory> &loaded) {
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
      return Json(ExpenseCategory::fromJson(row).expensesCount.value_or(0));
    };
    count.numeric = true;
    columns << count;
  }

  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = state.bilingual(ExpensesText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return expenseCategoryCell(expenseCategoryBadge(*s, ExpenseCategory::fromJson(row).isActive));
  };
  status.value = [](const Json &row) {
    return Json(ExpenseCategory::fromJson(row).isActive ? 1 : 0);
  };
  columns << status;
  return columns;
}

QString expenseCategoriesCsv(AppState &state, const QList<ExpenseCategory> &loaded,
                             const QString &statusFilter) {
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
  const QString title = state.bilingual(ExpensesText::expenseCategories);
  ReportContent content;
  content.sheets.push_back(
      columnsToReportSheet(rows, expenseCategoryColumns(state, loaded), title));
  ReportCsvOptions options;
  options.filter = statusFilter == u"active"     ? state.bilingual(ExpensesText::active)
                   : statusFilter == u"inactive" ? state.bilingual(ExpensesText::inactive)
                                                 : QString();
  return reportCsv(content, QString(), state.bilingual(ExpensesText::summary), title, options);
}

ExpenseCategoriesScreen::ExpenseCategoriesScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("expense-categories-screen"));
  QPointer<ExpenseCategoriesScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("Expense categories load"));
      },
      this);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("expense-categories-table"));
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
  fireAndForget(_load(), QStringLiteral("Expense categories load"));
}

ExpenseCategoriesScreen::~ExpenseCategoriesScreen() = default;

void ExpenseCategoriesScreen::setStatusFilter(const QString &status) {
  _statusFilter = status;
  _update();
}

void ExpenseCategoriesScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  _update();
}

QList<ExpenseCategory> ExpenseCategoriesScreen::_filtered() const {
  QList<ExpenseCategory> kept;
  for (const ExpenseCategory &category : _categories)
    if (expenseCategoryPasses(category, _statusFilter)) kept << category;
  return kept;
}

Json ExpenseCategoriesScreen::_filteredRows() const {
  Json kept = Json::array();
  for (qsizetype i = 0; i < _categories.size(); ++i)
    if (expenseCategoryPasses(_categories.at(i), _statusFilter))
      kept.push_back(_rows.at(static_cast<std::size_t>(i)));
  return kept;
}

QWidget *ExpenseCategoriesScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(ExpensesText::expenseCategories);
  fields.subtitle = _state.bilingual(ExpensesText::categoriesSubtitle);
  fields.icon = KitIcon::label;
  QPointer<ExpenseCategoriesScreen> self(this);
  std::function<void()> back;
  Navigator *navigator = Navigator::of(this);
  if (navigator && navigator->pages().contains(this)) {
    back = [self] {
      if (!self) return;
      if (Navigator *n = Navigator::of(self)) n->popPage(self);
    };
    fields.onBack = back;
  }
  fields.crumbs << Crumb{_state.bilingual(ExpensesText::expenses), back}
                << Crumb{_state.bilingual(ExpensesText::expenseCategories), {}};
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       _state.bilingual(ExpensesText::exportCsv));
  exportButton->setObjectName(QStringLiteral("expense-categories-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!exporting());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting())
      fireAndForget(self->_export(), QStringLiteral("Expense categories export"));
  });
  fields.actions << exportButton;
  if (mayCreateExpenses(_state) && isAtLeast(this, WindowSize::medium)) {
    auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(ExpensesText::addCategory));
    create->setObjectName(QStringLiteral("expense-categories-new"));
    setButtonKind(create, ButtonKind::primary);
    connect(create, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->_openForm(std::nullopt), QStringLiteral("Category form"));
    });
    fields.actions << create;
  }
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("expense-categories-header"));
  return header;
}

void ExpenseCategoriesScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(_state.sessionHandle().get());
  Navigator *navigator = Navigator::of(this);
  const bool back = navigator && navigator->pages().contains(this);
  const Json header{{"locale", locale},
                    {"exporting", exporting()},
                    {"create", mayCreateExpenses(_state) && isAtLeast(this, WindowSize::medium)},
                    {"back", back}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }

  _frame->showError(_error);

  const auto block = expenseWriteBlock(_state, QStringLiteral("DELETE"), kExpenseCategoriesPath);
  const Json table{{"locale", locale},
                   {"rows", _rows},
                   {"filter", _statusFilter.toStdString()},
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
      QPointer<ExpenseCategoriesScreen> self(this);
      _frame->setFab(_state.bilingual(ExpensesText::addCategory),
                     QStringLiteral("expense-categories-new-fab"), [self] {
                       if (self)
                         fireAndForget(self->_openForm(std::nullopt),
                                       QStringLiteral("Category form"));
                     });
    } else {
      _frame->clearFab();
    }
  }
}

void ExpenseCategoriesScreen::_setTableFields() {
  QPointer<ExpenseCategoriesScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = expenseCategoryColumns(_state, _categories);
  fields.rows = _filteredRows();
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
        fireAndForget(self->_openForm(ExpenseCategory::fromJson(row)),
                      QStringLiteral("Category form"));
    };
  DataTableFilter status;
  status.key = QStringLiteral("status");
  status.label = _state.bilingual(ExpensesText::status);
  status.value = _statusFilter;
  status.options = {{_state.bilingual(ExpensesText::allStatuses), QStringLiteral("all")},
                    {_state.bilingual(ExpensesText::active), QStringLiteral("active")},
                    {_state.bilingual(ExpensesText::inactive), QStringLiteral("inactive")}};
  status.onChanged = [self](const QString &value) {
    if (self) self->setStatusFilter(value);
  };
  fields.filters << status;
  fields.searchable = true;
  fields.searchHint = _state.bilingual(ExpensesText::searchCategories);
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_card(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(ExpensesText::noCategoriesYet);
  fields.emptyMessage = _state.bilingual(ExpensesText::noCategoriesMessage);
  if (mayCreateExpenses(_state)) {
    AppState *state = &_state;
    fields.emptyAction = [self, state]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     state->bilingual(ExpensesText::addCategory));
      button->setObjectName(QStringLiteral("expense-categories-empty-add"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) fireAndForget(self->_openForm(std::nullopt), QStringLiteral("Category form"));
      });
      return button;
    };
  }
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

QList<QWidget *> ExpenseCategoriesScreen::_rowActions(const Json &row) {
  QPointer<ExpenseCategoriesScreen> self(this);
  const ExpenseCategory category = ExpenseCategory::fromJson(row);
  const QString id = QString::number(category.id);
  QList<QWidget *> actions;
  if (mayEditExpenses(_state))
    actions << rowEditButton(
        _state, QStringLiteral("expense-category-edit-") + id, std::nullopt, [self, category] {
          if (self) fireAndForget(self->_openForm(category), QStringLiteral("Category form"));
        });
  if (mayDeleteExpenses(_state))
    actions << rowDeleteButton(
        _state, QStringLiteral("expense-category-delete-") + id,
        expenseWriteBlock(_state, QStringLiteral("DELETE"), expenseCategoryRowPath(category.id)),
        [self, category] {
          if (self)
            fireAndForget(self->_confirmDelete(category), QStringLiteral("Category delete"));
        });
  return actions;
}

QWidget *ExpenseCategoriesScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  const ExpenseCategory category = ExpenseCategory::fromJson(row);
  auto *card = new ExpenseCategoryCard;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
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
  if (category.expensesCount) {
    auto *count = new KitLabel(QString::number(*category.expensesCount) + u' ' +
                                   _state.bilingual(ExpensesText::expensesWord),
                               TextRole::caption, card);
    count->setObjectName(QStringLiteral("expense-category-card-count"));
    column->addWidget(count);
  }
  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal, card));
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    for (QWidget *action : actions) line->addWidget(action);
    column->addLayout(line);
  }
  return card;
}

QCoro::Task<> ExpenseCategoriesScreen::_load() {
  QPointer<ExpenseCategoriesScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QString failure;
  Json rows;
  try {
    rows = co_await loadExpenseRows(state, kExpenseCategoriesPath);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // Only the newest load is applied: an older one may answer after a delete or a save.
  if (!self || generation != self->_loadGeneration) co_return;
  if (failure.isNull()) {
    _rows = std::move(rows);
    _categories.clear();
    for (const Json &row : _rows) _categories << ExpenseCategory::fromJson(row);
    _error.reset();
  } else {
    _error = failure;
  }
  _loading = false;
  _update();
}

QCoro::Task<> ExpenseCategoriesScreen::_export() {
  QPointer<ExpenseCategoriesScreen> self(this);
  AppState &state = _state;
  const QList<ExpenseCategory> loaded = _categories;
  const QString filter = _statusFilter;
  std::function<QString()> text = [&state, loaded, filter] {
    return expenseCategoriesCsv(state, loaded, filter);
  };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const QString fileName =
      exportFileName(QStringLiteral("expense-categories"), Clock::now().date());
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

QCoro::Task<bool> ExpenseCategoriesScreen::_confirmDelete(ExpenseCategory category) {
  QPointer<ExpenseCategoriesScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  auto deleted = std::make_shared<bool>(false);
  AppState *s = &state;
  ConfirmDialog::Action action = [self, s, messenger, category, deleted] {
    return expenseCategoryRunDelete(self, s, messenger, category, deleted);
  };
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(ExpensesText::deleteCategory),
      state.bilingual(ExpensesText::deleteCategoryMessage).arg(category.name),
      state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  co_return *deleted;
}

QCoro::Task<> ExpenseCategoriesScreen::_openForm(std::optional<ExpenseCategory> editing) {
  QPointer<ExpenseCategoriesScreen> self(this);
  AppState &state = _state;
  const bool edit = editing.has_value();
  const QString path = edit ? expenseCategoryRowPath(editing->id) : kExpenseCategoriesPath;
  const std::optional<QString> locked =
      expenseWriteBlock(state, edit ? QStringLiteral("PUT") : QStringLiteral("POST"), path,
                        edit ? QStringLiteral("expenses.edit") : QStringLiteral("expenses.create"));
  FormDeleteButton::OnDelete onDelete;
  if (edit && mayDeleteExpenses(state)) {
    const ExpenseCategory category = *editing;
    onDelete = [self, category] { return self ? self->_confirmDelete(category) : nothingDone(); };
  }
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Expense categories load"));
  };
  const bool saved = co_await ExpenseCategoryFormSheet(
      this, std::move(editing), locked, std::move(onDelete), state, std::move(onLateSuccess));
  if (saved && self) co_await self->_load();
}

} // namespace kordal
