/*
 * The category list page: it reads the categories and the menu items together, shows each category
 * as a table row or a card with its item count, and opens a form sheet to add or edit one. _read
 * fetches both lists, _take keeps the items and hands the categories to the list base, and the
 * table columns and cards count items per category from _items. A save goes from
 * CategoryFormBody's values through categorySubmit, which waits for any running image upload and
 * then writes, passing the trimmed name back through a shared string. Deletes ask for
 * confirmation, or for a destination when items remain, then reload the list.
 */
#include "features/menu/menu_categories_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/slug.h"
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
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Thumbnail side in pixels, shared by the table's image cell and the card so both show the same
// size.
constexpr int kCategoryThumb = 44;
// Height of the description box in text lines, not in pixels.
constexpr int kCategoryDescriptionLines = 3;

// One list's outcome: the rows, or error text with rows left as an empty array.
struct CategoryRead {
  Json rows = Json::array();
  std::optional<QString> error;
};

// Never throws: any failure of the cached read or of jsonRows becomes error text, so _read can
// await both lists and decide for each one separately.
QCoro::Task<CategoryRead> categoryListRead(AppState *state, QString key, QString path) {
  CategoryRead read;
  try {
    read.rows = jsonRows(co_await state->cachedRead(std::move(key), std::move(path)));
  } catch (...) {
    read.error = errorText(std::current_exception());
  }
  co_return read;
}

// Plain text format keeps characters from row values from being read as markup; the label has no
// parent until the caller places it.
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
  // The name is set at construction before the textChanged connection exists, so _nameChanged is
  // called once at the end to fill the chips and the slug placeholder for it.
  CategoryFormBody(AppState &state, const CategoryForm &form) : _state(state) {
    setObjectName(QStringLiteral("category-form"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::lg);

    _name = new QLineEdit(form.name);
    _name->setObjectName(QStringLiteral("cat-name"));
    _name->setPlaceholderText(state.bilingual(MenuText::egBeverages));
    column->addWidget(menuFormField(state.bilingual(MenuText::categoryName), _name, true));
    // The chips start empty; a click writes the chip's label into the name, which fires
    // textChanged and recomputes the chips for that name.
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
    // Tab moves focus to the next field instead of inserting a tab character.
    _description->setTabChangesFocus(true);
    const int line = _description->fontMetrics().lineSpacing();
    // Three line spacings plus padding of Spacing::md above and below; with a 20-pixel line
    // spacing that is 60 plus 2 × Spacing::md.
    _description->setFixedHeight(kCategoryDescriptionLines * line + 2 * Spacing::md);
    column->addWidget(menuFormField(state.bilingual(MenuText::description), _description, false));

    MenuImageValue image;
    image.imageId = form.imageId;
    image.url = form.imageUrl;
    // Uploads from this field go to the "category-images" collection; the form's id and URL seed
    // the preview.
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
                                 Json items, std::optional<qint64> id, OperationKey key,
                                 std::shared_ptr<QString> savedName) {
  // The sheet's body may already be destroyed when the submit runs; nothing is written then.
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  // All values are copied before the first await, so the body closing during the upload wait does
  // not lose them.
  CategoryForm form = body->form();
  // A name of only spaces counts as empty: a snack names the required field and nothing is
  // written.
  if (form.name.trimmed().isEmpty()) {
    showSnackOn(messenger, state->bilingual(MenuText::categoryName) + u' ' +
                               state->bilingual(MenuText::isRequired));
    co_return false;
  }
  // Resolves at once when no upload runs; otherwise it waits for the upload's finish, which
  // happens even if the field is destroyed first.
  QCoro::Task<MenuImageValue> settling = body->imageField()->settled();
  const MenuImageValue image = co_await std::move(settling);
  form.imageId = image.imageId;
  form.imageUrl = image.url;
  const Json payload = categoryPayload(form);
  // The writer gets the category and item lists as they were when the sheet opened, not as they
  // are after any later reload.
  const MenuWriter writer(*state, std::move(categories), std::move(items));
  try {
    // An empty id makes this a create; a set id updates that category.
    co_await writer.saveCategory(payload, id, key);
  } catch (...) {
    showSnackOn(messenger, errorSnackText(*state, errorText(std::current_exception())));
    co_return false;
  }
  *savedName = form.name.trimmed();
  co_return true;
}

// The delete request; never throws, so the reload after it always runs.
QCoro::Task<> categoryDeleteRequest(AppState *state, Messenger messenger, Json categories,
                                    Json items, qint64 id, QString name, QString destination) {
  try {
    const MenuWriter writer(*state, std::move(categories), std::move(items));
    const Json answer = co_await writer.deleteCategory(id, destination);
    const CategoryDeleteOutcome outcome = categoryDeleteOutcome(answer);
    // When the server reports moved items, the snack gives the count and destination, for example
    // "3" and the target name for three items; one item picks the singular text.
    if (outcome.moved >= 1)
      showSnackOn(messenger, state
                                 ->bilingual(pluralOf(double(outcome.moved), MenuText::itemMoved,
                                                      MenuText::itemsMoved))
                                 .arg(QString::number(outcome.moved), outcome.movedTo));
    else
      showSnackOn(messenger, state->bilingual(UiText::deleteText) + QStringLiteral(" · ") + name);
  } catch (...) {
    // Errors end as a snack, so the function returns normally and callers always go on to reload.
    showSnackOn(messenger, errorSnackText(*state, errorText(std::current_exception())));
  }
}

} // namespace

