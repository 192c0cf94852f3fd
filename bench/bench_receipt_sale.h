/*
 * Builds the receipt benches' inputs in memory. One is a 240×120 white PNG with a green ellipse,
 * encoded through a QBuffer. The other is a dine-in sale with a chosen number of item lines that
 * cycle by index.
 */
#pragma once
// The receipt benches' shared inputs: a logo PNG and a dine-in sale with Bengali and Latin items.

#include "features/printing/printing_receipt.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPainter>

namespace kordal::bench {

inline QByteArray logoPng() {
  QImage logo(240, 120, QImage::Format_RGBA8888);
  logo.fill(Qt::white);
  QPainter painter(&logo);
  painter.setBrush(QColor(30, 90, 60));
  painter.drawEllipse(QRect(20, 10, 200, 100));
  painter.end();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  logo.save(&buffer, "PNG");
  return png;
}

inline ReceiptData saleWith(int lines) {
  ReceiptData data;
  data.createdAt = QDateTime(QDate(2025, 6, 1), QTime(13, 5));
  data.orderNumber = QStringLiteral("1042");
  data.orderType = QStringLiteral("dine-in");
  data.customerName = QStringLiteral("Rina Akter");
  data.paymentMethod = QStringLiteral("Cash");
  for (int i = 0; i < lines; ++i) {
    ReceiptItem item;
    item.name = i % 3 == 0 ? QStringLiteral("চিকেন বিরিয়ানি (Full)")
                           : QStringLiteral("Beef Tehari %1").arg(i);
    item.quantity = 1 + i % 3;
    item.unitPrice = 120 + i;
    data.items.append(item);
  }
  data.tax = 45;
  return data;
}

} // namespace kordal::bench
