/*
 * Builds the light and dark themes once each: colours, a QPalette and a style sheet rendered for a
 * text scale. It also applies one of them to the application. Widgets take on the sheet's rules
 * through dynamic properties for size, weight, ink and button kind, which the setters here write;
 * the sheet holds one rule for each allowed value. applyTheme records the mode and scale factor in
 * one process-wide state that themeColor, toneColor and scaledFontPixels read. ThemeWatcher
 * applies the theme again when the app state's theme mode, locale or text scale changes, and it
 * stamps the factor onto windows as they are shown.
 */
#include "ui/ui_theme.h"

#include "app_state/state_slice.h"
#include "ui/ui_contrast.h"
#include "ui/ui_responsive.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace kordal {

namespace {

// The number of colour roles. kAllRoles lists this many, so the sheet gets one ink rule per role.
constexpr int kRoleCount = 13;

// Dynamic property names that the sheet's selectors match. Their values are written as strings, so
// they compare equal to the quoted text in the selectors.
const char kSizeProperty[] = "kordalSize";
const char kWeightProperty[] = "kordalWeight";
const char kInkProperty[] = "kordalInk";
// Holds "primary", "text" or "icon". The outlined kind leaves it unset, so only the plain
// QPushButton rules apply.
const char kButtonProperty[] = "kordalButton";
// The kind setButtonKind gave, outlined included (which the style sheet needs no property for).
const char kButtonKindProperty[] = "kordalButtonKind";

// Design sizes the style sheet has rules for.
constexpr int kMinKitSize = 8;
// setKitFont clamps sizes to this range, so every size it writes has a matching rule. For example,
// 50 becomes 40.
constexpr int kMaxKitSize = 40;

// The mode and factor of the last applyTheme, plus the sheet it produced. currentTheme, toneColor
// and scaledFontPixels read the mode and factor. Before any apply, the mode is Light and the
// factor is 1.
struct ThemeState {
  ThemeMode mode = ThemeMode::Light;
  double factor = 1.0;
  QString sheet;
};

// A function-local static, built on first use and shared by every caller in the process.
ThemeState &applied() {
  static ThemeState state;
  return state;
}

// One slot per mode: Dark uses index 1 and every other mode uses index 0. The slot is returned by
// reference so that themeFor can fill it.
Theme *&themeSlot(ThemeMode mode) {
  static Theme *themes[2] = {nullptr, nullptr};
  return themes[mode == ThemeMode::Dark ? 1 : 0];
}

// Opaque colours are written as #rrggbb. Translucent ones are written as rgba() with the alpha as
// a 0–255 integer, which Qt style sheets accept.
QString css(const QColor &c) {
  if (c.alpha() == 255) return c.name(QColor::HexRgb);
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(c.red())
      .arg(c.green())
      .arg(c.blue())
      .arg(c.alpha());
}

// These names are the values of kordalInk. secondaryText is written as "grey", so the sheet's
// selector for it is kordalInk="grey". A value outside the switch gives an empty name.
QString roleInkName(ColorRole role) {
  switch (role) {
  case ColorRole::pageBackground: return QStringLiteral("pageBackground");
  case ColorRole::surface: return QStringLiteral("surface");
  case ColorRole::onSurface: return QStringLiteral("onSurface");
  case ColorRole::primary: return QStringLiteral("primary");
  case ColorRole::onPrimary: return QStringLiteral("onPrimary");
  case ColorRole::secondary: return QStringLiteral("secondary");
  case ColorRole::onSecondary: return QStringLiteral("onSecondary");
  case ColorRole::error: return QStringLiteral("error");
  case ColorRole::onError: return QStringLiteral("onError");
  case ColorRole::divider: return QStringLiteral("divider");
  case ColorRole::navigationIndicator: return QStringLiteral("navigationIndicator");
  case ColorRole::secondaryText: return QStringLiteral("grey");
  case ColorRole::warning: return QStringLiteral("warning");
  }
  return {};
}

// The order in which the sheet writes one ink rule per role.
constexpr ColorRole kAllRoles[kRoleCount] = {
    ColorRole::pageBackground,
    ColorRole::surface,
    ColorRole::onSurface,
    ColorRole::primary,
    ColorRole::onPrimary,
    ColorRole::secondary,
    ColorRole::onSecondary,
    ColorRole::error,
    ColorRole::onError,
    ColorRole::divider,
    ColorRole::navigationIndicator,
    ColorRole::secondaryText,
    ColorRole::warning,
};

// Every tone, each of which gets a "tone-" ink rule in the sheet.
constexpr StatusTone kAllTones[] = {StatusTone::neutral, StatusTone::primary, StatusTone::success,
                                    StatusTone::warning, StatusTone::danger,  StatusTone::info,
                                    StatusTone::muted};

// Turns a design size into a sheet length. For example, 14 at factor 1.25 gives 17.5, which rounds
// to "18px".
QString pixels(double designPixels, double factor) {
  return QString::number(scaledFontPixels(designPixels, factor)) + QStringLiteral("px");
}

} // namespace

