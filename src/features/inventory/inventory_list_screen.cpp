/*
 * Sets up the inventory lists on the kit's list screen and holds the behaviour they share.
 * inventoryListFields derives the record path and the row id from one idOf function, so the edit
 * keys and the record paths use the same number. _read loads the collection and turns any failure
 * into text instead of throwing. _edit opens the form through the overridable _showForm, then
 * shows a snack and reloads only when a name comes back. _exportRows captures by value what the
 * CSV needs, so the text can be built on the export worker.
 */
#include "features/inventory/inventory_list_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/inventory/inventory_reads.h"
#include "features/inventory/inventory_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_texts.h"

#include <QPointer>

namespace kordal {

ListScreen::Fields inventoryListFields(const QString &key, const QString &permission,
                                       const QString &listName, const QString &itemName,
                                       const QString &path, const BilingualText &addText,
                                       const BilingualText &deleteMessage,
                                       std::function<qint64(const Json &)> idOf,
                                       std::function<QString(const Json &)> nameOf) {
  ListScreen::Fields f;
  f.itemKey = key;
  f.listKey = key;
  f.listName = listName;
  f.itemName = itemName;
  f.addText = addText;
  f.exportText = InventoryText::exportCsv;
  f.editText = UiText::edit;
  f.deleteTitle = InventoryText::areYouSure;
  f.deleteMessage = deleteMessage;
  // With path "inventory/items" and an idOf giving 12, the record path is "inventory/items/12".
  f.rowPath = [path, idOf](const Json &row) -> QString {
    return path + u'/' + QString::number(idOf(row));
  };
  f.rowName = std::move(nameOf);
  f.rowId = [idOf](const Json &row) { return QString::number(idOf(row)); };
  f.permissionKey = permission;
  f.addWord = QStringLiteral("new");
  f.exportKey = QStringLiteral("inventory-export");
  f.addFrom = WindowSize::medium;
  f.blockedAdd = ListScreen::Fields::BlockedAdd::lockedForm;
  return f;
}

InventoryListScreen::InventoryListScreen(AppState &state, Fields fields, InventoryListTexts texts,
                                         QWidget *parent)
    : ListScreen(state, std::move(fields), parent), _texts(std::move(texts)) {}

InventoryListScreen::~InventoryListScreen() = default;

std::optional<QString> InventoryListScreen::writeBlock(const QString &method) const {
  // POST maps to ".create" and PUT to ".edit"; every other method, DELETE included, falls to
  // ".delete", and the suffix is added to the permission stem.
  const QString action = method == u"POST"  ? QStringLiteral(".create")
                         : method == u"PUT" ? QStringLiteral(".edit")
                                            : QStringLiteral(".delete");
  return inventoryWriteBlock(_state, method, _texts.path, _permissionStem() + action);
}

QCoro::Task<ListRead> InventoryListScreen::_read() {
  ListRead read;
  try {
    // inventoryRows is called without its soft argument here.
    read.reply = co_await inventoryRows(_state, _texts.path);
  } catch (...) {
    // Any exception is caught, so the task always returns: either a reply or a failure text, with
    // the other left at its default.
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

PageHeader::Fields InventoryListScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(_texts.title);
  fields.icon = _texts.icon;
  // While loading, no subtitle is set, so "0 total" never shows before the rows arrive.
  if (!loading())
    fields.subtitle =
        QString::number(rows().size()) + u' ' + _state.bilingual(InventoryText::totalWord);
  return fields;
}

Json InventoryListScreen::_headerInputs() const {
  // Holds the same two values that _headerTexts reads, the row count and the loading flag.
  return Json{{"count", rows().size()}, {"loading", loading()}};
}

AdminDataTableFields InventoryListScreen::_inventoryTable(AdminDataTableFields fields) const {
  fields.searchHint = _state.bilingual(_texts.searchHint);
  fields.emptyTitle = _state.bilingual(_texts.emptyTitle);
  fields.emptyMessage = _state.bilingual(_texts.emptyMessage);
  fields.maxTableHeight = 560;
  return fields;
}

QCoro::Task<bool> InventoryListScreen::_edit(std::optional<Json> row) {
  // The screen can be destroyed while the form is awaited; self turns null then, and each use
  // after an await checks it first.
  QPointer<InventoryListScreen> self(this);
  FormParts parts = _formParts(row, _texts.created, _texts.updated);
  // The form's Delete asks first, and is there only where the delete may go.
  parts.onDelete = {};
  // writeBlock gives no text when the delete is allowed, so only an existing row with an allowed
  // delete gets the button.
  if (row && !writeBlock(QStringLiteral("DELETE"))) {
    // The row is copied into held here because it is moved into _showForm below.
    const Json held = *row;
    parts.onDelete = [self, held] { return self ? self->_confirmDelete(held) : nothingDone(); };
  }
  const std::optional<QString> name = co_await _showForm(std::move(row), parts);
  if (!self || !name) co_return false;
  // Reads, for example, "Updated · Flour": the text in parts.done, then the name the form
  // returned.
  showSnack(self, parts.done + QStringLiteral(" · ") + *name);
  co_await self->_load();
  co_return true;
}

// Returns none, so a list that overrides neither this nor _openForm never reports a save.
QCoro::Task<std::optional<QString>> InventoryListScreen::_showForm(std::optional<Json>, FormParts) {
  co_return std::nullopt;
}

QCoro::Task<> InventoryListScreen::_openForm(std::optional<Json> editing) {
  const bool saved = co_await _edit(std::move(editing));
  // Only the form run matters here; _edit has already shown the snack and reloaded on a save.
  Q_UNUSED(saved);
}

QCoro::Task<> InventoryListScreen::_exportRows(QString stem, QList<AdminColumn> columns,
                                               QString filter,
                                               std::function<Json(const Json &rows)> pick) {
  // Named, not a temporary of the co_await.
  std::function<QString()> text =
      [texts = inventoryCsvTexts(_state, _state.bilingual(_texts.title), columns, filter),
       rows = sharedRows(),
       pick = std::move(pick)] { return inventoryCsv(texts, pick ? pick(*rows) : *rows); };
  co_await _exportCsv(std::move(stem), std::move(text), ExportTextOn::worker);
}

} // namespace kordal
