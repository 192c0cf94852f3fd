#pragma once
// The restaurant's dishes: a list page with the product code, picture, name and category,
// price, preparation time and status badges of every item, four filters, a search by name or
// product code, multi-select with the image-list export and the bulk delete, row edit and
// delete, the CSV export of the filtered rows, and the item form sheet that creates or edits an
// item with its variations, combo lines and branch availability.

#include "core/json.h"
#include "features/menu/model/menu_items_list.h"
#include "features/menu/model/menu_rows.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

class QPushButton;

namespace kordal {

class AdminDataTable;
class AppState;
class ListPage;
class MenuItemFormContent;
struct AuthSession;
struct MenuItemFormState;
template <typename T> class StateSlice;

// The lists an edited item had when its sheet opened; a save compares with them.
struct MenuItemPrevious {
  QList<VariationForm> variations;
  QList<ComboItemForm> comboItems;
};

class MenuItemsScreen : public QWidget {
  Q_OBJECT
public:
  explicit MenuItemsScreen(AppState &state, QWidget *parent = nullptr);
  ~MenuItemsScreen() override;

  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  bool deleting() const { return _deleting; }
  const Json &items() const { return _items; }
  const Json &categories() const { return _categories; }
  const Json &kitchens() const { return _kitchens; }
  const Json &outlets() const { return _outlets; }
  const Json &branches() const { return _branches; }
  const std::optional<QString> &error() const { return _error; }
  const MenuItemFilters &filters() const { return _filters; }
  // The filter of that key ("category", "active", "branch", "featured") set to the value.
  void setFilter(const QString &key, const QString &value);
  const QSet<RowId> &selected() const { return _selected; }
  void setSelected(QSet<RowId> selected);
  // The items the four filters let through.
  Json visibleRows() const;
  // The filter line of the report export; empty with every filter at "all".
  QString filterSummary() const;
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  int loads() const { return _loads; }

  // The six columns; the branches only feed the "Off at" badge.
  static QList<AdminColumn> menuItemColumns(AppState &state, const Json &categories,
                                            const Json &branches = Json::array());

  QCoro::Task<> load();
  QCoro::Task<> openForm(std::optional<Json> row);
  QCoro::Task<> openQuickAdd();
  QCoro::Task<> deleteRow(Json row);
  QCoro::Task<> deleteSelected();
  QCoro::Task<> exportCsv();
  QCoro::Task<> exportSelected(QList<Json> rows);
  QCoro::Task<std::optional<qint64>> createCategoryInline(QString name);

protected:
  void showEvent(QShowEvent *event) override;

private:
  friend QCoro::Task<std::optional<qint64>> menuCategoryInline(QPointer<MenuItemsScreen> self,
                                                               QString name);
  using Watched = std::tuple<QString, std::shared_ptr<const AuthSession>>;

  bool _can(const char *permission) const;
  std::optional<QString> _block(const char *permission, const char *method) const;
  void _startLoad();
  void _start(QCoro::Task<> task, const char *tag);
  void _update();
  QWidget *_buildHeader();
  void _setTableFields();
  QList<QWidget *> _rowActions(const Json &row);
  QList<QWidget *> _bulkActions(const QList<Json> &rows);
  QWidget *_card(const Json &row, const QList<QWidget *> &actions);
  void _exportBusy(bool busy);
  void _setCategories(Json categories);

public:
  // Set by the running bulk delete.
  void _setDeleting(bool deleting);

private:
  AppState &_state;
  OperationKey _inlineCategoryKey; // the item form's quick category, until one is made
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  QPointer<QPushButton> _exportButton;
  QPointer<QPushButton> _bulkExportButton;
  std::unique_ptr<StateSlice<Watched>> _slice;
  ScreenAction _exportAction;
  Json _items = Json::array();
  Json _categories = Json::array();
  Json _kitchens = Json::array();
  Json _outlets = Json::array();
  Json _branches = Json::array();
  MenuItemFilters _filters;
  QSet<RowId> _selected;
  bool _loading = true;
  bool _deleting = false;
  std::optional<QString> _error;
  int _loads = 0;
  // Only the newest load applies its lists.
  int _loadGeneration = 0;
  bool _hadNavigator = false;
};

} // namespace kordal
