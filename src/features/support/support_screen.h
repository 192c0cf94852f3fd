#pragma once
// The restaurant's support tickets: open count, status and department filters, the table (cards
// on narrow windows), and the new-ticket form; a ticket opens in its own page.

#include "features/support/model/support_model.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_list_screen.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;

// The columns of the tickets table: "#", subject, priority, status, last activity.
QList<AdminColumn> supportTicketColumns(AppState &state);
// The open-count subtitle: "No open tickets", else "<n> open".
QString supportOpenText(const AppState &state, const QList<SupportTicket> &tickets);
// The ticket's count and "messages" ("1 message"), in the state's language.
QString supportMessagesText(const AppState &state, const SupportTicket &t);

class SupportScreen : public ListScreen {
  Q_OBJECT
public:
  explicit SupportScreen(AppState &state, QWidget *parent = nullptr);
  ~SupportScreen() override;

  const QList<SupportTicket> &tickets() const { return _tickets; }
  const QString &statusFilter() const { return _status; }
  const QString &departmentFilter() const { return _department; }
  void setFilters(const QString &status, const QString &department);
  // The rows that pass both filters, as the table gets them.
  Json shownRows() const;

  std::optional<QString> writeBlock(const QString &method) const override;

  QCoro::Task<> _refresh() { return _load(); }
  QCoro::Task<> _open(qint64 id);
  QCoro::Task<> _create();
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  // Tickets have no export.
  QCoro::Task<> _export() override { co_return; }
  // A new ticket (none) opens the new-ticket form; a row opens its ticket's page.
  QCoro::Task<> _openForm(std::optional<Json> editing) override;

private:
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  // Anyone signed in opens tickets; none is edited or deleted from the list.
  bool _mayCreate() const override { return true; }
  bool _mayEdit() const override { return false; }
  bool _mayDelete() const override { return false; }
  PageHeader::Fields _headerTexts() override;
  Json _headerInputs() const override;
  Json _stripInputs() const override;
  QList<QWidget *> _strips(ListPage::StripPlace place) override;
  Json _tableInputs() const override;
  void _setTableFields() override;

  QList<SupportTicket> _tickets;
  QString _status = QStringLiteral("all");
  QString _department = QStringLiteral("all");
};

} // namespace kordal
