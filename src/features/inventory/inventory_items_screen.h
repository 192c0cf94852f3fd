#pragma once
// The stock items page: every item with its stock, minimum, unit cost, supplier, category and
// status; a low-stock banner counted over all items, category and stock-level filters, the CSV
// of the filtered list, and the item form sheet for a permitted user.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "features/inventory/model/inventory_model.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace kordal {

class AdminDataTable;
class AppState;
struct AuthSession;
class ListPage;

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

// The item form: true when it saved. lateSuccess runs when a save ends after the sheet was
// dismissed.
QCoro::Task<bool>
InventoryItemFormSheet(QWidget *context, std::vector<InventoryCategory> categories,
                       std::optional<InventoryItem> item, std::optional<QString> lockedMessage,
                       FormDeleteButton::OnDelete onDelete, AppState &state,
                       std::vector<Supplier> suppliers, std::function<void()> lateSuccess = {});

class InventoryItemsScreen : public QWidget {
public:
  explicit InventoryItemsScreen(AppState &state, QWidget *parent = nullptr);
  ~InventoryItemsScreen() override;

  const Json &items() const { return _items; }
  const std::vector<InventoryCategory> &categories() const { return _categories; }
  const std::vector<Supplier> &suppliers() const { return _suppliers; }
  const QString &categoryFilter() const { return _categoryFilter; }
  const QString &stockFilter() const { return _stockFilter; }
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }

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

  QCoro::Task<> _refresh();
  QCoro::Task<bool> _edit(std::optional<Json> row);
  QList<QWidget *> _rowActions(const Json &row);
  QCoro::Task<bool> _confirmDelete(Json row);
  QCoro::Task<> _export();

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  QWidget *_buildBanner();
  void _setTableFields();
  bool _may(const char *permission) const;
  void _startRefresh();

  AppState &_state;
  Json _items = Json::array();
  std::vector<InventoryCategory> _categories;
  std::vector<Supplier> _suppliers;
  QString _categoryFilter = QStringLiteral("all");
  QString _stockFilter = QStringLiteral("all");
  bool _loading = true;
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _bannerShown;
  Json _tableShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
