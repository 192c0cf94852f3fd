#pragma once
// The frames and lines of the order detail page's cards.

#include "core/json.h"

#include <QColor>
#include <QIcon>
#include <QString>

#include <memory>
#include <optional>

class QVBoxLayout;
class QWidget;

namespace kordal {

class AppState;

// The order's payment method name ("N/A" when it has none).
QString orderPaymentMethodName(const AppState &state, const Json &order);

namespace detail {

// A card with a heading (tinted icon tile, bold title, optional grey count pill) and lines.
class SectionCard {
public:
  SectionCard(const AppState &state, const QString &key, const QString &title, const QIcon &icon,
              QColor tone, std::optional<int> count);
  // A label in a grey column at least 108 wide (as wide as the card's widest label) and the
  // value in bold beside it.
  void line(const QString &label, const QString &value);
  void add(QWidget *widget);
  QVBoxLayout *body() const { return _body; }
  QWidget *widget() const { return _card; }

  struct LabelColumn;

private:
  QWidget *_card;
  QVBoxLayout *_body;
  std::shared_ptr<LabelColumn> _labels;
};

// One totals row; the emphasised one has a divider above and large primary texts.
QWidget *totalRow(const QString &label, const QString &value, bool emphasised,
                  std::optional<QColor> tone);

} // namespace detail
} // namespace kordal
