/*
 * Supplies the payment methods the till offers and how they look. activePaymentMethods filters a
 * server list down to its active rows, and falls back to a built-in set with negative ids when
 * nothing remains. paymentMethodType classifies a row by searching its lower-cased type and name
 * for keywords. The icon choice and the cash and wallet-or-card checks are all derived from that
 * same text. quickTenderAmounts suggests round cash amounts above the payable total.
 */
#include "features/pos/pos_payment_methods.h"

#include "ui/ui_icons.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// Built-in rows use the same id, name and type keys as server rows, so the classifiers treat both
// alike.
Json method(int id, const char *name, const char *type) {
  Json row = Json::object();
  row["id"] = id;
  row["name"] = name;
  row["type"] = type;
  return row;
}

// Type, a space and name, lower case.
QString methodText(const Json &row) {
  // Type and name are searched together, so a row with an empty type but the name "Visa" still
  // classifies as card.
  return (jsonText(jsonAt(row, "type")) + QLatin1Char(' ') + jsonText(jsonAt(row, "name")))
      .toLower();
}

// Each drawing works in a 24 × 24 box with a 2-unit stroke, like the kit's icons.
void drawMethodOnGrid(QPainter &p, PaymentMethodIconKind kind, const QColor &color) {
  setIconStroke(p, color);
  switch (kind) {
  case PaymentMethodIconKind::banknotes:
    p.drawRoundedRect(QRectF(2.5, 6.5, 19, 11), 1.5, 1.5);
    p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
    // Each of these zero-length lines leaves only a dot from the pen, marking two corners of the
    // note.
    p.drawLine(QPointF(5.5, 9.5), QPointF(5.5, 9.5));
    p.drawLine(QPointF(18.5, 14.5), QPointF(18.5, 14.5));
    break;
  case PaymentMethodIconKind::smartphone:
    p.drawRoundedRect(QRectF(6.5, 2.5, 11, 19), 2, 2);
    p.drawLine(QPointF(10.5, 18), QPointF(13.5, 18));
    break;
  case PaymentMethodIconKind::creditCard:
    p.drawRoundedRect(QRectF(2.5, 5.5, 19, 13), 2, 2);
    p.drawLine(QPointF(2.5, 10), QPointF(21.5, 10));
    p.drawLine(QPointF(6, 15), QPointF(9, 15));
    break;
  case PaymentMethodIconKind::wallet: {
    QPainterPath body;
    body.addRoundedRect(QRectF(3, 6.5, 18, 13), 2, 2);
    p.drawPath(body);
    p.drawLine(QPointF(5, 6.5), QPointF(16, 3.5));
    p.drawRoundedRect(QRectF(15, 11, 6, 4), 1, 1);
    break;
  }
  }
}

} // namespace

void drawMethodIcon(QPainter &p, PaymentMethodIconKind kind, const QRectF &rect,
                    const QColor &color) {
  paintOnIconGrid(p, rect, [&](QPainter &grid) { drawMethodOnGrid(grid, kind, color); });
}

Json builtInPaymentMethods() {
  Json rows = Json::array();
  // The fallback list has a fixed order: cash first, then three mobile wallets, then card.
  rows.push_back(method(-1, "Cash", "cash"));
  rows.push_back(method(-2, "bKash", "bkash"));
  rows.push_back(method(-3, "Nagad", "nagad"));
  rows.push_back(method(-4, "Rocket", "rocket"));
  rows.push_back(method(-5, "Card", "card"));
  return rows;
}

Json activePaymentMethods(const Json &value) {
  Json rows = Json::array();
  if (value.is_array()) {
    for (const Json &entry : value) {
      Json row = jsonMap(entry);
      const Json &active = jsonAt(row, "isActive");
      // Only an explicit false hides a row; a missing or non-boolean isActive keeps it.
      if (active.is_boolean() && !active.get<bool>()) continue;
      rows.push_back(std::move(row));
    }
  }
  // An empty answer, a non-list answer, or one whose rows are all inactive falls back to the
  // built-in methods, so the till always has methods to offer.
  if (rows.empty()) return builtInPaymentMethods();
  return rows;
}

QString paymentMethodType(const Json &row) {
  const QString text = methodText(row);
  // The first keyword found wins, and the wallet keywords are tested before "cash", so a wallet
  // row whose name also mentions cash is typed as that wallet.
  if (text.contains(QLatin1String("bkash"))) return QStringLiteral("bkash");
  if (text.contains(QLatin1String("nagad"))) return QStringLiteral("nagad");
  if (text.contains(QLatin1String("rocket"))) return QStringLiteral("rocket");
  if (text.contains(QLatin1String("cash"))) return QStringLiteral("cash");
  if (text.contains(QLatin1String("card")) || text.contains(QLatin1String("visa")) ||
      text.contains(QLatin1String("master")))
    return QStringLiteral("card");
  return QStringLiteral("other");
}

// Unlike paymentMethodType, this check counts any row whose text mentions cash, even one typed as
// a wallet.
bool posIsCashMethod(const Json &row) { return methodText(row).contains(QLatin1String("cash")); }

bool isWalletOrCardMethod(const Json &row) {
  const QString type = paymentMethodType(row);
  return type == QLatin1String("bkash") || type == QLatin1String("nagad") ||
         type == QLatin1String("rocket") || type == QLatin1String("card");
}

PaymentMethodIconKind paymentMethodIconKind(const Json &row) {
  const QString type = paymentMethodType(row);
  if (type == QLatin1String("cash")) return PaymentMethodIconKind::banknotes;
  if (type == QLatin1String("bkash") || type == QLatin1String("nagad") ||
      type == QLatin1String("rocket"))
    return PaymentMethodIconKind::smartphone;
  if (type == QLatin1String("card")) return PaymentMethodIconKind::creditCard;
  // The "other" type, and any type not matched above, gets the generic wallet drawing.
  return PaymentMethodIconKind::wallet;
}

QIcon paymentMethodIcon(const Json &row, ColorRole role) {
  const PaymentMethodIconKind kind = paymentMethodIconKind(row);
  // The lambda captures only the kind, by value, so it holds no reference to row.
  return paintedIcon([kind](QPainter &painter, const QRectF &rect,
                            const QColor &color) { drawMethodIcon(painter, kind, rect, color); },
                     role);
}

std::vector<double> quickTenderAmounts(double payable) {
  std::vector<double> amounts;
  // Zero, negative, NaN and infinite totals give no suggestions; !(payable > 0) also catches NaN.
  if (!(payable > 0) || !std::isfinite(payable)) return amounts;
  for (const double step : {50.0, 100.0, 500.0, 1000.0})
    amounts.push_back(std::ceil(payable / step) * step);
  for (const double fixed : {500.0, 1000.0, 2000.0}) amounts.push_back(fixed);
  std::sort(amounts.begin(), amounts.end());
  amounts.erase(std::unique(amounts.begin(), amounts.end()), amounts.end());
  // Only amounts strictly above payable are kept, so an exact match is never suggested. For 730,
  // the sorted unique list 500, 750, 800, 1000, 2000 becomes 750, 800, 1000, 2000.
  std::erase_if(amounts, [payable](double amount) { return !(amount > payable); });
  // At most four suggestions remain, the smallest ones, because the list is already sorted.
  if (amounts.size() > 4) amounts.resize(4);
  return amounts;
}

} // namespace kordal
