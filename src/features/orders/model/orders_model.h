#pragma once
// Readers, labels and texts over one order record as the tenant API returns it.
// Stateless and without widgets; nothing here throws.

#include "core/iso_date.h"
#include "core/json.h"
#include "core/number_format.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace kordal {

// A visible text in both languages; the caller picks one (AppState::bilingual).
struct OrderText {
  QString en;
  QString bn;
};

// Badge tone of a vocabulary value. Same names and order as the UI kit's StatusTone,
// which this library does not see; map by orderToneName.
enum class OrderTone { neutral, primary, success, warning, danger, info, muted };

// "neutral", "primary", ... (the enumerator's name).
QString orderToneName(OrderTone tone);

struct OrderLabel {
  QString en;
  QString bn;
  OrderTone tone = OrderTone::neutral;
};

// --- Readers -------------------------------------------------------------
// orderId is core's displayId (json.h).

// The text of "status"; "pending" when absent.
QString orderStatus(const Json &order);
// "order_number", then "orderNumber", as a whole number; 0 when absent or not one.
qint64 orderNumber(const Json &order);
// The text of "order_number"/"orderNumber"; the id's digits when absent or empty.
QString orderNumberText(const Json &order);
// The text of "created_at"/"createdAt"; none when both are absent.
std::optional<QString> orderCreatedAt(const Json &order);
// "total" read leniently; 0 when absent or not numeric.
double orderTotal(const Json &order);
// The text of "payment_status"/"paymentStatus"; "unpaid" when absent.
QString orderPaymentStatus(const Json &order);
// The text of "order_type"/"orderType"; "dine-in" when absent.
QString orderTypeOf(const Json &order);
// "paid_amount"/"paidAmount" when present; else the total of a paid order, else 0.
double orderPaidAmount(const Json &order);
// Total minus paid, to cents, never below 0.
double orderDue(const Json &order);
// customer.name, then "customerName"/"customer_name", else "Walk-in Customer".
OrderText orderCustomerName(const Json &order);
// customer.phone when present, else "customer_phone"/"customerPhone"; none when empty.
std::optional<QString> orderCustomerPhone(const Json &order);
// rider.name; none when absent or empty.
std::optional<QString> orderRiderName(const Json &order);

// --- Queued rows, edits, delivery and notes ----------------------------------

// "offline_ref": the local reference of a queued sale; none when absent or empty.
std::optional<QString> orderOfflineRef(const Json &order);
// "offline_failed" read leniently.
bool orderOfflineFailed(const Json &order);
// "offline_error"; none when absent or empty.
std::optional<QString> orderOfflineError(const Json &order);
// "edit_count"/"editCount" as a whole number.
qint64 orderEditCount(const Json &order);
// "delivery_status"/"deliveryStatus" as text; none when absent or empty.
std::optional<QString> deliveryStatusOf(const Json &order);
// "notes" as trimmed text; none when absent or empty.
std::optional<QString> orderNotes(const Json &order);

// --- Labels --------------------------------------------------------------

// Values are compared exactly. Unknown order statuses and types are humanized (in
// both languages) with the neutral tone; unknown payment statuses read as unpaid.
OrderLabel orderStatusLabel(const QString &status);
OrderLabel paymentStatusLabel(const QString &paymentStatus);
OrderLabel orderTypeLabel(const QString &type);

// assigned, picked_up, on_the_way, delivered, rejected; other values humanized (neutral).
OrderLabel deliveryStatusLabel(const QString &state);

// Display form of a code: "-" and "_" become spaces, "dineIn" splits into "dine In",
// and each word's first letter is upper-cased; nothing else changes.
QString humanize(const QString &text);

// --- Money and dates ------------------------------------------------------

// formatMoney (core/number_format.h) and parseIsoDateTime (core/iso_date.h) live in core.

enum class OrderDateFormat {
  stamp, // "MMM d, y, hh:mm a": Jan 5, 2025, 04:30 PM
  day,   // "MMM d, y": Jan 5, 2025
  clock, // "hh:mm a": 04:30 PM
};

// The UTC wall clock of a parsed time in an en-US pattern.
QString formatOrderTime(const QDateTime &time, OrderDateFormat format);
// "-" when absent or empty; the text unchanged when it does not parse; else its
// UTC wall clock in the format.
QString formatDateText(const std::optional<QString> &text, OrderDateFormat format);
QString formatStamp(const std::optional<QString> &text);
QString formatDay(const std::optional<QString> &text);
// "" when absent, empty or not a date.
QString formatClock(const std::optional<QString> &text);

} // namespace kordal
