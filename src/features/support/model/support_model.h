#pragma once
// Support tickets as the tenant API sends them: tickets, their messages and image
// attachments, the fixed status, priority and department vocabularies with their badge tones
// and emoji, the short age text beside tickets and messages, and file sizes. Readers never
// throw: a value that is not an object reads as one with every default.

#include "core/bilingual_text.h"
#include "core/json.h"
#include "features/orders/model/orders_model.h"

#include <QList>
#include <QString>

#include <optional>
#include <span>

namespace kordal {

struct SupportAttachment {
  QString url;
  QString path; // the server's storage path; identifies the attachment in a list
  QString name;
  qint64 size = 0;
  std::optional<qint64> width;
  std::optional<qint64> height;

  static SupportAttachment fromJson(const Json &value);
  // {"url", "path", "name", "size", "width", "height"}; a missing width or height as null.
  Json toJson() const;
};

struct SupportMessage {
  qint64 id = 0;
  QString authorType = QStringLiteral("tenant"); // "tenant" (ours) or "support"
  std::optional<QString> authorName;
  QString body;
  QList<SupportAttachment> attachments;
  std::optional<QString> createdAt;

  static SupportMessage fromJson(const Json &value);
};

struct SupportTicket {
  qint64 id = 0;
  QString subject;
  QString department = QStringLiteral("general");
  QString priority = QStringLiteral("normal");
  QString status = QStringLiteral("pending");
  qint64 messageCount = 0; // "messageCount", else "message_count" when that is missing or null
  std::optional<QString> lastMessageAt;
  bool tenantUnread = false;
  std::optional<QString> createdAt;
  QList<SupportMessage> messages;

  static SupportTicket fromJson(const Json &value);
  // Open unless resolved.
  bool isOpen() const { return status != QLatin1String("resolved"); }
};

// The tickets of a list answer: a list, or the "data" list of an object; else none.
QList<SupportTicket> supportTicketsOf(const Json &answer);

struct SupportVocab {
  const char *code;
  BilingualText label;
  OrderTone tone;
  const char *emoji; // empty for statuses and priorities
};
using SupportVocabList = std::span<const SupportVocab>;

SupportVocabList supportStatuses();
SupportVocabList supportPriorities();
SupportVocabList supportDepartments();

// The first entry with exactly this code.
const SupportVocab *supportVocabFor(SupportVocabList list, const QString &code);
// The entry's label in the language ("bn" picks Bengali); the code itself when none matches.
QString supportVocabLabel(SupportVocabList list, const QString &code, const QString &locale);
// The entry's tone; muted when none matches.
OrderTone supportStatusTone(const QString &code);
OrderTone supportPriorityTone(const QString &code);
// The entry's emoji; "💬" when none matches.
QString supportDepartmentEmoji(const QString &code);

// The age of a date-time against nowToMillisecond(): "" for none, empty or unreadable texts;
// "just now" under 45 s (and in the future); "5m ago", "3h ago", "2d ago" (Bengali
// "5 মিনিট আগে"), counts rounded half away from zero; from 30 days the parsed time as
// "d MMM y" without zone conversion. A text without "T" has its first blank read as "T".
QString relativeTime(const std::optional<QString> &dateTime, const QString &locale);

// "0 B" … "1023 B", "1 KB" … "1024 KB" (rounded), then "1.0 MB" with one decimal.
QString formatFileSize(qint64 bytes);

} // namespace kordal