// The names here follow "tone-" in ink property values and in the sheet's selectors.
QString toneName(StatusTone tone) {
  switch (tone) {
  case StatusTone::neutral: return QStringLiteral("neutral");
  case StatusTone::primary: return QStringLiteral("primary");
  case StatusTone::success: return QStringLiteral("success");
  case StatusTone::warning: return QStringLiteral("warning");
  case StatusTone::danger: return QStringLiteral("danger");
  case StatusTone::info: return QStringLiteral("info");
  case StatusTone::muted: return QStringLiteral("muted");
  }
  return {};
}

// ---- themes

Theme::Theme(ThemeMode mode) : _mode(mode) {
  // Each role takes the first colour of its pair in dark mode and the second in light mode.
  // onPrimary, secondary, onSecondary, onError and secondaryText are the same in both modes.
  const bool dark = mode == ThemeMode::Dark;
  // A colour is stored at the role's integer value, and color() reads it back the same way.
  auto set = [this](ColorRole role, QColor c) { _colors[static_cast<int>(role)] = c; };
  set(ColorRole::pageBackground, QColor::fromRgba(dark ? 0xFF111914 : 0xFFFBF8F1));
  set(ColorRole::surface, QColor::fromRgba(dark ? 0xFF19231D : 0xFFFFFCF6));
  set(ColorRole::onSurface, QColor::fromRgba(dark ? 0xFFF5F0E7 : 0xFF12231A));
  set(ColorRole::primary, QColor::fromRgba(dark ? 0xFFE3A44E : 0xFFD88A28));
  set(ColorRole::onPrimary, QColor::fromRgba(0xFF12231A));
  set(ColorRole::secondary, QColor::fromRgba(0xFF3F6B4D));
  set(ColorRole::onSecondary, QColor::fromRgba(0xFFFFFFFF));
  set(ColorRole::error, QColor::fromRgba(dark ? 0xFFE77F70 : 0xFFB84635));
  set(ColorRole::onError, QColor::fromRgba(0xFFFFFFFF));
  set(ColorRole::divider, QColor::fromRgba(dark ? 0x1FFFFFFF : 0xFFDED5C5));
  // Dark: the light theme's amber at 20 %, not the dark primary.
  set(ColorRole::navigationIndicator, QColor::fromRgba(dark ? 0x33D88A28 : 0xFFF1EBDD));
  set(ColorRole::secondaryText, QColor::fromRgba(kSecondaryTextGrey));
  set(ColorRole::warning, QColor::fromRgba(dark ? 0xFFE3A44E : 0xFFA8582A));

  // The colours just set are read back to fill the palette.
  const QColor page = color(ColorRole::pageBackground);
  const QColor surface = color(ColorRole::surface);
  const QColor ink = color(ColorRole::onSurface);
  const QColor primary = color(ColorRole::primary);
  const QColor grey = color(ColorRole::secondaryText);
  // Opaque outline shades for the base style's frames.
  const QColor outline = dark ? QColor::fromRgba(0xFF2E3832) : color(ColorRole::divider);

  // All three colour groups get the same colours, so an inactive or disabled window looks like an
  // active one. The disabled text colours are then overwritten below.
  QPalette &p = _palette;
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Window, page);
    p.setColor(group, QPalette::WindowText, ink);
    p.setColor(group, QPalette::Base, surface);
    // Alternating rows: dark mode lightens the page by 18 %, and light mode darkens it by 3 %.
    p.setColor(group, QPalette::AlternateBase, dark ? page.lighter(118) : page.darker(103));
    p.setColor(group, QPalette::Text, ink);
    p.setColor(group, QPalette::Button, surface);
    p.setColor(group, QPalette::ButtonText, ink);
    p.setColor(group, QPalette::BrightText, color(ColorRole::onError));
    p.setColor(group, QPalette::Highlight, primary);
    p.setColor(group, QPalette::HighlightedText, color(ColorRole::onPrimary));
    // Tooltips are inverted, with ink as the background and the page colour as text, to match the
    // sheet's QToolTip rule.
    p.setColor(group, QPalette::ToolTipBase, ink);
    p.setColor(group, QPalette::ToolTipText, page);
    p.setColor(group, QPalette::PlaceholderText, grey);
    p.setColor(group, QPalette::Link, primary);
    p.setColor(group, QPalette::LinkVisited, primary);
    p.setColor(group, QPalette::Light, dark ? outline.lighter(130) : surface);
    p.setColor(group, QPalette::Midlight, outline);
    p.setColor(group, QPalette::Mid, outline);
    p.setColor(group, QPalette::Dark, dark ? outline.darker(130) : outline.darker(115));
    p.setColor(group, QPalette::Shadow, QColor::fromRgba(0x40000000));
  }
  // Disabled text is the ink at 38 % opacity. It is set after the loop, so it overrides the
  // Disabled group's Text, WindowText and ButtonText from above.
  const QColor disabledInk = withOpacity(ink, 0.38);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabledInk);
}

