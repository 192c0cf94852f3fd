#pragma once
// The frame of the inventory list pages (stock items, categories, suppliers) on the kit's list
// screen: the collection's read, its write check with the inventory texts, the "N total"
// subtitle, the header's Add from medium windows, the lock shown only in the form, the form's
// Delete that asks first and the reload after a save.

#include "core/bilingual_text.h"
#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_screen.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace kordal {

class AppState;

struct InventoryListTexts {
  // The collection's path: the read, the record paths and the write check.
  QString path;
  BilingualText title{"", ""};
  KitIcon icon = KitIcon::inventory;
  // "<created> · <name>", "<updated> · <name>" after a save.
  BilingualText created{"", ""};
  BilingualText updated{"", ""};
  BilingualText searchHint{"", ""};
  BilingualText emptyTitle{"", ""};
  BilingualText emptyMessage{"", ""};
};

// The list screen's fields of an inventory list: keys "<key>-new", "<key>-fab", "<key>-edit-<id>",
// "<key>-header", "<key>-table", the shared "inventory-export", permissions "<permission>.…".
ListScreen::Fields inventoryListFields(const QString &key, const QString &permission,
                                       const QString &listName, const QString &itemName,
                                       const QString &path, const BilingualText &addText,
                                       const BilingualText &deleteMessage,
                                       std::function<qint64(const Json &)> idOf,
                                       std::function<QString(const Json &)> nameOf);

class InventoryListScreen : public ListScreen {
public:
  ~InventoryListScreen() override;

  // The inventory refusal of a write to the collection, by the method's permission.
  std::optional<QString> writeBlock(const QString &method) const override;

  QCoro::Task<> _refresh() { return _load(); }
  // The form of a new record (none) or the row; true when it saved and the list reloaded.
  QCoro::Task<bool> _edit(std::optional<Json> row);
  QCoro::Task<> _openForm(std::optional<Json> editing) override;

protected:
  InventoryListScreen(AppState &state, Fields fields, InventoryListTexts texts,
                      QWidget *parent = nullptr);

  // Shows the record's sheet with the lock, the Delete and the late success; the saved name.
  // A list whose records open as pages overrides _openForm instead.
  virtual QCoro::Task<std::optional<QString>> _showForm(std::optional<Json> row, FormParts parts);

  QCoro::Task<ListRead> _read() override;
  PageHeader::Fields _headerTexts() override;
  Json _headerInputs() const override;
  // The basics with the search hint, the empty texts and the table's height.
  AdminDataTableFields _inventoryTable(AdminDataTableFields fields) const;
  // The CSV of the loaded rows, those that pick keeps when given, under the columns, titled,
  // with the filter line when not blank. Made on the export worker: pick must read only what
  // it holds.
  QCoro::Task<> _exportRows(QString stem, QList<AdminColumn> columns, QString filter = {},
                            std::function<Json(const Json &rows)> pick = {});

  const InventoryListTexts &texts() const { return _texts; }

private:
  InventoryListTexts _texts;
};

} // namespace kordal
