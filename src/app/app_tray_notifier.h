#pragma once
// Desktop toasts through the tray icon's message (QSystemTrayIcon::showMessage, a Windows
// notification on Windows 10 and 11). The tray shows one message at a time and reports a click
// without saying which, so the notifier keeps the id of the message on show: a new message
// replaces it (the old one counts as dismissed) and a click goes to it.

#include "platform/desktop_notifier.h"

#include <QIcon>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace kordal {

// The tray icon's calls the notifier uses; SystemTrayIcon is Qt's, tests give their own.
class TrayIcon : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  ~TrayIcon() override = default;

  // Whether the desktop has a tray that shows messages.
  virtual bool available() const = 0;
  // Puts the icon in the tray (messages need it shown).
  virtual void showIcon(const QIcon &icon, const QString &toolTip) = 0;
  virtual void hideIcon() = 0;
  virtual void showMessage(const QString &title, const QString &body, const QIcon &icon) = 0;

Q_SIGNALS:
  // The user clicked the message last shown.
  void messageClicked();
};

// QSystemTrayIcon.
std::unique_ptr<TrayIcon> makeSystemTrayIcon();

class TrayIconNotifier final : public DesktopNotifier {
  Q_OBJECT
public:
  // An icon that is null is taken from the application's window icon, else the product logo.
  explicit TrayIconNotifier(std::unique_ptr<TrayIcon> tray, QIcon icon = {},
                            QObject *parent = nullptr);
  ~TrayIconNotifier() override;

  // Throws DesktopNotifierError when the desktop has no tray for messages; shows the icon.
  QCoro::Task<> initialize(QString appName, ShortcutPolicy policy) override;
  QCoro::Task<> show(DesktopToast toast) override;
  // The message cannot be taken back; a closed id gets no click any more.
  QCoro::Task<> close(QString id) override;

  // The id of the message on show, if any.
  const std::optional<QString> &current() const { return _current; }

private:
  void onMessageClicked();

  std::unique_ptr<TrayIcon> _tray;
  QIcon _icon;
  bool _ready = false;
  std::optional<QString> _current;
};

} // namespace kordal
