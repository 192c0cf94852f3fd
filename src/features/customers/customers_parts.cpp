#include "features/customers/customers_parts.h"

#include "app_state/app_state.h"
#include "features/customers/customers_texts.h"
#include "ui/ui_theme.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace kordal {

std::optional<QString> customersWriteGuard(const AppState &state, const QString &method,
                                           const QString &path,
                                           const std::optional<QString> &permission) {
  if (!state.demoMayWrite(method, path))
    return state.bilingual(CustomersText::demoCannotChangeCustomers);
  const auto &session = state.sessionHandle();
  if (permission && !(session && session->can(*permission)))
    return state.bilingual(CustomersText::noPermission).arg(*permission);
  return std::nullopt;
}

CustomerFigureGrid::CustomerFigureGrid(QList<QWidget *> cards, int wide, int wideAt, int twoAt,
                                       QWidget *parent)
    : QWidget(parent), _cards(std::move(cards)), _wide(wide), _wideAt(wideAt), _twoAt(twoAt),
      _grid(new QGridLayout(this)) {
  _grid->setContentsMargins(0, 0, 0, 0);
  _grid->setSpacing(12);
  for (QWidget *card : _cards) card->setParent(this);
  _place(1);
}

int CustomerFigureGrid::columnsFor(int width) const {
  if (width >= _wideAt) return _wide;
  if (width >= _twoAt) return 2;
  return 1;
}

void CustomerFigureGrid::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  _place(columnsFor(event->size().width()));
}

void CustomerFigureGrid::_place(int columns) {
  if (columns == _columns) return;
  for (QWidget *card : _cards) _grid->removeWidget(card);
  for (int c = 0; c < std::max(_columns, columns); ++c) _grid->setColumnStretch(c, c < columns);
  _columns = columns;
  for (int i = 0; i < _cards.size(); ++i) _grid->addWidget(_cards[i], i / columns, i % columns);
}

CustomerPanel::CustomerPanel(int radius, QWidget *parent) : QWidget(parent), _radius(radius) {}

void CustomerPanel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), _radius, _radius);
  painter.fillPath(path, themeColor(ColorRole::surface));
  painter.setPen(QPen(themeColor(ColorRole::divider), 1));
  painter.drawPath(path);
}

} // namespace kordal

#include "moc_customers_parts.cpp"
