#pragma once
// One support ticket: its header with status, priority and department, the thread and the
// reply composer. Reads through the local cache, so the last copy shows offline.

#include "features/support/model/support_model.h"
#include "features/support/support_thread.h"
#include "ui/ui_detail_page.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;
class TicketThread;

class SupportTicketScreen : public DetailPage {
  Q_OBJECT
public:
  SupportTicketScreen(AppState &state, qint64 ticketId, QWidget *parent = nullptr);
  ~SupportTicketScreen() override;

  const std::optional<SupportTicket> &ticket() const { return _ticket; }
  bool loading() const { return _loading; }
  bool sending() const { return _sending; }
  const std::optional<QString> &error() const { return _error; }
  TicketThread *thread() const { return _thread; }

  QString messagesPath() const;
  QCoro::Task<> _load() override;
  QCoro::Task<> _load(bool showSpinner);
  QCoro::Task<bool> _send(QString text, QList<SupportAttachment> attachments);

private:
  void _update();
  QWidget *_buildHeader();
  QWidget *_buildBody();

  qint64 _id;
  std::optional<SupportTicket> _ticket;
  bool _loading = true;
  bool _sending = false;
  std::optional<QString> _error;
  quint64 _generation = 0;
  QPointer<TicketThread> _thread;
  Json _headerShown;
  Json _bodyShown;
  Json _stripShown;
  Json _errorShown;
};

} // namespace kordal
