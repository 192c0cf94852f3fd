// The kit's tokens and small pieces: text roles, the text label, the divider and the kept
// button kind.
#include "ui/ui_divider.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Resets the theme to light at text scale 1.0 before and after each test, so a test that switches
// to dark or to a larger text size leaves nothing behind for the next one.
class KitPiecesTest : public ::testing::Test {
protected:
  void SetUp() override { applyTheme(*qApp, ThemeMode::Light, 1.0); }
  void TearDown() override { applyTheme(*qApp, ThemeMode::Light, 1.0); }
};

// Table-driven check of textStyle; SCOPED_TRACE tags any failure with the role's integer value.
// Title and figure share the same 24 pixels and weight 900.
TEST(TextRoles, EachRoleHasItsSizeAndWeight) {
  struct Case {
    TextRole role;
    double size;
    int weight;
  };
  const Case cases[] = {{TextRole::title, 24, 900},
                        {TextRole::section, 16, 800},
                        {TextRole::body, 14, 400},
                        {TextRole::caption, 12, 400},
                        {TextRole::figure, 24, 900}};
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.role));
    EXPECT_DOUBLE_EQ(textStyle(c.role).designPixels, c.size);
    EXPECT_EQ(textStyle(c.role).weight, c.weight);
  }
}

TEST_F(KitPiecesTest, TheLabelTakesItsRoleAndFollowsTheTextSize) {
  QWidget window;
  auto *label = new KitLabel(QStringLiteral("Customer information"), TextRole::section, &window);
  window.show();
  QApplication::processEvents();
  // The machine's text scale is read once and passed into scaledFontPixels, so the expected size
  // follows whatever scale the system reports instead of a fixed number.
  const double system = systemTextScale();
  EXPECT_EQ(label->font().pixelSize(), scaledFontPixels(16, system));
  // The section role's weight 800 comes out as QFont::ExtraBold.
  EXPECT_EQ(label->font().weight(), QFont::ExtraBold);
  label->setRole(TextRole::caption);
  EXPECT_EQ(label->font().pixelSize(), scaledFontPixels(12, system));
  // The label must follow a new app text scale once events are processed; the expected size
  // combines the system scale with 1.5 through textScaleFactor.
  applyTheme(*qApp, ThemeMode::Light, 1.5);
  QApplication::processEvents();
  EXPECT_EQ(label->font().pixelSize(), scaledFontPixels(12, textScaleFactor(system, 1.5)));
}

TEST_F(KitPiecesTest, TheLabelCutsWithAnEllipsisAndShowsTheWholeTextAsTooltip) {
  const QString whole =
      QStringLiteral("<b>Rahim</b> & Sons — a customer name much longer than its room");
  KitLabel label(whole, TextRole::body);
  label.show();
  // At its size hint the whole text fits, so nothing is cut and there is no tooltip; the checks
  // below shrink it to a third of that width and then grow it back.
  label.resize(label.sizeHint());
  QApplication::processEvents();
  EXPECT_EQ(label.shownText(), whole); // markup stays text
  EXPECT_EQ(label.toolTip(), QString());
  label.resize(label.sizeHint().width() / 3, label.height());
  EXPECT_TRUE(label.shownText().endsWith(QStringLiteral("…")));
  // The cut keeps the literal "<b>" at the front, which shows the markup is shown as plain
  // characters, not rendered.
  EXPECT_TRUE(label.shownText().startsWith(QStringLiteral("<b>")));
  EXPECT_EQ(label.toolTip(), whole);
  label.resize(label.sizeHint());
  EXPECT_EQ(label.toolTip(), QString());
}

TEST_F(KitPiecesTest, TheDividerIsOnePixelOfTheDividerColourInBothThemes) {
  for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
    applyTheme(*qApp, mode, 1.0);
    Divider line;
    line.resize(40, 10);
    EXPECT_EQ(line.height(), 1);
    // Renders into a transparent ARGB image and compares all four channels to the theme's divider
    // colour within 1, in light and in dark.
    QImage image(line.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Without the window's background: the dark divider is translucent.
    line.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRgb drawn = image.pixel(20, 0);
    const QRgb want = themeColor(ColorRole::divider, mode).rgba();
    EXPECT_NEAR(qRed(drawn), qRed(want), 1);
    EXPECT_NEAR(qGreen(drawn), qGreen(want), 1);
    EXPECT_NEAR(qBlue(drawn), qBlue(want), 1);
    EXPECT_NEAR(qAlpha(drawn), qAlpha(want), 1);
  }
  // A vertical divider keeps its one-pixel width even when resized to 10 wide.
  Divider upright(Qt::Vertical);
  upright.resize(10, 40);
  EXPECT_EQ(upright.width(), 1);
}

// setButtonKind returns true only when the kind actually changes; setting the kind the button
// already has returns false.
TEST(ButtonKindKept, SettingTheSameKindChangesNothing) {
  QPushButton button;
  EXPECT_FALSE(buttonKind(&button).has_value());
  EXPECT_TRUE(setButtonKind(&button, ButtonKind::outlined));
  EXPECT_EQ(buttonKind(&button), ButtonKind::outlined);
  EXPECT_FALSE(setButtonKind(&button, ButtonKind::outlined));
  EXPECT_TRUE(setButtonKind(&button, ButtonKind::primary));
  EXPECT_EQ(buttonKind(&button), ButtonKind::primary);
  EXPECT_EQ(button.property("kordalButton").toString(), QStringLiteral("primary"));
  EXPECT_FALSE(setButtonKind(&button, ButtonKind::primary));
  EXPECT_TRUE(setButtonKind(&button, ButtonKind::outlined));
  // Outlined is the default look: the style sheet needs no property for it.
  EXPECT_FALSE(button.property("kordalButton").isValid());
  EXPECT_EQ(buttonKind(&button), ButtonKind::outlined);
}

} // namespace
} // namespace kordal