// Looks up the colour stored for the role by the constructor.
QColor Theme::color(ColorRole role) const { return _colors[static_cast<int>(role)]; }

// Builds the whole sheet as one string. The factor scales only the font sizes; paddings, radii and
// minimum heights stay in fixed pixels.
QString Theme::styleSheet(double factor) const {
  const QColor page = color(ColorRole::pageBackground);
  const QColor surface = color(ColorRole::surface);
  const QColor ink = color(ColorRole::onSurface);
  const QColor primary = color(ColorRole::primary);
  const QColor divider = color(ColorRole::divider);
  const QColor grey = color(ColorRole::secondaryText);
  const QColor onPrimary = color(ColorRole::onPrimary);
  // A fixed dark ink for text on the filled primary button in both modes. In light mode it equals
  // onSurface.
  const QColor buttonInk = QColor::fromRgba(0xFF12231A);

  QString s;
  // Space is reserved up front so the many appends below rarely reallocate.
  s.reserve(8192);

  // Input fields: filled with the surface, rounded outline, primary when focused.
  s += QStringLiteral(
           "QLineEdit, QPlainTextEdit, QTextEdit { background: %1; color: %2;"
           " border: 1px solid %3; border-radius: 12px; padding: 15px 16px; font-size: %4;"
           " selection-background-color: %5; selection-color: %6; }\n"
           "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border: 2px solid %5;"
           " padding: 14px 15px; }\n"
           "QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled { color: %7; }\n")
           .arg(css(surface), css(ink), css(divider), pixels(TextSize::bodyLarge, factor),
                css(primary), css(onPrimary), css(withOpacity(ink, 0.38)));

  // Buttons: outlined by default; filled primary, text and icon kinds.
  s += QStringLiteral(
           "QPushButton { min-height: 46px; min-width: 42px; padding: 0px 16px;"
           " border: 1px solid %1; border-radius: 12px; background: transparent; color: %2;"
           " font-size: %3; font-weight: 600; }\n"
           "QPushButton:hover { background: %4; }\n"
           "QPushButton:pressed { background: %5; }\n"
           "QPushButton:focus { border: 1px solid %6; }\n"
           "QPushButton:disabled { color: %7; border-color: %8; }\n")
           .arg(css(divider), css(ink), pixels(TextSize::labelLarge, factor),
                css(withOpacity(ink, 0.06)), css(withOpacity(ink, 0.12)), css(primary),
                css(withOpacity(ink, 0.38)), css(withOpacity(ink, 0.12)));
  // A chosen chip, segment or tile (a checked button) is tinted and framed in the accent;
  // the filled primary kind below keeps its own look.
  s +=
      QStringLiteral("QPushButton:checked, QPushButton[kordalButton=\"text\"]:checked {"
                     " background: %1; border: 2px solid %2; color: %3; }\n"
                     "QPushButton:checked:hover, QPushButton[kordalButton=\"text\"]:checked:hover {"
                     " background: %4; }\n")
          .arg(css(withOpacity(primary, 0.16)), css(primary), css(ink),
               css(withOpacity(primary, 0.24)));
  // The [kordalButton="primary"] attribute selector makes these rules more specific than the plain
  // QPushButton ones, so they win over the outlined look, including the checked tint.
  s += QStringLiteral(
           "QPushButton[kordalButton=\"primary\"] { background: %1; color: %2; border: none;"
           " font-weight: 700; }\n"
           "QPushButton[kordalButton=\"primary\"]:hover { background: %3; }\n"
           "QPushButton[kordalButton=\"primary\"]:pressed { background: %4; }\n"
           "QPushButton[kordalButton=\"primary\"]:focus { border: 2px solid %5; }\n"
           "QPushButton[kordalButton=\"primary\"]:disabled { background: %6; color: %7; }\n")
           .arg(css(primary), css(buttonInk), css(primary.lighter(108)), css(primary.darker(110)),
                css(ink), css(withOpacity(ink, 0.12)), css(withOpacity(ink, 0.38)));
  // A text button has no frame, uses the primary colour for its text and has narrower side padding
  // than the outlined kind.
  s += QStringLiteral("QPushButton[kordalButton=\"text\"] { border: none; background: transparent;"
                      " color: %1; padding: 0px 12px; }\n"
                      "QPushButton[kordalButton=\"text\"]:hover { background: %2; }\n"
                      "QPushButton[kordalButton=\"text\"]:disabled { color: %3; }\n")
           .arg(css(primary), css(withOpacity(primary, 0.08)), css(withOpacity(ink, 0.38)));
  // A text button inked with the error colour (the delete of a form) keeps that colour.
  s += QStringLiteral("QPushButton[kordalButton=\"text\"][kordalInk=\"error\"] { color: %1; }\n"
                      "QPushButton[kordalButton=\"text\"][kordalInk=\"error\"]:hover {"
                      " background: %2; }\n")
           .arg(css(color(ColorRole::error)), css(withOpacity(color(ColorRole::error), 0.08)));
  // Equal minimum and maximum sizes fix icon buttons at 38 × 38 px, whatever their text or icon
  // asks for.
  s +=
      QStringLiteral(
          "QPushButton[kordalButton=\"icon\"], QToolButton[kordalButton=\"icon\"] {"
          " min-width: 38px; max-width: 38px; min-height: 38px; max-height: 38px;"
          " padding: 0px; border: 1px solid %1; border-radius: 12px; background: transparent; }\n"
          "QPushButton[kordalButton=\"icon\"]:hover, QToolButton[kordalButton=\"icon\"]:hover {"
          " background: %2; }\n"
          "QPushButton[kordalButton=\"icon\"]:pressed, QToolButton[kordalButton=\"icon\"]:pressed {"
          " background: %3; }\n")
          .arg(css(divider), css(withOpacity(ink, 0.06)), css(withOpacity(ink, 0.12)));

  // Tabs: muted labels on the page, the current one in the accent over a 2 px accent rule.
  s += QStringLiteral("QTabBar::tab { background: transparent; color: %1; border: none;"
                      " border-bottom: 2px solid transparent; padding: 12px 16px;"
                      " font-size: %2; font-weight: 600; }\n"
                      "QTabBar::tab:hover { background: %3; }\n"
                      "QTabBar::tab:selected { color: %4; border-bottom: 2px solid %4; }\n"
                      "QTabBar::tab:disabled { color: %5; }\n")
           .arg(css(grey), pixels(TextSize::labelLarge, factor), css(withOpacity(ink, 0.06)),
                css(primary), css(withOpacity(ink, 0.38)));

  // Tooltip colours mirror the palette's ToolTipBase and ToolTipText.
  s += QStringLiteral("QToolTip { color: %1; background: %2; border: none; padding: 4px 8px;"
                      " font-size: %3; }\n")
           .arg(css(page), css(ink), pixels(TextSize::bodySmall, factor));

  // Text styles: one rule per design size and per weight; they combine.
  for (int size = kMinKitSize; size <= kMaxKitSize; ++size)
    s += QStringLiteral("*[kordalSize=\"%1\"] { font-size: %2; }\n")
             .arg(size)
             .arg(pixels(size, factor));
  // Weights go from 100 to 900 in steps of 100, the only values setKitFont writes after rounding.
  for (int weight = 100; weight <= 900; weight += 100)
    s += QStringLiteral("*[kordalWeight=\"%1\"] { font-weight: %1; }\n").arg(weight);

  // Inks: the roles, then the tones.
  for (ColorRole role : kAllRoles)
    s += QStringLiteral("*[kordalInk=\"%1\"] { color: %2; }\n")
             .arg(roleInkName(role), css(color(role)));
  // Tone inks use toneTextInk for this theme's mode, which can differ from toneColor.
  for (StatusTone tone : kAllTones)
    s += QStringLiteral("*[kordalInk=\"tone-%1\"] { color: %2; }\n")
             .arg(toneName(tone), css(toneTextInk(tone, _mode)));
  // The sheet depends only on this theme's colours, its mode and factor, so the same inputs give
  // identical text. applyTheme relies on that when it compares sheets.
  return s;
}

