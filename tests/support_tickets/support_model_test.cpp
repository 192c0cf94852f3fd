/*
 * Checks the support model's pure functions with literal JSON and no server or window: lenient
 * reading of tickets, messages and attachments with their defaults, the two ticket-list shapes,
 * the status, priority and department vocabulary, file-size text, and relative age text. The age
 * tests pin the clock through a fixture whose TearDown clears the override, so later tests are not
 * left on a fixed time.
 */
#include "core/clock.h"
#include "features/support/model/support_model.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

Json row(const char *json) { return parseJson(std::string_view(json)); }
// Builds strings from UTF-8 literals so the Bengali and emoji expectations compare as text.
QString u8(const char *text) { return QString::fromUtf8(text); }

// An empty object is expected to give id 0, a null subject, department general, priority normal,
// status pending, no messages, not unread and no timestamps.
TEST(SupportRecords, DefaultsAndLenientMembers) {
  const SupportTicket empty = SupportTicket::fromJson(row("{}"));
  EXPECT_EQ(empty.id, 0);
  EXPECT_EQ(empty.subject, QString());
  EXPECT_EQ(empty.department, QStringLiteral("general"));
  EXPECT_EQ(empty.priority, QStringLiteral("normal"));
  EXPECT_EQ(empty.status, QStringLiteral("pending"));
  EXPECT_EQ(empty.messageCount, 0);
  EXPECT_FALSE(empty.tenantUnread);
  EXPECT_EQ(empty.lastMessageAt, std::nullopt);
  EXPECT_EQ(empty.createdAt, std::nullopt);
  EXPECT_TRUE(empty.messages.isEmpty());
  // Not an object at all: every default.
  EXPECT_EQ(SupportTicket::fromJson(row("[1, 2]")).status, QStringLiteral("pending"));

  // The camel-case key wins when it is present and not null, a null one falls back to the
  // snake-case key, and a numeric string such as "4" is read as a number.
  const struct {
    const char *json;
    qint64 count;
  } counts[] = {
      {R"({"message_count": 3})", 3},
      {R"({"messageCount": 2, "message_count": 3})", 2},
      {R"({"messageCount": null, "message_count": 3})", 3},
      {R"({"messageCount": "4"})", 4},
  };
  for (const auto &c : counts)
    EXPECT_EQ(SupportTicket::fromJson(row(c.json)).messageCount, c.count) << c.json;

  // A messages object that is not an array gives no messages; tenantUnread accepts 1 and the
  // string TRUE but not yes.
  EXPECT_TRUE(SupportTicket::fromJson(row(R"({"messages": {"id": 1}})")).messages.isEmpty());
  EXPECT_TRUE(SupportTicket::fromJson(row(R"({"tenantUnread": 1})")).tenantUnread);
  EXPECT_TRUE(SupportTicket::fromJson(row(R"({"tenantUnread": "TRUE"})")).tenantUnread);
  EXPECT_FALSE(SupportTicket::fromJson(row(R"({"tenantUnread": "yes"})")).tenantUnread);

  // The string id "42" becomes 42, the numeric subject 7 becomes the text "7", a message without
  // authorType counts as tenant, an attachments value that is not an array gives none, and the
  // size "12" becomes 12.
  const SupportTicket full = SupportTicket::fromJson(row(
      R"({"id": "42", "subject": 7, "status": "resolved", "lastMessageAt": "2024-05-01T10:00:00Z",
          "messages": [{"id": 5, "body": "Hi", "attachments": "none"},
                       {"authorType": "support", "authorName": "Nadia",
                        "attachments": [{"url": "u", "path": "p", "size": "12"}]}]})"));
  EXPECT_EQ(full.id, 42);
  EXPECT_EQ(full.subject, QStringLiteral("7"));
  EXPECT_FALSE(full.isOpen());
  EXPECT_EQ(full.lastMessageAt, QStringLiteral("2024-05-01T10:00:00Z"));
  ASSERT_EQ(full.messages.size(), 2);
  EXPECT_EQ(full.messages[0].authorType, QStringLiteral("tenant"));
  EXPECT_EQ(full.messages[0].authorName, std::nullopt);
  EXPECT_TRUE(full.messages[0].attachments.isEmpty());
  EXPECT_EQ(full.messages[1].authorName, QStringLiteral("Nadia"));
  ASSERT_EQ(full.messages[1].attachments.size(), 1);
  EXPECT_EQ(full.messages[1].attachments[0].size, 12);
  EXPECT_TRUE(SupportTicket::fromJson(row(R"({"status": "closed"})")).isOpen());
}

