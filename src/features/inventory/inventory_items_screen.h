#pragma once
// The stock items page: every item with its stock, minimum, unit cost, supplier, category and
// status; a low-stock banner counted over all items, category and stock-level filters, the CSV
// of the filtered list, and the item form sheet for a permitted user.

#include "core/json.h"
#include "features/inventory/inventory_list_screen.h"
#include "features/inventory/model/inventory_model.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_form_fields.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace kordal {

class AppState;

// The body of a create or update, keys in the server's order: trimmed name, SKU (null when
// blank), category and supplier (null for "none" or a choice that is not a number), trimmed
// unit, the three numbers as two-decimal texts, the active flag.
Json inventoryItemBody(const QString &name, const QString &sku, const QString &categoryChoice,
                       const QString &supplierChoice, const QString &unit,
                       const QString &currentStock, const QString &minimumStock,
                       const QString &unitCost, bool active);

// The columns of the page, also those of its CSV; names come from the loaded lists.
QList<AdminColumn> inventoryItemColumns(AppState &state,
                                        const std::vector<InventoryCategory> &categories,
                                        const std::vector<Supplier> &suppliers);

// The items that pass the category filter (an id, or "all") and the stock filter ("low" or any
// other for all), in order.
Json inventoryItemsShown(const Json &rows, const QString &categoryFilter,
                         const QString &stockFilter);

// The item form: the saved item's name, none when closed without a save. onLateSuccess runs
// with the name when a save ends after the sheet was dismissed.
QCoro::Task<std::optional<QString>> InventoryItemFormSheet(
    QWidget *context, std::vector<InventoryCategory> categories, std::optional<InventoryItem> item,
    std::optional<QString> lockedMessage, FormDeleteButton::OnDelete onDelete, AppState &state,
    std::vector<Supplier> suppliers, std::function<void(const QString &)> onLateSuccess = {});

class InventoryItemsScreen : public InventoryListScreen {
public:
  explicit InventoryItemsScreen(AppState &state, QWidget *parent = nullptr);
  ~InventoryItemsScreen() override;

  const Json &items() const { return rows(); }
  const std::vector<InventoryCategory> &categories() const { return _categories; }
  const std::vector<Supplier> &suppliers() const { return _suppliers; }
  const QString &categoryFilter() const { return _categoryFilter; }
  const QString &stockFilter() const { return _stockFilter; }

  // The loaded items that pass the category and stock filters, in order.
  Json visibleRows() const;
  // The number of low items among all loaded ones.
  int lowCount() const;
  // The export's filter line: the category's name and "Low stock only", the ones that apply.
  QString filterLine() const;
  void setCategoryFilter(const QString &value);
  void setStockFilter(const QString &value);
  // The banner's tap: "low" back to "all", anything else to "low".
  void toggleLowStock();

  QString _categoryName(const InventoryItem &item) const;
  QString _supplierName(const InventoryItem &item) const;

  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  QCoro::Task<> _export() override;

private:
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  Json _tableInputs() const override;
  void _setTableFields() override;
  void _updateParts() override;
  QCoro::Task<std::optional<QString>> _showForm(std::optional<Json> row, FormParts parts) override;
  QWidget *_buildBanner();

  std::vector<InventoryCategory> _categories;
  std::vector<Supplier> _suppliers;
  QString _categoryFilter = QStringLiteral("all");
  QString _stockFilter = QStringLiteral("all");
  Json _bannerShown;
};

} // namespace kordal
