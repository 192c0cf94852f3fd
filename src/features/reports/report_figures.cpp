/*
 * Paints the report's figure tiles, places them in a grid whose shape follows the width, and
 * builds the loading placeholders and the notice card. ReportStatGrid creates one ReportStatTile
 * per stat and positions the tiles itself on each resize, without a layout. reportGridColumns is
 * the single column rule used by the grid's height, by its arrangement, and by the placeholder
 * grid, so the skeleton matches the loaded layout. The tiles and the notice card both paint the
 * same bordered rounded card.
 */
#include "features/reports/report_figures.h"

#include "core/responsive.h"
#include "ui/ui_icons.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kordal {

namespace {

// Tile sizes are given before scaledSize is applied; the gap is used unscaled.
constexpr double kReportTileWidth = 210;
constexpr double kReportTileHeight = 102;
constexpr int kReportTileGap = 10;
constexpr int kReportNoticeIcon = 48;

// The half-point inset keeps the one-pixel border inside the widget rect, so it is not clipped at
// the edges.
void paintReportCard(QWidget *widget) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(themeColor(ColorRole::divider), 1));
  painter.setBrush(themeColor(ColorRole::surface));
  painter.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::md,
                          Radius::md);
}

// The tones of the reports follow the theme's own colours of the same meaning; another colour
// is shown as given.
void setReportToneInk(QWidget *label, const std::optional<QColor> &tone) {
  // A stat with no tone uses the normal text colour.
  if (!tone) {
    setInk(label, ColorRole::onSurface);
  } else if (*tone == ReportTone::profit) {
    setInk(label, StatusTone::success);
  } else if (*tone == ReportTone::outstanding) {
    setInk(label, StatusTone::warning);
  } else if (*tone == ReportTone::shortfall) {
    setInk(label, StatusTone::danger);
  } else {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, *tone);
    label->setPalette(palette);
  }
}

} // namespace

int reportGridColumns(const QWidget *context, int width) {
  // Columns come from the width divided by the scaled tile width, bounded by the 2 and 8 passed to
  // gridColumns.
  return gridColumns(width, scaledSize(context, kReportTileWidth), 2, 8);
}

ReportStatTile::ReportStatTile(const ReportStat &stat, QWidget *parent) : QWidget(parent) {
  // The height is fixed so that every tile matches the row height that heightForWidth and arrange
  // assume.
  setFixedHeight(int(scaledSize(parent, kReportTileHeight)));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::md);
  column->setSpacing(Spacing::xs);
  auto *label = new KitLabel(stat.label, TextRole::caption);
  label->setObjectName(QStringLiteral("report-stat-label"));
  setInk(label, ColorRole::secondaryText);
  column->addWidget(label);
  auto *value = new KitLabel(stat.value, TextRole::figure);
  value->setObjectName(QStringLiteral("report-stat-value"));
  setReportToneInk(value, stat.tone);
  column->addWidget(value);
  if (stat.hint) {
    auto *hint = new KitLabel(*stat.hint, TextRole::caption);
    hint->setObjectName(QStringLiteral("report-stat-hint"));
    setInk(hint, ColorRole::secondaryText);
    column->addWidget(hint);
  }
  // The stretch keeps the texts at the top of the tile, whether or not a hint is present.
  column->addStretch(1);
}

void ReportStatTile::paintEvent(QPaintEvent *) { paintReportCard(this); }

ReportStatGrid::ReportStatGrid(const std::vector<ReportStat> &stats, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("report-stats"));
  for (std::size_t i = 0; i < stats.size(); ++i) {
    auto *tile = new ReportStatTile(stats[i], this);
    // Names are indexed, for example report-stat-0, report-stat-1.
    tile->setObjectName(QStringLiteral("report-stat-%1").arg(i));
    _tiles << tile;
  }
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Height depends on width, so layouts query heightForWidth.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int ReportStatGrid::columns() const { return reportGridColumns(this, width()); }

