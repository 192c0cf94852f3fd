#pragma once
// The reports' icons: drawings of their own on the kit's 24-unit grid where the kit has none,
// else the kit's icon; and the nearest kit icon for places that take only those (the sidebar).

#include "features/reports/model/reports_catalog.h"
#include "ui/ui_icons.h"

namespace kordal {

// The kit icon closest to the report's drawing.
KitIcon reportKitIcon(ReportIcon icon);
void paintReportIcon(QPainter &painter, ReportIcon icon, const QRectF &rect, const QColor &color);
// The drawing in a theme colour role, read each time it is drawn.
QIcon reportIcon(ReportIcon icon, ColorRole role);

} // namespace kordal