// Each mode's theme is built on first request and never deleted, so the returned reference stays
// valid for the whole run.
const Theme &themeFor(ThemeMode mode) {
  Theme *&slot = themeSlot(mode);
  if (!slot) slot = new Theme(mode); // kept for the whole run
  return *slot;
}

// Reports whether the mode's theme exists, without building it.
bool themeBuilt(ThemeMode mode) { return themeSlot(mode) != nullptr; }

// Uses the mode of the last applyTheme, or Light if none has run. This builds that theme if it is
// still missing.
const Theme &currentTheme() { return themeFor(applied().mode); }

QColor themeColor(ColorRole role) { return currentTheme().color(role); }

QColor themeColor(ColorRole role, ThemeMode mode) { return themeFor(mode).color(role); }

// Primary and danger follow the mode's theme colours. Success, warning and info are the same fixed
// colours in either mode, and neutral and muted are both the secondary-text grey. The fallback
// after the switch covers values outside the enum.
QColor toneColor(StatusTone tone, ThemeMode mode) {
  switch (tone) {
  case StatusTone::primary: return themeColor(ColorRole::primary, mode);
  case StatusTone::danger: return themeColor(ColorRole::error, mode);
  case StatusTone::success: return QColor::fromRgba(0xFF3F6B4D);
  case StatusTone::warning: return QColor::fromRgba(0xFFA8582A);
  case StatusTone::info: return QColor::fromRgba(0xFF294035);
  case StatusTone::neutral:
  case StatusTone::muted: return QColor::fromRgba(kSecondaryTextGrey);
  }
  return QColor::fromRgba(kSecondaryTextGrey);
}

