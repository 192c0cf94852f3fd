/*
 * Checks the feedback model's plain readers, which turn one server JSON object into the numbers
 * and texts the feedback screen shows, along with the helper that unpacks a whole list answer.
 * Each reader is run on a fully filled object and on objects whose members are missing, empty or
 * of the wrong type. In those cases a reader falls back to zero, an empty text, or the anonymous
 * name passed in. Only camelCase member names are read, star counts round halves up, and rating
 * labels keep one decimal.
 */
#include "features/feedback/model/feedback_model.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Fallback name handed to the customer readers; it appears whenever the name is missing or empty.
const QString kAnonymous = QStringLiteral("Anonymous");

TEST(FeedbackModel, ReadersOfAFullAndAnEmptyReview) {
  const Json full = Json::parse(R"({"id": 7, "rating": 4.5, "comment": "Nice",
    "customerName": "Rahim", "customerPhone": "017", "orderNumber": 42,
    "createdAt": "2025-01-05T16:30:00.000Z"})");
  EXPECT_EQ(feedbackId(full), 7);
  EXPECT_EQ(feedbackRating(full), 4.5);
  EXPECT_EQ(feedbackComment(full), "Nice");
  EXPECT_EQ(feedbackCustomerName(full, kAnonymous), "Rahim");
  // Name and phone are joined with a middle dot; when there is no phone, the text is the name
  // alone, as the bare cases show.
  EXPECT_EQ(feedbackCustomerText(full, kAnonymous), QStringLiteral("Rahim · 017"));
  EXPECT_EQ(feedbackOrderText(full), "#42");
  EXPECT_EQ(feedbackDateText(full), "Jan 5, 2025, 04:30 PM");

  // Two inputs that must both read as absent: an empty object, and one whose members exist but are
  // empty or of the wrong type. For example, a rating given as the text "x" reads 0 rather than
  // failing.
  for (const char *text : {R"({})", R"({"customerName": "", "rating": "x", "createdAt": ""})"}) {
    const Json bare = Json::parse(text);
    SCOPED_TRACE(text);
    EXPECT_EQ(feedbackId(bare), 0);
    EXPECT_EQ(feedbackRating(bare), 0.0);
    EXPECT_EQ(feedbackComment(bare), "");
    EXPECT_EQ(feedbackCustomerName(bare, kAnonymous), "Anonymous");
    EXPECT_EQ(feedbackCustomerText(bare, kAnonymous), "Anonymous");
    EXPECT_EQ(feedbackOrderText(bare), "");
    EXPECT_EQ(feedbackDateText(bare), "");
  }
  const Json phoneOnly = Json::parse(R"({"customerPhone": "01811000002"})");
  // A phone without a name still shows, placed after the fallback name.
  EXPECT_EQ(feedbackCustomerText(phoneOnly, kAnonymous), QStringLiteral("Anonymous · 01811000002"));
  // snake_case members are not read.
  const Json snake = Json::parse(R"({"customer_name": "X", "order_number": 3})");
  EXPECT_EQ(feedbackCustomerName(snake, kAnonymous), "Anonymous");
  EXPECT_EQ(feedbackOrderText(snake), "");
}

// The order number matches only as a whole number, so 42 matches "42" but not "4" or "420". An
// object with no order number matches nothing, not even "0".
TEST(FeedbackModel, OrderNumberMatchesItsDigitsOnly) {
  const Json row = Json::parse(R"({"orderNumber": 42})");
  EXPECT_TRUE(feedbackOrderMatches(row, QStringLiteral("42")));
  EXPECT_FALSE(feedbackOrderMatches(row, QStringLiteral("4")));
  EXPECT_FALSE(feedbackOrderMatches(row, QStringLiteral("420")));
  EXPECT_FALSE(feedbackOrderMatches(Json::object(), QStringLiteral("0")));
}

// Worked cases: 2.5 fills 3 stars while 2.4 fills 2, and a whole rating such as 4 still prints as
// "4.0 / 5".
TEST(FeedbackModel, StarsRoundHalvesUpAndLabelsKeepOneDecimal) {
  const struct {
    double rating;
    int stars;
    const char *label;
  } cases[] = {{2.5, 3, "2.5 / 5"}, {2.4, 2, "2.4 / 5"}, {0, 0, "0.0 / 5"},
               {4, 4, "4.0 / 5"},   {4.5, 5, "4.5 / 5"}, {5, 5, "5.0 / 5"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.rating);
    EXPECT_EQ(feedbackStarCount(c.rating), c.stars);
    EXPECT_EQ(feedbackRatingText(c.rating), QString::fromLatin1(c.label));
  }
}

TEST(FeedbackModel, AnswerKeepsTheServersFigures) {
  const FeedbackAnswer answer = feedbackAnswer(
      Json::parse(R"({"items": [{"id": 1}, 5, {"id": 2}], "count": 12345, "avgRating": 4.25})"));
  // The non-object item 5 is kept in its place, so items are passed through unfiltered and the
  // size stays 3.
  ASSERT_EQ(answer.items.size(), 3u);
  EXPECT_TRUE(answer.items[1].is_object());
  EXPECT_EQ(answer.count, 12345);
  EXPECT_EQ(answer.avgRating, 4.25);
  // Items that are an object rather than an array become an empty array, a count given as text
  // reads 0, and a missing average reads 0.0.
  const FeedbackAnswer odd = feedbackAnswer(Json::parse(R"({"items": {"id": 1}, "count": "x"})"));
  EXPECT_TRUE(odd.items.is_array());
  EXPECT_TRUE(odd.items.empty());
  EXPECT_EQ(odd.count, 0);
  EXPECT_EQ(odd.avgRating, 0.0);
  // A null JSON value still yields an empty items array rather than failing.
  EXPECT_TRUE(feedbackAnswer(Json()).items.empty());
}

} // namespace
} // namespace kordal
