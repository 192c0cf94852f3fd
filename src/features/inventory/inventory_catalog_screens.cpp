/*
 * Builds the inventory category and supplier catalogs on one shared CatalogScreen, set up through
 * a CatalogConfig that supplies the path, texts, column builder, card builder and form opener.
 * Each form sheet creates its fields and a Submit closure that holds QPointers to them. On submit,
 * `submitCatalogForm` checks the name, builds the body and calls `saveCatalogRecord`. On success
 * that writes the saved name into a shared string, which `presentCatalogSheet` passes on to
 * `saveRecordSheet` as the sheet's result.
 */
#include "features/inventory/inventory_catalog_screens.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "data/export_files.h"
#include "features/inventory/inventory_document.h"
#include "features/inventory/inventory_forms.h"
#include "features/inventory/inventory_reads.h"
#include "features/inventory/inventory_texts.h"
#include "features/inventory/purchasing_list_kit.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_page.h"
#include "ui/ui_list_screen.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

// Collection paths. `recordPath` adds the record id for edits.
const QString kCategoriesPath = QStringLiteral("/api/tenant/inventory-categories");
const QString kSuppliersPath = QStringLiteral("/api/tenant/suppliers");

// Fixed vertical policy, so these lines keep their text height instead of growing when a layout
// has extra room.
KitLabel *catalogLine(const QString &text, TextRole role, ColorRole ink,
                      QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, role, parent);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

// A bold (700) name with an optional caption below it. Categories pass their description;
// suppliers pass nothing.
QWidget *boldName(const QString &name, const std::optional<QString> &under = std::nullopt) {
  auto *box = new QWidget;
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xxs);
  KitLabel *label = catalogLine(name, TextRole::body, ColorRole::onSurface, box);
  setKitFont(label, TextSize::bodyMedium, 700);
  column->addWidget(label);
  if (under)
    column->addWidget(catalogLine(*under, TextRole::caption, ColorRole::secondaryText, box));
  return box;
}

// Blank optional fields are sent as JSON null, not "": "   " becomes null and " a " becomes "a".
Json orNull(const QString &text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? Json() : Json(trimmed.toStdString());
}

// The sheet's submit: the name check, then the body through saveCatalogRecord.
QCoro::Task<bool> submitCatalogForm(AppState &state, QPointer<QWidget> body, QString nameLabel,
                                    std::function<QString()> name, std::function<Json()> makeBody,
                                    bool creating, QString path, OperationKey key,
                                    std::shared_ptr<QString> savedName) {
  // If the sheet's body is already destroyed, nothing is sent.
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  // A whitespace-only name is refused with a snack, "<name label> <is required>". `makeBody` runs
  // only after this check passes.
  if (name().trimmed().isEmpty()) {
    showSnackOn(messenger, nameLabel + u' ' + state.bilingual(InventoryText::isRequired));
    co_return false;
  }
  const bool saved =
      co_await saveCatalogRecord(state, messenger, creating, path, makeBody(), key, savedName);
  co_return saved;
}

QLineEdit *catalogField(const QString &key, const QString &text, const QString &hint) {
  auto *field = new QLineEdit(text);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  return field;
}

// Height bounds come from the font's line spacing plus 16 px. With 20 px lines and 3 to 5 lines,
// that is 76 to 116 px.
QPlainTextEdit *catalogArea(const QString &key, const QString &text, const QString &hint,
                            int minLines, int maxLines) {
  auto *area = new QPlainTextEdit(text);
  area->setObjectName(key);
  area->setPlaceholderText(hint);
  const int line = area->fontMetrics().lineSpacing();
  area->setMinimumHeight(line * minLines + 16);
  area->setMaximumHeight(line * maxLines + 16);
  return area;
}

// An edit targets the record, for example "/api/tenant/suppliers/12" for displayId 12. A create
// posts to the collection path.
QString recordPath(const QString &collection, const std::optional<Json> &record) {
  return record ? collection + u'/' + QString::number(displayId(*record)) : collection;
}

