#pragma once
// The restaurant's support tickets: open count, status and department filters, the table (cards
// on narrow windows), and the new-ticket form; a ticket opens in its own page.

#include "app_state/state_slice.h"
#include "features/support/model/support_model.h"
#include "ui/ui_data_table_logic.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

namespace kordal {

class AdminDataTable;
class AppState;
class ListPage;

// The columns of the tickets table: "#", subject, priority, status, last activity.
QList<AdminColumn> supportTicketColumns(AppState &state);
// The open-count subtitle: "No open tickets", else "<n> open".
QString supportOpenText(const AppState &state, const QList<SupportTicket> &tickets);
// The ticket's count and "messages" ("1 message"), in the state's language.
QString supportMessagesText(const AppState &state, const SupportTicket &t);

class SupportScreen : public QWidget {
  Q_OBJECT
public:
  explicit SupportScreen(AppState &state, QWidget *parent = nullptr);
  ~SupportScreen() override;

  const QList<SupportTicket> &tickets() const { return _tickets; }
  bool loading() const { return _loading; }
  const std::optional<QString> &error() const { return _error; }
  const QString &statusFilter() const { return _status; }
  const QString &departmentFilter() const { return _department; }
  void setFilters(const QString &status, const QString &department);
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  // The rows that pass both filters, as the table gets them.
  Json shownRows() const;

  QCoro::Task<> _refresh();
  QCoro::Task<> _open(qint64 id);
  QCoro::Task<> _create();
  QWidget *_card(const Json &row);

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, bool>;
  void _update();
  QWidget *_buildHeader();
  void _setTableFields();

  AppState &_state;
  QList<SupportTicket> _tickets;
  Json _rows = Json::array();
  bool _loading = true;
  bool _started = false;
  std::optional<QString> _error;
  QString _status = QStringLiteral("all");
  QString _department = QStringLiteral("all");
  quint64 _generation = 0;
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _stripShown;
  Json _tableShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