// A null width stays null rather than 0, the unknown key extra is dropped, and toJson writes keys
// in one fixed order whatever the input order. A null input gives empty strings, size 0 and null
// dimensions.
TEST(SupportRecords, AttachmentRoundTripKeepsNullSizes) {
  const SupportAttachment a = SupportAttachment::fromJson(
      row(R"({"height": 30, "width": null, "name": "a.png", "url": "http://x/a.png",
              "path": "support/a.png", "size": 2048, "extra": 1})"));
  EXPECT_EQ(a.width, std::nullopt);
  EXPECT_EQ(a.height, 30);
  EXPECT_EQ(dumpJson(a.toJson()),
            R"({"url":"http://x/a.png","path":"support/a.png","name":"a.png","size":2048,)"
            R"("width":null,"height":30})");
  EXPECT_EQ(dumpJson(SupportAttachment::fromJson(row("null")).toJson()),
            R"({"url":"","path":"","name":"","size":0,"width":null,"height":null})");
}

// Only a bare array, or an object whose data is an array, yields tickets; a single object under
// data or a plain string gives none.
TEST(SupportRecords, TicketListShapes) {
  EXPECT_EQ(supportTicketsOf(row(R"([{"id": 1}, {"id": 2}])")).size(), 2);
  EXPECT_EQ(supportTicketsOf(row(R"({"data": [{"id": 1}]})")).size(), 1);
  EXPECT_TRUE(supportTicketsOf(row(R"({"data": {"id": 1}})")).isEmpty());
  EXPECT_TRUE(supportTicketsOf(Json("plain text")).isEmpty());
}

TEST(SupportVocabulary, LabelsTonesAndEmoji) {
  EXPECT_EQ(
      supportVocabLabel(supportStatuses(), QStringLiteral("in_progress"), QStringLiteral("en")),
      QStringLiteral("In progress"));
  EXPECT_EQ(supportVocabLabel(supportStatuses(), QStringLiteral("resolved"), QStringLiteral("bn")),
            u8("সমাধান হয়েছে"));
  EXPECT_EQ(
      supportVocabLabel(supportPriorities(), QStringLiteral("critical"), QStringLiteral("en")),
      QStringLiteral("critical"));
  // Codes match exactly.
  EXPECT_EQ(supportVocabFor(supportStatuses(), QStringLiteral("Pending")), nullptr);
  EXPECT_EQ(supportPriorityTone(QStringLiteral("critical")), OrderTone::muted);
  EXPECT_EQ(supportPriorityTone(QStringLiteral("urgent")), OrderTone::danger);
  EXPECT_EQ(supportStatusTone(QStringLiteral("closed")), OrderTone::muted);
  EXPECT_EQ(supportStatusTone(QStringLiteral("pending")), OrderTone::warning);
  EXPECT_EQ(supportDepartmentEmoji(QStringLiteral("sales")), u8("💬"));
  EXPECT_EQ(supportDepartmentEmoji(QStringLiteral("technical")),
            QString::fromUcs4(U"\U0001F6E0\uFE0F"));
  EXPECT_EQ(supportDepartmentEmoji(QStringLiteral("billing")), u8("💳"));

  QStringList codes;
  for (const SupportVocab &v : supportDepartments()) codes << QString::fromLatin1(v.code);
  EXPECT_EQ(codes, (QStringList{"general", "billing", "technical", "feature"}));
}

// Negatives clamp to 0 B. Kilobytes round to whole numbers: 1536 is 1.5, giving 2 KB, and 1048575
// is just under 1024, giving 1024 KB. From 1048576 up, megabytes show one decimal, so 5242880
// gives 5.0 MB.
TEST(SupportFileSize, Steps) {
  const struct {
    qint64 bytes;
    const char *text;
  } cases[] = {{0, "0 B"},     {-5, "0 B"},          {1023, "1023 B"},    {1024, "1 KB"},
               {1536, "2 KB"}, {1048575, "1024 KB"}, {1048576, "1.0 MB"}, {5242880, "5.0 MB"}};
  for (const auto &c : cases) EXPECT_EQ(formatFileSize(c.bytes), QLatin1String(c.text)) << c.bytes;
}

