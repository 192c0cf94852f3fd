#pragma once
// The root of the UI: the launch screen while the app starts, the login screen without a
// session and the signed-in shell behind the onboarding gate with one. A screen is built when
// its case begins and kept while the case holds, so rebuilds within a case keep its state.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QStackedLayout;

namespace kordal {

class AppState;
class LaunchScreen;

// Builders of the two screens behind the launch screen.
struct RootScreens {
  std::function<QWidget *(AppState &, QWidget *parent)> login;
  std::function<QWidget *(AppState &, QWidget *parent)> shell;
};

class KordalApp : public QWidget {
  Q_OBJECT
public:
  KordalApp(AppState &state, RootScreens screens, QWidget *parent = nullptr);
  ~KordalApp() override;

  // "launch", "login" or "shell".
  QString currentKey() const { return _key; }
  QWidget *currentScreen() const { return _current; }
  // Times the root switched from one case to another.
  int switchCount() const { return _switches; }

private:
  QString _keyFor() const;
  void _rebuild();

  AppState &_state;
  RootScreens _screens;
  QStackedLayout *_stack = nullptr;
  QPointer<QWidget> _current;
  QString _key;
  int _switches = 0;
};

} // namespace kordal
