#include "app_state/app_state.h"

#include "data/auth_session.h"
#include "data/local_database.h"

#include <QRegularExpression>

namespace kordal {

namespace {

const QString kAdmin = QStringLiteral("admin");

} // namespace

RestaurantChoice RestaurantChoice::fromJson(const Json &value) {
  const Json &map = jsonMapRef(value);
  RestaurantChoice choice;
  if (map.contains("tenantId")) choice.tenantId = jsonText(map["tenantId"]);
  if (map.contains("name")) choice.name = jsonText(map["name"]);
  if (map.contains("subdomain") && !map["subdomain"].is_null())
    choice.subdomain = jsonText(map["subdomain"]);
  return choice;
}

// ---------------------------------------------------------------------------- small operations

QString AppState::bilingual(const QString &en, const QString &bn) const {
  return _locale == QLatin1String("bn") ? bn : en;
}

// ---------------------------------------------------------------------------- cache keys

bool AppState::isBranchScopedKey(const QString &key) {
  static const QStringList keys = {QStringLiteral("dashboard"), QStringLiteral("orders"),
                                   QStringLiteral("customers"), QStringLiteral("module-customers"),
                                   QStringLiteral("pos-menu")};
  return keys.contains(key) || key.startsWith(QLatin1String("module-report-"));
}

bool AppState::isUserScopedKey(const QString &key) {
  static const QStringList keys = {
      QStringLiteral("orders"),        QStringLiteral("dashboard"),
      QStringLiteral("module-report-outlet-settlement"), QStringLiteral("order-details"),
      QStringLiteral("module-deliveries"), QStringLiteral("module-pos-open-bills")};
  return keys.contains(key);
}

bool AppState::isPerUserKey(const QString &key) {
  static const QStringList keys = {QStringLiteral("module-profile"),
                                   QStringLiteral("module-attendance"),
                                   QStringLiteral("module-rider")};
  return keys.contains(key) || key.startsWith(QLatin1String("rider-orders-"));
}

QString AppState::tenantKey() const {
  if (_session && _session->tenantId) return *_session->tenantId;
  return QStringLiteral("unknown-tenant");
}

QString AppState::scopedCacheKey(const QString &key) const {
  QString scoped = key;
  if (_branchId && isBranchScopedKey(key)) scoped += QLatin1Char('@') + *_branchId;
  if (_session) {
    const bool admin = _session->effectiveUserType() == kAdmin;
    if (isPerUserKey(key) || (isUserScopedKey(key) && !admin))
      scoped += QLatin1Char('~') + QString::number(_session->user.id);
  }
  return scoped;
}

// ---------------------------------------------------------------------------- writes

QString AppState::offlineRefusalText(const QString &path) const {
  if (path.contains(QLatin1String("/attendance/")))
    return bilingual(
        QStringLiteral("Attendance is stamped by the server clock, so a check-in saved here "
                       "would record the wrong time on the payroll — this one needs an internet "
                       "connection."),
        QStringLiteral("হাজিরার সময় সার্ভারের ঘড়ি থেকে নেওয়া হয়, এখানে সেভ করলে পেরোলে ভুল "
                       "সময় উঠবে — এটির জন্য ইন্টারনেট সংযোগ দরকার।"));
  if (path.contains(QLatin1String("/delivery-status")))
    return bilingual(
        QStringLiteral("Each delivery step is stamped by the server clock, so one saved here "
                       "would land out of order in the delivery history — this one needs an "
                       "internet connection."),
        QStringLiteral("ডেলিভারির প্রতিটি ধাপ সার্ভারের ঘড়িতে রেকর্ড হয়, এখানে সেভ করলে "
                       "ডেলিভারি হিস্ট্রি এলোমেলো হয়ে যাবে — এটির জন্য ইন্টারনেট সংযোগ দরকার।"));
  if (path.endsWith(QLatin1String("/items")))
    return bilingual(
        QStringLiteral("Editing an order re-prices the whole bill against the live menu, so one "
                       "saved here would be re-priced at another day’s prices — this one needs "
                       "an internet connection."),
        QStringLiteral("অর্ডার এডিট করলে সার্ভার চালু মেনু ধরে পুরো বিল নতুন করে হিসাব করে, এখানে "
                       "সেভ করলে পরে অন্য দিনের দামে বিল হয়ে যাবে — এটির জন্য ইন্টারনেট সংযোগ "
                       "দরকার।"));
  return bilingual(
      QStringLiteral("This change is written straight to the server and is not saved on this "
                     "device, so it needs an internet connection. Sales and payments are the "
                     "ones that keep working offline."),
      QStringLiteral("এই পরিবর্তন সরাসরি সার্ভারে লেখা হয়, এই ডিভাইসে সেভ হয় না — তাই "
                     "ইন্টারনেট সংযোগ দরকার। বিক্রি আর পেমেন্ট অফলাইনেও চলতে থাকে।"));
}

bool AppState::demoMayWrite(const QString &method, const QString &path) const {
  if (!_session || !_session->demo) return true;
  return demoAllows(method, path);
}

bool AppState::demoAllows(const QString &method, const QString &path) {
  const QString verb = method.toUpper();
  if (verb == QLatin1String("GET") || verb == QLatin1String("HEAD") ||
      verb == QLatin1String("OPTIONS"))
    return true;
  // [0-9] rather than \d: Qt's expressions match every Unicode digit with \d.
  static const QRegularExpression tenantPrefix(QStringLiteral("^/?api/tenant/?"));
  static const QRegularExpression leadingSlashes(QStringLiteral("^/+"));
  static const QRegularExpression announcementEvent(QStringLiteral("^announcements/[0-9]+/event$"));
  static const QRegularExpression orderStep(
      QStringLiteral("^orders/[0-9]+/(update-status|mark-paid)$"));
  QString normal = path;
  if (const auto m = tenantPrefix.match(normal); m.hasMatch())
    normal.remove(m.capturedStart(), m.capturedLength());
  if (const auto m = leadingSlashes.match(normal); m.hasMatch())
    normal.remove(m.capturedStart(), m.capturedLength());
  if (const int q = normal.indexOf(QLatin1Char('?')); q >= 0) normal.truncate(q);
  if (normal == QLatin1String("coupons/validate") || announcementEvent.match(normal).hasMatch())
    return true;
  if (verb == QLatin1String("POST") &&
      (normal == QLatin1String("orders") || orderStep.match(normal).hasMatch()))
    return true;
  return false;
}

} // namespace kordal
