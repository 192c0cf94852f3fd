#pragma once
// The menu's add-ons: a list page with each add-on's description, price and status, filtered by
// status; the form sheet to add and edit one; the delete after a confirmation; the CSV export of
// the rows the filter shows.

#include "core/json.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QPointer>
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
struct AuthSession;
template <typename T> class StateSlice;

class AddonsScreen : public QWidget {
  Q_OBJECT
public:
  explicit AddonsScreen(AppState &state, QWidget *parent = nullptr);
  ~AddonsScreen() override;

  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const Json &rows() const { return _rows; }
  // The rows the status filter lets through.
  Json visibleRows() const;
  const QString &status() const { return _status; }
  void setStatus(const QString &status);
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  int loads() const { return _loads; }

  QCoro::Task<> load();
  QCoro::Task<> openForm(std::optional<Json> row);
  QCoro::Task<> deleteRow(Json row);
  QCoro::Task<> exportCsv();

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, std::shared_ptr<const AuthSession>>;

  bool _can(const char *permission) const;
  std::optional<QString> _block(const char *permission, const char *method) const;
  void _startLoad();
  void _start(QCoro::Task<> task, const char *tag);
  void _update();
  QWidget *_buildHeader();
  void _setTableFields();
  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_card(const Json &row, const QList<QWidget *> &actions);

  AppState &_state;
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  QPointer<QPushButton> _exportButton;
  std::unique_ptr<StateSlice<Watched>> _slice;
  ScreenAction _exportAction;
  Json _rows = Json::array();
  QString _status = QStringLiteral("all");
  bool _loading = true;
  std::optional<QString> _error;
  int _generation = 0;
  int _loads = 0;
  bool _hadNavigator = false;
};

} // namespace kordal
