/*
 * Shows one of three root screens chosen from AppState: the launch screen until the app is ready,
 * the login screen without a session, and the shell wrapped in an OnboardingGate with one.
 * followState calls _rebuild whenever the ready flag, session handle, busy flag or last error
 * changes. _rebuild returns early while the case stays the same, so a screen lives as long as its
 * case. On a change, the new screen is added, the old one is removed and deleted later, and a fade
 * from a snapshot of the old screen plays if the root is visible.
 */
#include "app/app_kordal_app.h"

#include "app/app_launch_screen.h"
#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "features/onboarding/onboarding_gate.h"
#include "ui/ui_motion.h"

#include <QLabel>
#include <QStackedLayout>

#include <tuple>

namespace kordal {

namespace {

constexpr int kRootFadeMs = 260;

} // namespace

KordalApp::KordalApp(AppState &state, RootScreens screens, QWidget *parent)
    : QWidget(parent), _state(state), _screens(std::move(screens)) {
  setObjectName(QStringLiteral("kordal-app"));
  _stack = new QStackedLayout(this);
  _stack->setContentsMargins(0, 0, 0, 0);

  followState(
      this, state,
      [](const AppState &s) {
        return std::make_tuple(s.ready(), s.sessionHandle(), s.busy(), s.lastError());
      },
      [this] { _rebuild(); });
  _rebuild();
}

KordalApp::~KordalApp() = default;

QString KordalApp::_keyFor() const {
  if (!_state.ready()) return QStringLiteral("launch");
  if (!_state.signedIn()) return QStringLiteral("login");
  return QStringLiteral("shell");
}

void KordalApp::_rebuild() {
  const QString key = _keyFor();
  if (key == _key && _current) return;

  QPixmap below;
  // The snapshot is taken before the old screen is removed. None is taken while the root is
  // hidden.
  if (_current && isVisible()) below = _current->grab();

  QWidget *screen = nullptr;
  if (key == QLatin1String("launch")) {
    screen = new LaunchScreen(_state, this);
  } else if (key == QLatin1String("login")) {
    screen = _screens.login ? _screens.login(_state, this) : new QLabel(this);
  } else {
    QWidget *shell = _screens.shell ? _screens.shell(_state, nullptr) : new QLabel;
    screen = new OnboardingGate(_state, shell, this);
  }
  screen->setObjectName(screen->objectName().isEmpty() ? key : screen->objectName());
  screen->setProperty("rootKey", key);

  QPointer<QWidget> old = _current;
  // _key is empty only during the constructor's first build, so the first screen counts no switch
  // and plays no fade.
  const bool switched = !_key.isEmpty();
  _key = key;
  _current = screen;
  _stack->addWidget(screen);
  _stack->setCurrentWidget(screen);
  if (old) {
    _stack->removeWidget(old);
    old->deleteLater();
  }
  if (switched) {
    ++_switches;
    if (!below.isNull() && isVisible())
      PageFade::start(this, below, screen->grab(), false, kRootFadeMs);
  }
}

} // namespace kordal

#include "moc_app_kordal_app.cpp"
