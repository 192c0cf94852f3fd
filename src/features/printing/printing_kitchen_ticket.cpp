/*
 * Turns a kitchen ticket into printable receipt rows. A claimed job's JSON or a local receipt is
 * read into KitchenTicketData and its KitchenTicketLine entries. rows() then lays that data out in
 * one of three forms: a test print, a compact items-only slip, or a full ticket with order
 * details. Texts are trimmed and blanks become absent, so the layout can skip them with a simple
 * presence check.
 */
#include "features/printing/printing_kitchen_ticket.h"

#include "core/clock.h"
#include "features/orders/model/orders_model.h"
#include "features/printing/printing_texts.h"

#include <QLocale>

namespace kordal {

namespace {

// Null, or text that trims to nothing, gives nullopt, so a missing field and a blank one are
// treated alike.
std::optional<QString> trimmedText(const Json &value) {
  if (value.is_null()) return std::nullopt;
  QString text = jsonText(value).trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

QString pick(bool bn, const BilingualText &text) { return bn ? text.bengali() : text.english(); }

// A fixed US-English locale keeps the "dd/MM/yyyy HH:mm" stamp independent of the system locale.
QString stampOf(const QDateTime &time) {
  return QLocale(QLocale::English, QLocale::UnitedStates)
      .toString(time, QStringLiteral("dd/MM/yyyy HH:mm"));
}

// The parameters come in the order text, right, middle, unlike the fields. So a dish row passes
// its name as the fourth argument.
ReceiptRow row(ReceiptRowKind kind, const QString &text = {}, const QString &right = {},
               const QString &middle = {}) {
  ReceiptRow r;
  r.kind = kind;
  r.text = text;
  r.middle = middle;
  r.right = right;
  return r;
}

} // namespace

KitchenTicketLine KitchenTicketLine::fromJson(const Json &value) {
  const Json &line = jsonMapRef(value);
  KitchenTicketLine out;
  out.name = trimmedText(jsonAt(line, "name")).value_or(QString());
  const qint64 quantity = jsonInt(jsonAt(line, "quantity"));
  // Zero or negative quantities become 1 (e.g. -3 → 1). Values above INT32_MAX are capped before
  // narrowing to int.
  out.quantity = quantity < 1 ? 1 : static_cast<int>(std::min<qint64>(quantity, INT32_MAX));
  out.notes = trimmedText(jsonAt(line, "notes"));
  // An addon may be an object with a "name" or a bare value. Blank addons are dropped.
  for (const Json &addon : jsonListRef(jsonAt(line, "addons"))) {
    const std::optional<QString> name =
        trimmedText(addon.is_object() ? jsonAt(addon, "name") : addon);
    if (name) out.addons.append(*name);
  }
  return out;
}

KitchenTicketData KitchenTicketData::fromJson(const Json &value) {
  const Json &ticket = jsonMapRef(value);
  KitchenTicketData out;
  // A missing or blank station prints as "Kitchen".
  out.station = trimmedText(jsonAt(ticket, "station")).value_or(QStringLiteral("Kitchen"));
  // Only a string "kind" equal to "test" selects the test layout.
  out.test = jsonAt(ticket, "kind").is_string() && jsonText(ticket["kind"]) == u"test";
  out.orderNumber = trimmedText(jsonAt(ticket, "orderNumber"));
  out.orderType = trimmedText(jsonAt(ticket, "orderType"));
  out.table = trimmedText(jsonAt(ticket, "table"));
  out.token = trimmedText(jsonAt(ticket, "token"));
  out.outlet = trimmedText(jsonAt(ticket, "outlet"));
  out.placedAt = trimmedText(jsonAt(ticket, "placedAt"));
  out.note = trimmedText(jsonAt(ticket, "note"));
  out.reprint = jsonBool(jsonAt(ticket, "reprint"));
  out.added = jsonBool(jsonAt(ticket, "added"));
  out.itemsOnly = jsonBool(jsonAt(ticket, "itemsOnly"));
  out.waiter = trimmedText(jsonAt(ticket, "waiter"));
  out.fontSize = readKotFontSize(jsonAt(ticket, "fontSize"));
  for (const Json &line : jsonListRef(jsonAt(ticket, "lines")))
    out.lines.append(KitchenTicketLine::fromJson(jsonMapRef(line)));
  return out;
}

KitchenTicketData KitchenTicketData::fromReceipt(const ReceiptData &receipt, bool added,
                                                 std::optional<int> fontSize, bool itemsOnly,
                                                 const QSet<qint64> &onlyKitchenIds,
                                                 const QSet<qint64> &skipKitchenIds,
                                                 bool withWaiter) {
  KitchenTicketData out;
  out.station = QStringLiteral("KOT");
  // A receipt without an order number falls back to its offline reference.
  out.orderNumber = receipt.orderNumber ? receipt.orderNumber : receipt.offlineRef;
  out.orderType = receipt.orderType;
  out.table = receipt.table;
  // This "yyyy-MM-dd HH:mm:ss" form is what kotPlacedText later turns into ISO text by replacing
  // the blank with 'T'.
  out.placedAt = QLocale(QLocale::English, QLocale::UnitedStates)
                     .toString(receipt.createdAt, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (withWaiter && receipt.waiterName) {
    const QString waiter = receipt.waiterName->trimmed();
    if (!waiter.isEmpty()) out.waiter = waiter;
  }
  out.added = added;
  out.itemsOnly = itemsOnly;
  out.fontSize = fontSize;
  for (const ReceiptItem &item : receipt.items) {
    // A non-empty only-set also drops items that have no kitchen id. The skip-set applies only to
    // items that have one. Example: only={2}, so an item of kitchen 3 and an item without a
    // kitchen are both left out.
    if (!onlyKitchenIds.isEmpty() && (!item.kitchenId || !onlyKitchenIds.contains(*item.kitchenId)))
      continue;
    if (item.kitchenId && skipKitchenIds.contains(*item.kitchenId)) continue;
    KitchenTicketLine line;
    line.name = item.name;
    // The variation is appended in parentheses unless the name already contains it. So "Tea" with
    // "Large" becomes "Tea (Large)", while "Tea Large" stays as it is.
    if (item.variation && !item.variation->isEmpty() && !item.name.contains(*item.variation))
      line.name = item.name + QStringLiteral(" (") + *item.variation + QLatin1Char(')');
    line.quantity = item.quantity > 0 ? item.quantity : 1;
    line.addons = item.addons;
    out.lines.append(std::move(line));
  }
  return out;
}

QString kotPlacedText(const std::optional<QString> &placedAt) {
  if (!placedAt) return QString();
  QString text = *placedAt;
  // Only the first blank becomes 'T', turning "yyyy-MM-dd HH:mm:ss" into ISO form. Text that still
  // fails to parse is printed unchanged.
  const qsizetype blank = text.indexOf(QLatin1Char(' '));
  if (blank >= 0) text[blank] = QLatin1Char('T');
  const std::optional<QDateTime> time = parseIsoDateTime(text);
  return time ? stampOf(*time) : *placedAt;
}

QString kotTypeText(const std::optional<QString> &type, bool bn) {
  // The code is lower-cased with hyphens turned into underscores, so "Dine-In" matches dine_in.
  // Unknown codes come back upper-cased with spaces, e.g. "room_service" → "ROOM SERVICE".
  QString code = type.value_or(QString()).toLower();
  code.replace(QLatin1Char('-'), QLatin1Char('_'));
  if (code == u"dine_in" || code == u"dinein") return pick(bn, PrintText::dineInCaps);
  if (code == u"takeaway" || code == u"take_away") return pick(bn, PrintText::takeawayCaps);
  if (code == u"delivery") return pick(bn, PrintText::deliveryCaps);
  if (code.isEmpty()) return QString();
  return code.toUpper().replace(QLatin1Char('_'), QLatin1Char(' '));
}

// The preference key is per tenant, so each tenant keeps its own KOT setting.
QString printKotKey(const QString &tenantId) {
  return QStringLiteral("kordal_print_kot_") + tenantId;
}

QList<ReceiptRow> KitchenTicketData::rows(bool bn) const {
  using K = ReceiptRowKind;
  QList<ReceiptRow> out;
  // The print time is read once, so every row of this ticket shows the same stamp.
  const QString printed = stampOf(Clock::now());

  // The test layout returns early and ignores every order field.
  if (test) {
    out << row(K::title, pick(bn, PrintText::testPrint)) << row(K::center, station)
        << row(K::divider);
    out << row(K::kv, pick(bn, PrintText::printed), printed) << row(K::divider);
    out << row(K::center, QStringLiteral("বাংলা টেস্ট — চিকেন বিরিয়ানি"));
    out << row(K::small, pick(bn, PrintText::thisStationsOrdersWill));
    return out;
  }

  // The reprint and added-items headings come before both the items-only and the full layout.
  if (reprint) out << row(K::title, pick(bn, PrintText::reprint));
  if (added) out << row(K::title, pick(bn, PrintText::addedItems));

  auto lineExtras = [&](const KitchenTicketLine &line) {
    for (const QString &addon : line.addons) out << row(K::detail, QStringLiteral("+ ") + addon);
    if (line.notes) out << row(K::detailBold, QStringLiteral("** ") + *line.notes);
  };
  auto nameOf = [](const KitchenTicketLine &line) {
    return line.name.isEmpty() ? QStringLiteral("(item)") : line.name;
  };

  if (itemsOnly) {
    out << row(K::title, outlet ? *outlet : station);
    if (orderNumber) out << row(K::center, QLatin1Char('#') + *orderNumber);
    QString time = printed;
    // For added items the slip always shows the print time. Otherwise it shows the placed time,
    // unless that is absent.
    if (!added) {
      const QString placed = kotPlacedText(placedAt);
      if (!placed.isEmpty()) time = placed;
    }
    out << row(K::center, time);
    if (waiter) out << row(K::center, pick(bn, PrintText::waiter) + QStringLiteral(": ") + *waiter);
    out << row(K::divider);
    for (qsizetype i = 0; i < lines.size(); ++i) {
      // From the second line on, an empty small row separates the lines.
      if (i > 0) out << row(K::small);
      const KitchenTicketLine &line = lines[i];
      out << row(K::total, nameOf(line), QString::number(line.quantity) + QLatin1Char('x'));
      lineExtras(line);
    }
    return out;
  }

  out << row(K::title, station) << row(K::divider);
  if (orderNumber)
    out << row(K::total, pick(bn, PrintText::orderCaps), QLatin1Char('#') + *orderNumber);
  // Empty values produce no row, so absent fields leave no blank labels.
  auto kv = [&](const BilingualText &label, const QString &value) {
    if (!value.isEmpty()) out << row(K::kv, pick(bn, label), value);
  };
  kv(PrintText::type, kotTypeText(orderType, bn));
  kv(PrintText::table, table.value_or(QString()));
  kv(PrintText::token, token.value_or(QString()));
  kv(PrintText::waiter, waiter.value_or(QString()));
  kv(PrintText::outlet, outlet.value_or(QString()));
  kv(PrintText::placed, kotPlacedText(placedAt));
  out << row(K::divider);
  for (const KitchenTicketLine &line : lines) {
    out << row(K::dish, QString::number(line.quantity) + QLatin1Char('x'), {}, nameOf(line));
    lineExtras(line);
  }
  out << row(K::divider);
  if (note) {
    out << row(K::detailBold, pick(bn, PrintText::orderNote)) << row(K::detail, *note)
        << row(K::divider);
  }
  out << row(K::small, pick(bn, PrintText::printed) + QLatin1Char(' ') + printed);
  return out;
}

} // namespace kordal
