/*
 * Draws item stickers as pictures and sends them as a PDF to the label printer's system queue.
 * printOrderLabels finds the printer, builds the sticker texts and calls labelDocument, which
 * gives each sticker a page of the label size filled with the picture from paintSticker.
 * paintSticker lays out fixed text blocks through fitLines, blockHeight and drawBlock, which all
 * measure with the same receipt font, so the reserved heights and the drawn lines agree.
 */
#include "features/printing/printing_label_print.h"

#include "app_state/app_state.h"
#include "features/printing/printing_receipt_printer.h"
#include "features/printing/printing_receipt_renderer.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <cmath>

namespace kordal {

std::optional<ConfiguredPrinter> labelPrinter(Preferences &preferences, const QString &tenant) {
  return firstEnabledPrinter(loadConfiguredPrinters(preferences, tenant), PrinterRole::label);
}

QSizeF labelPageSize(const ConfiguredPrinter &printer) {
  QSizeF mm = labelSizeMm(printer);
  // A one-number paper such as "58mm" has no height, so 30 mm is used; "40*30mm" gives about 113.4
  // by 85.0 points.
  if (mm.height() <= 0) mm.setHeight(30);
  return QSizeF(mm.width() * kPointsPerMm, mm.height() * kPointsPerMm);
}

namespace {

constexpr double kPadding = 5.10236220472441; // 1.8 mm

struct LabelBlock {
  QString text;
  double size;
  bool bold;
  int lines;
  double width;
  bool right;
};

// The text's lines within the width, the last one ending with "…" when it does not fit.
QStringList fitLines(const LabelBlock &block) {
  const QFont font = receiptFont(block.size, block.bold);
  const QFontMetricsF metrics(font);
  QStringList lines;
  QString rest = block.text;
  // Each pass takes the longest prefix that fits and backs off to its last blank when there is one
  // after the first character, so a word wider than the block is split inside the word. The last
  // allowed line, or a rest that fits whole, is elided and ends the loop, so the list never has
  // more than block.lines entries.
  while (!rest.isEmpty() && lines.size() < block.lines) {
    if (lines.size() == block.lines - 1 || metrics.horizontalAdvance(rest) <= block.width) {
      lines.append(metrics.elidedText(rest, Qt::ElideRight, block.width));
      break;
    }
    qsizetype cut = rest.size();
    while (cut > 1 && metrics.horizontalAdvance(rest.left(cut)) > block.width) --cut;
    const qsizetype space = rest.left(cut).lastIndexOf(QLatin1Char(' '));
    if (space > 0) cut = space;
    lines.append(rest.left(cut).trimmed());
    rest = rest.mid(cut).trimmed();
  }
  return lines;
}

double blockHeight(const LabelBlock &block) {
  if (block.text.isEmpty()) return 0;
  // The line count times the font's line height, so a two-line item name takes twice the height of
  // one line.
  return fitLines(block).size() * QFontMetricsF(receiptFont(block.size, block.bold)).height();
}

void drawBlock(QPainter &painter, const LabelBlock &block, double x, double y) {
  if (block.text.isEmpty()) return;
  painter.setFont(receiptFont(block.size, block.bold));
  const double line = QFontMetricsF(painter.font()).height();
  double top = y;
  for (const QString &text : fitLines(block)) {
    painter.drawText(QRectF(x, top, block.width, line),
                     (block.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
    top += line;
  }
}

} // namespace

QByteArray paintSticker(const LabelSticker &sticker, const ConfiguredPrinter &printer, double width,
                        double height, double dotsPerPoint) {
  // d is the width inside the padding; the top row splits it 66/34 between order type and time,
  // and the bottom row 34/66 between index and brand.
  const double d = width - 2 * kPadding;
  const LabelBlock order{sticker.header, 7.2, false, 1, 0.66 * d, false};
  const LabelBlock time{sticker.time, 7.2, false, 1, d - 0.66 * d, true};
  const LabelBlock number{sticker.orderNo, 9, true, 1, d, false};
  const LabelBlock item{sticker.itemName, 9, true, 2, d, false};
  const LabelBlock details{sticker.detail, 7.8, false, 1, d, false};
  const LabelBlock index{sticker.index, 7.8, false, 1, 0.34 * d, false};
  const LabelBlock brand{sticker.brand, 8, false, 1, d - 0.34 * d, true};

  // The pixel size is the point size times the dots per point, rounded up, and the scale below
  // lets all drawing work in points.
  QImage image(int(std::ceil(width * dotsPerPoint)), int(std::ceil(height * dotsPerPoint)),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  painter.scale(dotsPerPoint, dotsPerPoint);
  // The offset is set before the 180° turn, so it moves a turned drawing in the same page
  // direction as an unturned one.
  painter.translate(printer.offsetXMm * kPointsPerMm, printer.offsetYMm * kPointsPerMm);
  if (printer.rotate180) {
    painter.translate(width, height);
    painter.rotate(180);
  }
  // u is the top of the footer row, which is as tall as its taller block; the clip keeps the upper
  // blocks from running into it, and restore lifts the clip before the footer is drawn.
  const double u = height - kPadding - std::max(blockHeight(index), blockHeight(brand));
  painter.save();
  painter.setClipRect(QRectF(0, 0, width, u));
  drawBlock(painter, order, kPadding, kPadding);
  drawBlock(painter, time, kPadding + 0.66 * d, kPadding);
  // Blocks are stacked with a 1.4-point gap; the order number row is left out when it is empty,
  // and the detail sits under the item name's one or two lines.
  double y = kPadding + std::max(blockHeight(order), blockHeight(time)) + 1.4;
  if (!sticker.orderNo.isEmpty()) {
    drawBlock(painter, number, kPadding, y);
    y += blockHeight(number) + 1.4;
  }
  drawBlock(painter, item, kPadding, y);
  if (!sticker.detail.isEmpty()) drawBlock(painter, details, kPadding, y + blockHeight(item) + 1.4);
  painter.restore();
  drawBlock(painter, index, kPadding, u);
  drawBlock(painter, brand, kPadding + 0.34 * d, u);
  painter.end();

  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

std::pair<QByteArray, DriverPageFormat> labelDocument(const ConfiguredPrinter &printer,
                                                      const QList<LabelSticker> &stickers) {
  const QSizeF size = labelPageSize(printer);
  DriverPageFormat format{size.width(), size.height()};
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one unit is one point, so the page and the image target use the same
    // points as labelPageSize.
    writer.setResolution(72);
    writer.setPageLayout(
        QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter(&writer);
    for (qsizetype i = 0; i < stickers.size(); ++i) {
      if (i > 0) writer.newPage();
      const QImage picture = QImage::fromData(
          paintSticker(stickers[i], printer, size.width(), size.height(), kStickerDotsPerPoint),
          "PNG");
      QSizeF fitted = QSizeF(picture.size()).scaled(size, Qt::KeepAspectRatio);
      const QRectF target((size.width() - fitted.width()) / 2,
                          (size.height() - fitted.height()) / 2, fitted.width(), fitted.height());
      painter.drawImage(target, picture);
    }
    // The painter is ended and the writer destroyed at the end of this block, before pdf is
    // returned, so the buffer holds the finished document.
    painter.end();
  }
  return {pdf, format};
}

QString labelJobName(const ReceiptData &data) {
  const QString reference = data.orderNumber && !data.orderNumber->isEmpty()
                                ? *data.orderNumber
                                : data.offlineRef.value_or(QString());
  const QString name = QStringLiteral("Labels ") + reference;
  return name.trimmed();
}

QCoro::Task<PrintResult> printOrderLabels(AppState &state, ReceiptData data,
                                          std::optional<ConfiguredPrinter> printer) {
  // A printer passed in is used as it is; otherwise the tenant's first enabled label printer is
  // used. No printer, or one without a queue url, gives noPrinter.
  if (!printer) printer = labelPrinter(state.preferences(), printTenantKey(state));
  if (!printer || printer->url.isEmpty()) co_return PrintResult::noPrinter;
  const RestaurantHeader header = co_await restaurantHeader(state);
  const bool bn = state.locale() == QStringLiteral("bn");
  const QList<LabelSticker> stickers = labelStickers(bn, data, printer->perUnit, header.name);
  // An order without items gives no stickers and counts as done without anything being sent.
  if (stickers.isEmpty()) co_return PrintResult::done;
  std::pair<QByteArray, DriverPageFormat> document = labelDocument(*printer, stickers);
  PrintResult result = co_await printPdfDirect(systemPrinterForUrl(printer->url),
                                               std::move(document.first), labelJobName(data));
  co_return result;
}

} // namespace kordal
