#pragma once
// The day's cash per outlet that the dashboard and the outlet settlement report carry under
// "outletCash": the snapshot's reader, its figure rules, the today sheet, the opening cash body,
// and the readers of the amounts a manager types. Pure: nothing here keeps state.

#include "core/json.h"
#include "core/report_export.h"
#include "features/reports/model/report_views.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace kordal {

// An outlet this one owes or is owed by.
struct OutletCounterpart {
  std::optional<qint64> branchId; // none when the server's id is 0 or less
  QString name;                   // "Unassigned" when the server sent none
  double amount = 0;              // always above 0
};

struct OutletCashEntry {
  qint64 branchId = 0; // above 0
  QString name;        // "#" and the id when the server sent none
  std::optional<double> opening;
  double cashTaken = 0;
  double paidOut = 0;
  double received = 0;
  std::optional<double> paidOutOther;
  double drawer = 0;
  std::optional<double> toReceive;
  std::optional<double> toPay;
  std::vector<OutletCounterpart> receiveFrom;
  std::vector<OutletCounterpart> payTo;
};

// One business day's snapshot. Figures that are not finite read as 0.
struct OutletCash {
  QString day; // "yyyy-MM-dd"
  bool settlementEnabled = false;
  bool singleOutlet = false;
  std::vector<OutletCashEntry> outlets; // never empty, the server's order

  // None unless the value is an object with at least one outlet whose id reads above 0. A day
  // that is not "yyyy-MM-dd" becomes Clock's today; the flags are true only for JSON true.
  static std::optional<OutletCash> fromJson(const Json &value);
  // The PUT body of an outlet's opening: date, amount, then branchId unless single-outlet.
  Json openingBody(const OutletCashEntry &entry, double amount) const;
};

// roundCents(paidOut + paidOutOther): the "Paid out" figure everywhere.
double paidOutTotal(const OutletCashEntry &entry);
// Whether any outlet's opening, cash taken, paid-out total, received, drawer or counterpart
// amount has cents (toReceive and toPay are not tested).
bool hasCents(const OutletCash &cash);
// "৳" and the amount ("#,##0.00" with cents, else "#,##0"); "-৳" before a negative one unless
// it shows as zero: -80 gives -৳80, -0.001 with cents ৳0.00.
QString signedMoney(double value, bool cents);

// "Cash & settlement — today · <d MMM yyyy>": one row per outlet (name, opening, cashTaken,
// paidOut as the paid-out total, received, drawer, toReceive, toPay), not on screen.
ReportSheet outletCashTodaySheet(const ReportTexts &t, const OutletCash &cash);

// A typed amount read whole (readTypedNumber, money): none for an empty text, a lone ".",
// "1.2.3", "1,50", letters, three decimals or a value that is not finite ("1e400").
std::optional<double> typedAmount(const QString &text);

// The body of a payout: fromBranchId, toBranchId, amount, then settledThrough ("yyyy-MM-dd")
// when a date is set, then note when the trimmed note is not empty.
Json payoutBody(qint64 fromBranchId, qint64 toBranchId, double amount,
                const std::optional<QDate> &through, const QString &note);
// The amount field's first text: the outstanding with two decimals and no grouping when above
// 0 (1500.5 gives "1500.50"), else empty.
QString payoutAmountPrefill(double outstanding);

} // namespace kordal
