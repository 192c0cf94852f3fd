/*
 * Reads the day's per-outlet cash snapshot out of JSON. Non-finite figures become 0 and absent
 * optional figures are kept as none. fromJson keeps only elements with a positive branch id and
 * rejects a snapshot left with no outlets. paidOutTotal and hasCents feed outletCashTodaySheet,
 * which rebuilds each outlet as a JSON row; its column formatters read those rows by key with one
 * cents choice for the whole sheet. The remaining functions build the opening and payout request
 * bodies and read or prefill typed amounts, and none of them keep state.
 */
#include "features/reports/model/reports_outlet_cash.h"

#include "core/clock.h"
#include "core/number_format.h"
#include "core/typed_number.h"
#include "features/reports/model/report_format.h"
#include "features/reports/reports_outlet_cash_texts.h"
#include "features/reports/reports_texts.h"

#include <QRegularExpression>

#include <cmath>

namespace kordal {

namespace {

namespace C = OutletCashText;

// NaN and infinities become 0, so later sums, rounding and formatting never see them.
double cashFigure(const Json &value) {
  const double n = jsonDouble(value);
  return std::isfinite(n) ? n : 0.0;
}

// A JSON null stays none, which keeps "not sent" apart from 0. Every other value goes through
// cashFigure.
std::optional<double> optionalCashFigure(const Json &value) {
  if (value.is_null()) return std::nullopt;
  return cashFigure(value);
}

// The outlet id of a list element: a number truncated, anything else read as an integer text.
std::optional<qint64> outletCashBranchId(const Json &element) {
  // A non-finite number is rejected before jsonInt truncates it. Text is trimmed and read as a
  // whole integer, so " 12 " gives 12 and "12.5" gives none.
  const Json &id = jsonAt(element, "branchId");
  if (id.is_number()) {
    const double n = id.get<double>();
    if (!std::isfinite(n)) return std::nullopt;
    return jsonInt(id);
  }
  bool ok = false;
  const qint64 parsed = jsonText(id).trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return parsed;
}

// A non-array gives an empty list, and elements that are not objects are skipped. An id of 0 or
// less leaves branchId empty. A part whose amount reads 0 or less is dropped, and that includes a
// non-finite amount read as 0.
std::vector<OutletCounterpart> outletCounterparts(const Json &value) {
  std::vector<OutletCounterpart> parts;
  if (!value.is_array()) return parts;
  for (const Json &element : value) {
    if (!element.is_object()) continue;
    OutletCounterpart part;
    const qint64 id = jsonInt(jsonAt(element, "branchId"));
    if (id > 0) part.branchId = id;
    part.name = jsonText(jsonAt(element, "name")).trimmed();
    if (part.name.isEmpty()) part.name = QStringLiteral("Unassigned");
    part.amount = cashFigure(jsonAt(element, "amount"));
    if (part.amount > 0) parts.push_back(std::move(part));
  }
  return parts;
}

// fromJson calls this only with a copy whose branchId it has already rewritten as a number, so
// jsonInt reads the checked id. For example, id 7 with no name gives "#7".
OutletCashEntry outletCashEntry(const Json &element) {
  OutletCashEntry entry;
  entry.branchId = jsonInt(jsonAt(element, "branchId"));
  entry.name = jsonText(jsonAt(element, "name")).trimmed();
  if (entry.name.isEmpty()) entry.name = QLatin1Char('#') + QString::number(entry.branchId);
  entry.opening = optionalCashFigure(jsonAt(element, "opening"));
  entry.cashTaken = cashFigure(jsonAt(element, "cashTaken"));
  entry.paidOut = cashFigure(jsonAt(element, "paidOut"));
  entry.received = cashFigure(jsonAt(element, "received"));
  entry.paidOutOther = optionalCashFigure(jsonAt(element, "paidOutOther"));
  entry.drawer = cashFigure(jsonAt(element, "drawer"));
  entry.toReceive = optionalCashFigure(jsonAt(element, "toReceive"));
  entry.toPay = optionalCashFigure(jsonAt(element, "toPay"));
  entry.receiveFrom = outletCounterparts(jsonAt(element, "receiveFrom"));
  entry.payTo = outletCounterparts(jsonAt(element, "payTo"));
  return entry;
}

// None becomes JSON null, which the sheet columns show as a dash or as "not set".
Json optionalNumber(const std::optional<double> &value) {
  return value ? Json(*value) : Json(nullptr);
}

// The sheet's money: signedTakaText without cents, else signedMoney of two decimals.
QString outletCashSheetTaka(const Json &value, bool cents) {
  // The cents flag is chosen once per sheet, so every money column in it shares one style.
  if (!cents) return signedTakaText(value);
  return signedMoney(cashFigure(value), true);
}

// Optional columns show "—" for a null value, while the others format even a null through the
// money path. key must outlive the column; the callers pass string literals.
ReportColumn outletCashColumn(QString label, const char *key, bool cents, bool optional) {
  return ReportColumn{std::move(label),
                      [key, cents, optional](const Json &row) {
                        const Json &value = jsonAt(row, key);
                        if (optional && value.is_null()) return QStringLiteral("—");
                        return outletCashSheetTaka(value, cents);
                      },
                      true};
}

} // namespace

// For example, an element with "branchId":"12" is kept as 12, while "branchId":0 or "x" is
// skipped.
std::optional<OutletCash> OutletCash::fromJson(const Json &value) {
  if (!value.is_object()) return std::nullopt;
  OutletCash cash;
  const Json &outlets = jsonAt(value, "outlets");
  if (outlets.is_array()) {
    for (const Json &element : outlets) {
      if (!element.is_object()) continue;
      const std::optional<qint64> id = outletCashBranchId(element);
      if (!id || *id <= 0) continue;
      // The element is const, so the parsed id is written into a copy before it is read.
      Json kept = element;
      kept["branchId"] = *id;
      cash.outlets.push_back(outletCashEntry(kept));
    }
  }
  // Rejecting here means a caller that gets a value always has at least one outlet.
  if (cash.outlets.empty()) return std::nullopt;
  // The pattern checks only the shape, so a month of 13 still passes as a day.
  static const QRegularExpression dayPattern(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
  const Json &day = jsonAt(value, "day");
  cash.day = day.is_string() ? jsonText(day) : QString();
  if (!dayPattern.match(cash.day).hasMatch())
    cash.day = Clock::now().date().toString(QStringLiteral("yyyy-MM-dd"));
  const Json &enabled = jsonAt(value, "settlementEnabled");
  // Only JSON true counts. The string "true" or the number 1 leaves the flag false.
  cash.settlementEnabled = enabled.is_boolean() && enabled.get<bool>();
  const Json &single = jsonAt(value, "singleOutlet");
  cash.singleOutlet = single.is_boolean() && single.get<bool>();
  return cash;
}

// A single-outlet tenant's body omits branchId, so the server picks the outlet.
Json OutletCash::openingBody(const OutletCashEntry &entry, double amount) const {
  Json body = Json::object();
  body["date"] = day.toStdString();
  body["amount"] = amount;
  if (!singleOutlet) body["branchId"] = entry.branchId;
  return body;
}

// A missing paidOutOther counts as 0, so 80 and 20.5 give 100.5.
double paidOutTotal(const OutletCashEntry &entry) {
  return roundCents(entry.paidOut + entry.paidOutOther.value_or(0));
}

// An unset opening is tested as 0. The loop returns at the first figure with cents.
bool hasCents(const OutletCash &cash) {
  for (const OutletCashEntry &entry : cash.outlets) {
    for (double figure : {entry.opening.value_or(0), entry.cashTaken, paidOutTotal(entry),
                          entry.received, entry.drawer})
      if (hasCents(figure)) return true;
    for (const auto *parts : {&entry.receiveFrom, &entry.payTo})
      for (const OutletCounterpart &part : *parts)
        if (hasCents(part.amount)) return true;
  }
  return false;
}

// The absolute value is formatted first and the minus is put in front of the "৳". A value that
// formats the same as 0 gets no sign.
QString signedMoney(double value, bool cents) {
  if (!std::isfinite(value)) value = 0;
  auto format = [cents](double n) {
    return cents ? formatMoney(n) : QStringLiteral("৳") + wholeNumberText(n);
  };
  const QString absolute = format(std::abs(value));
  if (value < 0 && absolute != format(0)) return QLatin1Char('-') + absolute;
  return absolute;
}

// cents is decided once from the whole snapshot. The rows store the paid-out total under
// "paidOut", so that column shows the combined figure.
ReportSheet outletCashTodaySheet(const ReportTexts &t, const OutletCash &cash) {
  const bool cents = hasCents(cash);
  std::vector<Json> rows;
  rows.reserve(cash.outlets.size());
  for (const OutletCashEntry &entry : cash.outlets) {
    Json row = Json::object();
    row["name"] = entry.name.toStdString();
    row["opening"] = optionalNumber(entry.opening);
    row["cashTaken"] = entry.cashTaken;
    row["paidOut"] = paidOutTotal(entry);
    row["received"] = entry.received;
    row["drawer"] = entry.drawer;
    row["toReceive"] = optionalNumber(entry.toReceive);
    row["toPay"] = optionalNumber(entry.toPay);
    rows.push_back(std::move(row));
  }
  const QString notSet = t(C::notSet);
  // An unset opening shows the translated "not set" text rather than the dash the optional columns
  // use. That text is looked up once and captured.
  ReportColumn opened{t(C::opened),
                      [notSet, cents](const Json &row) {
                        const Json &value = jsonAt(row, "opening");
                        return value.is_null() ? notSet : outletCashSheetTaka(value, cents);
                      },
                      true};
  ReportSheet sheet =
      table(t(C::cashSettlementTodayOn).arg(dateText(Json(cash.day.toStdString()))),
            {ReportColumn{t(ReportsText::outlet),
                          [](const Json &row) { return textOrDash(jsonAt(row, "name")); }},
             std::move(opened), outletCashColumn(t(C::cashTaken), "cashTaken", cents, false),
             outletCashColumn(t(C::paidOut), "paidOut", cents, false),
             outletCashColumn(t(C::received), "received", cents, false),
             outletCashColumn(t(C::drawerNow), "drawer", cents, false),
             outletCashColumn(t(C::toReceive), "toReceive", cents, true),
             outletCashColumn(t(C::toPay), "toPay", cents, true)},
            std::move(rows));
  // The sheet is kept for export and print only.
  sheet.onScreen = false;
  return sheet;
}

std::optional<double> typedAmount(const QString &text) {
  return readTypedNumber(text, kTypedMoney);
}

// settledThrough and note are added only when present, so the server never receives an empty note
// or a null date.
Json payoutBody(qint64 fromBranchId, qint64 toBranchId, double amount,
                const std::optional<QDate> &through, const QString &note) {
  Json body = Json::object();
  body["fromBranchId"] = fromBranchId;
  body["toBranchId"] = toBranchId;
  body["amount"] = amount;
  if (through)
    body["settledThrough"] = through->toString(QStringLiteral("yyyy-MM-dd")).toStdString();
  const QString trimmed = note.trimmed();
  if (!trimmed.isEmpty()) body["note"] = trimmed.toStdString();
  return body;
}

QString payoutAmountPrefill(double outstanding) {
  // The negated test also turns NaN away, and infinity is checked separately, so only a positive
  // finite amount gives a text.
  if (!(outstanding > 0) || !std::isfinite(outstanding)) return {};
  return formatFixed2(outstanding);
}

} // namespace kordal
