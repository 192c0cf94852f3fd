#pragma once
// The look of the kit's cards: the surface colour in a rounded rectangle with a one-pixel
// divider-coloured border, painted over the whole widget.

#include <QColor>
#include <QtGlobal>

#include <optional>

class QWidget;

namespace kordal {

// Paints the card's surface on widget; call it from the widget's paintEvent.
void paintCardSurface(QWidget *widget);
// The same at the corner radius given.
void paintCardSurface(QWidget *widget, qreal radius);
// The rounded border at the radius, filled first with fill when one is given (none: the outline
// alone).
void paintCardSurface(QWidget *widget, qreal radius, const std::optional<QColor> &fill);

} // namespace kordal
