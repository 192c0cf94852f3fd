#pragma once
// The sidebar's log-out: at once when nothing is at stake, else after a question that says what
// happens to the cart's items and to the queued changes.

#include "ui/ui_messages.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace kordal {

class AppState;

// What a sign-out would leave behind, one sentence each; empty when nothing is at stake.
QString signOutStakes(const AppState &state);

// Signs out, asking first over context when signOutStakes() is not empty.
QCoro::Task<> askAndLogOut(QPointer<QWidget> context, AppState *state, Messenger messenger);

} // namespace kordal
