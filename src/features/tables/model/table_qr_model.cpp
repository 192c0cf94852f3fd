/*
 * Builds a table's public ordering link and its QR card file name, and lays out card boxes on
 * printed pages. Everything here is plain computation over strings, JSON rows and sizes.
 */
#include "features/tables/model/table_qr_model.h"

#include "features/tables/model/tables_model.h"

#include <QUrl>

#include <algorithm>

namespace kordal {

namespace {

// ASCII only: accented or Bengali letters and digits fail this test.
bool isAsciiLetterOrDigit(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

} // namespace

// Example: " my-shop " gives "my-shop", while "Café" gives "" because é is not ASCII.
QString storefrontSubdomain(const QString &subdomain) {
  const QString label = subdomain.trimmed();
  if (label.isEmpty() || label.size() > 63) return {};
  if (label.front() == u'-' || label.back() == u'-') return {};
  for (QChar c : label)
    if (!isAsciiLetterOrDigit(c) && c != u'-') return {};
  return label;
}

QString tableOrderingUrl(const QString &subdomain, const Json &row, const QString &domain) {
  QString label = storefrontSubdomain(subdomain);
  if (label.isEmpty()) label = QStringLiteral("app");
  const QString id = QString::number(jsonInt(jsonAt(row, "id")));
  return QStringLiteral("https://") + label + u'.' + domain + QStringLiteral("/menu-items?table=") +
         QString::fromUtf8(QUrl::toPercentEncoding(id));
}

// Example: "VIP Table #3" gives "VIP-Table-3", with " #" collapsed into one "-".
QString qrFileSlug(const Json &row) {
  const QString label = tableLabel(row);
  QString slug;
  bool inRun = false;
  for (QChar c : label) {
    if (isAsciiLetterOrDigit(c) || c == u'_' || c == u'-') {
      slug += c;
      inRun = false;
    } else if (!inRun) {
      slug += u'-';
      inRun = true;
    }
  }
  // Also strips hyphens that were in the label itself, so "-5-" gives "5".
  qsizetype start = 0, end = slug.size();
  while (start < end && slug[start] == u'-') ++start;
  while (end > start && slug[end - 1] == u'-') --end;
  slug = slug.mid(start, end - start);
  return slug.isEmpty() ? QString::number(jsonInt(jsonAt(row, "id"))) : slug;
}

QString qrCardFileName(const Json &row) {
  return QStringLiteral("table-") + qrFileSlug(row) + QStringLiteral("-qr.png");
}

// Example: a 300×300 picture gets inner width 136.63 − 16 = 120.63, so a 120.63 picture height and
// a 136.63 box. Boxes start at x 24, 172.63 and 321.26; the next at 469.89 would end at 606.52,
// past 571.28, so a row holds three.
QList<QrCardBox> qrCardBoxes(const QList<QSizeF> &pictureSizes) {
  using namespace qrsheet;
  const double inner = boxWidth - 2 * padding;
  const double right = pageWidth - margin, bottom = pageHeight - margin;
  QList<QrCardBox> boxes;
  int page = 0;
  double x = margin, y = margin, rowHeight = 0;
  for (const QSizeF &size : pictureSizes) {
    // A zero-width size gives a picture of height 0 and a box only 16 tall.
    const double pictureHeight = size.width() > 0 ? inner * size.height() / size.width() : 0;
    const double height = pictureHeight + 2 * padding;
    // The x > margin and y > margin guards always place the first box of a row or page, even when
    // it does not fit. The 1e-6 absorbs rounding.
    if (x > margin && x + boxWidth > right + 1e-6) {
      x = margin;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    if (y > margin && y + height > bottom + 1e-6) {
      ++page;
      x = margin;
      y = margin;
      rowHeight = 0;
    }
    QrCardBox card;
    card.page = page;
    card.box = QRectF(x, y, boxWidth, height);
    card.picture = QRectF(x + padding, y + padding, inner, pictureHeight);
    boxes.append(card);
    rowHeight = std::max(rowHeight, height);
    x += boxWidth + gap;
  }
  return boxes;
}

} // namespace kordal
