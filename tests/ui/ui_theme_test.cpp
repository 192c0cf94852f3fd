/*
 * Checks the kit's theming from colour tables up to drawn pixels: tone and role colours per mode,
 * the per-mode Theme objects and their palettes, the text-scale arithmetic, what applyTheme does
 * to the running application, and the ThemeWatcher that re-applies whenever the GalleryState
 * changes. It then checks how checked buttons, tone-inked labels, Bengali text and eliding labels
 * come out on screen. Tests on ThemeTest may switch mode and scale freely, because its TearDown
 * returns the application to light at scale 1. The plain TEST cases never call applyTheme. Most
 * widget tests show a window and call processEvents before reading anything, so polishing has
 * already set fonts and palettes.
 */
#include "gallery_state.h"
#include "ui/ui_contrast.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_responsive.h"
#include "ui/ui_theme.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QTextLayout>

using namespace kordal;

namespace {

// Reduces a tone's colour to a single QRgb, alpha included, so expectations compare as plain
// 0xAARRGGBB numbers.
QRgb rgba(StatusTone tone, ThemeMode mode) { return toneColor(tone, mode).rgba(); }

// Puts the application back to the light theme at text scale 1 after each test.
class ThemeTest : public ::testing::Test {
protected:
  void TearDown() override { applyTheme(*qApp, ThemeMode::Light, 1.0); }
};

} // namespace

// Each tone is checked in both modes; a row with equal light and dark values marks a tone that
// ignores the mode.
TEST(ToneColor, FixedTonesStayAndThemeTonesFollowTheMode) {
  const struct {
    StatusTone tone;
    QRgb light, dark;
  } cases[] = {
      {StatusTone::neutral, 0xFF6C776F, 0xFF6C776F}, {StatusTone::primary, 0xFFD88A28, 0xFFE3A44E},
      {StatusTone::success, 0xFF3F6B4D, 0xFF3F6B4D}, {StatusTone::warning, 0xFFA8582A, 0xFFA8582A},
      {StatusTone::danger, 0xFFB84635, 0xFFE77F70},  {StatusTone::info, 0xFF294035, 0xFF294035},
      {StatusTone::muted, 0xFF6C776F, 0xFF6C776F},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(rgba(c.tone, ThemeMode::Light), c.light) << toneName(c.tone).toStdString();
    EXPECT_EQ(rgba(c.tone, ThemeMode::Dark), c.dark) << toneName(c.tone).toStdString();
  }
  // Neutral and muted share one light colour, so changing either alone breaks this check.
  EXPECT_EQ(rgba(StatusTone::neutral, ThemeMode::Light), rgba(StatusTone::muted, ThemeMode::Light));
}

TEST(Theme, IsBuiltOncePerModeWithTheFixedRoles) {
  const Theme &light = themeFor(ThemeMode::Light);
  // Asking twice yields the same address, so themeFor keeps one Theme per mode rather than
  // building one per call.
  EXPECT_EQ(&light, &themeFor(ThemeMode::Light));
  const Theme &dark = themeFor(ThemeMode::Dark);
  EXPECT_EQ(&dark, &themeFor(ThemeMode::Dark));
  EXPECT_NE(&light, &dark);

  // The dark indicator is the light amber at 20 %, not the dark primary.
  EXPECT_EQ(dark.color(ColorRole::navigationIndicator).rgba(), 0x33D88A28u);
  EXPECT_EQ(light.color(ColorRole::navigationIndicator).rgba(), 0xFFF1EBDDu);
  EXPECT_EQ(dark.color(ColorRole::divider).rgba(), 0x1FFFFFFFu);
  // These two roles are the same in both modes, and each theme's QPalette mirrors its roles:
  // Window is the page background and Base the surface.
  for (const Theme *theme : {&light, &dark}) {
    EXPECT_EQ(theme->color(ColorRole::onPrimary).rgba(), 0xFF12231Au);
    EXPECT_EQ(theme->color(ColorRole::secondaryText).rgba(), 0xFF6C776Fu);
    EXPECT_EQ(theme->palette().color(QPalette::Window), theme->color(ColorRole::pageBackground));
    EXPECT_EQ(theme->palette().color(QPalette::Base), theme->color(ColorRole::surface));
  }
  EXPECT_EQ(light.color(ColorRole::pageBackground).rgba(), 0xFFFBF8F1u);
  EXPECT_EQ(dark.color(ColorRole::pageBackground).rgba(), 0xFF111914u);
  EXPECT_EQ(light.color(ColorRole::warning).rgba(), 0xFFA8582Au);
  EXPECT_EQ(dark.color(ColorRole::warning).rgba(), 0xFFE3A44Eu);
}

