#pragma once
// The Alerts page: the notification inbox with read and unread rows, also offline from the
// cached list. Rebuilds when the language or the notification list changes.

#include "app_state/app_state.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace kordal {

// "MMM d, h:mm a" of the time in local time; none when the text is not a date-time.
std::optional<QString> notificationTimeText(const Json &createdAt);

namespace detail {

// One line of the inbox.
class NotificationTile : public QWidget {
  Q_OBJECT
public:
  NotificationTile(AppState &appState, Json row, QWidget *parent = nullptr);
  const Json &row() const { return _row; }
  bool unread() const { return _unread; }
  // Marks it read when unread, then leaves its route for the shell.
  QCoro::Task<> tap();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  QPointer<AppState> _state;
  Json _row;
  bool _unread;
};

} // namespace detail

class NotificationsScreen : public QWidget {
  Q_OBJECT
public:
  NotificationsScreen(AppState &appState, QWidget *parent = nullptr);
  ~NotificationsScreen() override;

  // The tiles in list order (empty when the list is).
  QList<detail::NotificationTile *> tiles() const;

private:
  void rebuild();

  AppState &_state;
  QLabel *_title = nullptr;
  QLabel *_subtitle = nullptr;
  QWidget *_badgeHost = nullptr;
  QVBoxLayout *_body = nullptr;
  QWidget *_content = nullptr;
};

} // namespace kordal
