#pragma once
// The deliveries screen. Staff who dispatch see the restaurant's delivery orders with their
// delivery state and rider, the count still waiting for a rider, and assign, change or remove
// a rider; a signed-in rider sees "My deliveries" instead: the active or delivered orders as
// cards, moved one server-stamped step at a time or rejected with a reason. Nothing is queued
// offline. The screen reloads silently every minute and keeps the orders poll running for
// dispatchers while it is open.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "features/deliveries/model/deliveries_model.h"
#include "ui/ui_data_table_logic.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

class QAbstractButton;
class QGridLayout;
class QTimer;
class QVBoxLayout;

namespace kordal {

class AdminDataTable;
class AppState;

class DeliveriesScreen : public QWidget {
  Q_OBJECT
public:
  // reloadInterval: the silent reload (a minute in the app).
  explicit DeliveriesScreen(AppState &state, QWidget *parent = nullptr,
                            std::chrono::milliseconds reloadInterval = std::chrono::minutes(1));
  ~DeliveriesScreen() override;

  bool locked() const { return _locked; }
  bool riderView() const { return _rider; }
  const QString &scope() const { return _scope; }
  const QString &filter() const { return _filter; }
  const Json &riderOrders() const { return _riderOrders; }
  const QList<RiderOption> &riders() const { return _riders; }
  bool loading() const { return _loading; }
  bool busy() const { return _busy; }
  const std::optional<QString> &error() const { return _error; }
  QTimer *reloadTimer() const { return _timer; }
  AdminDataTable *table() const { return _table; }
  // How many times the dispatcher's table and figures were built.
  int builds() const { return _builds; }
  // The dispatcher's rows under the filter.
  Json rows() const;

  // The same as the user's choices.
  void setScope(const QString &scope);
  void setFilter(const QString &filter);

  QCoro::Task<> _load(bool silent = false);
  QCoro::Task<> _refresh();
  QList<QWidget *> _dispatchActions(const Json &order);
  QWidget *_dispatchCard(const Json &order, const QList<QWidget *> &actions);
  QCoro::Task<> _pickRider(Json order);
  QCoro::Task<> _assignRider(Json order, std::optional<qint64> riderId);
  QWidget *_riderCard(const Json &order);
  QCoro::Task<> _advanceDelivery(Json order, QString next);
  QCoro::Task<> _rejectDelivery(Json order);

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  using Watched = std::tuple<QString, JsonPtr, bool, std::shared_ptr<const AuthSession>, bool>;

  void _update();
  void _updateHeader();
  void _updateStrips();
  void _updateDispatcher();
  void _updateRider();
  void _buildCards();
  void _setBusy(bool busy);
  void _openOrder(const Json &order);
  QCoro::Task<> _openOrderTask(qint64 orderId);
  QList<AdminColumn> _columns(const Json &rows);

  AppState &_state;
  bool _locked = false;
  bool _rider = false;
  QString _scope = QStringLiteral("active");
  QString _filter = QStringLiteral("all");
  Json _riderOrders = Json::array();
  QList<RiderOption> _riders;
  bool _loading = true;
  bool _busy = false;
  std::optional<QString> _error;
  int _loadGeneration = 0;
  std::function<void()> _unwatch;
  QTimer *_timer = nullptr;

  QVBoxLayout *_headerSlot = nullptr;
  QVBoxLayout *_errorSlot = nullptr;
  QWidget *_offline = nullptr;
  QVBoxLayout *_figuresSlot = nullptr;
  AdminDataTable *_table = nullptr;
  QWidget *_scopeSwitch = nullptr;
  QAbstractButton *_activeSegment = nullptr;
  QAbstractButton *_historySegment = nullptr;
  QVBoxLayout *_cardsSlot = nullptr;
  QList<QPointer<QWidget>> _writeButtons;
  QPointer<QWidget> _refreshButton;
  Json _headerShown;
  Json _errorShown;
  Json _tableShown;
  JsonPtr _tableOrders;
  std::shared_ptr<const AuthSession> _tableSession;
  Json _cardsShown;
  int _cardColumns = 0;
  int _builds = 0;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
