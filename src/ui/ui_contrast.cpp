/*
 * Computes contrast ratios from relative luminance and picks badge and tone text colours that stay
 * readable on the theme. badgeFill paints a tone at 12 % over a background through blendOver.
 * badgeInk and toneTextInk pass the tone's colour and the backgrounds it must sit on to
 * readableOn. readableOn walks the colour's lightness until contrastRatio passes on every one of
 * those backgrounds.
 */
#include "ui/ui_contrast.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace kordal {

namespace {

double linearChannel(double value) {
  // Undoes the sRGB transfer curve on one 0…1 channel: dark values are scaled linearly, and the
  // rest follow a 2.4 power.
  return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &c) {
  return 0.2126 * linearChannel(c.redF()) + 0.7152 * linearChannel(c.greenF()) +
         0.0722 * linearChannel(c.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b) {
  const double la = relativeLuminance(a);
  const double lb = relativeLuminance(b);
  // The lighter luminance always goes on top, so the ratio is at least 1; white on black gives (1
  // + 0.05) / (0 + 0.05) = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor blendOver(const QColor &top, const QColor &bottom) {
  const double a = top.alphaF();
  // The result is opaque, because the top alpha is used up in the mix. For example, white at alpha
  // 0.12 over black gives 0.12 in each channel.
  const auto mix = [a](double t, double b) { return t * a + b * (1.0 - a); };
  return QColor::fromRgbF(static_cast<float>(mix(top.redF(), bottom.redF())),
                          static_cast<float>(mix(top.greenF(), bottom.greenF())),
                          static_cast<float>(mix(top.blueF(), bottom.blueF())));
}

QColor badgeFill(StatusTone tone, ThemeMode mode, const QColor &background) {
  return blendOver(withOpacity(toneColor(tone, mode), 0.12), background);
}

namespace {

// The colour, darkened on the light theme and lightened on the dark one, until it reads at
// 4.5:1 on each of the backgrounds.
QColor readableOn(QColor ink, ThemeMode mode, std::initializer_list<QColor> backgrounds) {
  static constexpr double kLeast = 4.6; // a little above 4.5, against rounding to 8 bits
  const bool dark = mode == ThemeMode::Dark;
  const auto reads = [&](const QColor &c) {
    return std::all_of(backgrounds.begin(), backgrounds.end(),
                       [&](const QColor &back) { return contrastRatio(c, back) >= kLeast; });
  };
  float h = 0, sat = 0, light = 0, alpha = 1;
  ink.getHslF(&h, &sat, &light, &alpha);
  // There are at most 100 steps of 0.01 lightness, which is enough to reach 0 or 1 from any start.
  // If no lightness passes, the clamped end colour is returned as it is.
  for (int step = 0; step < 100 && !reads(ink); ++step) {
    light = std::clamp(light + (dark ? 0.01f : -0.01f), 0.0f, 1.0f);
    ink = QColor::fromHslF(h, sat, light);
  }
  return ink;
}

} // namespace

QColor badgeInk(StatusTone tone, ThemeMode mode) {
  return readableOn(toneColor(tone, mode), mode,
                    {badgeFill(tone, mode, themeColor(ColorRole::pageBackground, mode)),
                     badgeFill(tone, mode, themeColor(ColorRole::surface, mode))});
}

QColor toneTextInk(StatusTone tone, ThemeMode mode) {
  return readableOn(
      toneColor(tone, mode), mode,
      {themeColor(ColorRole::pageBackground, mode), themeColor(ColorRole::surface, mode)});
}

QColor badgeInk(StatusTone tone) { return badgeInk(tone, currentTheme().mode()); }

} // namespace kordal
