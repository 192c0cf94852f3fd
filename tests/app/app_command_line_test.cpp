// The program's arguments and the window frame that follows the desktop's light or dark choice
// (the desktop portal on a private bus; the X11 property under Xvfb).

#include "platform/command_line.h"
#include "platform/title_bar_theme.h"

#include "support/event_wait.h"
#include "support/wait_assert.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace kordal {
namespace {

// Each argv starts with the program name, as main receives it; the result leaves that entry out
// and keeps every other one in its place, empty arguments and arguments with spaces included.
TEST(CommandLineTest, ArgumentsAfterTheProgramKeepTheirPlaces) {
  struct Case {
    std::vector<const char *> argv;
    QStringList out;
  };
  // In the third case a valid multibyte UTF-8 argument becomes its single character, while bytes
  // that are not valid UTF-8 come out as an empty string in place, so "last" stays third; the
  // fourth case shows the same for a sequence cut short.
  const Case cases[] = {
      {{"kordal"}, {}},
      {{"kordal", "x", "", "y z"}, {"x", "", "y z"}},
      {{"kordal", "\xE0\xA6\x95", "\xFF\xFE", "last"}, {QString(QChar(0x0995)), "", "last"}},
      {{"kordal", "a\xC3", "b"}, {"", "b"}}, // cut inside a character
  };
  for (const Case &c : cases) {
    std::vector<char *> argv;
    for (const char *a : c.argv) argv.push_back(const_cast<char *>(a));
    // argv ends with a null pointer as a C main's does, while the count passed excludes it.
    argv.push_back(nullptr);
    EXPECT_EQ(commandLineArguments(int(c.argv.size()), argv.data()), c.out);
  }
}

// Only 1 and 2 choose a scheme; 0 and any other value, such as 7, leave the frame unchanged.
TEST(CommandLineTest, PortalValuesGiveTheFrameScheme) {
  EXPECT_EQ(frameSchemeOf(0), FrameScheme::unchanged);
  EXPECT_EQ(frameSchemeOf(1), FrameScheme::dark);
  EXPECT_EQ(frameSchemeOf(2), FrameScheme::light);
  EXPECT_EQ(frameSchemeOf(7), FrameScheme::unchanged);
}

// org.freedesktop.portal.Settings with the appearance group's one key.
class FakePortal : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
  // The value both read calls answer with; the default 1 should turn a new TitleBarTheme dark.
  uint scheme = 1;
  // Cleared to imitate a portal without ReadOne: the call then fails with UnknownMethod and the
  // client has to fall back to Read.
  bool hasReadOne = true;

public Q_SLOTS:
  QDBusVariant ReadOne(const QString &group, const QString &key) {
    if (!hasReadOne) {
      sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
      return {};
    }
    // Only the appearance group's color-scheme key exists here; any other pair gets a NotFound
    // error carrying the key.
    if (group != QLatin1String("org.freedesktop.appearance") ||
        key != QLatin1String("color-scheme")) {
      sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), key);
      return {};
    }
    return QDBusVariant(QVariant::fromValue(scheme));
  }
  // The older call: the value inside a second variant.
  QDBusVariant Read(const QString &, const QString &) {
    // The value sits inside a second variant, so a client must unwrap it twice.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme))));
  }

Q_SIGNALS:
  // Tests emit this directly to imitate the desktop announcing a change.
  void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);
};

