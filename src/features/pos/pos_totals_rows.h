#pragma once
// The price breakdown under the cart: which rows show, their labels and amounts in whole taka
// (deductions after the minus sign U+2212), and the rows as widgets updated in place.

#include "features/pos/model/pos_pricing.h"

#include <QString>
#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;

namespace kordal {

class AppState;

struct PosTotalsRow {
  QString key; // "pos-total-subtotal", "pos-total-discount", …
  QString label;
  QString amount;
  bool deduction = false;
  bool operator==(const PosTotalsRow &) const = default;
};

// The rows above the total: the subtotal always, the others only above 0. servicePercentage and
// vatPercentage label their rows.
std::vector<PosTotalsRow> posTotalsRows(const AppState &appState, const PosTotals &totals,
                                        double servicePercentage, double vatPercentage);
// The service field read whole as a percentage (0..100); 0 when blank or refused.
double posServicePercentage(const QString &text);

// The rows as label and amount pairs; setRows changes only what differs.
class PosTotalsView : public QWidget {
  Q_OBJECT
public:
  explicit PosTotalsView(QWidget *parent = nullptr);
  void setRows(const std::vector<PosTotalsRow> &rows);
  const std::vector<PosTotalsRow> &rows() const { return _rows; }

private:
  struct Line {
    QLabel *label;
    QLabel *amount;
  };
  std::vector<PosTotalsRow> _rows;
  std::vector<Line> _lines;
  QGridLayout *_grid;
};

} // namespace kordal
