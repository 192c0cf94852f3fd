#pragma once
// Readers of customer reviews (JSON objects as the tenant API sends them, camelCase keys only)
// and the texts the feedback page writes for them. Nothing here throws.

#include "core/json.h"

#include <QString>

namespace kordal {

inline const QString kFeedbackPath = QStringLiteral("/api/tenant/feedback");

// displayId of the review.
qint64 feedbackId(const Json &row);
// jsonDouble of "rating", 0 when absent or malformed.
double feedbackRating(const Json &row);
QString feedbackComment(const Json &row);
// The name, or `anonymous` when absent or empty.
QString feedbackCustomerName(const Json &row, const QString &anonymous);
QString feedbackCustomerPhone(const Json &row);
// "#42" when "orderNumber" is present, else "".
QString feedbackOrderText(const Json &row);
// formatStamp of a non-empty "createdAt" text, else "".
QString feedbackDateText(const Json &row);

// The name, then " · " and the phone when there is one.
QString feedbackCustomerText(const Json &row, const QString &anonymous);
// True when "orderNumber" is present and its integer in digits is the query.
bool feedbackOrderMatches(const Json &row, const QString &query);
// The rating rounded to whole stars, halves away from zero, kept within 0 to 5.
int feedbackStarCount(double rating);
// "4.5 / 5": one decimal.
QString feedbackRatingText(double rating);

// What the page reads from the answer.
struct FeedbackAnswer {
  Json items = Json::array();
  qint64 count = 0;
  double avgRating = 0;
};
// "items" (a non-list as none, each element through jsonMap), "count" and "avgRating".
FeedbackAnswer feedbackAnswer(const Json &reply);

} // namespace kordal