TEST(TextScale, FactorMultipliesTheSystemScaleAndLeavesItAloneAtOne) {
  EXPECT_EQ(textScaleFactor(1.0, 1.0), 1.0);
  EXPECT_EQ(textScaleFactor(1.25, 1.0), 1.25);
  // The factor is the product of the two readings: 1.25 × 1.15 = 1.4375.
  EXPECT_DOUBLE_EQ(textScaleFactor(1.25, 1.15), 1.4375);
  EXPECT_DOUBLE_EQ(textScaleFactor(1.0, 0.85), 0.85);
  // A broken system reading counts as no system scale.
  EXPECT_DOUBLE_EQ(textScaleFactor(0.0, 1.15), 1.15);

  const struct {
    double design, factor;
    int pixels;
  } sizes[] = {{14, 1.0, 14},  {24, 1.0, 24}, {12, 1.15, 14},  {24, 1.15, 28},
               {14, 0.85, 12}, {11, 0.85, 9}, {14, 1.4375, 20}};
  // Each pixel size is the product rounded to the nearest pixel: 12 × 1.15 = 13.8 gives 14, 11 ×
  // 0.85 = 9.35 gives 9, and 14 × 1.4375 = 20.125 gives 20.
  for (const auto &s : sizes)
    EXPECT_EQ(scaledFontPixels(s.design, s.factor), s.pixels) << s.design << " × " << s.factor;
}

TEST_F(ThemeTest, ApplyingSetsFontPaletteAndWindowScale) {
  QWidget window;
  window.show();
  applyTheme(*qApp, ThemeMode::Dark, 1.15);
  EXPECT_EQ(&currentTheme(), &themeFor(ThemeMode::Dark));
  EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFF111914u);
  EXPECT_EQ(QApplication::font().families(), kitFontFamilies());
  // The product 16.1 rounds down to 16.
  EXPECT_EQ(QApplication::font().pixelSize(), 16); // 14 × 1.15
  EXPECT_DOUBLE_EQ(textScaleOf(&window), currentTextScaleFactor());
  // The application factor is the system reading times the requested 1.15, so this holds on a
  // machine with any system scale.
  EXPECT_DOUBLE_EQ(currentTextScaleFactor(), textScaleFactor(systemTextScale(), 1.15));
}

