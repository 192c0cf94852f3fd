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

#include <optional>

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
  warning,       // amounts not set or still owed
};

// Secondary text, captions, axis labels and inactive crumbs in both themes.
inline constexpr QRgb kSecondaryTextGrey = 0xFF6C776F;
// Printed table QR cards: title ink, caption and link ink, and the card's border on sheets.
inline constexpr QRgb kQrCardInk = 0xFF0F172A;
inline constexpr QRgb kQrCardMuted = 0xFF64748B;
inline constexpr QRgb kQrCardBorder = 0xFFE0E0E0;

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
  QColor _colors[13];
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

// ---- spacing, radii and text roles
//
// Layouts take their gaps and margins from Spacing and cards and chips their corners from
// Radius, so screens write no literal sizes:
//
//   column->setSpacing(Spacing::sm);
//   column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::lg);

// Gaps and margins in logical pixels, in steps.
namespace Spacing {
inline constexpr int xxs = 2;
inline constexpr int xs = 4;
inline constexpr int sm = 8;
inline constexpr int md = 12;
inline constexpr int lg = 16;
inline constexpr int xl = 24;
inline constexpr int xxl = 32;
} // namespace Spacing

// Corner radii in logical pixels.
namespace Radius {
inline constexpr int xs = 4;
inline constexpr int sm = 8;
inline constexpr int md = 12; // buttons, input fields, cards
inline constexpr int lg = 16; // sheets and large cards
inline constexpr int pill = 999;
} // namespace Radius

// What a text is on the page; each role has one design size and weight.
enum class TextRole {
  title,   // a page's title
  section, // a card's or section's heading
  body,    // ordinary text
  caption, // small secondary text under or beside other text
  figure,  // a large number on a figure card
};

struct TextStyle {
  double designPixels;
  int weight;
};

// title 24/900, section 16/800, body 14/400, caption 12/400, figure 24/900.
TextStyle textStyle(TextRole role);
// setKitFont with the role's size and weight, so the text follows the app's text size.
void setTextRole(QWidget *widget, TextRole role);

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
// Gives the button a kind. The kind is kept on the button: setting the kind it already has
// changes nothing and returns false, so an update can call it every time and repolish only
// when it returns true.
bool setButtonKind(QWidget *button, ButtonKind kind);
// The kind setButtonKind last gave the button; none before the first call.
std::optional<ButtonKind> buttonKind(const QWidget *button);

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
