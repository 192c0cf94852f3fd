#include "features/menu/menu_categories_screen.h"

#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "core/async.h"
#include "core/slug.h"
#include "data/export_files.h"
#include "features/menu/menu_authoring_screen.h"
#include "features/menu/menu_image_field.h"
#include "features/menu/menu_list_parts.h"
#include "features/menu/menu_shared.h"
#include "features/menu/menu_texts.h"
#include "features/menu/menu_writes.h"
#include "features/menu/model/menu_lists.h"
#include "features/menu/model/menu_presets.h"
#include "features/menu/model/menu_rows.h"
#include "ui/ui_button_text.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

constexpr int kCategoryThumb = 44;
constexpr int kCategoryDescriptionLines = 3;

struct CategoryRead {
  Json rows = Json::array();
  std::optional<QString> error;
};

QCoro::Task<CategoryRead> categoryListRead(AppState *state, QString key, QString path) {
  CategoryRead read;
  try {
    read.rows = jsonRows(co_await state->cachedRead(std::move(key), std::move(path)));
  } catch (...) {
    read.error = errorText(std::current_exception());
  }
  co_return read;
}

QLabel *categoryCellText(const QString &text, int weight, bool muted) {
  auto *label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  setKitFont(label, TextSize::bodyMedium, weight);
  if (muted) setInk(label, ColorRole::secondaryText);
  return label;
}

// The form body: name with its preset chips, slug, description, image, sort order, active.
class CategoryFormBody : public QWidget {
public:
  CategoryFormBody(AppState &state, const CategoryForm &form) : _state(state) {
    setObjectName(QStringLiteral("category-form"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::lg);

    _name = new QLineEdit(form.name);
    _name->setObjectName(QStringLiteral("cat-name"));
    _name->setPlaceholderText(state.bilingual(MenuText::egBeverages));
    column->addWidget(menuFormField(state.bilingual(MenuText::categoryName), _name, true));
    _chips = new PresetChips(
        {}, [this](const QString &label) { _name->setText(label); }, this);
    _chips->setObjectName(QStringLiteral("cat-presets"));
    column->addWidget(_chips);

    _slug = new QLineEdit(form.slug);
    _slug->setObjectName(QStringLiteral("cat-slug"));
    column->addWidget(menuFormField(state.bilingual(MenuText::slug), _slug, false,
                                    state.bilingual(MenuText::leaveSlugEmpty)));

    _description = new QPlainTextEdit(form.description);
    _description->setObjectName(QStringLiteral("cat-description"));
    _description->setPlaceholderText(state.bilingual(MenuText::shortDescription));
    _description->setTabChangesFocus(true);
    const int line = _description->fontMetrics().lineSpacing();
    _description->setFixedHeight(kCategoryDescriptionLines * line + 2 * Spacing::md);
    column->addWidget(menuFormField(state.bilingual(MenuText::description), _description, false));

    MenuImageValue image;
    image.imageId = form.imageId;
    image.url = form.imageUrl;
    _image = new MenuImageField(state, QStringLiteral("category-images"), image,
                                state.bilingual(MenuText::image), this);
    column->addWidget(_image);

    _sort = new QLineEdit(form.sortOrder);
    _sort->setObjectName(QStringLiteral("cat-sort"));
    _sort->setPlaceholderText(QStringLiteral("0"));
    column->addWidget(menuFormField(state.bilingual(MenuText::sortOrder), _sort, false,
                                    state.bilingual(MenuText::lowerNumbersFirst)));

    _active = new MenuActiveBox(state, state.bilingual(MenuText::inactiveCategoriesHidden),
                                QStringLiteral("cat-is-active"), form.active, this);
    column->addWidget(_active);
    column->addStretch(1);

    connect(_name, &QLineEdit::textChanged, this, [this] { _nameChanged(); });
    _nameChanged();
  }

  QLineEdit *nameField() const { return _name; }
  MenuImageField *imageField() const { return _image; }

  // The typed values; the image as the field holds it now.
  CategoryForm form() const {
    CategoryForm form;
    form.name = _name->text();
    form.slug = _slug->text();
    form.description = _description->toPlainText();
    form.active = _active->isOn();
    form.sortOrder = _sort->text();
    form.imageId = _image->value().imageId;
    form.imageUrl = _image->value().url;
    return form;
  }

private:
  void _nameChanged() {
    const QString name = _name->text();
    QStringList labels;
    const bool bengali = _state.locale() == QLatin1String("bn");
    for (const CategoryPreset &preset : categoryPresetMatches(name))
      labels << (bengali ? preset.bengali : preset.english);
    if (labels != _chips->labels()) _chips->setLabels(labels);
    _slug->setPlaceholderText(name.isEmpty() ? _state.bilingual(MenuText::autoGenerated)
                                             : slugify(name));
  }

  AppState &_state;
  QLineEdit *_name = nullptr;
  PresetChips *_chips = nullptr;
  QLineEdit *_slug = nullptr;
  QPlainTextEdit *_description = nullptr;
  MenuImageField *_image = nullptr;
  QLineEdit *_sort = nullptr;
  MenuActiveBox *_active = nullptr;
};

// The sheet's save: the name check, then the image the field settles on (a running upload is
// awaited), then the write. The body may close while it runs; its values are read first.
QCoro::Task<bool> categorySubmit(AppState *state, QPointer<CategoryFormBody> body, Json categories,
                                 Json items, std::optional<qint64> id, OperationKey key) {
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  CategoryForm form = body->form();
  if (form.name.trimmed().isEmpty()) {
    showSnackOn(messenger, state->bilingual(MenuText::categoryName) + u' ' +
                               state->bilingual(MenuText::isRequired));
    co_return false;
  }
  QCoro::Task<MenuImageValue> settling = body->imageField()->settled();
  const MenuImageValue image = co_await std::move(settling);
  form.imageId = image.imageId;
  form.imageUrl = image.url;
  const Json payload = categoryPayload(form);
  const MenuWriter writer(*state, std::move(categories), std::move(items));
  try {
    co_await writer.saveCategory(payload, id, key);
  } catch (...) {
    showSnackOn(messenger, errorSnackText(*state, errorText(std::current_exception())));
    co_return false;
  }
  showSnackOn(messenger,
              state->bilingual(id ? MenuText::categoryUpdated : MenuText::categoryCreated) +
                  QStringLiteral(" · ") + form.name.trimmed());
  co_return true;
}

// The delete request; never throws, so the reload after it always runs.
QCoro::Task<> categoryDeleteRequest(AppState *state, Messenger messenger, Json categories,
                                    Json items, qint64 id, QString name, QString destination) {
  try {
    const MenuWriter writer(*state, std::move(categories), std::move(items));
    const Json answer = co_await writer.deleteCategory(id, destination);
    const CategoryDeleteOutcome outcome = categoryDeleteOutcome(answer);
    if (outcome.moved >= 1)
      showSnackOn(messenger, state
                                 ->bilingual(pluralOf(double(outcome.moved), MenuText::itemMoved,
                                                      MenuText::itemsMoved))
                                 .arg(QString::number(outcome.moved), outcome.movedTo));
    else
      showSnackOn(messenger, state->bilingual(UiText::deleteText) + QStringLiteral(" · ") + name);
  } catch (...) {
    showSnackOn(messenger, errorSnackText(*state, errorText(std::current_exception())));
  }
}

} // namespace

