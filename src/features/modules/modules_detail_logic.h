#pragma once
// The pure rules of the generic module screen: which rows an answer holds, how a JSON key
// reads as a label, what a record card shows and the rider's next delivery step.

#include "core/json.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace kordal {

// Most records a list shows, and most plain fields a card shows.
inline constexpr int kModuleMaxRows = 250;
inline constexpr int kModuleCardFields = 8;

// A list's elements; else the "data" list of an object; else a non-empty object as the only
// row; else none. Every row through jsonMap.
QList<Json> moduleRows(const Json &data);

// "order_number" → "Order number", "customerName" → "Customer Name".
QString moduleFieldLabel(const QString &key);

// What one record card shows.
struct DataCardContent {
  QString titleKey;
  QString title;
  // Label and value text of the fields under the title, in the record's order.
  QList<QPair<QString, QString>> fields;
};

// A value as a card shows it: "Yes", "No", "—" for none, else its text.
QString moduleValueText(const Json &value);
DataCardContent dataCardContent(const Json &record);

// The rider's next status after the current one; none after the last step.
std::optional<QString> nextDeliveryStatus(const QString &current);
// "picked_up" → "PICKED UP".
QString deliveryStepLabel(const QString &status);

} // namespace kordal
