/*
 * Turns a link into QR module rectangles and paints them on a screen widget or on a printable
 * card. qrModuleRects encodes the data at level L and merges each row's adjacent dark modules into
 * one rectangle. makeQrCardCode runs the test hook and then computes those rectangles at the
 * card's code side. QrCardLayout wraps the title, caption and link into paragraphs around the code
 * to get the card's height. renderTableQrCardImage paints a layout at scale 2, renderTableQrCard
 * encodes that picture as PNG, and QrView caches its rectangles until its data or side changes.
 */
#include "features/tables/table_qr.h"

#include "data/app_config.h"
#include "features/printing/printing_qr.h"
#include "ui/ui_theme.h"

#include <QBuffer>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace kordal {

namespace {

constexpr double kCardWidth = QrCardLayout::width;
constexpr double kCardMargin = 28;
// 364 is the card width of 420 less the 28 margin on each side, so the text and the code fill the
// same column.
constexpr double kTextWidth = 364;
constexpr double kQrSide = 364;
// Each module rectangle is enlarged by this on every side when painted, so adjacent antialiased
// rectangles overlap instead of leaving faint seams.
constexpr double kGrow = 0.25;

QFont cardFont(double pixels, int weight) {
  QFont font;
  QStringList families = kitFontFamilies();
  // These are appended after the kit's families, so Qt falls back to them only for characters the
  // earlier families lack.
  families << QStringLiteral("Vrinda") << QStringLiteral("Shonar Bangla");
  font.setFamilies(families);
  font.setPixelSize(int(pixels));
  font.setWeight(QFont::Weight(weight));
  return font;
}

// One centred paragraph, wrapped to the text width; its height is what it draws.
struct Paragraph {
  Paragraph(const QString &text, const QFont &font, QRgb color) : layout(text, font), color(color) {
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    // Every line gets the full text width and sits directly below the previous one. The summed
    // line heights become the height that QrCardLayout stacks.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(kTextWidth);
      line.setPosition(QPointF(0, y));
      y += line.height();
    }
    layout.endLayout();
    height = y;
  }
  void draw(QPainter &p, QPointF at) {
    p.setPen(QColor::fromRgb(color));
    layout.draw(&p, at);
  }
  QTextLayout layout;
  QRgb color;
  double height = 0;
};

QrCardRenderHook &qrCardRenderHook() {
  // A function-local static is made on first use and is empty by default, so no hook runs unless a
  // test sets one.
  static QrCardRenderHook hook;
  return hook;
}

} // namespace

QrCardRenderHook setQrCardRenderHookForTests(QrCardRenderHook hook) {
  // The old hook is returned so a test can put it back when done.
  QrCardRenderHook previous = std::move(qrCardRenderHook());
  qrCardRenderHook() = std::move(hook);
  return previous;
}

QString tableOrderingUrl(const QString &subdomain, const Json &row) {
  return tableOrderingUrl(subdomain, row, AppConfig::current().storefrontDomain);
}

// Example: a 21-module code at side 364 gives modules of about 17.33; dark columns 3 to 5 of row 0
// become one rectangle at x ≈ 52, width ≈ 52, height ≈ 17.33.
QList<QRectF> qrModuleRects(const QString &data, double side) {
  QList<QRectF> rects;
  const std::optional<QrMatrix> matrix = qrMatrix(data, QrLevel::L);
  // When encoding fails or the matrix has no modules the list is empty; makeQrCardCode turns that
  // into an error.
  if (!matrix || matrix->size == 0) return rects;
  const int n = matrix->size;
  const double module = side / n;
  for (int row = 0; row < n; ++row) {
    int column = 0;
    while (column < n) {
      if (!matrix->dark(row, column)) {
        ++column;
        continue;
      }
      const int start = column;
      while (column < n && matrix->dark(row, column)) ++column;
      rects.append(QRectF(start * module, row * module, (column - start) * module, module));
    }
  }
  return rects;
}

