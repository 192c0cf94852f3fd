/*
 * Reads support tickets, messages and attachments out of JSON, filling a default for each null
 * field, and writes attachments back. Three fixed vocabularies map status, priority and department
 * codes to bilingual labels, badge tones and emoji by linear lookup. An unknown code falls back to
 * the code itself, a muted tone or the speech bubble emoji. relativeTime turns a timestamp into a
 * short age through the kAgeSteps table, and formatFileSize scales a byte count to B, KB or MB.
 */
#include "features/support/model/support_model.h"

#include "core/clock.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace kordal {
namespace {

// Null becomes nullopt, which keeps an absent value apart from an empty one; any other value goes
// through jsonText.
std::optional<QString> supportOptionalText(const Json &object, std::string_view key) {
  const Json &value = jsonAt(object, key);
  if (value.is_null()) return std::nullopt;
  return jsonText(value);
}

// Only null takes the fallback; an empty string is kept as it is.
QString supportText(const Json &object, std::string_view key, const char *fallback) {
  const Json &value = jsonAt(object, key);
  return value.is_null() ? QString::fromUtf8(fallback) : jsonText(value);
}

std::optional<qint64> supportOptionalInt(const Json &object, std::string_view key) {
  const Json &value = jsonAt(object, key);
  if (value.is_null()) return std::nullopt;
  return jsonInt(value);
}

// The order here is the order supportStatuses() hands out, and supportVocabFor returns the first
// match.
constexpr std::array<SupportVocab, 3> kStatuses{{
    {"pending", {"Pending", "অপেক্ষমাণ"}, OrderTone::warning, ""},
    {"in_progress", {"In progress", "চলমান"}, OrderTone::info, ""},
    {"resolved", {"Resolved", "সমাধান হয়েছে"}, OrderTone::success, ""},
}};

constexpr std::array<SupportVocab, 4> kPriorities{{
    {"low", {"Low", "নিম্ন"}, OrderTone::muted, ""},
    {"normal", {"Normal", "স্বাভাবিক"}, OrderTone::info, ""},
    {"high", {"High", "উচ্চ"}, OrderTone::warning, ""},
    {"urgent", {"Urgent", "জরুরি"}, OrderTone::danger, ""},
}};

constexpr std::array<SupportVocab, 4> kDepartments{{
    {"general", {"General", "সাধারণ"}, OrderTone::muted, "\U0001F4AC"},
    {"billing", {"Billing & subscription", "বিলিং ও সাবস্ক্রিপশন"}, OrderTone::muted, "\U0001F4B3"},
    {"technical", {"Technical problem", "টেকনিক্যাল সমস্যা"}, OrderTone::muted, "\U0001F6E0\uFE0F"},
    {"feature", {"Feature request", "ফিচার রিকোয়েস্ট"}, OrderTone::muted, "\u2728"},
}};

// limit is in seconds. A step applies while the age is below its limit, and the previous step's
// limit divides the age to give the count.
struct SupportAgeStep {
  qint64 limit;
  const char *suffix;
  const char *unit;
};
constexpr std::array<SupportAgeStep, 4> kAgeSteps{{
    {60, "s", "সেকেন্ড"},
    {3600, "m", "মিনিট"},
    {86400, "h", "ঘণ্টা"},
    {2592000, "d", "দিন"},
}};

// Fixed to US English, so the fallback date shows English month names in either language. It is
// built once, on first use.
const QLocale &supportDayLocale() {
  static const QLocale locale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

} // namespace

SupportAttachment SupportAttachment::fromJson(const Json &value) {
  const Json &object = jsonMapRef(value);
  SupportAttachment a;
  a.url = supportText(object, "url", "");
  a.path = supportText(object, "path", "");
  a.name = supportText(object, "name", "");
  // size has no fallback of its own; it is whatever jsonInt makes of the value. width and height
  // stay nullopt when null.
  a.size = jsonInt(jsonAt(object, "size"));
  a.width = supportOptionalInt(object, "width");
  a.height = supportOptionalInt(object, "height");
  return a;
}

Json SupportAttachment::toJson() const {
  Json out = Json::object();
  out["url"] = url.toStdString();
  out["path"] = path.toStdString();
  out["name"] = name.toStdString();
  out["size"] = size;
  // nullopt is written back as null, which fromJson reads as nullopt again.
  out["width"] = width ? Json(*width) : Json(nullptr);
  out["height"] = height ? Json(*height) : Json(nullptr);
  return out;
}

SupportMessage SupportMessage::fromJson(const Json &value) {
  const Json &object = jsonMapRef(value);
  SupportMessage m;
  m.id = jsonInt(jsonAt(object, "id"));
  m.authorType = supportText(object, "authorType", "tenant");
  m.authorName = supportOptionalText(object, "authorName");
  m.body = supportText(object, "body", "");
  const Json &attachments = jsonAt(object, "attachments");
  if (attachments.is_array())
    for (const Json &a : attachments) m.attachments << SupportAttachment::fromJson(a);
  m.createdAt = supportOptionalText(object, "createdAt");
  return m;
}

SupportTicket SupportTicket::fromJson(const Json &value) {
  const Json &object = jsonMapRef(value);
  SupportTicket t;
  t.id = jsonInt(jsonAt(object, "id"));
  t.subject = supportText(object, "subject", "");
  t.department = supportText(object, "department", "general");
  t.priority = supportText(object, "priority", "normal");
  t.status = supportText(object, "status", "pending");
  const Json &count = jsonAt(object, "messageCount");
  // The camelCase key wins; the snake_case key is read only when that one is null.
  t.messageCount = jsonInt(count.is_null() ? jsonAt(object, "message_count") : count);
  t.lastMessageAt = supportOptionalText(object, "lastMessageAt");
  t.tenantUnread = jsonBool(jsonAt(object, "tenantUnread"));
  t.createdAt = supportOptionalText(object, "createdAt");
  const Json &messages = jsonAt(object, "messages");
  if (messages.is_array())
    for (const Json &m : messages) t.messages << SupportMessage::fromJson(m);
  return t;
}

QList<SupportTicket> supportTicketsOf(const Json &answer) {
  // A bare array is the list; otherwise the object's data field is used. Anything that is not an
  // array yields no tickets.
  const Json &list = answer.is_array() ? answer : jsonAt(answer, "data");
  QList<SupportTicket> tickets;
  if (list.is_array())
    for (const Json &row : list) tickets << SupportTicket::fromJson(row);
  return tickets;
}

SupportVocabList supportStatuses() { return kStatuses; }
SupportVocabList supportPriorities() { return kPriorities; }
SupportVocabList supportDepartments() { return kDepartments; }

const SupportVocab *supportVocabFor(SupportVocabList list, const QString &code) {
  for (const SupportVocab &entry : list)
    if (code == QLatin1String(entry.code)) return &entry;
  return nullptr;
}

QString supportVocabLabel(SupportVocabList list, const QString &code, const QString &locale) {
  const SupportVocab *entry = supportVocabFor(list, code);
  if (!entry) return code;
  // Any locale other than exactly "bn" gets English.
  return locale == QLatin1String("bn") ? entry->label.bengali() : entry->label.english();
}

OrderTone supportStatusTone(const QString &code) {
  const SupportVocab *entry = supportVocabFor(kStatuses, code);
  return entry ? entry->tone : OrderTone::muted;
}

OrderTone supportPriorityTone(const QString &code) {
  const SupportVocab *entry = supportVocabFor(kPriorities, code);
  return entry ? entry->tone : OrderTone::muted;
}

QString supportDepartmentEmoji(const QString &code) {
  const SupportVocab *entry = supportVocabFor(kDepartments, code);
  return QString::fromUtf8(entry ? entry->emoji : "\U0001F4AC");
}

QString relativeTime(const std::optional<QString> &dateTime, const QString &locale) {
  if (!dateTime || dateTime->isEmpty()) return {};
  QString text = *dateTime;
  // Only the first blank is replaced, which turns a date and time joined by a space into the form
  // parseIsoDateTime reads.
  if (!text.contains(QLatin1Char('T'))) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0) text[blank] = QLatin1Char('T');
  }
  const std::optional<QDateTime> parsed = parseIsoDateTime(text);
  if (!parsed) return {};
  const bool bengali = locale == QLatin1String("bn");
  const qint64 elapsedMs = nowToMillisecond().toMSecsSinceEpoch() - parsed->toMSecsSinceEpoch();
  // Elapsed time is rounded to whole seconds. A future time gives a negative count, which falls
  // below 45 and reads as just now.
  const double seconds = std::round(static_cast<double>(elapsedMs) / 1000.0);
  if (seconds < 45) return bengali ? QString::fromUtf8("এইমাত্র") : QStringLiteral("just now");
  // The loop starts at step 1, so the seconds suffix is never printed. Example: 50 s is below
  // 3600, so count = round(50/60) = 1, giving "1m ago". 5400 s skips 3600 and stops at 86400, so
  // count = round(1.5) = 2, giving "2h ago". Ages of 2592000 s and more leave the loop and fall
  // through to the date.
  for (std::size_t step = 1; step < kAgeSteps.size(); ++step) {
    if (static_cast<double>(kAgeSteps[step].limit) <= seconds) continue;
    const double count = std::round(seconds / static_cast<double>(kAgeSteps[step - 1].limit));
    const QString number = QString::number(static_cast<qint64>(count));
    if (bengali)
      return number + QLatin1Char(' ') + QString::fromUtf8(kAgeSteps[step].unit) +
             QString::fromUtf8(" আগে");
    return number + QLatin1String(kAgeSteps[step].suffix) + QStringLiteral(" ago");
  }
  return supportDayLocale().toString(*parsed, QStringLiteral("d MMM yyyy"));
}

QString formatFileSize(qint64 bytes) {
  // Negative sizes show as 0 B. Examples: 1536 bytes round from 1.5 KB to "2 KB"; 1048575 bytes
  // give "1024 KB"; 1572864 bytes give "1.5 MB".
  if (bytes < 1024) return QString::number(std::max<qint64>(bytes, 0)) + QStringLiteral(" B");
  if (bytes < 1048576)
    return QString::number(static_cast<qint64>(std::round(static_cast<double>(bytes) / 1024.0))) +
           QStringLiteral(" KB");
  return QString::number(static_cast<double>(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

} // namespace kordal