CategoriesScreen::CategoriesScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("categories-screen"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QPointer<CategoriesScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) self->_startLoad();
      },
      this);
  outer->addWidget(_frame);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("categories-table"));
  _frame->setBody(_table);

  _slice = std::make_unique<StateSlice<Watched>>(
      this, state,
      [](const AppState &s) {
        return Watched{s.locale(), s.sessionHandle()};
      },
      [this](const Watched &) { _update(); });
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  _update();
  _startLoad();
}

CategoriesScreen::~CategoriesScreen() = default;

void CategoriesScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The back action needs the navigator, which is known once the page is placed.
  const Navigator *navigator = Navigator::of(this);
  const bool pushed = navigator && navigator->pages().contains(this);
  if (pushed != _hadNavigator) {
    _hadNavigator = pushed;
    _update();
  }
}

bool CategoriesScreen::_can(const char *permission) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

std::optional<QString> CategoriesScreen::_block(const char *permission, const char *method) const {
  const MenuWriter writer(_state, Json::array(), Json::array());
  return writer.blockReason(QString::fromLatin1(permission), QString::fromLatin1(method));
}

void CategoriesScreen::_start(QCoro::Task<> task, const char *tag) {
  fireAndForget(std::move(task), QString::fromLatin1(tag));
}

void CategoriesScreen::_startLoad() { _start(load(), "Categories load"); }