CategoriesScreen::CategoriesScreen(AppState &state, QWidget *parent)
    : ListScreen(state,
                 menuListFields(QStringLiteral("category"), QStringLiteral("categories"),
                                QStringLiteral("Categories"), QStringLiteral("Category"),
                                MenuText::addCategory, MenuText::deletesCategory),
                 parent) {
  setObjectName(QStringLiteral("categories-screen"));
  // The table is built and handed to the list base, which is expected to drive loading from here.
  _start(_makeTable());
}

CategoriesScreen::~CategoriesScreen() = default;

// Write permission for this screen comes from the shared menu check on the "categories" resource
// and its endpoint.
std::optional<QString> CategoriesScreen::writeBlock(const QString &method) const {
  return menuListBlock(_state, QStringLiteral("categories"), method,
                       QStringLiteral("/api/tenant/categories"));
}

QCoro::Task<ListRead> CategoriesScreen::_read() {
  AppState *state = &_state;
  // Both reads start together; each catches its own failure.
  QCoro::Task<CategoryRead> categoriesRead = categoryListRead(
      state, QStringLiteral("categories"), QStringLiteral("/api/tenant/categories"));
  QCoro::Task<CategoryRead> itemsRead =
      categoryListRead(state, QStringLiteral("menu"), QStringLiteral("/api/tenant/menu-items"));
  CategoryRead categories = co_await std::move(categoriesRead);
  CategoryRead items = co_await std::move(itemsRead);
  ListRead read;
  // Only a failed categories read fails the whole load; a failed items read becomes an empty list
  // in the reply.
  if (categories.error) {
    read.failure = *categories.error;
  } else {
    read.reply = Json{{"categories", std::move(categories.rows)},
                      {"items", items.error ? Json::array() : std::move(items.rows)}};
  }
  co_return read;
}

void CategoriesScreen::_take(Json reply) {
  // Items are stored before the rows are set, so any per-category counts built from _items while
  // rows are applied match the new data.
  _items = std::move(reply["items"]);
  _setRows(std::move(reply["categories"]));
}

PageHeader::Fields CategoriesScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(MenuText::categoriesTab);
  // The total is left out while loading, so no stale or zero count shows.
  if (!loading()) fields.subtitle = _state.bilingual(MenuText::totalCount).arg(rows().size());
  fields.icon = KitIcon::label;
  return fields;
}

Json CategoriesScreen::_headerInputs() const {
  // The values the header's content depends on: loading state, row count and whether quick add is
  // shown.
  return Json{{"loading", loading()}, {"count", rows().size()}, {"quick", _mayCreate()}};
}

