#pragma once
// The inventory catalogs: categories and suppliers. One list page, configured twice: a table on
// wide windows and cards on narrow ones, searched, exported as CSV; a permitted user adds, edits
// and deletes records in a form sheet.

#include "core/bilingual_text.h"
#include "core/json.h"
#include "features/inventory/inventory_list_screen.h"
#include "features/inventory/model/inventory_model.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace kordal {

class AppState;

// "Active" (success) or "Inactive" (muted), small with a dot.
QWidget *activeBadge(AppState &state, bool active, QWidget *parent = nullptr);
// The sortable column "name" of the row's name, drawn by cell.
AdminColumn inventoryNameColumn(AppState &state, std::function<QString(const Json &)> name,
                                std::function<QWidget *(const Json &)> cell, int flex);
// The column "isActive": the row's active badge in the cell that place makes, valued by value.
AdminColumn inventoryActiveColumn(AppState &state, std::function<bool(const Json &)> active,
                                  std::function<QWidget *(QWidget *)> place,
                                  std::function<Json(const Json &)> value);
// The card of one row: the title, each detail line, the active badge and the row's actions.
QWidget *catalogCard(const QList<QWidget *> &actions, bool active, const QStringList &details,
                     AppState &state, const QString &title);

// Sends the record (POST when creating, else PUT) and keeps the body's name in savedName; a
// failure shows "Something went wrong · …". True when saved.
QCoro::Task<bool> saveCatalogRecord(AppState &state, Messenger messenger, bool creating,
                                    QString path, Json body, OperationKey key,
                                    std::shared_ptr<QString> savedName);

// The request bodies of the two forms: trimmed texts, blanks as null.
Json inventoryCategoryBody(const QString &name, const QString &description, bool active);
Json supplierBody(const QString &name, const QString &contactPerson, const QString &phone,
                  const QString &email, const QString &address, bool active);

// The form openers: the saved record's name, none when closed without a save. onLateSuccess
// runs with the name when a save ends after the sheet was dismissed.
using CatalogLateSuccess = std::function<void(const QString &name)>;
QCoro::Task<std::optional<QString>> InventoryCategoryFormSheet(
    QWidget *context, std::optional<Json> record, std::optional<QString> lockedMessage,
    FormDeleteButton::OnDelete onDelete, AppState &state, CatalogLateSuccess onLateSuccess = {});
QCoro::Task<std::optional<QString>> SupplierFormSheet(QWidget *context, std::optional<Json> record,
                                                      std::optional<QString> lockedMessage,
                                                      FormDeleteButton::OnDelete onDelete,
                                                      AppState &state,
                                                      CatalogLateSuccess onLateSuccess = {});

namespace detail {

struct CatalogConfig {
  QString module;
  QString keyPrefix;
  QString exportPrefix;
  BilingualText addLabel{"", ""};
  BilingualText deleteMessage{"", ""};
  InventoryListTexts texts;
  std::function<QList<AdminColumn>(AppState &)> columns;
  std::function<QCoro::Task<std::optional<QString>>(
      QWidget *, std::optional<Json>, std::optional<QString>, FormDeleteButton::OnDelete,
      AppState &, CatalogLateSuccess)>
      formOpener;
  std::function<QWidget *(AppState &, const Json &, const QList<QWidget *> &)> cardBuilder;
  std::function<qint64(const Json &)> idOf;
  std::function<QString(const Json &)> nameOf;
};

// The list page of one catalog, with a Refresh button in its header.
class CatalogScreen : public InventoryListScreen {
public:
  CatalogScreen(AppState &state, CatalogConfig config, QWidget *parent = nullptr);
  ~CatalogScreen() override;

  const CatalogConfig &config() const { return _config; }

  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  QCoro::Task<> _export() override;

private:
  QCoro::Task<std::optional<QString>> _showForm(std::optional<Json> row, FormParts parts) override;
  PageHeader::Fields _headerTexts() override;
  void _setTableFields() override;

  CatalogConfig _config;
};

} // namespace detail

class InventoryCategoriesScreen : public detail::CatalogScreen {
public:
  explicit InventoryCategoriesScreen(AppState &state, QWidget *parent = nullptr);
};

class SuppliersScreen : public detail::CatalogScreen {
public:
  explicit SuppliersScreen(AppState &state, QWidget *parent = nullptr);
};

// The columns of each page, also those of its CSV.
QList<AdminColumn> inventoryCategoryColumns(AppState &state);
QList<AdminColumn> supplierColumns(AppState &state);

} // namespace kordal