QCoro::Task<> CategoriesScreen::load() {
  QPointer<CategoriesScreen> self(this);
  const int generation = ++_generation;
  _loading = true;
  _update();
  AppState *state = &_state;
  // Both reads start together; each catches its own failure.
  QCoro::Task<CategoryRead> categoriesRead = categoryListRead(
      state, QStringLiteral("categories"), QStringLiteral("/api/tenant/categories"));
  QCoro::Task<CategoryRead> itemsRead =
      categoryListRead(state, QStringLiteral("menu"), QStringLiteral("/api/tenant/menu-items"));
  CategoryRead categories = co_await std::move(categoriesRead);
  CategoryRead items = co_await std::move(itemsRead);
  if (!self || generation != _generation) co_return;
  if (categories.error) {
    _error = categories.error;
  } else {
    _categories = std::move(categories.rows);
    _items = items.error ? Json::array() : std::move(items.rows);
    _error.reset();
  }
  _loading = false;
  ++_loads;
  _update();
}

void CategoriesScreen::_update() {
  _frame->setHeader(_buildHeader());
  _frame->setError(_error);
  _setTableFields();
  if (_can("categories.create")) {
    QPointer<CategoriesScreen> self(this);
    _frame->setFab(_state.bilingual(MenuText::addCategory), QStringLiteral("category-fab"), [self] {
      if (self) self->_start(self->openForm(std::nullopt), "Category form");
    });
  } else {
    _frame->clearFab();
  }
}

QWidget *CategoriesScreen::_buildHeader() {
  QPointer<CategoriesScreen> self(this);
  PageHeader::Fields fields;
  fields.title = _state.bilingual(MenuText::categoriesTab);
  if (!_loading)
    fields.subtitle = _state.bilingual(MenuText::totalCount).arg(jsonRows(_categories).size());
  fields.icon = KitIcon::label;
  if (_hadNavigator)
    fields.onBack = [self] {
      if (!self) return;
      if (Navigator *navigator = Navigator::of(self)) navigator->popPage(self);
    };

  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       buttonText(_state.bilingual(MenuText::exportCsv)));
  exportButton->setObjectName(QStringLiteral("categories-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!exporting());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting()) self->_start(self->exportCsv(), "Categories export");
  });
  _exportButton = exportButton;
  fields.actions << exportButton;
  if (_can("categories.create")) {
    auto *quick = new QPushButton(kitIcon(KitIcon::add, ColorRole::onSurface),
                                  buttonText(_state.bilingual(MenuText::quickAdd)));
    quick->setObjectName(QStringLiteral("categories-quick-add"));
    setButtonKind(quick, ButtonKind::outlined);
    connect(quick, &QPushButton::clicked, this, [self] {
      if (self) self->_start(self->openQuickAdd(), "Categories quick add");
    });
    fields.actions << quick;
    if (isAtLeast(this, WindowSize::expanded)) {
      auto *add = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                  buttonText(_state.bilingual(MenuText::addCategory)));
      add->setObjectName(QStringLiteral("categories-add"));
      setButtonKind(add, ButtonKind::primary);
      connect(add, &QPushButton::clicked, this, [self] {
        if (self) self->_start(self->openForm(std::nullopt), "Category form");
      });
      fields.actions << add;
    }
  }
  return new PageHeader(std::move(fields));
}

