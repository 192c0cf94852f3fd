#pragma once
// The coupons page: the restaurant's promo codes as a table on wide windows and cards on narrow
// ones, searched and exported as CSV; a coupon is added and edited in the coupon form and
// deleted after a confirmation; the checker under the list tests a code on the server.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

namespace kordal {

class AdminDataTable;
class AppState;
struct AuthSession;
class CouponChecker;
class ListPage;

// The six columns of the list, also the first six of the export.
QList<AdminColumn> couponColumns(AppState &state);
// The CSV of the rows: title "Coupons", the six columns, then Starts at and Expires at.
QString couponsCsv(AppState &state, const Json &rows);

class CouponsScreen : public QWidget {
  Q_OBJECT
public:
  explicit CouponsScreen(AppState &state, QWidget *parent = nullptr);
  ~CouponsScreen() override;

  const Json &rows() const { return _rows; }
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  CouponChecker *checker() const { return _checker; }

  // The settings guard of the coupon write ("POST", "PUT" or "DELETE").
  std::optional<QString> writeBlock(const QString &method) const;

  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_card(const Json &row, const QList<QWidget *> &actions);

  QCoro::Task<> _load();
  QCoro::Task<> _export();
  // Deletes the coupon, reports and reloads; true on success.
  QCoro::Task<bool> _delete(Json row);
  // The form for a new coupon (none) or the row; after a save the message and a reload.
  QCoro::Task<> _openForm(std::optional<Json> editing);
  QCoro::Task<bool> _confirmDelete(Json row);

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  void _setTableFields();
  bool _can(const char *permission) const;
  void _add();
  void _saved(const QString &message);

  AppState &_state;
  Json _rows = Json::array();
  bool _loading = true;
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  CouponChecker *_checker = nullptr;
  Json _headerShown;
  Json _stripShown;
  Json _tableShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
