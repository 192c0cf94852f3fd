#pragma once
// Payment methods at the till: the restaurant's active methods (else five built-in ones), how a
// method is classified (cash, wallet, card), its icon, and the quick cash amounts offered for a
// payable total. Pure rules except the icon.

#include "core/json.h"
#include "ui/ui_theme.h"

#include <QIcon>
#include <QString>

class QPainter;
class QRectF;

#include <vector>

namespace kordal {

// Cash, bKash, Nagad, Rocket and Card with ids -1 to -5.
Json builtInPaymentMethods();
// The rows of the value (a list) whose "isActive" is not the boolean false; the built-in
// methods when none is left.
Json activePaymentMethods(const Json &value);
// "bkash", "nagad", "rocket", "cash", "card" or "other", from the row's type and name.
QString paymentMethodType(const Json &row);
// The row's type and name contain "cash".
bool posIsCashMethod(const Json &row);
// bKash, Nagad, Rocket or a card.
bool isWalletOrCardMethod(const Json &row);

enum class PaymentMethodIconKind { banknotes, smartphone, creditCard, wallet };
PaymentMethodIconKind paymentMethodIconKind(const Json &row);
// The method's icon in the colour role (banknotes, smartphone, credit card or wallet).
QIcon paymentMethodIcon(const Json &row, ColorRole role = ColorRole::onSurface);
// Draws the kind's drawing into rect (square; centred) in the colour.
void drawMethodIcon(QPainter &painter, PaymentMethodIconKind kind, const QRectF &rect,
                    const QColor &color);

// Up to 4 amounts above the payable total that a cashier is likely handed: the total rounded up
// to 50, 100, 500 and 1000, and 500, 1000 and 2000; ascending. None when the total is not above 0.
std::vector<double> quickTenderAmounts(double payable);

} // namespace kordal