void CategoriesScreen::_setTableFields() {
  QPointer<CategoriesScreen> self(this);
  AppState *state = &_state;
  const QHash<qint64, int> counts = categoryItemCounts(_items);

  QList<AdminColumn> columns;
  AdminColumn image;
  image.key = QStringLiteral("image");
  image.label = _state.bilingual(MenuText::image);
  image.cell = [](const Json &row) -> QWidget * {
    return new MenuThumb(jsonAt(row, "image"), kCategoryThumb);
  };
  image.value = [](const Json &row) { return jsonAt(row, "image"); };
  columns << image;

  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = _state.bilingual(MenuText::name);
  name.cell = [](const Json &row) -> QWidget * {
    auto *label = new KitLabel(rowName(row));
    setKitFont(label, TextSize::bodyMedium, 600);
    return label;
  };
  name.value = [](const Json &row) { return Json(rowName(row).toStdString()); };
  name.sortable = true;
  name.flex = 2;
  columns << name;

  AdminColumn slug;
  slug.key = QStringLiteral("slug");
  slug.label = _state.bilingual(MenuText::slug);
  slug.cell = [](const Json &row) -> QWidget * {
    return categoryCellText(rowText(row, "slug").value_or(QStringLiteral("-")), 400, true);
  };
  slug.value = [](const Json &row) {
    const auto text = rowText(row, "slug");
    return text ? Json(text->toStdString()) : Json();
  };
  slug.flex = 2;
  columns << slug;

  AdminColumn count;
  count.key = QStringLiteral("itemCount");
  count.label = _state.bilingual(MenuText::menuItems);
  count.cell = [counts](const Json &row) -> QWidget * {
    const int n = counts.value(rowId(row), 0);
    QLabel *label = categoryCellText(QString::number(n), 400, n == 0);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
  };
  count.value = [counts](const Json &row) { return Json(counts.value(rowId(row), 0)); };
  count.sortable = true;
  count.numeric = true;
  columns << count;

  AdminColumn sort;
  sort.key = QStringLiteral("sortOrder");
  sort.label = _state.bilingual(MenuText::sortOrder);
  sort.value = [](const Json &row) { return Json(rowSortOrder(row)); };
  sort.sortable = true;
  sort.numeric = true;
  columns << sort;

  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = _state.bilingual(MenuText::status);
  status.cell = [state](const Json &row) -> QWidget * {
    return menuStatusBadge(*state, rowIsActive(row));
  };
  status.value = [](const Json &row) { return Json(rowIsActive(row)); };
  columns << status;

  AdminDataTableFields fields;
  fields.columns = columns;
  fields.rows = _categories;
  fields.loading = _loading;
  fields.rowId = [](const Json &row) { return QString::number(rowId(row)); };
  if (_can("categories.edit") || _can("categories.delete"))
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  fields.onRowTap = [self](const Json &row) {
    if (!self || !self->_can("categories.edit") || self->_block("categories.edit", "PUT")) return;
    self->_start(self->openForm(row), "Category form");
  };
  fields.searchHint = _state.bilingual(MenuText::searchCategories);
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_card(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(MenuText::noCategoriesYet);
  fields.emptyMessage = _state.bilingual(MenuText::createFirstCategory);
  if (_can("categories.create"))
    fields.emptyAction = [self, state]() -> QWidget * {
      auto *button = new QPushButton(buttonText(state->bilingual(MenuText::addCategory)));
      button->setObjectName(QStringLiteral("categories-empty-add"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) self->_start(self->openForm(std::nullopt), "Category form");
      });
      return button;
    };
  _table->setFields(std::move(fields));
}

QList<QWidget *> CategoriesScreen::_rowActions(const Json &row) {
  QPointer<CategoriesScreen> self(this);
  QList<QWidget *> actions;
  const QString id = QString::number(rowId(row));
  if (_can("categories.edit"))
    actions << rowEditButton(_state, QStringLiteral("category-edit-") + id,
                             _block("categories.edit", "PUT"), [self, row] {
                               if (self) self->_start(self->openForm(row), "Category form");
                             });
  if (_can("categories.delete"))
    actions << rowDeleteButton(_state, QStringLiteral("category-delete-") + id,
                               _block("categories.delete", "DELETE"), [self, row] {
                                 if (self) self->_start(self->deleteRow(row), "Category delete");
                               });
  return actions;
}

QWidget *CategoriesScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  auto *card = new MenuListCard;
  card->setObjectName(QStringLiteral("category-card-") + QString::number(rowId(row)));
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  top->addWidget(new MenuThumb(jsonAt(row, "image"), kCategoryThumb, card), 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xs);
  auto *name = new KitLabel(rowName(row), TextRole::body, card);
  setKitFont(name, TextSize::bodyMedium, 700);
  texts->addWidget(name);
  if (const auto slug = rowText(row, "slug")) {
    auto *line = new KitLabel(QStringLiteral("/") + *slug, TextRole::caption, card);
    line->setObjectName(QStringLiteral("category-card-slug"));
    setInk(line, ColorRole::secondaryText);
    texts->addWidget(line);
  }
  auto *meta = new QWidget(card);
  auto *flow = new FlowLayout(meta, Spacing::sm, Spacing::xs);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->addWidget(menuStatusBadge(_state, rowIsActive(row), meta));
  const int count = categoryItemCounts(_items).value(rowId(row), 0);
  const QStringList metaTexts{
      QString(QStringLiteral("#") + QString::number(rowSortOrder(row))),
      QString(QString::number(count) + u' ' + _state.bilingual(MenuText::menuItems))};
  for (const QString &text : metaTexts) {
    auto *label = new KitLabel(text, TextRole::caption, meta);
    setInk(label, ColorRole::secondaryText);
    flow->addWidget(label);
  }
  texts->addWidget(meta);
  top->addLayout(texts, 1);
  card->column()->addLayout(top);
  card->addActions(actions);
  return card;
}