QList<QWidget *> CategoriesScreen::_headerActions() {
  // Without create rights the header has no actions at all.
  if (!_mayCreate()) return {};
  QPointer<CategoriesScreen> self(this);
  auto *quick = new QPushButton(kitIcon(KitIcon::add, ColorRole::onSurface),
                                buttonText(_state.bilingual(MenuText::quickAdd)));
  quick->setObjectName(QStringLiteral("categories-quick-add"));
  setButtonKind(quick, ButtonKind::outlined);
  // The QPointer lets a click that arrives after the screen is gone do nothing.
  connect(quick, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->openQuickAdd(), QStringLiteral("Categories quick add"));
  });
  return {quick};
}

void CategoriesScreen::_setTableFields() {
  QPointer<CategoriesScreen> self(this);
  // Counts are computed once here and copied into the lambdas, so cells and sorting use this
  // snapshot of _items until the fields are set again.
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

  AdminColumn name = menuNameColumn(_state);
  name.flex = 2;
  columns << name;

  AdminColumn slug;
  slug.key = QStringLiteral("slug");
  slug.label = _state.bilingual(MenuText::slug);
  slug.cell = [](const Json &row) -> QWidget * {
    return categoryCellText(rowText(row, "slug").value_or(QStringLiteral("-")), 400, true);
  };
  // A row without a slug sorts and searches as null, while its cell shows "-".
  slug.value = [](const Json &row) {
    const auto text = rowText(row, "slug");
    return text ? Json(text->toStdString()) : Json();
  };
  slug.flex = 2;
  columns << slug;

  AdminColumn count;
  count.key = QStringLiteral("itemCount");
  count.label = _state.bilingual(MenuText::menuItems);
  // Zero counts are muted; a category absent from the counts shows 0.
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
  // This column has only a value, used for sorting as a number; rowSortOrder supplies the number
  // for each row.
  sort.value = [](const Json &row) { return Json(rowSortOrder(row)); };
  sort.sortable = true;
  sort.numeric = true;
  columns << sort;

  columns << menuStatusColumn(_state);

  AdminDataTableFields fields = _tableBasics();
  fields.columns = columns;
  fields.searchHint = _state.bilingual(MenuText::searchCategories);
  fields.emptyTitle = _state.bilingual(MenuText::noCategoriesYet);
  fields.emptyMessage = _state.bilingual(MenuText::createFirstCategory);
  // The empty-state button is swapped for the category one only when the basics provided one;
  // otherwise the empty state keeps no button.
  if (fields.emptyAction)
    fields.emptyAction =
        menuEmptyAdd(_state, MenuText::addCategory, QStringLiteral("categories-empty-add"), [self] {
          if (self) self->_add();
        });
  table()->setFields(std::move(fields));
}

// The card stacks the thumbnail beside the bold name, an optional "/slug" line, and a wrapping row
// of status badge, sort order and item count.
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
  // The count map is rebuilt from _items for every card, scanning all items each time.
  const int count = categoryItemCounts(_items).value(rowId(row), 0);
  // For sort order 2 and 5 items these read "#2" and "5" followed by the menu-items label.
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

// With no row the sheet creates a category (id empty); with a row it edits that id.
QCoro::Task<> CategoriesScreen::_openForm(std::optional<Json> row) {
  QPointer<CategoriesScreen> self(this);
  AppState *state = &_state;
  FormParts parts = _formParts(row, MenuText::categoryCreated, MenuText::categoryUpdated);
  const CategoryForm form = row ? CategoryForm::fromRow(*row) : CategoryForm();
  const std::optional<qint64> id = row ? std::optional<qint64>(rowId(*row)) : std::nullopt;
  auto *body = new CategoryFormBody(_state, form);
  QPointer<CategoryFormBody> bodyRef(body);
  // Copies of both lists go into the submit lambda, so a reload while the sheet is open does not
  // change what the save writes against.
  const Json categories = rows();
  const Json items = _items;
  // Shared between the submit and saveRecordSheet: the submit fills it on success, and the sheet
  // helper reads it to report the saved name.
  auto savedName = std::make_shared<QString>();
  FormSheet::Params params;
  params.appState = state;
  params.title = _state.bilingual(row ? MenuText::editCategory : MenuText::addCategory);
  params.subtitle = _state.bilingual(MenuText::organizeCategories);
  params.body = body;
  // Everything is captured by value or by QPointer, so the lambda stays usable even if this screen
  // is destroyed while the sheet is open.
  params.onSubmit = [state, bodyRef, categories, items, id, savedName](OperationKey key) {
    return categorySubmit(state, bodyRef, categories, items, id, key, savedName);
  };
  // The guard uses the create method and path for both adding and editing.
  params.guardMethod = QStringLiteral("POST");
  params.guardPath = QStringLiteral("/api/tenant/categories");
  params.lockedMessage = parts.locked;
  const std::optional<QString> name =
      co_await saveRecordSheet(this, std::move(params), body->nameField(), savedName,
                               parts.onLateSuccess, QStringLiteral("category-sheet"));
  // The screen may be gone once the sheet closes; the close handling runs only if it still exists.
  if (self) self->_formClosed(parts, name);
}