int ReportStatGrid::heightForWidth(int width) const {
  if (_tiles.isEmpty()) return 0;
  const int columns = reportGridColumns(this, width);
  // Ceiling division. For example, 5 tiles in 2 columns need 3 rows.
  const int rows = (int(_tiles.size()) + columns - 1) / columns;
  // Gaps fall only between rows. For example, 3 rows of 102 with gaps of 10 give 326 at scale 1.
  return rows * int(scaledSize(this, kReportTileHeight)) + (rows - 1) * kReportTileGap;
}

QSize ReportStatGrid::sizeHint() const {
  // The preferred width is two tiles and one gap, which is the smallest column count.
  const int width = 2 * int(scaledSize(this, kReportTileWidth)) + kReportTileGap;
  return {width, heightForWidth(width)};
}

// Any width is accepted; the minimum height is whatever the current width requires.
QSize ReportStatGrid::minimumSizeHint() const { return {0, heightForWidth(width())}; }

void ReportStatGrid::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The tiles are repositioned by hand on every resize.
  arrange();
}

void ReportStatGrid::arrange() {
  const int columns = this->columns();
  // Columns share the width left after the gaps, as a double. For example, width 650 in 3 columns
  // gives (650 - 20) / 3 = 210.
  const double tileWidth = double(width() - (columns - 1) * kReportTileGap) / columns;
  const int tileHeight = int(scaledSize(this, kReportTileHeight));
  for (int i = 0; i < _tiles.size(); ++i) {
    const int column = i % columns;
    const int row = i / columns;
    // Both edges are rounded from exact positions so rounding errors do not build up across
    // columns, and each tile ends where the next one's gap begins.
    const int left = int(std::lround(column * (tileWidth + kReportTileGap)));
    const int right = int(std::lround(column * (tileWidth + kReportTileGap) + tileWidth));
    _tiles[i]->setGeometry(left, row * (tileHeight + kReportTileGap), right - left, tileHeight);
  }
}

// The returned widget has no parent, so the caller owns it. A skeleton grid is added only when
// there are figures, followed by one card per table.
QWidget *reportPlaceholders(const QWidget *context, int figures, int tables, int width) {
  auto *placeholders = new QWidget;
  placeholders->setObjectName(QStringLiteral("report-placeholders"));
  auto *column = new QVBoxLayout(placeholders);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  if (figures > 0) {
    auto *grid = new SkeletonGrid(reportGridColumns(context, width), figures,
                                  scaledSize(context, kReportTileHeight), kReportTileGap);
    grid->setObjectName(QStringLiteral("report-placeholder-grid"));
    column->addWidget(grid);
  }
  for (int i = 0; i < tables; ++i) {
    auto *card = new SkeletonTheme;
    card->setObjectName(QStringLiteral("report-placeholder-table"));
    auto *blocks = new QVBoxLayout(card);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(Spacing::sm);
    blocks->addWidget(new Skeleton(150, 16, Radius::xs, SkeletonShape::rectangle, card), 0,
                      Qt::AlignLeft);
    blocks->addWidget(new SkeletonList(3));
    column->addWidget(card);
  }
  return placeholders;
}

ReportNoticeCard::ReportNoticeCard(const ReportNotice &notice, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("report-notice"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
  column->setSpacing(Spacing::sm);
  auto *icon = new QLabel;
  icon->setObjectName(QStringLiteral("report-notice-icon"));
  // The icon is always drawn at 48 pixels; it does not scale with the text.
  icon->setPixmap(notice.icon.pixmap(kReportNoticeIcon, kReportNoticeIcon));
  icon->setAlignment(Qt::AlignCenter);
  column->addWidget(icon);
  auto *title = new QLabel(notice.title);
  title->setObjectName(QStringLiteral("report-notice-title"));
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  title->setAlignment(Qt::AlignCenter);
  setTextRole(title, TextRole::section);
  column->addWidget(title);
  auto *message = new QLabel(notice.message);
  message->setObjectName(QStringLiteral("report-notice-message"));
  message->setTextFormat(Qt::PlainText);
  message->setWordWrap(true);
  message->setAlignment(Qt::AlignCenter);
  setInk(message, ColorRole::secondaryText);
  column->addWidget(message);
}

void ReportNoticeCard::paintEvent(QPaintEvent *) { paintReportCard(this); }

} // namespace kordal

#include "moc_report_figures.cpp"