class SupportAgeDhaka : public ::testing::Test {
protected:
  // 2024-06-15 12:00:00.750 local time (Dhaka, +06:00).
  void SetUp() override {
    Clock::setOverride([] { return QDateTime(QDate(2024, 6, 15), QTime(12, 0, 0, 750)); });
  }
  void TearDown() override { Clock::setOverride({}); }
  // The pinned instant minus the given seconds is written as local time with milliseconds and no
  // zone, so relativeTime sees exactly that many seconds.
  static QString ago(qint64 seconds, const char *locale = "en") {
    const QDateTime then = QDateTime(QDate(2024, 6, 15), QTime(12, 0, 0, 750)).addSecs(-seconds);
    return relativeTime(then.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")),
                        QLatin1String(locale));
  }
};

// Under 45 s reads as just now. Minutes round: 89 s is 1m and 90 s is 2m. Hours start at 3600 s,
// and 86399 s gives 24h. Days run up to 2591999 s, which gives 30d. At 2592000 s the date is shown
// instead. A future time reads as just now.
TEST_F(SupportAgeDhaka, Steps) {
  const struct {
    qint64 seconds;
    const char *text;
  } cases[] = {
      {44, "just now"},         {45, "1m ago"},           {89, "1m ago"},      {90, "2m ago"},
      {3590, "60m ago"},        {3600, "1h ago"},         {86399, "24h ago"},  {86400, "1d ago"},
      {2592000 - 1, "30d ago"}, {2592000, "16 May 2024"}, {-3600, "just now"},
  };
  for (const auto &c : cases) EXPECT_EQ(ago(c.seconds), QLatin1String(c.text)) << c.seconds;
  EXPECT_EQ(ago(120, "bn"), u8("2 মিনিট আগে"));
  EXPECT_EQ(ago(10, "bn"), u8("এইমাত্র"));
  EXPECT_EQ(ago(7200, "bn"), u8("2 ঘণ্টা আগে"));
}

TEST_F(SupportAgeDhaka, TextsAndZones) {
  const QString en = QStringLiteral("en");
  // 44.5 s ago rounds away from zero to 45 s.
  EXPECT_EQ(relativeTime(QStringLiteral("2024-06-15T11:59:16.250"), en), QStringLiteral("1m ago"));
  // One millisecond later the gap is 44.499 s, which rounds to 44 and stays under the 45 s step.
  EXPECT_EQ(relativeTime(QStringLiteral("2024-06-15T11:59:16.251"), en),
            QStringLiteral("just now"));
  EXPECT_EQ(relativeTime(QStringLiteral("2024-05-01 10:15:00"), en),
            relativeTime(QStringLiteral("2024-05-01T10:15:00"), en));
  EXPECT_EQ(relativeTime(QStringLiteral("2024-06-15 10:00:00"), en), QStringLiteral("2h ago"));
  // Zoned: 05:00Z is 11:00 in Dhaka.
  EXPECT_EQ(relativeTime(QStringLiteral("2024-06-15T05:00:00.750Z"), en), QStringLiteral("1h ago"));
  // Past 30 days a zoned time shows its UTC date: 18:30 UTC is already the next day in Dhaka.
  EXPECT_EQ(relativeTime(QStringLiteral("2024-03-01T18:30:00Z"), en), QStringLiteral("1 Mar 2024"));
  EXPECT_EQ(relativeTime(QStringLiteral("2024-03-01T18:30:00Z"), QStringLiteral("bn")),
            QStringLiteral("1 Mar 2024"));
  // Text that is not a timestamp, an empty string and no value all give an empty string.
  EXPECT_EQ(relativeTime(QStringLiteral("yesterday"), en), QString());
  EXPECT_EQ(relativeTime(QString(), en), QString());
  EXPECT_EQ(relativeTime(std::nullopt, en), QString());
}

TEST(SupportClock, NowToMillisecondDropsMicroseconds) {
  // 1718431200123456 µs loses its last three digits to give 1718431200123 ms, so two calls at the
  // same microsecond compare equal.
  Clock::setOverrideUs([] { return qint64(1718431200123456); });
  const QDateTime a = nowToMillisecond();
  const QDateTime b = nowToMillisecond();
  Clock::setOverride({});
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.toMSecsSinceEpoch(), 1718431200123);
  EXPECT_EQ(a.timeSpec(), Qt::LocalTime);
}

} // namespace