// Shows the sheet through the kit's save step; the saved name.
QCoro::Task<std::optional<QString>>
presentCatalogSheet(QWidget *context, AppState &state, QWidget *body, QWidget *focus, QString title,
                    QString subtitle, bool editing, QString path,
                    std::optional<QString> lockedMessage, FormDeleteButton::OnDelete onDelete,
                    QString deleteKey, FormSheet::Submit submit, std::shared_ptr<QString> savedName,
                    CatalogLateSuccess onLateSuccess) {
  FormSheet::Params params;
  params.appState = &state;
  params.title = std::move(title);
  params.subtitle = std::move(subtitle);
  params.body = body;
  // The guard describes the request this sheet will make: PUT on the record path when editing,
  // POST on the collection when creating.
  params.guardMethod = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
  params.guardPath = path;
  params.lockedMessage = std::move(lockedMessage);
  addFormDelete(params, state, std::move(onDelete), deleteKey, true);
  params.onSubmit = std::move(submit);
  co_return co_await saveRecordSheet(context, std::move(params), focus, std::move(savedName),
                                     std::move(onLateSuccess));
}

} // namespace

// The badge says active in the success tone, or inactive in the muted tone.
QWidget *activeBadge(AppState &state, bool active, QWidget *parent) {
  auto *badge = new StatusBadge(
      state.bilingual(active ? InventoryText::active : InventoryText::inactive),
      active ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true, parent);
  badge->setObjectName(QStringLiteral("catalog-active-badge"));
  return badge;
}

