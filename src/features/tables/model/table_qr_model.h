#pragma once
// The ordering link of a table, its card file name and the box layout of printed card sheets.
// Pure: no drawing, no widgets.

#include "core/json.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace kordal {

// The trimmed text when it is one DNS label (ASCII letters, digits and inner hyphens, 1–63
// characters), else "".
QString storefrontSubdomain(const QString &subdomain);
// "https://" + subdomain + "." + domain + "/menu-items?table=" + the row's id; a subdomain that
// is not a DNS label counts as blank and becomes "app".
QString tableOrderingUrl(const QString &subdomain, const Json &row, const QString &domain);
// tableLabel with every run of characters other than ASCII letters, digits, "_" and "-"
// replaced by one "-", outer "-" removed; the id when nothing remains.
QString qrFileSlug(const Json &row);
// "table-" + qrFileSlug + "-qr.png".
QString qrCardFileName(const Json &row);

// Card boxes on A4 portrait pages, in points.
namespace qrsheet {
inline constexpr double pageWidth = 595.28;
inline constexpr double pageHeight = 841.89;
inline constexpr double margin = 24;
inline constexpr double boxWidth = 136.63;
inline constexpr double padding = 8;
inline constexpr double border = 1;
inline constexpr double radius = 12;
inline constexpr double gap = 12;
} // namespace qrsheet

struct QrCardBox {
  int page = 0;
  QRectF box;     // the outer box with its border
  QRectF picture; // the card picture, fitted to the inner width and centred
};

// Boxes for pictures of the given pixel sizes, in order: left to right with 12 pt gaps, rows 12
// pt apart, a new page when the next row would cross the bottom margin.
QList<QrCardBox> qrCardBoxes(const QList<QSizeF> &pictureSizes);

} // namespace kordal