QCoro::Task<> CategoriesScreen::openForm(std::optional<Json> row) {
  QPointer<CategoriesScreen> self(this);
  AppState *state = &_state;
  const CategoryForm form = row ? CategoryForm::fromRow(*row) : CategoryForm();
  const std::optional<qint64> id = row ? std::optional<qint64>(rowId(*row)) : std::nullopt;
  auto *body = new CategoryFormBody(_state, form);
  QPointer<CategoryFormBody> bodyRef(body);
  const Json categories = _categories;
  const Json items = _items;
  FormSheet::Params params;
  params.appState = state;
  params.title = _state.bilingual(row ? MenuText::editCategory : MenuText::addCategory);
  params.subtitle = _state.bilingual(MenuText::organizeCategories);
  params.body = body;
  params.onSubmit = [state, bodyRef, categories, items, id](OperationKey key) {
    return categorySubmit(state, bodyRef, categories, items, id, key);
  };
  params.guardMethod = QStringLiteral("POST");
  params.guardPath = QStringLiteral("/api/tenant/categories");
  params.lockedMessage =
      row ? _block("categories.edit", "PUT") : _block("categories.create", "POST");
  auto *sheet = new FormSheet(std::move(params));
  sheet->setObjectName(QStringLiteral("category-sheet"));
  sheet->setInitialFocus(body->nameField());
  connect(sheet, &FormSheet::lateSuccess, this, [self] {
    if (self) self->_startLoad();
  });
  const bool saved = co_await showFormSheet(this, sheet);
  if (saved && self) co_await load();
}

QCoro::Task<> CategoriesScreen::deleteRow(Json row) {
  QPointer<CategoriesScreen> self(this);
  AppState *state = &_state;
  const qint64 id = rowId(row);
  const QString name = rowName(row);
  const int count = categoryItemCounts(_items).value(id, 0);
  const Json categories = _categories;
  const Json items = _items;
  const Messenger messenger = messengerOf(this);
  if (count == 0) {
    ConfirmDialog::Action action = [state, messenger, categories, items, id, name] {
      return categoryDeleteRequest(state, messenger, categories, items, id, name,
                                   QStringLiteral("auto"));
    };
    const bool confirmed =
        co_await showConfirmDialog(this, *state, state->bilingual(MenuText::areYouSure),
                                   state->bilingual(MenuText::deletesCategory),
                                   state->bilingual(UiText::deleteText), std::move(action));
    if (confirmed && self) co_await load();
    co_return;
  }
  const QString text =
      count == 1 ? state->bilingual(MenuText::movesOneItem).arg(name)
                 : state->bilingual(MenuText::movesItems).arg(name, QString::number(count));
  auto *dialog = new CategoryMoveDialog(*state, text, categoryDeleteDestinations(categories, id));
  const std::optional<QString> destination = co_await CategoryMoveDialog::ask(this, dialog);
  if (!destination) co_return;
  co_await categoryDeleteRequest(state, messenger, categories, items, id, name, *destination);
  if (self) co_await load();
}

QCoro::Task<> CategoriesScreen::openQuickAdd() {
  QPointer<CategoriesScreen> self(this);
  QPointer<Navigator> navigator = Navigator::of(this);
  if (!navigator) co_return;
  const Navigator::Result result = co_await navigator->push(new MenuAuthoringScreen(_state));
  Q_UNUSED(result);
  if (self && self->isVisible()) co_await load();
}

QCoro::Task<> CategoriesScreen::exportCsv() {
  QPointer<CategoriesScreen> self(this);
  AppState &state = _state;
  const Json categories = _categories;
  const QHash<qint64, int> counts = categoryItemCounts(_items);
  const CategoryCsvTexts texts{
      {state.bilingual(MenuText::image), state.bilingual(MenuText::name),
       state.bilingual(MenuText::slug), state.bilingual(MenuText::menuItems),
       state.bilingual(MenuText::sortOrder), state.bilingual(MenuText::status)},
      state.bilingual(MenuText::categoriesTab),
      state.bilingual(MenuText::summary)};
  std::function<QString()> text = [categories, counts, texts] {
    return categoriesCsv(categories, counts, texts);
  };
  std::function<void(bool)> busyChanged = [self](bool busy) {
    if (self && self->_exportButton) self->_exportButton->setEnabled(!busy);
  };
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, exportFileName(QStringLiteral("categories")), std::move(text),
      std::move(busyChanged));
  Q_UNUSED(outcome);
}

} // namespace kordal
