#pragma once
// The inventory catalogs: categories and suppliers. One list page, configured twice: a table on
// wide windows and cards on narrow ones, searched, exported as CSV; a permitted user adds, edits
// and deletes records in a form sheet.

#include "app_state/state_slice.h"
#include "core/bilingual_text.h"
#include "core/json.h"
#include "features/inventory/model/inventory_model.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

namespace kordal {

class AdminDataTable;
class AppState;
struct AuthSession;
class ListPage;

// "Active" (success) or "Inactive" (muted), small with a dot.
QWidget *activeBadge(AppState &state, bool active, QWidget *parent = nullptr);
// The card of one row: the title, each detail line, the active badge and the row's actions.
QWidget *catalogCard(const QList<QWidget *> &actions, bool active, const QStringList &details,
                     AppState &state, const QString &title);

// Sends the record (POST when creating, else PUT) and shows the created or updated text, " · "
// and the body's name; a failure shows "Something went wrong · …". True when saved.
QCoro::Task<bool> saveCatalogRecord(AppState &state, Messenger messenger, QString createdText,
                                    bool creating, QString path, Json body, QString updatedText,
                                    OperationKey key);

// The request bodies of the two forms: trimmed texts, blanks as null.
Json inventoryCategoryBody(const QString &name, const QString &description, bool active);
Json supplierBody(const QString &name, const QString &contactPerson, const QString &phone,
                  const QString &email, const QString &address, bool active);

// The form openers: true when the sheet saved. lateSuccess runs when a save ends after the
// sheet was dismissed.
QCoro::Task<bool> InventoryCategoryFormSheet(QWidget *context, std::optional<Json> record,
                                             std::optional<QString> lockedMessage,
                                             FormDeleteButton::OnDelete onDelete, AppState &state,
                                             std::function<void()> lateSuccess = {});
QCoro::Task<bool> SupplierFormSheet(QWidget *context, std::optional<Json> record,
                                    std::optional<QString> lockedMessage,
                                    FormDeleteButton::OnDelete onDelete, AppState &state,
                                    std::function<void()> lateSuccess = {});

namespace detail {

struct CatalogConfig {
  QString path;
  QString module;
  KitIcon icon = KitIcon::inventory;
  BilingualText title;
  BilingualText addLabel;
  QString exportPrefix;
  BilingualText searchHint;
  BilingualText emptyTitle;
  BilingualText emptyMessage;
  BilingualText deleteMessage;
  QString keyPrefix;
  std::function<QList<AdminColumn>(AppState &)> columns;
  std::function<QCoro::Task<bool>(QWidget *, std::optional<Json>, std::optional<QString>,
                                  FormDeleteButton::OnDelete, AppState &, std::function<void()>)>
      formOpener;
  std::function<QWidget *(AppState &, const Json &, const QList<QWidget *> &)> cardBuilder;
};

// The list page of one catalog; T is the record its rows read as.
template <typename T> class CatalogScreen : public QWidget {
public:
  CatalogScreen(AppState &state, CatalogConfig config, QWidget *parent = nullptr);
  ~CatalogScreen() override;

  const Json &rows() const { return _rows; }
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  const CatalogConfig &config() const { return _config; }

  QCoro::Task<> _refresh();
  QCoro::Task<bool> _edit(std::optional<Json> record);
  QList<QWidget *> _rowActions(const Json &row);
  QCoro::Task<bool> _confirmDelete(Json row);
  QCoro::Task<> _export();

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  void _setTableFields();
  bool _may(const char *action) const;
  std::optional<QString> _block(const QString &method, const QString &path,
                                const char *action) const;
  QString _rowPath(const Json &row) const;
  void _startRefresh();

  AppState &_state;
  CatalogConfig _config;
  Json _rows = Json::array();
  bool _loading = true;
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _tableShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

extern template class CatalogScreen<InventoryCategory>;
extern template class CatalogScreen<Supplier>;

} // namespace detail

class InventoryCategoriesScreen : public detail::CatalogScreen<InventoryCategory> {
public:
  explicit InventoryCategoriesScreen(AppState &state, QWidget *parent = nullptr);
};

class SuppliersScreen : public detail::CatalogScreen<Supplier> {
public:
  explicit SuppliersScreen(AppState &state, QWidget *parent = nullptr);
};

// The columns of each page, also those of its CSV.
QList<AdminColumn> inventoryCategoryColumns(AppState &state);
QList<AdminColumn> supplierColumns(AppState &state);

} // namespace kordal