TEST_F(ThemeTest, WatcherRestylesKitTextWhenTheStateChanges) {
  GalleryState gallery;
  // The watcher is tied to the gallery's state and re-applies the theme to the application when
  // that state's mode or text scale changes.
  ThemeWatcher watcher(*qApp, gallery.state());
  QWidget window;
  auto *title = new QLabel(QStringLiteral("Customers"), &window);
  // A weight of 900 is expected to come back as QFont::Black.
  setKitFont(title, 24, 900);
  setInk(title, ColorRole::onSurface);
  window.show();
  QApplication::processEvents();
  const double system = systemTextScale();
  // Before any change the user factor is 1, so the 24 px title is scaled by the system reading
  // alone.
  EXPECT_EQ(title->font().pixelSize(), scaledFontPixels(24, system));
  EXPECT_EQ(title->font().weight(), QFont::Black);
  EXPECT_EQ(title->font().families().value(0), QStringLiteral("Inter"));
  EXPECT_EQ(title->palette().color(title->foregroundRole()).rgba(), 0xFF12231Au);

  int applied = 0;
  // Connected after the first styling, so the counter sees only applications caused by the changes
  // below.
  QObject::connect(&watcher, &ThemeWatcher::applied, [&] { ++applied; });
  gallery.setTextScale(1.15);
  gallery.setThemeMode(ThemeMode::Dark);
  QApplication::processEvents();
  // Two changes before a single processEvents still give two applications, one per change.
  EXPECT_EQ(applied, 2);
  EXPECT_EQ(title->font().pixelSize(), scaledFontPixels(24, textScaleFactor(system, 1.15)));
  EXPECT_EQ(title->palette().color(title->foregroundRole()).rgba(), 0xFFF5F0E7u);
  // A child widget reports the new combined factor too, not only the top-level window.
  EXPECT_DOUBLE_EQ(textScaleOf(title), textScaleFactor(system, 1.15));

  // A change elsewhere in the state applies nothing.
  gallery.state().selectPage(2);
  EXPECT_EQ(applied, 2);
}

// A chosen chip or segment looks chosen: a checked button of the outlined and text kinds is
// drawn differently from the same button unchecked, on both themes.
TEST_F(ThemeTest, CheckedButtonsLookChosen) {
  for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
    applyTheme(*qApp, mode, 1.0);
    for (const ButtonKind kind : {ButtonKind::outlined, ButtonKind::text}) {
      // Names each case by a number: the button kind's value, plus 10 on the dark theme.
      SCOPED_TRACE(int(kind) + (mode == ThemeMode::Dark ? 10 : 0));
      QWidget window;
      auto *chip = new QPushButton(QStringLiteral("58 mm"), &window);
      chip->setCheckable(true);
      setButtonKind(chip, kind);
      window.resize(200, 80);
      window.show();
      QApplication::processEvents();
      // The unchecked image is taken first, so the two grabs differ only by the checked state.
      const QImage plain = chip->grab().toImage();
      chip->setChecked(true);
      QApplication::processEvents();
      const QImage chosen = chip->grab().toImage();
      EXPECT_NE(plain, chosen);
      // The chosen look carries the accent: some pixel is close to the primary colour.
      const QColor primary = themeColor(ColorRole::primary, mode);
      bool accent = false;
      for (int y = 0; y < chosen.height() && !accent; ++y)
        for (int x = 0; x < chosen.width() && !accent; ++x) {
          const QColor c = chosen.pixelColor(x, y);
          // Each channel must be within 11 of the primary, so edge pixels blended with the
          // background still count as accent.
          accent = std::abs(c.red() - primary.red()) < 12 &&
                   std::abs(c.green() - primary.green()) < 12 &&
                   std::abs(c.blue() - primary.blue()) < 12;
        }
      EXPECT_TRUE(accent);
    }
  }
}

// Text inked with a tone reads at 4.5:1 on the page and on a card in both themes; the info tone
// is a dark green that would vanish on the dark theme as it is.
TEST_F(ThemeTest, ToneInkedTextReadsOnThePageAndOnCards) {
  const StatusTone tones[] = {StatusTone::neutral, StatusTone::primary, StatusTone::success,
                              StatusTone::warning, StatusTone::danger,  StatusTone::info,
                              StatusTone::muted};
  for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
    applyTheme(*qApp, mode, 1.0);
    for (const StatusTone tone : tones) {
      SCOPED_TRACE(toneName(tone).toStdString() + (mode == ThemeMode::Dark ? " dark" : " light"));
      QWidget window;
      auto *label = new QLabel(QStringLiteral("Verified"), &window);
      setInk(label, tone);
      window.show();
      QApplication::processEvents();
      // Reads the colour setInk put in the label's palette, which is what gets drawn, rather than
      // the tone's table colour.
      const QColor ink = label->palette().color(QPalette::WindowText);
      for (const ColorRole back : {ColorRole::pageBackground, ColorRole::surface})
        EXPECT_GE(contrastRatio(ink, themeColor(back, mode)), 4.5);
    }
  }
}