// Uses the mode of the last applyTheme.
QColor toneColor(StatusTone tone) { return toneColor(tone, applied().mode); }

// Replaces the alpha rather than multiplying it, and out-of-range values are clamped. For example,
// 1.5 gives an opaque colour, and a colour already at 20 % given 0.5 ends at 50 %.
QColor withOpacity(QColor color, double opacity) {
  color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
  return color;
}

// ---- type

QStringList kitFontFamilies() {
  // Families in fallback order: Latin text from the first, Bengali from the next two, then the
  // generic sans-serif.
  return {QStringLiteral("Inter"), QStringLiteral("Noto Sans Bengali"),
          QStringLiteral("Nirmala UI"), QStringLiteral("sans-serif")};
}

// Only the first call loads the fonts: every file in the resource folder, in name order. Files
// that fail to load are skipped, and the number of distinct families added is counted. Later calls
// return that count without reading again. An empty folder gives 0.
int registerEmbeddedFonts() {
  static int families = -1;
  if (families >= 0) return families;
  QStringList added;
  const QDir dir(QStringLiteral(":/kordal/fonts"));
  for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
    const int id = QFontDatabase::addApplicationFont(dir.filePath(name));
    if (id < 0) continue;
    for (const QString &family : QFontDatabase::applicationFontFamilies(id))
      if (!added.contains(family)) added.append(family);
  }
  families = static_cast<int>(added.size());
  return families;
}

// An invalid system scale counts as 1, and an invalid app scale is ignored. System 1.25 with app
// 1.2 gives 1.5; with app 0 it gives 1.25.
double textScaleFactor(double systemScale, double appScale) {
  if (!std::isfinite(systemScale) || systemScale <= 0) systemScale = 1.0;
  // An app scale of exactly 1 returns the system scale unchanged, with no multiplication.
  if (appScale == 1.0) return systemScale;
  if (!std::isfinite(appScale) || appScale <= 0) return systemScale;
  return systemScale * appScale;
}

// Logical DPI over 96. For example, 120 DPI gives 1.25. With no primary screen or an invalid DPI,
// the scale is 1.
double systemTextScale() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen) return 1.0;
  const double dpi = screen->logicalDotsPerInchY();
  if (!std::isfinite(dpi) || dpi <= 0) return 1.0;
  const double scale = dpi / 96.0;
  // Screens that report a DPI within rounding of 96 are taken as unscaled.
  return std::abs(scale - 1.0) < 0.01 ? 1.0 : scale;
}

