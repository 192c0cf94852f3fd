/*
 * Reads and builds the JSON rows of payment methods and payment transactions for the settings
 * screens. Accessors pull single fields out of server rows, label and style helpers map type codes
 * to English/Bengali texts and icon/tone pairs, and payload builders turn form strings into
 * request bodies. A transfer is meant to pass validateTransfer before transferPayload, which
 * parses the same texts again. Transaction list paths and their cache keys are built from the same
 * method id and filter. Missing or unreadable values fall back to zero, empty text, "-" or the raw
 * code instead of failing.
 */
#include "features/settings/model/payment_methods_model.h"

#include "core/typed_number.h"

#include "core/number_format.h"
#include "features/settings/model/settings_model.h"

#include <QUrl>

#include <algorithm>

namespace kordal {

namespace {

// The Unicode minus sign, not an ASCII hyphen, marks outgoing amounts and transfer debits.
const QString kMinus = QStringLiteral("\u2212");

// Takes an id sent either as a number or as text; " 42 " gives 42, and "abc" or an empty value
// gives 0.
qint64 idTextValue(const Json &value) {
  if (value.is_number()) return jsonInt(value);
  bool ok = false;
  const qint64 parsed = jsonText(value).trimmed().toLongLong(&ok);
  return ok ? parsed : 0;
}

// Same parse for form text, so a blank or non-numeric id becomes 0.
qint64 parsedId(const QString &text) {
  bool ok = false;
  const qint64 parsed = text.trimmed().toLongLong(&ok);
  return ok ? parsed : 0;
}

} // namespace

qint64 methodId(const Json &row) { return jsonInt(jsonAt(row, "id")); }

QString methodName(const Json &row) { return jsonText(jsonAt(row, "name")); }

double methodBalance(const Json &row) { return jsonDouble(jsonAt(row, "balance")); }

// An empty account text and a missing key both yield nullopt, so callers need only one check.
std::optional<QString> methodAccount(const Json &row) {
  const QString text = jsonText(jsonAt(row, "accountNumber"));
  if (text.isEmpty()) return std::nullopt;
  return text;
}

bool methodIsActive(const Json &row) { return lenientBool(jsonAt(row, "isActive")); }

QString methodType(const Json &row) { return jsonText(jsonAt(row, "type")); }

const std::vector<QString> &methodTypes() {
  static const std::vector<QString> types{QStringLiteral("cash"), QStringLiteral("wallet"),
                                          QStringLiteral("card"), QStringLiteral("online")};
  return types;
}

// Unknown non-empty codes come back unchanged in both languages; only an empty code shows "-".
PaymentText methodTypeLabel(const QString &type) {
  if (type == QLatin1String("cash")) return {QStringLiteral("Cash"), QStringLiteral("নগদ")};
  if (type == QLatin1String("wallet"))
    return {QStringLiteral("Mobile Wallet"), QStringLiteral("মোবাইল ওয়ালেট")};
  if (type == QLatin1String("card")) return {QStringLiteral("Card"), QStringLiteral("কার্ড")};
  if (type == QLatin1String("online")) return {QStringLiteral("Online"), QStringLiteral("অনলাইন")};
  // Wallets some servers send as the type itself, under their own names.
  if (type == QLatin1String("bkash")) return {QStringLiteral("bKash"), QStringLiteral("বিকাশ")};
  if (type == QLatin1String("nagad")) return {QStringLiteral("Nagad"), QStringLiteral("নগদ")};
  if (type == QLatin1String("rocket")) return {QStringLiteral("Rocket"), QStringLiteral("রকেট")};
  if (type.isEmpty()) return {QStringLiteral("-"), QStringLiteral("-")};
  return {type, type};
}

// Only the four codes of methodTypes get their own style; the wallet names and any other code
// share the wallet icon with the neutral tone.
PaymentTypeStyle methodTypeStyle(const QString &type) {
  if (type == QLatin1String("cash")) return {PaymentIcon::banknotes, PaymentTone::success};
  if (type == QLatin1String("wallet")) return {PaymentIcon::smartphone, PaymentTone::primary};
  if (type == QLatin1String("card")) return {PaymentIcon::card, PaymentTone::info};
  if (type == QLatin1String("online")) return {PaymentIcon::globe, PaymentTone::neutral};
  return {PaymentIcon::wallet, PaymentTone::neutral};
}

// A non-array answer gives no rows; element order is kept.
std::vector<Json> methodRowsFromAnswer(const Json &answer) {
  std::vector<Json> rows;
  if (!answer.is_array()) return rows;
  rows.reserve(answer.size());
  for (const Json &element : answer) rows.push_back(jsonMap(element));
  return rows;
}

// Overwrites totalIn, totalOut and balance with 0 on every row, whatever the server sent.
std::vector<Json> methodRowsWithoutBalances(const Json &answer) {
  std::vector<Json> rows = methodRowsFromAnswer(answer);
  for (Json &row : rows) {
    row["totalIn"] = 0;
    row["totalOut"] = 0;
    row["balance"] = 0;
  }
  return rows;
}

// Three of the five presets share the wallet type and differ only by name.
const std::vector<MethodPreset> &methodPresets() {
  static const std::vector<MethodPreset> presets{
      {QStringLiteral("bKash"), QStringLiteral("wallet")},
      {QStringLiteral("Nagad"), QStringLiteral("wallet")},
      {QStringLiteral("Rocket"), QStringLiteral("wallet")},
      {QStringLiteral("Cash"), QStringLiteral("cash")},
      {QStringLiteral("Card"), QStringLiteral("card")},
  };
  return presets;
}

// A preset is dropped when any row has the same name ignoring case, e.g. a row named "cash" hides
// the "Cash" preset; the row's type is not compared.
std::vector<MethodPreset> remainingPresets(const std::vector<Json> &rows) {
  std::vector<MethodPreset> remaining;
  for (const MethodPreset &preset : methodPresets()) {
    const QString name = preset.name.toLower();
    const bool taken = std::any_of(rows.begin(), rows.end(), [&name](const Json &row) {
      return methodName(row).toLower() == name;
    });
    if (!taken) remaining.push_back(preset);
  }
  return remaining;
}

// A blank or whitespace-only account is sent as JSON null, not as an empty string; the name is
// trimmed but the type is sent as given.
Json methodPayload(const QString &name, const QString &type, const QString &account, bool active) {
  Json body = Json::object();
  body["name"] = name.trimmed().toStdString();
  body["type"] = type.toStdString();
  const QString number = account.trimmed();
  body["accountNumber"] = number.isEmpty() ? Json() : Json(number.toStdString());
  body["isActive"] = active;
  return body;
}

// An empty type falls back to cash, so the form's type choice always starts on a known code.
QString methodFormType(const Json &row) {
  const QString type = methodType(row);
  return type.isEmpty() ? QStringLiteral("cash") : type;
}

// Normalizes the id through idTextValue, so 7 and "7" both give "7" and a missing id gives "0".
QString methodIdText(const Json &row) { return QString::number(idTextValue(jsonAt(row, "id"))); }

// Linear search where the first match wins; the comparison is against normalized text, so "07"
// never matches a row whose id is 7.
std::optional<Json> methodById(const std::vector<Json> &rows, const QString &idText) {
  for (const Json &row : rows)
    if (methodIdText(row) == idText) return row;
  return std::nullopt;
}

QString transferFromLabel(const Json &row) {
  return QStringLiteral("%1 (%2)").arg(methodName(row), formatMoney(methodBalance(row)));
}

// Blank or unreadable text reads as 0.0, which validateTransfer then rejects for the amount.
double transferAmount(const QString &text) {
  return readTypedNumber(text, kTypedMoney).value_or(0.0);
}

// Same parse as the amount, so a blank fee is sent as 0.
double transferFee(const QString &text) { return transferAmount(text); }

// Checks run in order and the first failure is returned: with from "3" and to "3", the amount is
// never checked. The negated comparison also rejects a NaN amount. A blank fee passes, but a fee
// that is not blank must read as money.
std::optional<PaymentText> validateTransfer(const QString &amountText, const QString &fromId,
                                            const QString &toId, const QString &feeText) {
  if (fromId.isEmpty() || toId.isEmpty())
    return PaymentText{QStringLiteral("Pick both methods"), QStringLiteral("দুটি পদ্ধতিই বাছুন")};
  if (fromId == toId)
    return PaymentText{QStringLiteral("Source and destination must differ"),
                       QStringLiteral("উৎস ও গন্তব্য আলাদা হতে হবে")};
  if (!(transferAmount(amountText) > 0))
    return PaymentText{QStringLiteral("Enter an amount greater than 0"),
                       QStringLiteral("০-এর বেশি পরিমাণ লিখুন")};
  if (!typedNumberBlank(feeText) && !readTypedNumber(feeText, kTypedMoney))
    return PaymentText{QStringLiteral("Enter the fee as an amount, e.g. 10.00"),
                       QStringLiteral("ফি টাকার অঙ্কে লিখুন, যেমন ১০.০০")};
  return std::nullopt;
}

// Re-parses every text, so ids that fail to parse are sent as 0 and a blank note is sent as JSON
// null.
Json transferPayload(const QString &fromId, const QString &toId, const QString &amountText,
                     const QString &feeText, const QString &note) {
  Json body = Json::object();
  body["fromId"] = parsedId(fromId);
  body["toId"] = parsedId(toId);
  body["amount"] = transferAmount(amountText);
  body["fee"] = transferFee(feeText);
  const QString trimmed = note.trimmed();
  body["note"] = trimmed.isEmpty() ? Json() : Json(trimmed.toStdString());
  return body;
}

// The source side shows the amount plus the fee, with a negative fee counted as 0, while the
// destination gets the amount alone; amount 100 with fee 5 shows a debit of formatMoney(105) and a
// credit of formatMoney(100).
QString transferSummary(const QString &fromName, const QString &toName, double amount, double fee) {
  return QStringLiteral("%1: %2%3 \u2192 %4: +%5")
      .arg(fromName, kMinus, formatMoney(amount + std::max(0.0, fee)), toName, formatMoney(amount));
}

QString txMethodName(const Json &row) { return jsonText(jsonAt(row, "paymentMethodName")); }

QString txNote(const Json &row) { return jsonText(jsonAt(row, "note")); }

double txFee(const Json &row) { return jsonDouble(jsonAt(row, "fee")); }

double txAmount(const Json &row) { return jsonDouble(jsonAt(row, "amount")); }

QString txType(const Json &row) { return jsonText(jsonAt(row, "type")); }

// Only the exact text "in" counts as incoming; a missing or different direction counts as
// outgoing.
bool isMoneyIn(const Json &row) {
  return jsonText(jsonAt(row, "direction")) == QLatin1String("in");
}

// Unknown codes are returned unchanged in both languages.
PaymentText txTypeLabel(const QString &type) {
  struct Entry {
    const char *type;
    const char *en;
    const char *bn;
  };
  static const Entry entries[] = {
      {"order", "Order payment", "অর্ডার পেমেন্ট"},
      {"expense", "Expense", "খরচ"},
      {"salary", "Salary", "বেতন"},
      {"advance-salary", "Advance salary", "অগ্রিম বেতন"},
      {"purchase-order", "PO bill", "PO বিল"},
      {"transfer", "Transfer", "ট্রান্সফার"},
      {"adjustment", "Adjustment", "সমন্বয়"},
  };
  for (const Entry &entry : entries)
    if (type == QLatin1String(entry.type))
      return {QString::fromUtf8(entry.en), QString::fromUtf8(entry.bn)};
  return {type, type};
}

const std::vector<QString> &txFilterTypes() {
  static const std::vector<QString> types{
      QStringLiteral("order"),          QStringLiteral("expense"),
      QStringLiteral("salary"),         QStringLiteral("advance-salary"),
      QStringLiteral("purchase-order"), QStringLiteral("transfer")};
  return types;
}

// A non-empty description wins and is shown as-is in both languages; otherwise the type label is
// used.
PaymentText txDescription(const Json &row) {
  const QString description = jsonText(jsonAt(row, "description"));
  if (description.isEmpty()) return txTypeLabel(txType(row));
  return {description, description};
}

// A zero or negative fee shows "-".
QString txFeeCell(const Json &row) {
  const double fee = txFee(row);
  return fee > 0 ? formatMoney(fee) : QStringLiteral("-");
}

QString txSignedAmount(const Json &row) {
  return (isMoneyIn(row) ? QStringLiteral("+") : kMinus) + formatMoney(txAmount(row));
}

// Outgoing amounts are negated so that a sort orders by signed value: out 50 becomes -50 and sorts
// below in 10.
double txSortAmount(const Json &row) { return isMoneyIn(row) ? txAmount(row) : -txAmount(row); }

// "all" adds no type parameter and the method id goes first; method 5 with filter "advance-salary"
// gives the base path plus "?methodId=5&type=advance-salary", the hyphen being left unencoded.
QString transactionsPath(std::optional<qint64> methodId, const QString &filter) {
  QStringList query;
  if (methodId) query << QStringLiteral("methodId=%1").arg(*methodId);
  if (filter != QLatin1String("all"))
    query << QStringLiteral("type=") + QString::fromLatin1(QUrl::toPercentEncoding(filter));
  if (query.isEmpty()) return kPaymentTransactionsPath;
  return kPaymentTransactionsPath + QLatin1Char('?') + query.join(QLatin1Char('&'));
}

// Mirrors the path's parts without encoding, e.g. method 5 with "salary" gives
// "payment-transactions-m5-salary", so each view gets its own key.
QString transactionsCacheKey(std::optional<qint64> methodId, const QString &filter) {
  QString key = QStringLiteral("payment-transactions");
  if (methodId) key += QStringLiteral("-m%1").arg(*methodId);
  if (filter != QLatin1String("all")) key += QLatin1Char('-') + filter;
  return key;
}

} // namespace kordal
