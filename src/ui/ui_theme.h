#pragma once
// The light and dark themes: colour roles, tone colours, the type and the app-wide text scale.
// Everything the kit draws takes its colours from here; screens never name a colour.
//
// Applying a theme sets the application palette, one application style sheet generated from
// the roles and the text scale, and the application font. Widgets choose their text style and
// ink through dynamic properties (setKitFont, setInk, setButtonKind) that the style sheet
// matches, so a change of theme or text scale restyles every widget in one repolish.

#include "app_state/app_state.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

class QApplication;
class QWidget;

namespace kordal {

// Tone of a badge or figure card.
enum class StatusTone { neutral, primary, success, warning, danger, info, muted };

// "neutral", "primary", ... (the enumerator's name).
QString toneName(StatusTone tone);

enum class ColorRole {
  pageBackground,
  surface,
  onSurface,
  primary,
  onPrimary,
  secondary,
  onSecondary,
  error,
  onError,
  divider,
  navigationIndicator,
  secondaryText, // the same grey in both themes
};

// Secondary text, captions, axis labels and inactive crumbs in both themes.
inline constexpr QRgb kSecondaryTextGrey = 0xFF6C776F;

class Theme {
public:
  ThemeMode mode() const { return _mode; }
  bool isDark() const { return _mode == ThemeMode::Dark; }
  QColor color(ColorRole role) const;
  const QPalette &palette() const { return _palette; }
  // The application style sheet of this theme at a text scale factor.
  QString styleSheet(double textScaleFactor) const;

  Theme(const Theme &) = delete;
  Theme &operator=(const Theme &) = delete;

private:
  friend const Theme &themeFor(ThemeMode mode);
  explicit Theme(ThemeMode mode);

  ThemeMode _mode;
  QColor _colors[12];
  QPalette _palette;
};

// The theme of a mode: built on first use, then the same object for the rest of the run.
const Theme &themeFor(ThemeMode mode);
// Whether the theme of a mode has been built yet.
bool themeBuilt(ThemeMode mode);

// The theme in force: the one applyTheme last applied (light before that).
const Theme &currentTheme();
QColor themeColor(ColorRole role);
QColor themeColor(ColorRole role, ThemeMode mode);

// The colour of a tone: primary and danger follow the theme, the others are fixed.
QColor toneColor(StatusTone tone, ThemeMode mode);
QColor toneColor(StatusTone tone);

// The colour with its alpha set to opacity (0 … 1).
QColor withOpacity(QColor color, double opacity);

// ---- type

// "Inter", "Noto Sans Bengali", "Nirmala UI", "sans-serif".
QStringList kitFontFamilies();
// Registers the fonts built into the program; returns how many families were added.
// Safe to call more than once.
int registerEmbeddedFonts();

// The app-wide text scale factor: the system's text scale times the app's text scale; when
// the app's scale is exactly 1.0 the system's scale is used unchanged.
double textScaleFactor(double systemScale, double appScale);
// The system's text scale (the logical DPI of the primary screen over 96); 1.0 without one.
double systemTextScale();
// The factor in force (applyTheme sets it; 1.0 before that).
double currentTextScaleFactor();
// A design size in logical pixels at the factor in force (unchanged at 1.0), rounded.
int scaledFontPixels(double designPixels);
int scaledFontPixels(double designPixels, double factor);
// The kit's font at a design size and weight (CSS weight, 100 … 900) at the factor in force.
QFont kitFont(double designPixels, int weight = 400);

// Design sizes of the toolkit's default type scale.
namespace TextSize {
inline constexpr double headlineSmall = 24;
inline constexpr double titleLarge = 22;
inline constexpr double titleMedium = 16;
inline constexpr double bodyLarge = 16;
inline constexpr double bodyMedium = 14; // the default body size
inline constexpr double bodySmall = 12;
inline constexpr double labelLarge = 14;
inline constexpr double labelSmall = 11;
} // namespace TextSize

// Gives the widget's text a design size (logical pixels, whole or half) and weight through
// the style sheet, so it follows the text scale. Call before the widget is shown, or
// repolish it afterwards.
void setKitFont(QWidget *widget, double designPixels, int weight = 400);
// The colour of the widget's text (a theme role or a tone).
void setInk(QWidget *widget, ColorRole role);
void setInk(QWidget *widget, StatusTone tone);

enum class ButtonKind {
  outlined, // the default look of a QPushButton
  primary,  // filled with the primary colour
  text,     // no frame
  icon,     // outlined square icon button
};
void setButtonKind(QWidget *button, ButtonKind kind);

// Re-reads the style sheet for the widget and its children after a property change.
void repolish(QWidget *widget);

// ---- applying

// Applies the theme, text scale and the fonts of the state to the application: palette, style
// sheet, application font, and the text scale factor on every window ("kordalTextScale").
void applyTheme(QApplication &app, const AppState &state);
// The same from the values.
void applyTheme(QApplication &app, ThemeMode mode, double appTextScale);

// Applies the theme at once and again whenever the state's theme, locale or text scale
// changes; windows shown later get the text scale factor too.
class ThemeWatcher : public QObject {
  Q_OBJECT
public:
  ThemeWatcher(QApplication &app, AppState &state, QObject *parent = nullptr);
  ~ThemeWatcher() override;

Q_SIGNALS:
  // After every application of the theme.
  void applied();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QApplication *_app;
  AppState *_state;
  struct Slice;
  std::unique_ptr<Slice> _slice;
};

} // namespace kordal