TEST(EmbeddedFonts, InterAndNotoSansBengaliAreRegistered) {
  // The returned count must be at least two.
  EXPECT_GE(registerEmbeddedFonts(), 2);
  const QStringList families = QFontDatabase::families();
  EXPECT_TRUE(families.contains(QStringLiteral("Inter")));
  EXPECT_TRUE(families.contains(QStringLiteral("Noto Sans Bengali")));
  // A weight of 900 resolves to this style, as the watcher test expects of its title.
  EXPECT_TRUE(QFontDatabase::styles(QStringLiteral("Inter")).contains(QStringLiteral("Black")));
}

TEST_F(ThemeTest, BengaliLabelIsDrawnWithTheBengaliFallback) {
  applyTheme(*qApp, ThemeMode::Light, 1.0);
  QLabel label(QStringLiteral("এটি লোড করা যায়নি"));
  setKitFont(&label, 14, 800);
  label.ensurePolished();
  const QFont font = label.font();
  // An assertion rather than an expectation: the fallback check below only means something when
  // Inter is the first family.
  ASSERT_EQ(font.families().value(0), QStringLiteral("Inter"));
  // Inter itself has no Bengali, so the glyphs must come from the fallback.
  EXPECT_FALSE(QRawFont::fromFont(font).supportsCharacter(QChar(0x098F)));

  // Laying the text out in one line shapes it, so each glyph run names the raw font that supplied
  // its glyphs.
  QTextLayout layout(label.text(), font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  ASSERT_FALSE(runs.isEmpty());
  int bengaliGlyphs = 0;
  for (const QGlyphRun &run : runs) {
    // Only runs shaped by the Bengali fallback are counted.
    if (run.rawFont().familyName() != QStringLiteral("Noto Sans Bengali")) continue;
    for (quint32 glyph : run.glyphIndexes()) {
      // Glyph index 0 is a font's missing-glyph box, so a zero means a character the fallback
      // could not draw.
      EXPECT_NE(glyph, 0u) << "missing glyph";
      ++bengaliGlyphs;
    }
  }
  // More than five glyphs shows whole Bengali words came from the fallback, not one stray
  // character.
  EXPECT_GT(bengaliGlyphs, 5);
}

TEST_F(ThemeTest, EllipsisCutsLongTextOnly) {
  applyTheme(*qApp, ThemeMode::Light, 1.0);
  ElidedLabel label(QStringLiteral("A title much longer than its room"));
  label.show();
  // At its size hint the whole text fits, so nothing is cut and no tooltip is set.
  label.resize(label.sizeHint());
  EXPECT_FALSE(label.isElided());
  EXPECT_EQ(label.toolTip(), QString());
  // Half the hinted width forces the cut; the height is kept.
  label.resize(label.sizeHint().width() / 2, label.height());
  EXPECT_TRUE(label.isElided());
  EXPECT_TRUE(label.shownText().endsWith(QStringLiteral("…")));
  // Cut, the whole text is its tooltip; given room again, the tooltip goes.
  EXPECT_EQ(label.toolTip(), QStringLiteral("A title much longer than its room"));
  // Changing the text while still too narrow moves the tooltip to the new full text.
  label.setText(QStringLiteral("An even longer title that still has far too little room"));
  EXPECT_EQ(label.toolTip(),
            QStringLiteral("An even longer title that still has far too little room"));
  // The size hint follows the new text, so this gives it room again and the tooltip is cleared.
  label.resize(label.sizeHint());
  EXPECT_EQ(label.toolTip(), QString());
}