QrCardCode makeQrCardCode(QrCardText text) {
  // The hook runs before encoding, so a hook that throws fails the card before any work.
  if (qrCardRenderHook()) qrCardRenderHook()(text.link);
  QList<QRectF> modules = qrModuleRects(text.link, kQrSide);
  if (modules.isEmpty()) throw std::runtime_error("The link is too long for a QR code");
  return QrCardCode{std::move(text), std::move(modules)};
}

struct QrCardLayout::Parts {
  explicit Parts(const QrCardCode &code)
      : head(code.text.title, cardFont(30, 800), kQrCardInk),
        sub(code.text.caption, cardFont(14, 400), kQrCardMuted),
        foot(code.text.link, cardFont(10, 400), kQrCardMuted), modules(code.modules) {}
  Paragraph head;
  Paragraph sub;
  Paragraph foot;
  QList<QRectF> modules;
  double qrTop = 0;
};

QrCardLayout::QrCardLayout(const QrCardCode &code) : _parts(std::make_unique<Parts>(code)) {
  // Example: a head of 40 and a sub of 20 put the code's top at 28 + 40 + 4 + 20 + 16 = 108. With
  // a foot of 12 the card is 108 + 364 + 12 + 12 + 28 = 524 high.
  _parts->qrTop = kCardMargin + _parts->head.height + 4 + _parts->sub.height + 16;
  _height = _parts->qrTop + kQrSide + 12 + _parts->foot.height + kCardMargin;
}

QrCardLayout::~QrCardLayout() = default;
QrCardLayout::QrCardLayout(QrCardLayout &&) noexcept = default;
QrCardLayout &QrCardLayout::operator=(QrCardLayout &&) noexcept = default;

void QrCardLayout::paint(QPainter &p) const {
  Parts &parts = *_parts;
  p.save();
  p.fillRect(QRectF(0, 0, kCardWidth, _height), Qt::white);
  parts.head.draw(p, QPointF(kCardMargin, kCardMargin));
  parts.sub.draw(p, QPointF(kCardMargin, kCardMargin + parts.head.height + 4));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (const QRectF &r : parts.modules)
    p.drawRect(r.translated(kCardMargin, parts.qrTop).adjusted(-kGrow, -kGrow, kGrow, kGrow));
  parts.foot.draw(p, QPointF(kCardMargin, parts.qrTop + kQrSide + 12));
  p.restore();
}

QImage renderTableQrCardImage(const QString &title, const QString &caption, const QString &link) {
  const QrCardLayout card(makeQrCardCode(QrCardText{title, caption, link}));
  // The picture is twice the card's logical size, 840 wide, with the height rounded so a
  // fractional H still gives whole pixels.
  QImage image(int(kCardWidth * 2), int(std::lround(card.height() * 2)), QImage::Format_RGB32);
  if (image.isNull()) throw std::runtime_error("The card picture could not be made");
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(2, 2);
  card.paint(p);
  p.end();
  return image;
}

QCoro::Task<QByteArray> renderTableQrCard(QString title, QString caption, QString link) {
  QByteArray png;
  {
    const QImage image = renderTableQrCardImage(title, caption, link);
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw std::runtime_error("The card could not be encoded");
  }
  co_return png;
}

QrView::QrView(const QString &data, QWidget *parent) : QWidget(parent), _data(data) {
  setObjectName(QStringLiteral("table-qr-image"));
  setFixedSize(220, 220);
}

void QrView::setData(const QString &data) {
  if (data == _data) return;
  _data = data;
  // No real side equals -1, so the next paint recomputes the rectangles for the new data.
  _side = -1;
  update();
}

void QrView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // The code is fitted to the smaller dimension; at the fixed 220 × 220 that is 220.
  const double side = std::min(width(), height());
  if (side != _side) {
    _rects = qrModuleRects(_data, side);
    _side = side;
    ++_layouts;
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (const QRectF &r : _rects) p.drawRect(r.adjusted(-kGrow, -kGrow, kGrow, kGrow));
}

} // namespace kordal

#include "moc_table_qr.cpp"