class TitleBarThemeBus : public ::testing::Test {
protected:
  void SetUp() override {
    if (qgetenv("KORDAL_PRIVATE_SESSION_BUS") != "1")
      GTEST_SKIP() << "needs a private session bus (the ctest entry runs one)";
    // A connection of its own, named "portal", so the fake service is a separate peer on the bus.
    _portalBus = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal")));
    ASSERT_TRUE(_portalBus->isConnected());
    // Creates the native window, so windowHandle() is not null for TitleBarTheme and the X11
    // lookup.
    window.winId();
  }
  void TearDown() override {
    // Nothing to undo when SetUp skipped before connecting.
    if (!_portalBus) return;
    // Unregistering and disconnecting lets the next test register the same name and path again.
    _portalBus->unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    _portalBus->unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
  }
  void startPortal() {
    ASSERT_TRUE(_portalBus->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    ASSERT_TRUE(_portalBus->registerObject(
        QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
  }
  // The window's _GTK_THEME_VARIANT; "" when unset or not on X11.
  QByteArray variant() {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return {};
    xcb_connection_t *c = x11->connection();
    const char *name = "_GTK_THEME_VARIANT";
    // only_if_exists is set, so looking the atom up never creates it.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(name)), name), nullptr);
    if (!atom) return {};
    // Reads up to 64 32-bit units of any type from offset 0 without deleting the property; both
    // xcb replies are heap blocks freed with free.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window.winId()), atom->atom, XCB_ATOM_ANY, 0, 64),
        nullptr);
    free(atom);
    if (!reply) return {};
    const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    free(reply);
    return value;
  }
  static bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

  FakePortal portal;
  QWidget window;
  std::unique_ptr<QDBusConnection> _portalBus;
};

TEST_F(TitleBarThemeBus, FollowsThePortalAndItsChanges) {
  startPortal();
  TitleBarTheme theme(window.windowHandle());
  // The default scheme 1 reads as dark.
  ASSERT_TRUE(waitUntil([&] { return theme.scheme() == FrameScheme::dark; }));
  if (onX11()) {
    EXPECT_TRUE(waitUntil([&] { return variant() == "dark"; })) << variant().constData();
  }
  Q_EMIT portal.SettingChanged(QStringLiteral("org.freedesktop.appearance"),
                               QStringLiteral("color-scheme"),
                               QDBusVariant(QVariant::fromValue(2u)));
  ASSERT_TRUE(waitUntil([&] { return theme.scheme() == FrameScheme::light; }));
  if (onX11()) {
    EXPECT_TRUE(waitUntil([&] { return variant() == "light"; })) << variant().constData();
  }
  // "No preference" and other groups' keys leave the frame as it is.
  Q_EMIT portal.SettingChanged(QStringLiteral("org.freedesktop.appearance"),
                               QStringLiteral("color-scheme"),
                               QDBusVariant(QVariant::fromValue(0u)));
  // The same key in another group, even with a dark value, must be ignored.
  Q_EMIT portal.SettingChanged(QStringLiteral("org.gnome.desktop.interface"),
                               QStringLiteral("color-scheme"),
                               QDBusVariant(QVariant::fromValue(1u)));
  // Still light after both signals, since neither "no preference" nor the other group changes the
  // frame.
  EXPECT_TRUE(waitForEqual([&] { return theme.scheme(); }, FrameScheme::light));
}

TEST_F(TitleBarThemeBus, AnOlderPortalIsReadThroughItsNestedVariant) {
  // With ReadOne failing, the light value 2 can only arrive through Read's nested variant.
  portal.hasReadOne = false;
  portal.scheme = 2;
  startPortal();
  TitleBarTheme theme(window.windowHandle());
  ASSERT_TRUE(waitUntil([&] { return theme.scheme() == FrameScheme::light; }));
}

TEST_F(TitleBarThemeBus, NoPreferenceOrNoPortalChangesNothing) {
  {
    TitleBarTheme theme(window.windowHandle()); // no portal on the bus
    QTest::qWait(300);
    EXPECT_EQ(theme.scheme(), FrameScheme::unchanged);
  }
  portal.scheme = 0;
  startPortal();
  TitleBarTheme theme(window.windowHandle());
  QTest::qWait(300);
  EXPECT_EQ(theme.scheme(), FrameScheme::unchanged);
  if (onX11()) {
    // The frame property was never written, so it reads as empty.
    EXPECT_EQ(variant(), QByteArray());
  }
}

} // namespace
} // namespace kordal

#include "app_command_line_test.moc"
