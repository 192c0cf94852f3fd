#pragma once
// The profile of one customer: contact lines, four figures from the customer's orders, the
// outstanding dues with a Settle action, and the order history (each order opens its detail
// page). The customer can be edited from here.

#include "core/json.h"
#include "features/customers/model/customers_model.h"
#include "ui/ui_detail_page.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;
class CustomerFigureGrid;

class CustomerDetailScreen : public DetailPage {
  Q_OBJECT
public:
  CustomerDetailScreen(AppState &state, qint64 customerId, QWidget *parent = nullptr);
  ~CustomerDetailScreen() override;

  qint64 customerIdShown() const { return _customerId; }
  const std::optional<Json> &customer() const { return _customer; }
  const Json &orders() const { return _orders; }
  const std::optional<CustomerDue> &dues() const { return _dues; }
  bool loading() const { return _loading; }
  bool ordersLoading() const { return _ordersLoading; }
  bool settling() const { return _settling; }
  const std::optional<QString> &error() const { return _error; }
  CustomerFigureGrid *figures() const { return _figures; }

  // The demo's refusal of the write, else the refusal of a missing permission, else none.
  std::optional<QString> customerDetailWriteBlock(const QString &method, const QString &path,
                                                  const QString &permission) const;

  QCoro::Task<> _load() override;
  QCoro::Task<> _loadOrders();
  QCoro::Task<> _loadDues();
  QCoro::Task<> _settle();
  QCoro::Task<> _edit();
  // The Settle button: the refusal in a message bar, else _settle.
  void settlePressed();

protected:
  void showEvent(QShowEvent *event) override;

private:
  void _update();
  QWidget *_buildHeader();
  QWidget *_buildBody();
  QWidget *_profilePanel();
  QWidget *_duesPanel();
  QWidget *_historyPanel();
  QWidget *_orderRow(const Json &order);

  qint64 _customerId;
  std::optional<Json> _customer;
  Json _orders = Json::array();
  std::optional<CustomerDue> _dues;
  bool _loading = true;
  bool _ordersLoading = true;
  bool _settling = false;
  std::optional<QString> _error;
  quint64 _loadGeneration = 0;
  CustomerFigureGrid *_figures = nullptr;
  Json _shown;
};

} // namespace kordal
