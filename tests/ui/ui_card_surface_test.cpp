// The card surface drawn into a clear picture: the divider border along the edge, the corner left
// outside the curve, and the inside filled only when a fill is given.
#include "ui/ui_card_surface.h"
#include "ui/ui_theme.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace kordal {
namespace {

class FilledBox : public QWidget {
public:
  explicit FilledBox(std::optional<QColor> fill) : _fill(std::move(fill)) {}

protected:
  void paintEvent(QPaintEvent *) override { paintCardSurface(this, Radius::md, _fill); }

private:
  std::optional<QColor> _fill;
};

TEST(CardSurfaceTest, BorderCornerAndFill) {
  struct Case {
    const char *name;
    std::optional<QColor> fill;
    QColor inside;
  };
  const QColor clear(0, 0, 0, 0);
  const Case cases[] = {
      {"filled", QColor(200, 30, 40), QColor(200, 30, 40)},
      {"outline only", std::nullopt, clear},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FilledBox box(c.fill);
    box.resize(80, 40);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    box.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(image.pixelColor(40, 20), c.inside);
    EXPECT_EQ(image.pixelColor(40, 0).rgb(), themeColor(ColorRole::divider).rgb());
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
  }
}

} // namespace
} // namespace kordal