QCoro::Task<bool> CategoriesScreen::_confirmDelete(Json row) {
  QPointer<CategoriesScreen> self(this);
  AppState *state = &_state;
  const qint64 id = rowId(row);
  const QString name = rowName(row);
  const int count = categoryItemCounts(_items).value(id, 0);
  const Json categories = rows();
  const Json items = _items;
  const Messenger messenger = messengerOf(this);
  // With no items there is nothing to move: a plain confirmation whose action deletes with
  // destination "auto", and a reload only when confirmed and the screen still exists.
  if (count == 0) {
    ConfirmDialog::Action action = [state, messenger, categories, items, id, name] {
      return categoryDeleteRequest(state, messenger, categories, items, id, name,
                                   QStringLiteral("auto"));
    };
    const bool confirmed =
        co_await showConfirmDialog(this, *state, state->bilingual(MenuText::areYouSure),
                                   state->bilingual(MenuText::deletesCategory),
                                   state->bilingual(UiText::deleteText), std::move(action));
    if (confirmed && self) co_await self->_load();
    co_return confirmed;
  }
  // One item uses the single-item text with only the name; more items also insert the count.
  const QString text =
      count == 1 ? state->bilingual(MenuText::movesOneItem).arg(name)
                 : state->bilingual(MenuText::movesItems).arg(name, QString::number(count));
  auto *dialog = new CategoryMoveDialog(*state, text, categoryDeleteDestinations(categories, id));
  // An empty answer means the dialog was dismissed; nothing is deleted and the result is false.
  const std::optional<QString> destination = co_await CategoryMoveDialog::ask(this, dialog);
  if (!destination) co_return false;
  // The request swallows its own errors, so this returns true and reloads even when the delete
  // failed.
  co_await categoryDeleteRequest(state, messenger, categories, items, id, name, *destination);
  if (self) co_await self->_load();
  co_return true;
}

QCoro::Task<> CategoriesScreen::deleteRow(Json row) {
  // The result matters only to the list base's callers; here the flow is just run to the end.
  const bool deleted = co_await _confirmDelete(std::move(row));
  Q_UNUSED(deleted);
}

QCoro::Task<> CategoriesScreen::openQuickAdd() {
  QPointer<CategoriesScreen> self(this);
  // Reloads only when the authoring page reports a change and the screen still exists.
  if (co_await menuOpenAuthoring(this, _state) && self) co_await self->_load();
}

QCoro::Task<> CategoriesScreen::_export() {
  AppState &state = _state;
  // Header texts for the image, name, slug, item-count, sort-order and status columns, then the
  // sheet and summary titles.
  const CategoryCsvTexts texts{
      {state.bilingual(MenuText::image), state.bilingual(MenuText::name),
       state.bilingual(MenuText::slug), state.bilingual(MenuText::menuItems),
       state.bilingual(MenuText::sortOrder), state.bilingual(MenuText::status)},
      state.bilingual(MenuText::categoriesTab),
      state.bilingual(MenuText::summary)};
  // The lambda holds the shared rows, a copy of the counts and the texts, not this, because
  // ExportTextOn::worker builds the text off the screen.
  std::function<QString()> text = [categories = sharedRows(), counts = categoryItemCounts(_items),
                                   texts] { return categoriesCsv(*categories, counts, texts); };
  co_await _exportCsv(QStringLiteral("categories"), std::move(text), ExportTextOn::worker);
}

} // namespace kordal

#include "moc_menu_categories_screen.cpp"
