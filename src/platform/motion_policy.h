#pragma once
// Whether the operating system asks for animations to be switched off. The answer is read once
// and kept for the run: KORDAL_REDUCED_MOTION ("1"/"true" on, "0"/"false" off) decides when
// set; otherwise Windows' client-area animation setting, GNOME's enable-animations or KDE's
// AnimationDurationFactor.

#include <QString>

#include <optional>

namespace kordal {

// True when animations are to be switched off.
bool reducedMotion();

// Tests and tools: a fixed answer instead of the system's; none returns to the system's.
void setReducedMotionOverride(std::optional<bool> reduced);
// Forgets the kept answer, so the next reducedMotion() reads the system again.
void resetReducedMotionCache();

// The readers, each none when its source says nothing.
// KORDAL_REDUCED_MOTION: "1"/"true" → true, "0"/"false" → false (any case, trimmed).
std::optional<bool> reducedMotionFromEnvironmentValue(const QString &value);
// Output of "gsettings get org.gnome.desktop.interface enable-animations".
std::optional<bool> reducedMotionFromGnome(const QString &gsettingsOutput);
// Text of kdeglobals: AnimationDurationFactor=0 in the [KDE] group.
std::optional<bool> reducedMotionFromKdeGlobals(const QString &kdeglobals);

} // namespace kordal
