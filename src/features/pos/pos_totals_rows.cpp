/*
 * Turns a bill's totals into labelled display rows and keeps a grid of label and amount pairs in
 * step with them. posTotalsRows builds the rows as plain values: a subtotal first, then deductions
 * and additions in a fixed order, each only when its amount is above zero. PosTotalsView::setRows
 * reuses the QLabels it already has, grows the grid when more are needed, hides spare pairs, and
 * restyles a pair only when it is new or its deduction flag changes.
 */
#include "features/pos/pos_totals_rows.h"
#include "features/pos/pos_guest_count.h"
#include "features/pos/pos_texts.h"

#include "app_state/app_state.h"
#include "core/number_format.h"
#include "features/pos/model/pos_cart_model.h"
#include "ui/ui_theme.h"

#include <QGridLayout>
#include <QLabel>

#include <cmath>

namespace kordal {

namespace {

// The Unicode minus sign rather than a hyphen, put before deducted amounts.
const QString kMinus = QStringLiteral("\u2212");

// Adds the percentage in parentheses after the label, as percentText renders it.
QString withPercent(const QString &label, double percentage) {
  return label + QStringLiteral(" (") + percentText(Json(percentage)) + QStringLiteral(")");
}

} // namespace

// Text that posTypedPercent cannot read gives no value, which counts as a zero service charge.
double posServicePercentage(const QString &text) { return posTypedPercent(text).value_or(0.0); }

std::vector<PosTotalsRow> posTotalsRows(const AppState &appState, const PosTotals &totals,
                                        double servicePercentage, double vatPercentage) {
  std::vector<PosTotalsRow> rows;
  rows.push_back({QStringLiteral("pos-total-subtotal"), appState.bilingual(PosText::subtotal),
                  posMoney(totals.subtotal), false});
  // Zero or negative amounts add no row, so a bill with no coupon shows no coupon line.
  auto deduction = [&](const char *key, const QString &label, double amount) {
    if (amount > 0)
      rows.push_back({QString::fromLatin1(key), label, kMinus + posMoney(amount), true});
  };
  auto addition = [&](const char *key, const QString &label, double amount) {
    if (amount > 0) rows.push_back({QString::fromLatin1(key), label, posMoney(amount), false});
  };
  deduction("pos-total-discount", appState.bilingual(PosText::discount), totals.discount);
  deduction("pos-total-scheduled", appState.bilingual(PosText::scheduledDiscount),
            totals.scheduledDiscount);
  deduction(
      "pos-total-marketplace",
      withPercent(appState.bilingual(PosText::marketplaceDiscount), totals.marketplacePercentage),
      totals.marketplaceDiscount);
  deduction("pos-total-coupon", appState.bilingual(PosText::coupon), totals.couponDiscount);
  deduction("pos-total-loyalty", appState.bilingual(PosText::loyaltyDiscount),
            totals.loyaltyDiscount);
  addition("pos-total-service",
           withPercent(appState.bilingual(PosText::serviceCharge), servicePercentage),
           totals.serviceCharge);
  addition("pos-total-vat", withPercent(appState.bilingual(PosText::vat), vatPercentage),
           totals.vat);
  addition("pos-total-delivery", appState.bilingual(PosText::deliveryFee), totals.deliveryFee);
  return rows;
}

// Only column 0 stretches, so labels take the spare width and amounts stay against the right edge.
PosTotalsView::PosTotalsView(QWidget *parent) : QWidget(parent), _grid(new QGridLayout(this)) {
  _grid->setContentsMargins(0, 0, 0, 0);
  _grid->setHorizontalSpacing(Spacing::md);
  _grid->setVerticalSpacing(6);
  _grid->setColumnStretch(0, 1);
}

void PosTotalsView::setRows(const std::vector<PosTotalsRow> &rows) {
  // An unchanged row list leaves every label untouched.
  if (rows == _rows) return;
  // Pairs are only ever added, never removed; spare pairs are hidden below, so a list that shrinks
  // and later grows again reuses them.
  while (_lines.size() < rows.size()) {
    const int r = static_cast<int>(_lines.size());
    auto *label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    setTextRole(label, TextRole::body);
    auto *amount = new QLabel(this);
    amount->setTextFormat(Qt::PlainText);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _grid->addWidget(label, r, 0);
    _grid->addWidget(amount, r, 1);
    _lines.push_back({label, amount});
  }
  for (std::size_t i = 0; i < _lines.size(); ++i) {
    const bool shown = i < rows.size();
    _lines[i].label->setVisible(shown);
    _lines[i].amount->setVisible(shown);
    if (!shown) continue;
    const PosTotalsRow &row = rows[i];
    // Colour and weight depend only on the deduction flag, so they are reset for new pairs or when
    // that flag flips.
    const bool restyle = i >= _rows.size() || _rows[i].deduction != row.deduction;
    _lines[i].label->setObjectName(row.key + QStringLiteral("-label"));
    _lines[i].amount->setObjectName(row.key);
    if (_lines[i].label->text() != row.label) _lines[i].label->setText(row.label);
    if (_lines[i].amount->text() != row.amount) _lines[i].amount->setText(row.amount);
    if (restyle) {
      setInk(_lines[i].label, ColorRole::secondaryText);
      setInk(_lines[i].amount, row.deduction ? ColorRole::secondaryText : ColorRole::onSurface);
      setKitFont(_lines[i].amount, 14, row.deduction ? 400 : 600);
      repolish(_lines[i].label);
      repolish(_lines[i].amount);
    }
  }
  // Kept as the comparison basis for the next call.
  _rows = rows;
}

} // namespace kordal

#include "moc_pos_totals_rows.cpp"