// Card layout: the bold title with caption lines under it, the status badge at the top right, and
// the action buttons added below by `addCardActions`.
QWidget *catalogCard(const QList<QWidget *> &actions, bool active, const QStringList &details,
                     AppState &state, const QString &title) {
  auto *card = new InventoryBox(Radius::md, true);
  card->setObjectName(QStringLiteral("catalog-card"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  auto *text = new QVBoxLayout;
  text->setSpacing(Spacing::xxs);
  KitLabel *name = catalogLine(title, TextRole::body, ColorRole::onSurface, card);
  setKitFont(name, TextSize::bodyMedium, 700);
  text->addWidget(name);
  for (const QString &line : details)
    text->addWidget(catalogLine(line, TextRole::caption, ColorRole::secondaryText, card));
  top->addLayout(text, 1);
  top->addWidget(activeBadge(state, active, card), 0, Qt::AlignTop);
  column->addLayout(top);
  addCardActions(column, card, actions);
  return card;
}

QCoro::Task<bool> saveCatalogRecord(AppState &state, Messenger messenger, bool creating,
                                    QString path, Json body, OperationKey key,
                                    std::shared_ptr<QString> savedName) {
  // The name is read before `body` is moved into the request. `savedName` is written only on
  // success, so it stays empty after a failed save.
  const QString name = jsonText(jsonAt(body, "name"));
  const bool saved = co_await sendRecordSave(state, std::move(path), std::move(body), !creating,
                                             std::move(key), std::move(messenger));
  if (saved) *savedName = name;
  co_return saved;
}

// The name is only trimmed, never nulled, because `submitCatalogForm` already refused a blank one.
Json inventoryCategoryBody(const QString &name, const QString &description, bool active) {
  Json body = Json::object();
  body["name"] = name.trimmed().toStdString();
  body["description"] = orNull(description);
  body["isActive"] = active;
  return body;
}

Json supplierBody(const QString &name, const QString &contactPerson, const QString &phone,
                  const QString &email, const QString &address, bool active) {
  Json body = Json::object();
  body["name"] = name.trimmed().toStdString();
  body["contactPerson"] = orNull(contactPerson);
  body["phone"] = orNull(phone);
  body["email"] = orNull(email);
  body["address"] = orNull(address);
  body["isActive"] = active;
  return body;
}

QCoro::Task<std::optional<QString>> InventoryCategoryFormSheet(
    QWidget *context, std::optional<Json> record, std::optional<QString> lockedMessage,
    FormDeleteButton::OnDelete onDelete, AppState &state, CatalogLateSuccess onLateSuccess) {
  const InventoryCategory category =
      record ? InventoryCategory::fromJson(*record) : InventoryCategory{};
  auto *body = new QWidget;
  // Shared, because the switch callback and the Submit body builder both outlive this call and
  // must see the same value. New records start active.
  auto active = std::make_shared<bool>(record ? category.isActive : true);
  QLineEdit *name =
      catalogField(QStringLiteral("category-name"), record ? category.name : QString(),
                   state.bilingual(InventoryText::categoryNameHint));
  name->setInputMethodHints(Qt::ImhPreferUppercase);
  QPlainTextEdit *description =
      catalogArea(QStringLiteral("category-description"), category.description.value_or(QString()),
                  state.bilingual(InventoryText::descriptionHint), 3, 5);
  SwitchRow *activeSwitch = inventoryActiveSwitch(
      QStringLiteral("category-active"), state, *active,
      state.bilingual(InventoryText::inactiveCategoriesNote), [active](bool on) { *active = on; });
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  const QString nameLabel = state.bilingual(InventoryText::categoryName);
  column->addWidget(new InventoryFieldGrid({
      {new FieldRow(nameLabel, name, true), true},
      {new FieldRow(state.bilingual(InventoryText::description), description), true},
      {activeSwitch, true},
  }));
  const QString path = recordPath(kCategoriesPath, record);
  AppState *s = &state;
  // QPointers let the Submit closure notice widgets destroyed after the sheet closes. Reading a
  // destroyed field gives empty text.
  QPointer<QWidget> held(body);
  QPointer<QLineEdit> heldName(name);
  QPointer<QPlainTextEdit> heldDescription(description);
  const bool creating = !record;
  auto savedName = std::make_shared<QString>();
  // Called once per submit attempt with that attempt's operation key. It builds fresh readers, so
  // each attempt reads the fields as they are at that moment.
  FormSheet::Submit submit = [s, held, heldName, heldDescription, active, nameLabel, creating, path,
                              savedName](OperationKey key) {
    std::function<QString()> readName = [heldName] {
      return heldName ? heldName->text() : QString();
    };
    std::function<Json()> makeBody = [heldName, heldDescription, active] {
      return inventoryCategoryBody(heldName ? heldName->text() : QString(),
                                   heldDescription ? heldDescription->toPlainText() : QString(),
                                   *active);
    };
    return submitCatalogForm(*s, held, nameLabel, std::move(readName), std::move(makeBody),
                             creating, path, key, savedName);
  };
  // Focus starts on the name field. The delete button gets a key of its own, and the result is the
  // saved name or empty.
  co_return co_await presentCatalogSheet(
      context, state, body, name,
      state.bilingual(record ? InventoryText::editCategory : InventoryText::addCategory),
      state.bilingual(InventoryText::categorySubtitle), record.has_value(), path,
      std::move(lockedMessage), std::move(onDelete), QStringLiteral("category-form-delete"),
      std::move(submit), savedName, std::move(onLateSuccess));
}

QCoro::Task<std::optional<QString>> SupplierFormSheet(QWidget *context, std::optional<Json> record,
                                                      std::optional<QString> lockedMessage,
                                                      FormDeleteButton::OnDelete onDelete,
                                                      AppState &state,
                                                      CatalogLateSuccess onLateSuccess) {
  // A new supplier starts from Supplier's defaults, which leave every optional field empty.
  const Supplier supplier = record ? Supplier::fromJson(*record) : Supplier{};
  auto *body = new QWidget;
  auto active = std::make_shared<bool>(record ? supplier.isActive : true);
  QLineEdit *name =
      catalogField(QStringLiteral("supplier-name"), record ? supplier.name : QString(),
                   state.bilingual(InventoryText::supplierNameHint));
  name->setInputMethodHints(Qt::ImhPreferUppercase);
  QLineEdit *contact =
      catalogField(QStringLiteral("supplier-contact"), supplier.contactPerson.value_or(QString()),
                   state.bilingual(InventoryText::contactPersonHint));
  contact->setInputMethodHints(Qt::ImhPreferUppercase);
  QLineEdit *phone =
      catalogField(QStringLiteral("supplier-phone"), supplier.phone.value_or(QString()),
                   state.bilingual(InventoryText::phoneHint));
  // Input hints for phone digits and for email characters.
  phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  QLineEdit *email =
      catalogField(QStringLiteral("supplier-email"), supplier.email.value_or(QString()),
                   state.bilingual(InventoryText::emailHint));
  email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  QPlainTextEdit *address =
      catalogArea(QStringLiteral("supplier-address"), supplier.address.value_or(QString()),
                  state.bilingual(InventoryText::addressHint), 2, 4);
  SwitchRow *activeSwitch = inventoryActiveSwitch(
      QStringLiteral("supplier-active"), state, *active,
      state.bilingual(InventoryText::inactiveSuppliersNote), [active](bool on) { *active = on; });
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  const QString nameLabel = state.bilingual(InventoryText::supplierName);
  // Contact and phone are the only pairs passed false as the second member.
  column->addWidget(new InventoryFieldGrid({
      {new FieldRow(nameLabel, name, true), true},
      {new FieldRow(state.bilingual(InventoryText::contactPerson), contact), false},
      {new FieldRow(state.bilingual(InventoryText::phone), phone), false},
      {new FieldRow(state.bilingual(InventoryText::email), email), true},
      {new FieldRow(state.bilingual(InventoryText::address), address), true},
      {activeSwitch, true},
  }));
  const QString path = recordPath(kSuppliersPath, record);
  AppState *s = &state;
  QPointer<QWidget> held(body);
  QPointer<QLineEdit> n(name), c(contact), p(phone), e(email);
  QPointer<QPlainTextEdit> a(address);
  const bool creating = !record;
  auto savedName = std::make_shared<QString>();
  FormSheet::Submit submit = [s, held, n, c, p, e, a, active, nameLabel, creating, path,
                              savedName](OperationKey key) {
    std::function<QString()> readName = [n] { return n ? n->text() : QString(); };
    std::function<Json()> makeBody = [n, c, p, e, a, active] {
      // Reads a field's text, or "" once the field is gone.
      auto text = [](const QPointer<QLineEdit> &field) {
        return field ? field->text() : QString();
      };
      return supplierBody(text(n), text(c), text(p), text(e), a ? a->toPlainText() : QString(),
                          *active);
    };
    return submitCatalogForm(*s, held, nameLabel, std::move(readName), std::move(makeBody),
                             creating, path, key, savedName);
  };
  co_return co_await presentCatalogSheet(
      context, state, body, name,
      state.bilingual(record ? InventoryText::editSupplier : InventoryText::addSupplier),
      state.bilingual(InventoryText::supplierSubtitle), record.has_value(), path,
      std::move(lockedMessage), std::move(onDelete), QStringLiteral("supplier-form-delete"),
      std::move(submit), savedName, std::move(onLateSuccess));
}

// The cell is supplied by the caller; sorting and export use the plain name from `name`.
AdminColumn inventoryNameColumn(AppState &state, std::function<QString(const Json &)> name,
                                std::function<QWidget *(const Json &)> cell, int flex) {
  AdminColumn column;
  column.key = QStringLiteral("name");
  column.label = state.bilingual(InventoryText::name);
  column.cell = std::move(cell);
  column.value = [name = std::move(name)](const Json &row) {
    return Json(name(row).toStdString());
  };
  column.sortable = true;
  column.flex = flex;
  return column;
}

AdminColumn inventoryActiveColumn(AppState &state, std::function<bool(const Json &)> active,
                                  std::function<QWidget *(QWidget *)> place,
                                  std::function<Json(const Json &)> value) {
  // The state is captured by pointer, so it must outlive the column. `place` wraps the badge for
  // the cell.
  AppState *s = &state;
  AdminColumn column;
  column.key = QStringLiteral("isActive");
  column.label = state.bilingual(InventoryText::status);
  column.cell = [s, active, place = std::move(place)](const Json &row) -> QWidget * {
    return place(activeBadge(*s, active(row)));
  };
  column.value = std::move(value);
  return column;
}

namespace {

QWidget *catalogStatusCell(QWidget *badge) { return listCell(badge); }

} // namespace

// Categories show two columns: the name with its description beneath (flex 3), then the status.
QList<AdminColumn> inventoryCategoryColumns(AppState &state) {
  QList<AdminColumn> columns;
  columns << inventoryNameColumn(
      state, [](const Json &row) { return InventoryCategory::fromJson(row).name; },
      [](const Json &row) -> QWidget * {
        const InventoryCategory category = InventoryCategory::fromJson(row);
        return boldName(category.name, category.description);
      },
      3);
  columns << inventoryActiveColumn(
      state, [](const Json &row) { return InventoryCategory::fromJson(row).isActive; },
      &catalogStatusCell,
      [](const Json &row) { return Json(InventoryCategory::fromJson(row).isActive); });
  return columns;
}

QList<AdminColumn> supplierColumns(AppState &state) {
  QList<AdminColumn> columns;
  columns << inventoryNameColumn(
      state, [](const Json &row) { return Supplier::fromJson(row).name; },
      [](const Json &row) -> QWidget * { return boldName(Supplier::fromJson(row).name); }, 2);
  // Builds a column for an optional Supplier text field through a pointer to member. A missing
  // value shows "-" in the cell but exports as "".
  auto plain = [](const char *key, const QString &label, std::optional<QString> Supplier::*field,
                  ColorRole ink, int flex) {
    AdminColumn column;
    column.key = QString::fromLatin1(key);
    column.label = label;
    column.cell = [field, ink](const Json &row) -> QWidget * {
      // Each cell parses the whole row again to get this one field.
      const std::optional<QString> text = Supplier::fromJson(row).*field;
      return listCell(catalogLine(text.value_or(QStringLiteral("-")), TextRole::body, ink));
    };
    column.value = [field](const Json &row) {
      return Json((Supplier::fromJson(row).*field).value_or(QString()).toStdString());
    };
    column.flex = flex;
    return column;
  };
  columns << plain("contactPerson", state.bilingual(InventoryText::contactPerson),
                   &Supplier::contactPerson, ColorRole::secondaryText, 1);
  columns << plain("phone", state.bilingual(InventoryText::phone), &Supplier::phone,
                   ColorRole::onSurface, 1);
  columns << plain("email", state.bilingual(InventoryText::email), &Supplier::email,
                   ColorRole::secondaryText, 2);
  columns << inventoryActiveColumn(
      state, [](const Json &row) { return Supplier::fromJson(row).isActive; }, &catalogStatusCell,
      [](const Json &row) { return Json(Supplier::fromJson(row).isActive); });
  return columns;
}

namespace detail {

// The base is built from `config` before `_config` takes it by move. Bases are initialised before
// members, so that order is required.
CatalogScreen::CatalogScreen(AppState &state, CatalogConfig config, QWidget *parent)
    : InventoryListScreen(state,
                          inventoryListFields(config.keyPrefix, config.module,
                                              QStringLiteral("Catalog"), QStringLiteral("Catalog"),
                                              config.texts.path, config.addLabel,
                                              config.deleteMessage, config.idOf, config.nameOf),
                          config.texts, parent),
      _config(std::move(config)) {
  setObjectName(_config.keyPrefix + QStringLiteral("-catalog-screen"));
  _start(_makeTable());
}

CatalogScreen::~CatalogScreen() = default;

// Adds an outlined refresh button that starts `_load` without waiting for it. The QPointer makes a
// click after the screen is destroyed do nothing.
PageHeader::Fields CatalogScreen::_headerTexts() {
  PageHeader::Fields fields = InventoryListScreen::_headerTexts();
  QPointer<CatalogScreen> self(this);
  auto *refresh = new QPushButton(kitIcon(KitIcon::refresh, ColorRole::onSurface), QString());
  refresh->setObjectName(_config.keyPrefix + QStringLiteral("-refresh"));
  refresh->setToolTip(_state.bilingual(UiText::refresh));
  refresh->setAccessibleName(_state.bilingual(UiText::refresh));
  setButtonKind(refresh, ButtonKind::outlined);
  connect(refresh, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Catalog load"));
  });
  fields.actions << refresh;
  return fields;
}

// Columns come from the config on each call, so labels follow the current language.
void CatalogScreen::_setTableFields() {
  AdminDataTableFields fields = _inventoryTable(_tableBasics());
  fields.columns = _config.columns(_state);
  table()->setFields(std::move(fields));
}

QWidget *CatalogScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  return _config.cardBuilder(_state, row, actions);
}

QCoro::Task<> CatalogScreen::_export() {
  co_await _exportRows(_config.exportPrefix, _config.columns(_state));
}

// The config's opener is copied to a local, so the callable that runs is not this screen's member.
QCoro::Task<std::optional<QString>> CatalogScreen::_showForm(std::optional<Json> row,
                                                             FormParts parts) {
  const auto opener = _config.formOpener;
  co_return co_await opener(this, std::move(row), parts.locked, parts.onDelete, _state,
                            parts.onLateSuccess);
}

} // namespace detail

