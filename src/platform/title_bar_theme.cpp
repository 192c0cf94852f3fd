/*
 * Makes one window's frame follow the desktop's light or dark choice. On Windows, a Native helper
 * applies the theme when it is created and filters native messages, passing that window's messages
 * on to the win32 title bar handler. Elsewhere, construction subscribes to the portal's
 * SettingChanged signal and then asks ReadOne, falling back to Read when ReadOne gives no usable
 * reply. Every answer goes through schemeOfAnswer into _apply, which ignores unchanged, sets the
 * X11 property, stores the scheme and emits schemeChanged.
 */
#include "platform/title_bar_theme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

#ifdef _WIN32
#include "platform/win32/win32_title_bar.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#else
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace kordal {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// Read answers a variant inside a variant; ReadOne and the signal one level.
QVariant unwrapped(QVariant value) {
  // Unwraps any depth of nesting. For example, Read's QDBusVariant(QDBusVariant(1)) becomes the
  // plain 1.
  while (value.userType() == qMetaTypeId<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  return value;
}

FrameScheme schemeOfAnswer(const QVariant &answer) {
  bool ok = false;
  // An answer that is not a number yields unchanged, so a malformed reply leaves the frame as it
  // is.
  const uint value = unwrapped(answer).toUInt(&ok);
  return ok ? frameSchemeOf(value) : FrameScheme::unchanged;
}

#ifndef _WIN32
// Passing 0 for only_if_exists creates the atom when it does not exist yet. A failed request
// yields XCB_ATOM_NONE, and the reply buffer is freed either way.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name) {
  xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(reply);
  return atom;
}

void setGtkThemeVariant(QWindow *window, FrameScheme scheme) {
  // Only X11 gets the property; on other platforms, such as Wayland, this returns here.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  const xcb_atom_t property = internAtom(connection, "_GTK_THEME_VARIANT");
  const xcb_atom_t type = internAtom(connection, "UTF8_STRING");
  if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE) return;
  // The value is written with format 8 and its length in bytes, without a terminator; "dark" is 4
  // bytes.
  const QByteArray value = scheme == FrameScheme::dark ? "dark" : "light";
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), property,
                      type, 8, uint32_t(value.size()), value.constData());
  // Flushes so the property change reaches the X server now rather than when the connection's
  // buffer next empties.
  xcb_flush(connection);
}
#endif

} // namespace

// Only 1 and 2 choose a scheme; 0 and every other value leave the frame alone.
FrameScheme frameSchemeOf(uint portalValue) {
  switch (portalValue) {
  case 1: return FrameScheme::dark;
  case 2: return FrameScheme::light;
  default: return FrameScheme::unchanged;
  }
}

#ifdef _WIN32

// The window's colorisation messages, seen before Qt handles them.
struct TitleBarTheme::Native : QAbstractNativeEventFilter {
  explicit Native(HWND window) : hwnd(window) {
    win32::ApplyTitleBarTheme(hwnd);
    // The filter sees every native message the application receives; nativeEventFilter keeps only
    // those for this window.
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~Native() override {
    // The application may already be destroyed when this runs, so the filter is removed only while
    // it still exists.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
  }
  bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
    if (eventType != "windows_generic_MSG") return false;
    const MSG *msg = static_cast<const MSG *>(message);
    if (msg->hwnd == hwnd) win32::HandleTitleBarMessage(hwnd, msg->message);
    // Always returns false, so Qt still handles every message after the title bar handler has seen
    // it.
    return false;
  }
  HWND hwnd;
};

#else

struct TitleBarTheme::Native {};

#endif

TitleBarTheme::TitleBarTheme(QWindow *window, QObject *parent)
    : TitleBarTheme(window, QDBusConnection::sessionBus(), parent) {}

TitleBarTheme::TitleBarTheme(QWindow *window, QDBusConnection bus, QObject *parent)
    : QObject(parent), _window(window), _bus(std::move(bus)) {
  _start();
}

TitleBarTheme::~TitleBarTheme() = default;

void TitleBarTheme::_start() {
  // Without a window nothing is set up, and scheme() stays unchanged.
  if (!_window) return;
#ifdef _WIN32
  _native = std::make_unique<Native>(reinterpret_cast<HWND>(_window->winId()));
#else
  // The signal is connected before the first read, so a change that arrives while the read is
  // pending is still seen.
  if (!_bus.isConnected()) return;
  _bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
               SLOT(_settingChanged(QDBusMessage)));
  _readOne();
#endif
}

void TitleBarTheme::_readOne() {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("ReadOne"));
  call << kGroup << kKey;
  // The call times out after 5000 ms. The watcher is parented to this object, so a pending reply
  // is dropped if the theme object goes first.
  auto *watcher = new QDBusPendingCallWatcher(_bus.asyncCall(call, 5000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
    // The watcher is deleted later because this lambda runs inside its own finished emission.
    w->deleteLater();
    const QDBusMessage answer = w->reply();
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
      // An older portal has only Read; no portal fails there too.
      _read();
      return;
    }
    _apply(schemeOfAnswer(answer.arguments().first()));
  });
}

void TitleBarTheme::_read() {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
  call << kGroup << kKey;
  auto *watcher = new QDBusPendingCallWatcher(_bus.asyncCall(call, 5000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
    w->deleteLater();
    const QDBusMessage answer = w->reply();
    // A failed Read is the last attempt; the frame keeps whatever it had.
    if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty())
      _apply(schemeOfAnswer(answer.arguments().first()));
  });
}

void TitleBarTheme::_settingChanged(const QDBusMessage &signal) {
  const QVariantList arguments = signal.arguments();
  // The signal carries every portal setting; only appearance's color-scheme with all three
  // arguments present is acted on.
  if (arguments.size() < 3) return;
  if (arguments[0].toString() == kGroup && arguments[1].toString() == kKey)
    _apply(schemeOfAnswer(arguments[2]));
}

void TitleBarTheme::_apply(FrameScheme scheme) {
  // _window is a QPointer, so it reads null once the window is destroyed and later answers are
  // ignored.
  if (scheme == FrameScheme::unchanged || !_window) return;
#ifndef _WIN32
  setGtkThemeVariant(_window, scheme);
#endif
  _scheme = scheme;
  Q_EMIT schemeChanged(scheme);
}

} // namespace kordal

#include "moc_title_bar_theme.cpp"