// The factor of the last applyTheme, or 1 before any.
double currentTextScaleFactor() { return applied().factor; }

// At a factor of exactly 1, the design size is only rounded, so 0 stays 0. Otherwise the result is
// at least 1 px: 0.4 at 1.1 gives lround(0.44) = 0, which is raised to 1.
int scaledFontPixels(double designPixels, double factor) {
  if (factor == 1.0) return static_cast<int>(std::lround(designPixels));
  return std::max(1, static_cast<int>(std::lround(designPixels * factor)));
}

// Uses the factor of the last applyTheme.
int scaledFontPixels(double designPixels) {
  return scaledFontPixels(designPixels, applied().factor);
}

// The size uses the applied factor, not one the caller passes. The weight is clamped to 100–900
// before the cast.
QFont kitFont(double designPixels, int weight) {
  QFont font;
  font.setFamilies(kitFontFamilies());
  font.setPixelSize(scaledFontPixels(designPixels));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  return font;
}

// Sets no font. It writes the size and weight properties that the sheet's rules match. The size is
// rounded and clamped to 8–40, and the weight is rounded to the nearest hundred and clamped to
// 100–900. For example, 13.6 px and 650 become "14" and "700". A widget that is already polished
// needs repolish to see the change.
void setKitFont(QWidget *widget, double designPixels, int weight) {
  if (!widget) return;
  const int size =
      std::clamp(static_cast<int>(std::lround(designPixels)), kMinKitSize, kMaxKitSize);
  const int w = std::clamp(static_cast<int>(std::lround(weight / 100.0)) * 100, 100, 900);
  widget->setProperty(kSizeProperty, QString::number(size));
  widget->setProperty(kWeightProperty, QString::number(w));
}

// Writes the role's ink name. secondaryText becomes "grey", the name its sheet rule matches. A
// null widget is ignored.
void setInk(QWidget *widget, ColorRole role) {
  if (widget) widget->setProperty(kInkProperty, roleInkName(role));
}

// Writes "tone-" plus the tone's name, for example "tone-danger", to match the sheet's tone rules.
void setInk(QWidget *widget, StatusTone tone) {
  if (widget) widget->setProperty(kInkProperty, QString(QStringLiteral("tone-") + toneName(tone)));
}

// The kind is recorded in its own property because outlined clears kordalButton, since an invalid
// QVariant removes the dynamic property. Returns false for a null button or an unchanged kind, and
// true when the properties changed; the caller then needs repolish. A button never given a kind
// counts as changed even when it is set to outlined.
bool setButtonKind(QWidget *button, ButtonKind kind) {
  if (!button) return false;
  if (buttonKind(button) == kind) return false;
  button->setProperty(kButtonKindProperty, static_cast<int>(kind));
  switch (kind) {
  case ButtonKind::outlined: button->setProperty(kButtonProperty, QVariant()); break;
  case ButtonKind::primary: button->setProperty(kButtonProperty, QStringLiteral("primary")); break;
  case ButtonKind::text: button->setProperty(kButtonProperty, QStringLiteral("text")); break;
  case ButtonKind::icon: button->setProperty(kButtonProperty, QStringLiteral("icon")); break;
  }
  return true;
}

// Gives nullopt for a null button or one that setButtonKind never touched, so an unset button is
// told apart from an outlined one.
std::optional<ButtonKind> buttonKind(const QWidget *button) {
  if (!button) return std::nullopt;
  const QVariant kind = button->property(kButtonKindProperty);
  if (!kind.isValid()) return std::nullopt;
  return static_cast<ButtonKind>(kind.toInt());
}

// Title and figure share a size and weight. A value outside the switch falls back to body.
TextStyle textStyle(TextRole role) {
  switch (role) {
  case TextRole::title: return {TextSize::headlineSmall, 900};
  case TextRole::section: return {TextSize::titleMedium, 800};
  case TextRole::body: return {TextSize::bodyMedium, 400};
  case TextRole::caption: return {TextSize::bodySmall, 400};
  case TextRole::figure: return {TextSize::headlineSmall, 900};
  }
  return {TextSize::bodyMedium, 400};
}

