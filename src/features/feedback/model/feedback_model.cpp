/*
 * Readers for review JSON that return empty or zero values, instead of failing, on missing or
 * mistyped fields. Every field read goes through `feedbackMember`, which yields a shared null. On
 * top of that sit the display texts, the star count and `feedbackAnswer`, which splits the server
 * reply into rows, count and average.
 */
#include "features/feedback/model/feedback_model.h"

#include "features/orders/model/orders_model.h"

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// The static null keeps the returned reference valid. A row that is not an object and a missing
// key give the same null.
const Json &feedbackMember(const Json &row, const char *key) {
  static const Json none;
  if (!row.is_object()) return none;
  const auto it = row.find(key);
  return it == row.end() ? none : *it;
}

// Null gives an empty string and a string is taken as is. Any other type goes through `jsonText`,
// so a phone sent as a number still reads as text.
QString feedbackString(const Json &row, const char *key) {
  const Json &value = feedbackMember(row, key);
  if (value.is_null()) return QString();
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return jsonText(value);
}

} // namespace

qint64 feedbackId(const Json &row) { return displayId(jsonMapRef(row)); }

double feedbackRating(const Json &row) { return jsonDouble(feedbackMember(row, "rating")); }

QString feedbackComment(const Json &row) { return feedbackString(row, "comment"); }

QString feedbackCustomerName(const Json &row, const QString &anonymous) {
  const QString name = feedbackString(row, "customerName");
  return name.isEmpty() ? anonymous : name;
}

QString feedbackCustomerPhone(const Json &row) { return feedbackString(row, "customerPhone"); }

// An order number 42 gives "#42". Only null gives "", and any other present value goes through
// `jsonInt`.
QString feedbackOrderText(const Json &row) {
  const Json &number = feedbackMember(row, "orderNumber");
  if (number.is_null()) return QString();
  return u'#' + QString::number(jsonInt(number));
}

QString feedbackDateText(const Json &row) {
  const Json &stamp = feedbackMember(row, "createdAt");
  // Anything but a non-empty string, null and numbers included, gives "", so `formatStamp` only
  // ever sees real text.
  if (!stamp.is_string()) return QString();
  const QString text = QString::fromStdString(stamp.get<std::string>());
  if (text.isEmpty()) return QString();
  return formatStamp(text);
}

QString feedbackCustomerText(const Json &row, const QString &anonymous) {
  const QString phone = feedbackCustomerPhone(row);
  const QString name = feedbackCustomerName(row, anonymous);
  return phone.isEmpty() ? name : name + QStringLiteral(" · ") + phone;
}

bool feedbackOrderMatches(const Json &row, const QString &query) {
  const Json &number = feedbackMember(row, "orderNumber");
  // A review with no order never matches a search.
  if (number.is_null()) return false;
  return QString::number(jsonInt(number)) == query;
}

int feedbackStarCount(double rating) {
  // NaN and infinities give 0 stars. Otherwise 3.5 rounds to 4 and 2.4 to 2, and the clamp turns 7
  // into 5 and -1 into 0.
  if (!std::isfinite(rating)) return 0;
  return static_cast<int>(std::clamp(std::round(rating), 0.0, 5.0));
}

QString feedbackRatingText(double rating) {
  // Always one decimal: a rating of 4 gives "4.0 / 5".
  return QString::number(rating, 'f', 1) + QStringLiteral(" / 5");
}

FeedbackAnswer feedbackAnswer(const Json &reply) {
  const Json &map = jsonMapRef(reply);
  FeedbackAnswer answer;
  const Json &items = feedbackMember(map, "items");
  // "items" that is not an array leaves an empty list. Each element is passed through `jsonMap`
  // before it is kept.
  if (items.is_array())
    for (const Json &item : items) answer.items.push_back(jsonMap(item));
  // Missing "count" or "avgRating" reach `jsonInt` and `jsonDouble` as null.
  answer.count = jsonInt(feedbackMember(map, "count"));
  answer.avgRating = jsonDouble(feedbackMember(map, "avgRating"));
  return answer;
}

} // namespace kordal
