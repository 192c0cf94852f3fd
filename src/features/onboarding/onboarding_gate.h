#pragma once
// The first-run introduction over the signed-in shell: shown once per PC until it is finished
// or skipped, remembered in the preference "kordal_onboarded_v1".

#include "features/onboarding/onboarding_flow.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

namespace kordal {

class AppState;

class OnboardingGate : public QWidget {
  Q_OBJECT
public:
  static inline const QString preferenceKey = QStringLiteral("kordal_onboarded_v1");

  // Takes ownership of child (the shell).
  OnboardingGate(AppState &state, QWidget *child, QWidget *parent = nullptr);

  QWidget *child() const { return _child; }
  // The introduction while it is shown; null otherwise.
  OnboardingFlow *flow() const { return _flow; }
  bool showing() const { return _show; }

  // Marks onboarding as done on this PC and hides the introduction.
  QCoro::Task<> _finish();

protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  QCoro::Task<> _decide();
  void _apply();

  AppState &_state;
  QWidget *_child;
  QPointer<OnboardingFlow> _flow;
  bool _show = false;
  bool _decided = false;
};

} // namespace kordal