// Applies only the role's size and weight properties; the ink is left to setInk.
void setTextRole(QWidget *widget, TextRole role) {
  const TextStyle style = textStyle(role);
  setKitFont(widget, style.designPixels, style.weight);
}

// Unpolishes and polishes the widget and every descendant, since findChildren searches
// recursively. This makes property-based sheet rules match again. Each child uses its own style.
void repolish(QWidget *widget) {
  if (!widget) return;
  QStyle *style = widget->style();
  style->unpolish(widget);
  style->polish(widget);
  for (QWidget *child : widget->findChildren<QWidget *>()) {
    child->style()->unpolish(child);
    child->style()->polish(child);
  }
  widget->update();
}

// ---- applying

void applyTheme(QApplication &app, ThemeMode mode, double appTextScale) {
  // Order matters here: fonts and style on the first call, then the recorded state, then font,
  // palette and sheet, then the window stamps.
  ThemeState &state = applied();
  const Theme &theme = themeFor(mode);
  // The factor combines the primary screen's DPI scale with the app's own text scale.
  const double factor = textScaleFactor(systemTextScale(), appTextScale);
  // std::exchange returns true once and stores false, so only the first call in the process
  // registers the fonts and sets the Fusion style.
  static bool once = true;
  const bool first = std::exchange(once, false);

  if (first) {
    registerEmbeddedFonts();
    // If Fusion cannot be created, the current style stays.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
      QApplication::setStyle(fusion);
  }
  // The shared state is set before anything is applied, so code reading currentTheme or
  // scaledFontPixels while the changes below arrive sees the new mode and factor.
  state.mode = mode;
  state.factor = factor;

  QFont font;
  font.setFamilies(kitFontFamilies());
  font.setPixelSize(scaledFontPixels(TextSize::bodyMedium, factor));
  // After the first call, the application font is replaced only when it differs, so an unchanged
  // call sends no font change.
  if (first || QApplication::font() != font) QApplication::setFont(font);
  if (first || app.palette() != theme.palette()) QApplication::setPalette(theme.palette());
  const QString sheet = theme.styleSheet(factor);
  state.sheet = sheet;
  // The sheet is replaced only when its text differs, so a call that changes neither mode nor
  // factor does not restyle every widget.
  if (app.styleSheet() != sheet) app.setStyleSheet(sheet);
  // Each top-level window carries the factor in kTextScaleProperty, and only windows holding
  // another value are rewritten.
  for (QWidget *window : QApplication::topLevelWidgets())
    if (window->property(kTextScaleProperty).toDouble() != factor)
      window->setProperty(kTextScaleProperty, factor);
}

// Reads the theme mode and text scale from the app state.
void applyTheme(QApplication &app, const AppState &state) {
  applyTheme(app, state.themeMode(), state.textScale());
}

// Holds the StateSlice in a separately defined struct, so the slice's template type does not have
// to be named where ThemeWatcher is declared.
struct ThemeWatcher::Slice {
  StateSlice<std::tuple<ThemeMode, QString, double>> slice;
};

// Applies the theme at once. The slice then watches theme mode, locale and text scale, and its
// callback applies again and emits applied().
ThemeWatcher::ThemeWatcher(QApplication &app, AppState &state, QObject *parent)
    : QObject(parent), _app(&app), _state(&state) {
  applyTheme(app, state);
  _slice.reset(new Slice{StateSlice<std::tuple<ThemeMode, QString, double>>(
      this, state,
      [](const AppState &s) { return std::make_tuple(s.themeMode(), s.locale(), s.textScale()); },
      [this](const std::tuple<ThemeMode, QString, double> &) {
        applyTheme(*_app, *_state);
        Q_EMIT applied();
      })});
  // The application-wide filter sees Show events for windows created later, which the loop in
  // applyTheme cannot reach.
  app.installEventFilter(this);
}

// Defined here, where Slice is a complete type.
ThemeWatcher::~ThemeWatcher() = default;

// When a top-level window is shown, it gets the current factor if its stamped value differs. The
// event is always passed on, never consumed.
bool ThemeWatcher::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto *widget = static_cast<QWidget *>(watched);
    const double factor = currentTextScaleFactor();
    if (widget->isWindow() && widget->property(kTextScaleProperty).toDouble() != factor)
      widget->setProperty(kTextScaleProperty, factor);
  }
  return QObject::eventFilter(watched, event);
}

} // namespace kordal

#include "moc_ui_theme.cpp"
