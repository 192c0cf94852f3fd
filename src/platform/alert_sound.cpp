/*
 * Plays the alert through one replaceable, process-wide player, or through the platform sound
 * (MessageBeep, or a libcanberra "bell" event) when no player is set. CountingAlertSound puts a
 * counting player in place for as long as it lives.
 */
#include "platform/alert_sound.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <canberra.h>
#endif

namespace kordal {

namespace {

// A function-local static exists on first use, so setting or playing works from any static
// initialiser.
std::function<void()> &player() {
  static std::function<void()> p;
  return p;
}

#ifndef _WIN32
// One context for the run; none when libcanberra could not make one.
ca_context *alertContext() {
  // The lambda runs only on the first call, so a failed creation stays null and is never tried
  // again.
  static ca_context *context = [] {
    ca_context *c = nullptr;
    if (ca_context_create(&c) != CA_SUCCESS) return static_cast<ca_context *>(nullptr);
    return c;
  }();
  return context;
}
#endif

void playSystemAlert() {
#ifdef _WIN32
  MessageBeep(MB_ICONWARNING);
#else
  if (ca_context *context = alertContext())
    ca_context_play(context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "New order",
                    nullptr);
#endif
}

} // namespace

// Any exception from a custom player is swallowed here, so callers never see one.
void playAlertSound() {
  try {
    if (const auto &p = player())
      p();
    else
      playSystemAlert();
  } catch (...) {
  }
}

void setAlertSoundPlayer(std::function<void()> p) { player() = std::move(p); }

CountingAlertSound::CountingAlertSound() {
  setAlertSoundPlayer([this] { ++_count; });
}

CountingAlertSound::~CountingAlertSound() { setAlertSoundPlayer({}); }

} // namespace kordal