namespace {

// With the "category" prefix the screen is named "category-catalog-screen" and its button
// "category-refresh".
detail::CatalogConfig categoriesConfig() {
  detail::CatalogConfig c;
  c.module = QStringLiteral("inventory");
  c.keyPrefix = QStringLiteral("category");
  c.exportPrefix = QStringLiteral("inventory_categories");
  c.addLabel = InventoryText::addCategory;
  c.deleteMessage = InventoryText::deleteCategoryMessage;
  c.texts.path = kCategoriesPath;
  c.texts.title = InventoryText::inventoryCategories;
  c.texts.icon = KitIcon::inventory;
  c.texts.created = InventoryText::categoryCreated;
  c.texts.updated = InventoryText::categoryUpdated;
  c.texts.searchHint = InventoryText::searchCategories;
  c.texts.emptyTitle = InventoryText::noCategoriesYet;
  c.texts.emptyMessage = InventoryText::createFirstCategory;
  c.columns = &inventoryCategoryColumns;
  c.formOpener = [](QWidget *context, std::optional<Json> record, std::optional<QString> locked,
                    FormDeleteButton::OnDelete onDelete, AppState &state, CatalogLateSuccess late) {
    return InventoryCategoryFormSheet(context, std::move(record), std::move(locked),
                                      std::move(onDelete), state, std::move(late));
  };
  // The card's only detail line is the description, when there is one.
  c.cardBuilder = [](AppState &state, const Json &row, const QList<QWidget *> &actions) {
    const InventoryCategory category = InventoryCategory::fromJson(row);
    QStringList details;
    if (category.description) details << *category.description;
    return catalogCard(actions, category.isActive, details, state, category.name);
  };
  c.idOf = [](const Json &row) { return InventoryCategory::fromJson(row).id; };
  c.nameOf = [](const Json &row) { return InventoryCategory::fromJson(row).name; };
  return c;
}

// Suppliers use module "suppliers" and exports named with the "suppliers" prefix.
detail::CatalogConfig suppliersConfig() {
  detail::CatalogConfig c;
  c.module = QStringLiteral("suppliers");
  c.keyPrefix = QStringLiteral("supplier");
  c.exportPrefix = QStringLiteral("suppliers");
  c.addLabel = InventoryText::addSupplier;
  c.deleteMessage = InventoryText::deleteSupplierMessage;
  c.texts.path = kSuppliersPath;
  c.texts.title = InventoryText::suppliers;
  c.texts.icon = KitIcon::storefront;
  c.texts.created = InventoryText::supplierCreated;
  c.texts.updated = InventoryText::supplierUpdated;
  c.texts.searchHint = InventoryText::searchSuppliers;
  c.texts.emptyTitle = InventoryText::noSuppliersYet;
  c.texts.emptyMessage = InventoryText::addSuppliersMessage;
  c.columns = &supplierColumns;
  c.formOpener = [](QWidget *context, std::optional<Json> record, std::optional<QString> locked,
                    FormDeleteButton::OnDelete onDelete, AppState &state, CatalogLateSuccess late) {
    return SupplierFormSheet(context, std::move(record), std::move(locked), std::move(onDelete),
                             state, std::move(late));
  };
  c.cardBuilder = [](AppState &state, const Json &row, const QList<QWidget *> &actions) {
    const Supplier supplier = Supplier::fromJson(row);
    QStringList details;
    // Contact, phone and email in that order, skipping absent ones. The address appears neither on
    // cards nor in columns.
    for (const auto &line : {supplier.contactPerson, supplier.phone, supplier.email})
      if (line) details << *line;
    return catalogCard(actions, supplier.isActive, details, state, supplier.name);
  };
  c.idOf = [](const Json &row) { return Supplier::fromJson(row).id; };
  c.nameOf = [](const Json &row) { return Supplier::fromJson(row).name; };
  return c;
}

} // namespace

InventoryCategoriesScreen::InventoryCategoriesScreen(AppState &state, QWidget *parent)
    : detail::CatalogScreen(state, categoriesConfig(), parent) {}

SuppliersScreen::SuppliersScreen(AppState &state, QWidget *parent)
    : detail::CatalogScreen(state, suppliersConfig(), parent) {}

} // namespace kordal
