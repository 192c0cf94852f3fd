#pragma once
// The restaurant's dishes: a list page with the product code, picture, name and category,
// price, preparation time and status badges of every item, four filters, a search by name or
// product code, multi-select with the image-list export and the bulk delete, row edit and
// delete, the CSV export of the filtered rows, and the item form sheet that creates or edits an
// item with its variations, combo lines and branch availability.

#include "core/json.h"
#include "core/operation_key.h"
#include "features/menu/model/menu_items_list.h"
#include "features/menu/model/menu_rows.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_list_screen.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;
class MenuItemFormContent;
struct MenuItemFormState;

// The lists an edited item had when its sheet opened; a save compares with them.
struct MenuItemPrevious {
  QList<VariationForm> variations;
  QList<ComboItemForm> comboItems;
};

class MenuItemsScreen : public ListScreen {
  Q_OBJECT
public:
  explicit MenuItemsScreen(AppState &state, QWidget *parent = nullptr);
  ~MenuItemsScreen() override;

  bool deleting() const { return bulkDeleting(); }
  const Json &items() const { return rows(); }
  const Json &categories() const { return _categories; }
  const Json &kitchens() const { return _kitchens; }
  const Json &outlets() const { return _outlets; }
  const Json &branches() const { return _branches; }
  const MenuItemFilters &filters() const { return _filters; }
  // The filter of that key ("category", "active", "branch", "featured") set to the value.
  void setFilter(const QString &key, const QString &value);
  // The items the four filters let through.
  Json visibleRows() const;
  // The filter line of the report export; empty with every filter at "all".
  QString filterSummary() const;

  // The six columns; the branches only feed the "Off at" badge.
  static QList<AdminColumn> menuItemColumns(AppState &state, const Json &categories,
                                            const Json &branches = Json::array());

  QCoro::Task<> load() { return _load(); }
  QCoro::Task<> openForm(std::optional<Json> row) { return _openForm(std::move(row)); }
  QCoro::Task<> openQuickAdd();
  QCoro::Task<> deleteRow(Json row);
  // The bulk delete of every selected item.
  QCoro::Task<> deleteSelected();
  QCoro::Task<> exportCsv() { return _export(); }
  QCoro::Task<> exportSelected(QList<Json> rows);
  QCoro::Task<std::optional<qint64>> createCategoryInline(QString name);

  std::optional<QString> writeBlock(const QString &method) const override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  QCoro::Task<> _export() override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  QCoro::Task<bool> _delete(Json row) override;
  QList<QWidget *> _selectionActions(const QList<Json> &rows) override;

private:
  friend QCoro::Task<std::optional<qint64>> menuCategoryInline(QPointer<MenuItemsScreen> self,
                                                               QString name);

  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  std::optional<BulkDelete> _bulkDelete() const override;
  bool _mayCreate() const override;
  bool _mayEdit() const override;
  bool _mayDelete() const override;
  PageHeader::Fields _headerTexts() override;
  Json _headerInputs() const override;
  QList<QWidget *> _headerActions() override;
  void _setTableFields() override;
  Json _tableInputs() const override;
  void _setCategories(Json categories);

  OperationKey _inlineCategoryKey; // the item form's quick category, until one is made
  Json _categories = Json::array();
  Json _kitchens = Json::array();
  Json _outlets = Json::array();
  Json _branches = Json::array();
  MenuItemFilters _filters;
  // Bumped when the lists beside the items change.
  int _listsGeneration = 0;
};

} // namespace kordal
