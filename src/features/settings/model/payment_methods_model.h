#pragma once
// Payment method rows, their vocabulary and quick-add presets, the transfer between two methods,
// and the readers of the money-movement list. Nothing here throws.

#include "core/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace kordal {

inline const QString kPaymentMethodsPath = QStringLiteral("/api/tenant/payment-methods");
inline const QString kPaymentMethodsCacheKey = QStringLiteral("payment-methods");
inline const QString kPaymentBalancesPath = QStringLiteral("/api/tenant/payment-methods/balances");
inline const QString kPaymentBalancesCacheKey = QStringLiteral("payment-method-balances");
inline const QString kPaymentTransferPath = QStringLiteral("/api/tenant/payment-methods/transfer");
inline const QString kPaymentTransactionsPath = QStringLiteral("/api/tenant/payment-transactions");

// A visible text in both languages; the caller picks one.
struct PaymentText {
  QString en;
  QString bn;
  bool operator==(const PaymentText &) const = default;
};

// Same names as the kit's StatusTone they are mapped to.
enum class PaymentTone { neutral, primary, success, info };
enum class PaymentIcon { banknotes, smartphone, card, globe, wallet };

struct PaymentTypeStyle {
  PaymentIcon icon = PaymentIcon::wallet;
  PaymentTone tone = PaymentTone::neutral;
  bool operator==(const PaymentTypeStyle &) const = default;
};

// --- Method rows ---------------------------------------------------------------------------
qint64 methodId(const Json &row);
QString methodName(const Json &row);
double methodBalance(const Json &row);
// The account number; none when absent, null or empty.
std::optional<QString> methodAccount(const Json &row);
// lenientBool of "isActive"; missing counts as inactive.
bool methodIsActive(const Json &row);
// The raw "type" text, "" when absent.
QString methodType(const Json &row);

// "cash", "wallet", "card", "online", in the form's order.
const std::vector<QString> &methodTypes();
// The label of a type, compared exactly: the known four, the wallets "bkash", "nagad" and
// "rocket" by their names ("bKash"), "-" for empty, else the text itself.
PaymentText methodTypeLabel(const QString &type);
PaymentTypeStyle methodTypeStyle(const QString &type);

// An array answer, each element through jsonMap; anything else an empty list.
std::vector<Json> methodRowsFromAnswer(const Json &answer);
// The plain list's rows with "totalIn", "totalOut" and "balance" set to 0.
std::vector<Json> methodRowsWithoutBalances(const Json &answer);

struct MethodPreset {
  QString name;
  QString type;
};
// bKash, Nagad, Rocket (wallets), Cash, Card, in this order.
const std::vector<MethodPreset> &methodPresets();
// The presets whose name, lower-cased, no loaded method has.
std::vector<MethodPreset> remainingPresets(const std::vector<Json> &rows);

// The write body: the name trimmed, the type, the account trimmed (null when empty), the flag.
Json methodPayload(const QString &name, const QString &type, const QString &account, bool active);
// The type a form starts with: the row's when non-empty, else "cash".
QString methodFormType(const Json &row);

// --- Transfers -----------------------------------------------------------------------------
// The id as a select carries it: a number as it is, a text parsed as an integer (0 when not).
QString methodIdText(const Json &row);
// The first row whose id text equals the text.
std::optional<Json> methodById(const std::vector<Json> &rows, const QString &idText);
// "bKash (৳1,250.00)": the name and the leniently read balance.
QString transferFromLabel(const Json &row);
// The typed amount read whole (readTypedNumber), 0 when blank or refused; the fee the same.
double transferAmount(const QString &text);
double transferFee(const QString &text);
// "Pick both methods", "Source and destination must differ", "Enter an amount greater than 0"
// (also for "1,00" or "12abc"), then "Enter the fee as an amount, e.g. 10.00" for a fee that is
// neither blank nor read whole.
std::optional<PaymentText> validateTransfer(const QString &amountText, const QString &fromId,
                                            const QString &toId,
                                            const QString &feeText = QString());
// {"fromId", "toId", "amount", "fee", "note"}; the note trimmed, null when empty.
Json transferPayload(const QString &fromId, const QString &toId, const QString &amountText,
                     const QString &feeText, const QString &note);
// "Cash: −৳510.00 → bKash: +৳500.00": the source pays amount plus fee.
QString transferSummary(const QString &fromName, const QString &toName, double amount, double fee);

// --- Transactions --------------------------------------------------------------------------
QString txMethodName(const Json &row);
QString txNote(const Json &row);
double txFee(const Json &row);
double txAmount(const Json &row);
QString txType(const Json &row);
// "direction" is "in"; anything else, missing included, is money out.
bool isMoneyIn(const Json &row);
PaymentText txTypeLabel(const QString &type);
// The six types the filter offers, in order.
const std::vector<QString> &txFilterTypes();
// The description, or the type label when empty.
PaymentText txDescription(const Json &row);
// "-" when the fee is 0 or less, else formatMoney.
QString txFeeCell(const Json &row);
// "+" or "−" (U+2212) and formatMoney of the amount.
QString txSignedAmount(const Json &row);
// The amount, negated for money out.
double txSortAmount(const Json &row);
// The list's path: "?methodId=<id>" and "type=<filter>" (percent-encoded, left out for "all").
QString transactionsPath(std::optional<qint64> methodId, const QString &filter);
// "payment-transactions", "-m<id>" for one method, "-<filter>" unless "all".
QString transactionsCacheKey(std::optional<qint64> methodId, const QString &filter);

} // namespace kordal
