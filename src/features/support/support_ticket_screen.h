#pragma once
// One support ticket: its header with status, priority and department, the thread and the
// reply composer. Reads through the local cache, so the last copy shows offline.

#include "app_state/state_slice.h"
#include "features/support/model/support_model.h"
#include "features/support/support_thread.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

namespace kordal {

class AppState;
class ListPage;
class TicketThread;

class SupportTicketScreen : public QWidget {
  Q_OBJECT
public:
  SupportTicketScreen(AppState &state, qint64 ticketId, QWidget *parent = nullptr);
  ~SupportTicketScreen() override;

  const std::optional<SupportTicket> &ticket() const { return _ticket; }
  bool loading() const { return _loading; }
  bool sending() const { return _sending; }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  TicketThread *thread() const { return _thread; }

  QString messagesPath() const;
  QCoro::Task<> _load(bool showSpinner = true);
  QCoro::Task<bool> _send(QString text, QList<SupportAttachment> attachments);

private:
  using Watched = std::tuple<QString, bool>;
  void _update();
  QWidget *_buildHeader();
  QWidget *_buildBody();
  void _close();

  AppState &_state;
  qint64 _id;
  std::optional<SupportTicket> _ticket;
  bool _loading = true;
  bool _sending = false;
  std::optional<QString> _error;
  quint64 _generation = 0;
  ListPage *_frame = nullptr;
  QPointer<TicketThread> _thread;
  Json _headerShown;
  Json _bodyShown;
  Json _stripShown;
  Json _errorShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
