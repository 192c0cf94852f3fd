/*
 * Sends desktop notifications as system tray messages. SystemTrayIcon puts QSystemTrayIcon behind
 * the TrayIcon interface and forwards its message clicks. TrayIconNotifier must be initialized
 * before show: initialize puts the icon in the tray, and show then sends each toast as a tray
 * message. Only the id of the last toast shown is kept; showing another reports the earlier id as
 * dismissed, and a click activates the kept id once.
 */
#include "app/app_tray_notifier.h"

#include <QApplication>
#include <QStyle>
#include <QSystemTrayIcon>

namespace kordal {

namespace {

class SystemTrayIcon final : public TrayIcon {
public:
  SystemTrayIcon() {
    connect(&_icon, &QSystemTrayIcon::messageClicked, this, &TrayIcon::messageClicked);
  }
  bool available() const override {
    return QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages();
  }
  void showIcon(const QIcon &icon, const QString &toolTip) override {
    _icon.setIcon(icon);
    _icon.setToolTip(toolTip);
    _icon.show();
  }
  void hideIcon() override { _icon.hide(); }
  void showMessage(const QString &title, const QString &body, const QIcon &icon) override {
    _icon.showMessage(title, body, icon);
  }

private:
  QSystemTrayIcon _icon;
};

QIcon appIcon() {
  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) icon = QIcon(QStringLiteral(":/kordal/assets/kordal-logo.webp"));
  // A tray entry without an icon shows no messages; without an image reader, the style's.
  if (icon.pixmap(16, 16).isNull())
    icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
  return icon;
}

} // namespace

std::unique_ptr<TrayIcon> makeSystemTrayIcon() { return std::make_unique<SystemTrayIcon>(); }

TrayIconNotifier::TrayIconNotifier(std::unique_ptr<TrayIcon> tray, QIcon icon, QObject *parent)
    : DesktopNotifier(parent), _tray(std::move(tray)), _icon(std::move(icon)) {
  connect(_tray.get(), &TrayIcon::messageClicked, this, &TrayIconNotifier::onMessageClicked);
}

TrayIconNotifier::~TrayIconNotifier() {
  // The icon is hidden only when initialize succeeded, since only then was it shown.
  if (_ready) _tray->hideIcon();
}

QCoro::Task<> TrayIconNotifier::initialize(QString appName, ShortcutPolicy) {
  // The tray's messages need no Start-menu shortcut.
  if (!_tray->available()) throw DesktopNotifierError("The desktop has no tray for notifications");
  // An icon given to the constructor is kept, and only a null one is replaced by the app's icon or
  // a fallback.
  if (_icon.isNull()) _icon = appIcon();
  _tray->showIcon(_icon, appName.isEmpty() ? QStringLiteral("Kordal") : appName);
  _ready = true;
  co_return;
}

QCoro::Task<> TrayIconNotifier::show(DesktopToast toast) {
  if (!_ready) throw DesktopNotifierError("The tray notifications are not set up");
  // The old id is copied before it is overwritten. A toast shown again under the same id emits no
  // dismissed signal.
  const std::optional<QString> replaced = _current;
  _current = toast.id;
  _tray->showMessage(toast.title, toast.body, _icon);
  if (replaced && *replaced != toast.id) Q_EMIT dismissed(*replaced);
  co_return;
}

QCoro::Task<> TrayIconNotifier::close(QString id) {
  // Only forgets the id, so a later click activates nothing; the tray message itself is not
  // withdrawn.
  if (_current == id) _current.reset();
  co_return;
}

void TrayIconNotifier::onMessageClicked() {
  if (!_current) return;
  const QString id = *_current;
  // Reset before emitting, so a second click on the same message activates nothing.
  _current.reset();
  Q_EMIT activated(id);
}

} // namespace kordal

#include "moc_app_tray_notifier.cpp"
