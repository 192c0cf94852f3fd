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

std::optional<QString> nonEmpty(std::optional<QString> text) {
  if (!text || text->isEmpty()) return std::nullopt;
  return text;
}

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
  return QStringLiteral("neutral");
}

// --- Readers -------------------------------------------------------------

QString orderStatus(const Json &order) {
  const Json &status = jsonAt(order, "status");
  return status.is_null() ? QStringLiteral("pending") : jsonText(status);
}

qint64 orderNumber(const Json &order) {
  return jsonInt(jsonFirst(order, {"order_number", "orderNumber"}));
}

QString orderNumberText(const Json &order) {
  const std::optional<QString> text = firstText(order, {"order_number", "orderNumber"});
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
  if (!paid.is_null()) return jsonDouble(paid);
  return orderPaymentStatus(order) == u"paid" ? orderTotal(order) : 0.0;
}

double orderDue(const Json &order) {
  const double due = orderTotal(order) - orderPaidAmount(order);
  if (!(due > 0)) return 0.0;
  return std::round(due * 100.0) / 100.0;
}

OrderText orderCustomerName(const Json &order) {
  const Json &customer = jsonMapRef(jsonAt(order, "customer"));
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
  return nonEmpty(jsonText(notes).trimmed());
}

// --- Labels --------------------------------------------------------------

namespace {

struct Vocabulary {
  const char16_t *value;
  const char16_t *en;
  const char16_t *bn;
  OrderTone tone;
};

template <size_t N>
const Vocabulary *findValue(const Vocabulary (&table)[N], const QString &value) {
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

QString humanize(const QString &text) {
  QString spaced;
  spaced.reserve(text.size() + text.size() / 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    spaced.append(c == u'-' || c == u'_' ? QChar(u' ') : c);
    if (isAsciiLower(c) && i + 1 < text.size() && isAsciiUpper(text.at(i + 1))) spaced.append(u' ');
  }
  for (qsizetype i = 0; i < spaced.size(); ++i) {
    const QChar c = spaced.at(i);
    if (isAsciiLower(c) && (i == 0 || !isWordChar(spaced.at(i - 1))))
      spaced[i] = QChar(char16_t(c.unicode() - u'a' + u'A'));
  }
  return spaced;
}

// --- Money ---------------------------------------------------------------

QString formatMoney(double amount) {
  const QString taka = QStringLiteral("৳");
  if (std::isnan(amount)) return taka + u"NaN";
  if (std::isinf(amount)) return taka + (amount < 0 ? u"-∞" : u"∞");

  // Shortest decimal digits that read back as the amount, then half away from zero.
  char buf[512];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(amount), std::chars_format::fixed);
  const std::string fixed(buf, r.ptr);
  const size_t dot = fixed.find('.');
  std::string whole = fixed.substr(0, dot);
  std::string fraction = dot == std::string::npos ? std::string() : fixed.substr(dot + 1);
  const bool up = fraction.size() > 2 && fraction[2] >= '5';
  fraction.resize(2, '0');
  std::string cents = whole + fraction;
  if (up) {
    size_t i = cents.size();
    while (i > 0) {
      --i;
      if (cents[i] == '9') {
        cents[i] = '0';
      } else {
        ++cents[i];
        break;
      }
      if (i == 0) cents.insert(cents.begin(), '1');
    }
  }
  whole = cents.substr(0, cents.size() - 2);
  fraction = cents.substr(cents.size() - 2);

  std::string grouped;
  grouped.reserve(whole.size() + whole.size() / 3);
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(whole[i]);
  }
  const bool zero = cents.find_first_not_of('0') == std::string::npos;
  const std::string sign = amount < 0 && !zero ? "-" : "";
  return taka + QString::fromLatin1(sign + grouped + "." + fraction);
}

// --- Dates ---------------------------------------------------------------

namespace {

class IsoScanner {
public:
  explicit IsoScanner(QStringView text, qsizetype pos = 0) : _text(text), _pos(pos) {}

