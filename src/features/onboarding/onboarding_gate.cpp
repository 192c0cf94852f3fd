/*
 * Wraps the shell and, on the gate's first show, reads a boolean preference; when it is not set,
 * an OnboardingFlow is laid over the whole gate area. The flow's done callback writes the
 * preference and removes the flow, and resizes keep the overlay matching the gate.
 */
#include "features/onboarding/onboarding_gate.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "data/preferences.h"
#include "features/onboarding/onboarding_flow.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace kordal {

OnboardingGate::OnboardingGate(AppState &state, QWidget *child, QWidget *parent)
    : QWidget(parent), _state(state), _child(child) {
  setObjectName(QStringLiteral("onboarding-gate"));
  auto *frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  if (_child) frame->addWidget(_child);
}

void OnboardingGate::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // _decided limits the check to the first show; later shows leave the current state alone.
  if (!_decided) {
    _decided = true;
    fireAndForget(_decide(), QStringLiteral("Onboarding"));
  }
}

QCoro::Task<> OnboardingGate::_decide() {
  // Until the preference is read only the shell shows, so a returning user never sees the flow.
  _show = !_state.preferences().boolean(preferenceKey).value_or(false);
  _apply();
  co_return;
}

QCoro::Task<> OnboardingGate::_finish() {
  QPointer<OnboardingGate> self(this);
  // The preference is written first, then the self check guards the members touched after it.
  _state.preferences().setBoolean(preferenceKey, true);
  if (!self) co_return;
  _show = false;
  _apply();
}

void OnboardingGate::_apply() {
  // Creates a flow only when none exists and deletes only an existing one, so repeated calls are
  // harmless.
  if (_show && !_flow) {
    QPointer<OnboardingGate> self(this);
    _flow = new OnboardingFlow(
        _state,
        [self] {
          if (self) fireAndForget(self->_finish(), QStringLiteral("Onboarding"));
        },
        this);
    // The flow is not in the layout; its geometry is set here and in resizeEvent, and raise puts
    // it above the shell.
    _flow->setGeometry(rect());
    _flow->show();
    _flow->raise();
  } else if (!_show && _flow) {
    _flow->hide();
    // deleteLater instead of delete, because _finish can run from inside the flow's own Skip or
    // Start click handler.
    _flow->deleteLater();
    _flow = nullptr;
  }
}

void OnboardingGate::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  if (_flow) _flow->setGeometry(rect());
}

} // namespace kordal

#include "moc_onboarding_gate.cpp"
