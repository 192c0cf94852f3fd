#pragma once
// The reservations page: the restaurant's table bookings as a table on wide windows and cards
// on narrow ones, searched, filtered by status and exported as CSV; a booking is confirmed or
// cancelled in two clicks, taken and edited in the reservation form, and deleted.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

namespace kordal {

class AdminDataTable;
class AppState;
struct AuthSession;
class ListPage;

// The status's label in the state's language.
QString reservationStatusLabel(const AppState &state, const QString &status);
// The six columns of the list, also those of the export.
QList<AdminColumn> reservationColumns(AppState &state, const QMap<qint64, QString> &tableLabels);
// The CSV of the rows: title "Reservations", the six column labels, AdminColumn::text cells,
// the filter line.
QString reservationsCsv(AppState &state, const Json &rows, const QString &filter,
                        const QMap<qint64, QString> &tableLabels);

class ReservationsScreen : public QWidget {
  Q_OBJECT
public:
  explicit ReservationsScreen(AppState &state, QWidget *parent = nullptr);
  ~ReservationsScreen() override;

  const Json &reservations() const { return _reservations; }
  const Json &tables() const { return _tables; }
  const Json &branches() const { return _branches; }
  const QString &statusFilter() const { return _statusFilter; }
  void setStatusFilter(const QString &filter);
  // The loaded rows the status filter keeps, in loaded order.
  Json visibleRows() const;
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }

  // The demo's refusal of the write, else the refusal of a missing permission, else none.
  std::optional<QString> reservationWriteBlock(const QString &method, const QString &path,
                                               const std::optional<QString> &permission = {}) const;

  // The row's action buttons, and its card on narrow windows.
  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_reservationCard(const Json &row, const QList<QWidget *> &actions);

  QCoro::Task<> _load();
  QCoro::Task<> _export();
  // The form for a new booking (none) or the row; true when it saved.
  QCoro::Task<bool> _openForm(std::optional<Json> editing);
  QCoro::Task<> _changeStatus(Json row, QString status);
  // True once the DELETE succeeded.
  QCoro::Task<bool> _delete(Json row);

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  void _setTableFields();
  bool _can(const char *permission) const;

  AppState &_state;
  Json _reservations = Json::array();
  Json _tables = Json::array();
  Json _branches = Json::array();
  QString _statusFilter = QStringLiteral("all");
  bool _loading = true;
  // Only the newest load applies its answer.
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _stripShown;
  Json _tableShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