  bool atEnd() const { return _pos == _text.size(); }
  qsizetype pos() const { return _pos; }
  bool peek(char16_t c) const { return _pos < _text.size() && _text[_pos] == QChar(c); }
  bool take(char16_t c) {
    if (!peek(c)) return false;
    ++_pos;
    return true;
  }
  bool peekDigit() const { return _pos < _text.size() && isAsciiDigit(_text[_pos]); }
  // Exactly two digits.
  bool twoDigits(int &out) {
    if (_pos + 2 > _text.size() || !isAsciiDigit(_text[_pos]) || !isAsciiDigit(_text[_pos + 1]))
      return false;
    out = (_text[_pos].unicode() - u'0') * 10 + (_text[_pos + 1].unicode() - u'0');
    _pos += 2;
    return true;
  }
  // A run of digits; the first three are the milliseconds, the rest is dropped.
  bool fraction(int &millis) {
    if (!peekDigit()) return false;
    millis = 0;
    int used = 0;
    while (peekDigit()) {
      if (used < 3) {
        millis = millis * 10 + (_text[_pos].unicode() - u'0');
        ++used;
      }
      ++_pos;
    }
    for (; used < 3; ++used) millis *= 10;
    return true;
  }

private:
  QStringView _text;
  qsizetype _pos;
};

struct IsoFields {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millis = 0;
  bool zoned = false;
  int offsetSeconds = 0;
};

// Everything after the year's digits.
bool scanAfterYear(IsoScanner s, IsoFields &f) {
  s.take(u'-');
  if (!s.twoDigits(f.month)) return false;
  s.take(u'-');
  if (!s.twoDigits(f.day)) return false;
  if (s.atEnd()) return true;
  if (!s.take(u' ') && !s.take(u'T')) return false;
  if (!s.twoDigits(f.hour)) return false;
  {
    IsoScanner minutes = s;
    minutes.take(u':');
    if (minutes.twoDigits(f.minute)) {
      s = minutes;
      IsoScanner seconds = s;
      seconds.take(u':');
      if (seconds.twoDigits(f.second)) {
        s = seconds;
        IsoScanner frac = s;
        if ((frac.take(u'.') || frac.take(u',')) && frac.fraction(f.millis)) s = frac;
      }
    }
  }
  if (s.atEnd()) return true;
  s.take(u' ');
  if (s.take(u'Z') || s.take(u'z')) {
    f.zoned = true;
  } else {
    int sign = 0;
    if (s.take(u'+'))
      sign = 1;
    else if (s.take(u'-'))
      sign = -1;
    else
      return false;
    int hours = 0;
    int minutes = 0;
    if (!s.twoDigits(hours)) return false;
    IsoScanner rest = s;
    rest.take(u':');
    if (rest.twoDigits(minutes)) s = rest;
    if (hours > 23 || minutes > 59) return false;
    f.zoned = true;
    f.offsetSeconds = sign * (hours * 3600 + minutes * 60);
  }
  return s.atEnd();
}

} // namespace

std::optional<QDateTime> parseIsoDateTime(QStringView text) {
  IsoScanner s(text);
  const bool negative = s.peek(u'-');
  if (!s.take(u'+')) s.take(u'-');
  const qsizetype yearStart = s.pos();
  qsizetype digits = 0;
  while (yearStart + digits < text.size() && isAsciiDigit(text[yearStart + digits])) ++digits;
  if (digits < 4) return std::nullopt;

  // The year takes as many digits (up to six) as still leave a date after it.
  IsoFields f;
  bool matched = false;
  for (qsizetype yearDigits = std::min<qsizetype>(digits, 6); yearDigits >= 4 && !matched;
       --yearDigits) {
    f = IsoFields{};
    if (!scanAfterYear(IsoScanner(text, yearStart + yearDigits), f)) continue;
    int year = 0;
    for (qsizetype i = 0; i < yearDigits; ++i)
      year = year * 10 + (text[yearStart + i].unicode() - u'0');
    f.year = negative ? -year : year;
    matched = true;
  }
  if (!matched) return std::nullopt;

  // Calendar years have no year 0: ISO 0000 is 1 BC.
  const QDate date(f.year > 0 ? f.year : f.year - 1, f.month, f.day);
  if (!date.isValid() || f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
  const QTime time(f.hour, f.minute, f.second, f.millis);
  if (f.zoned) {
    return QDateTime(date, time, Qt::UTC).addSecs(-f.offsetSeconds);
  }
  const QDateTime local(date, time, Qt::LocalTime);
  if (!local.isValid()) return std::nullopt;
  return local;
}

QString formatOrderTime(const QDateTime &time, OrderDateFormat format) {
  static const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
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
  if (!text || text->isEmpty()) return QStringLiteral("-");
  const std::optional<QDateTime> time = parseIsoDateTime(*text);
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
  if (!text || text->isEmpty()) return {};
  const std::optional<QDateTime> time = parseIsoDateTime(*text);
  if (!time) return {};
  return formatOrderTime(*time, OrderDateFormat::clock);
}

} // namespace kordal
