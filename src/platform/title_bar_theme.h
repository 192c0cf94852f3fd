#pragma once
// The main window's frame follows the desktop's light or dark choice; the app's own theme is
// not touched. Windows: "AppsUseLightTheme" through the window manager, again on each
// colorisation change. Linux: the desktop portal's "color-scheme" (1 dark, 2 light, 0 or no
// portal: unchanged) and its changes, set on X11 as the window's _GTK_THEME_VARIANT; other
// window systems are left to the compositor.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <memory>

namespace kordal {

enum class FrameScheme { unchanged, dark, light };

// A portal "color-scheme" value as the frame takes it.
FrameScheme frameSchemeOf(uint portalValue);

class TitleBarTheme : public QObject {
  Q_OBJECT
public:
  // Follows the scheme for the window from now on (the session bus's portal on Linux).
  explicit TitleBarTheme(QWindow *window, QObject *parent = nullptr);
  TitleBarTheme(QWindow *window, QDBusConnection bus, QObject *parent = nullptr);
  ~TitleBarTheme() override;

  // The last scheme set on the frame (unchanged until one was).
  FrameScheme scheme() const { return _scheme; }

Q_SIGNALS:
  void schemeChanged(FrameScheme scheme);

private Q_SLOTS:
  // The portal's SettingChanged(namespace, key, value).
  void _settingChanged(const QDBusMessage &signal);

private:
  void _start();
  void _readOne();
  void _read();
  void _apply(FrameScheme scheme);

  QPointer<QWindow> _window;
  QDBusConnection _bus;
  FrameScheme _scheme = FrameScheme::unchanged;
  struct Native;
  std::unique_ptr<Native> _native;
};

} // namespace kordal
