/*
 * Reads fields from order JSON, trying snake_case and camelCase keys and supplying defaults when a
 * field is missing. Status, payment, type and delivery values map to English and Bangla labels
 * with a tone through small tables, and unknown values fall back to humanize. Date texts are
 * parsed as ISO and printed in US English, converted to UTC.
 */
#include "features/orders/model/orders_model.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <charconv>
#include <cmath>
#include <string>

namespace kordal {

namespace {

// The text of the first key present and not null; none when every key is absent.
std::optional<QString> firstText(const Json &order, std::initializer_list<std::string_view> keys) {
  const Json value = jsonFirst(order, keys);
  if (value.is_null()) return std::nullopt;
  return jsonText(value);
}

// Empty text counts as missing, so callers either fall back to the next source or return none.
std::optional<QString> nonEmpty(std::optional<QString> text) {
  if (!text || text->isEmpty()) return std::nullopt;
  return text;
}

// Only ASCII is tested, so humanize spaces and capitalises Latin letters only and passes other
// scripts through unchanged.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isAsciiLower(QChar c) { return c >= u'a' && c <= u'z'; }
bool isAsciiUpper(QChar c) { return c >= u'A' && c <= u'Z'; }
bool isWordChar(QChar c) {
  return isAsciiDigit(c) || isAsciiLower(c) || isAsciiUpper(c) || c == u'_';
}

} // namespace

QString orderToneName(OrderTone tone) {
  switch (tone) {
  case OrderTone::neutral: return QStringLiteral("neutral");
  case OrderTone::primary: return QStringLiteral("primary");
  case OrderTone::success: return QStringLiteral("success");
  case OrderTone::warning: return QStringLiteral("warning");
  case OrderTone::danger: return QStringLiteral("danger");
  case OrderTone::info: return QStringLiteral("info");
  case OrderTone::muted: return QStringLiteral("muted");
  }
  // Reached only for a value outside the enum's listed members.
  return QStringLiteral("neutral");
}

// --- Readers -------------------------------------------------------------

QString orderStatus(const Json &order) {
  const Json &status = jsonAt(order, "status");
  // A null status reads as pending.
  return status.is_null() ? QStringLiteral("pending") : jsonText(status);
}

qint64 orderNumber(const Json &order) {
  return jsonInt(jsonFirst(order, {"order_number", "orderNumber"}));
}

QString orderNumberText(const Json &order) {
  const std::optional<QString> text = firstText(order, {"order_number", "orderNumber"});
  // An empty or missing number falls back to the id: order_number "" with id 42 gives "42".
  if (text && !text->isEmpty()) return *text;
  return QString::number(orderId(order));
}

std::optional<QString> orderCreatedAt(const Json &order) {
  return firstText(order, {"created_at", "createdAt"});
}

double orderTotal(const Json &order) { return jsonDouble(jsonAt(order, "total")); }

QString orderPaymentStatus(const Json &order) {
  return firstText(order, {"payment_status", "paymentStatus"}).value_or(QStringLiteral("unpaid"));
}

QString orderTypeOf(const Json &order) {
  return firstText(order, {"order_type", "orderType"}).value_or(QStringLiteral("dine-in"));
}

double orderPaidAmount(const Json &order) {
  const Json paid = jsonFirst(order, {"paid_amount", "paidAmount"});
  // An explicit paid amount wins even when it is 0; without one a paid status counts the whole
  // total as paid.
  if (!paid.is_null()) return jsonDouble(paid);
  return orderPaymentStatus(order) == u"paid" ? orderTotal(order) : 0.0;
}

double orderDue(const Json &order) {
  const double due = orderTotal(order) - orderPaidAmount(order);
  // The negated test catches zero, overpayment and NaN alike; otherwise the due is rounded to
  // cents, so a total of 100 with 33.333 paid gives 66.67.
  if (!(due > 0)) return 0.0;
  return std::round(due * 100.0) / 100.0;
}

OrderText orderCustomerName(const Json &order) {
  const Json &customer = jsonMapRef(jsonAt(order, "customer"));
  // The nested customer name comes before the flat fields; a real name is the same in both
  // languages.
  if (auto name = nonEmpty(firstText(customer, {"name"}))) return {*name, *name};
  if (auto name = nonEmpty(firstText(order, {"customerName", "customer_name"})))
    return {*name, *name};
  return {QStringLiteral("Walk-in Customer"), QStringLiteral("ওয়াক-ইন কাস্টমার")};
}

std::optional<QString> orderCustomerPhone(const Json &order) {
  const Json &customer = jsonMapRef(jsonAt(order, "customer"));
  const Json &nested = jsonAt(customer, "phone");
  // An empty customer.phone is an answer of its own; only an absent one falls back.
  if (!nested.is_null()) return nonEmpty(jsonText(nested));
  return nonEmpty(firstText(order, {"customer_phone", "customerPhone"}));
}

std::optional<QString> orderRiderName(const Json &order) {
  const Json &rider = jsonMapRef(jsonAt(order, "rider"));
  // A missing or non-object rider gives none.
  return nonEmpty(firstText(rider, {"name"}));
}

std::optional<QString> orderOfflineRef(const Json &order) {
  return nonEmpty(firstText(order, {"offline_ref"}));
}

bool orderOfflineFailed(const Json &order) { return jsonBool(jsonAt(order, "offline_failed")); }

std::optional<QString> orderOfflineError(const Json &order) {
  return nonEmpty(firstText(order, {"offline_error"}));
}

qint64 orderEditCount(const Json &order) {
  return jsonInt(jsonFirst(order, {"edit_count", "editCount"}));
}

std::optional<QString> deliveryStatusOf(const Json &order) {
  return nonEmpty(firstText(order, {"delivery_status", "deliveryStatus"}));
}

std::optional<QString> orderNotes(const Json &order) {
  const Json &notes = jsonAt(order, "notes");
  if (notes.is_null()) return std::nullopt;
  // Notes are trimmed, so text of only whitespace gives none.
  return nonEmpty(jsonText(notes).trimmed());
}

// --- Labels --------------------------------------------------------------

namespace {

// One table row: the raw value, its English and Bangla labels, and the badge tone.
struct Vocabulary {
  const char16_t *value;
  const char16_t *en;
  const char16_t *bn;
  OrderTone tone;
};

template <size_t N>
const Vocabulary *findValue(const Vocabulary (&table)[N], const QString &value) {
  // A linear, case-sensitive exact match; the first row that matches wins.
  for (const Vocabulary &row : table)
    if (value == QStringView(row.value)) return &row;
  return nullptr;
}

OrderLabel labelOf(const Vocabulary &row) {
  return {QString::fromUtf16(row.en), QString::fromUtf16(row.bn), row.tone};
}

const Vocabulary kOrderStatuses[] = {
    {u"pending", u"Pending", u"পেন্ডিং", OrderTone::warning},
    {u"confirmed", u"Confirmed", u"নিশ্চিত", OrderTone::info},
    {u"preparing", u"Preparing", u"প্রস্তুত হচ্ছে", OrderTone::primary},
    {u"ready", u"Ready", u"প্রস্তুত", OrderTone::success},
    {u"delivered", u"Delivered", u"ডেলিভারড", OrderTone::muted},
    {u"completed", u"Completed", u"সম্পন্ন", OrderTone::neutral},
    {u"cancelled", u"Cancelled", u"বাতিল", OrderTone::danger},
};

const Vocabulary kPaymentStatuses[] = {
    {u"paid", u"Paid", u"পরিশোধিত", OrderTone::success},
    {u"partial", u"Partial", u"আংশিক", OrderTone::warning},
    {u"refunded", u"Refunded", u"রিফান্ডেড", OrderTone::muted},
    {u"unpaid", u"Unpaid", u"অপরিশোধিত", OrderTone::danger},
};

const Vocabulary kOrderTypes[] = {
    {u"dine-in", u"Dine In", u"ডাইন ইন", OrderTone::neutral},
    {u"takeaway", u"Takeaway", u"টেকঅ্যাওয়ে", OrderTone::info},
    {u"delivery", u"Delivery", u"ডেলিভারি", OrderTone::success},
};

// Unknown values get the same humanized text in both languages and a neutral tone.
OrderLabel humanized(const QString &value) {
  const QString text = humanize(value);
  return {text, text, OrderTone::neutral};
}

} // namespace

OrderLabel orderStatusLabel(const QString &status) {
  if (const Vocabulary *row = findValue(kOrderStatuses, status)) return labelOf(*row);
  return humanized(status);
}

OrderLabel paymentStatusLabel(const QString &paymentStatus) {
  if (const Vocabulary *row = findValue(kPaymentStatuses, paymentStatus)) return labelOf(*row);
  // Any other value shows as unpaid, without the unpaid badge's tone.
  return {QStringLiteral("Unpaid"), QStringLiteral("অপরিশোধিত"), OrderTone::neutral};
}

OrderLabel orderTypeLabel(const QString &type) {
  if (const Vocabulary *row = findValue(kOrderTypes, type)) return labelOf(*row);
  return humanized(type);
}

namespace {
// delivered here has its own labels and tone, separate from the order status table.
const Vocabulary kDeliveryStates[] = {
    {u"assigned", u"Assigned", u"রাইডার নির্ধারিত", OrderTone::info},
    {u"picked_up", u"Picked up", u"পিকআপ হয়েছে", OrderTone::warning},
    {u"on_the_way", u"On the way", u"পথে আছে", OrderTone::primary},
    {u"delivered", u"Delivered", u"ডেলিভারি সম্পন্ন", OrderTone::success},
    {u"rejected", u"Rider rejected", u"রাইডার প্রত্যাখ্যান করেছে", OrderTone::danger},
};
} // namespace

OrderLabel deliveryStatusLabel(const QString &state) {
  if (const Vocabulary *row = findValue(kDeliveryStates, state)) return labelOf(*row);
  return humanized(state);
}

// Two passes: the first turns dashes and underscores into spaces and splits lower-then-upper
// letters, the second capitalises each lowercase letter that starts a word. "on_the_way" becomes
// "on the way", then "On The Way"; "pickedUp" becomes "Picked Up".
QString humanize(const QString &text) {
  QString spaced;
  // Room for up to half as many inserted spaces, to limit reallocations.
  spaced.reserve(text.size() + text.size() / 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    spaced.append(c == u'-' || c == u'_' ? QChar(u' ') : c);
    // The boundary test reads the input text, not the partly built output.
    if (isAsciiLower(c) && i + 1 < text.size() && isAsciiUpper(text.at(i + 1))) spaced.append(u' ');
  }
  for (qsizetype i = 0; i < spaced.size(); ++i) {
    const QChar c = spaced.at(i);
    if (isAsciiLower(c) && (i == 0 || !isWordChar(spaced.at(i - 1))))
      spaced[i] = QChar(char16_t(c.unicode() - u'a' + u'A'));
  }
  return spaced;
}

// --- Dates ---------------------------------------------------------------

QString formatOrderTime(const QDateTime &time, OrderDateFormat format) {
  // A fixed locale keeps month names and AM or PM in English whatever the system locale.
  static const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
  // The time is printed in UTC, so 18:30 at an offset of +06:00 prints as 12:30 PM.
  const QDateTime utc = time.toUTC();
  switch (format) {
  case OrderDateFormat::stamp:
    return usEnglish.toString(utc, QStringLiteral("MMM d, yyyy, hh:mm AP"));
  case OrderDateFormat::day: return usEnglish.toString(utc, QStringLiteral("MMM d, yyyy"));
  case OrderDateFormat::clock: return usEnglish.toString(utc, QStringLiteral("hh:mm AP"));
  }
  return {};
}

QString formatDateText(const std::optional<QString> &text, OrderDateFormat format) {
  // Missing or empty text shows as a dash.
  if (!text || text->isEmpty()) return QStringLiteral("-");
  const std::optional<QDateTime> time = parseIsoDateTime(*text);
  // Text that does not parse is shown unchanged.
  if (!time) return *text;
  return formatOrderTime(*time, format);
}

QString formatStamp(const std::optional<QString> &text) {
  return formatDateText(text, OrderDateFormat::stamp);
}

QString formatDay(const std::optional<QString> &text) {
  return formatDateText(text, OrderDateFormat::day);
}

QString formatClock(const std::optional<QString> &text) {
  // Unlike formatDateText, missing, empty or unparseable text gives an empty string here.
  if (!text || text->isEmpty()) return {};
  const std::optional<QDateTime> time = parseIsoDateTime(*text);
  if (!time) return {};
  return formatOrderTime(*time, OrderDateFormat::clock);
}

} // namespace kordal
