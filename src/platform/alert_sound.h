#pragma once
// The system alert sound: the sound theme's "bell" through libcanberra (MessageBeep under
// Windows). Playing never waits and never fails; a missing sound or sound server is ignored.
// Tests count the plays with CountingAlertSound instead of making a noise.

#include <functional>

namespace kordal {

// Plays the alert once; returns at once.
void playAlertSound();

// Replaces the player for the whole process; an empty function restores the system sound.
void setAlertSoundPlayer(std::function<void()> player);

// Counts plays while it lives, in place of the system sound (not nested).
class CountingAlertSound {
public:
  CountingAlertSound();
  ~CountingAlertSound();
  CountingAlertSound(const CountingAlertSound &) = delete;
  CountingAlertSound &operator=(const CountingAlertSound &) = delete;

  int count() const { return _count; }
  void reset() { _count = 0; }

private:
  int _count = 0;
};

} // namespace kordal
