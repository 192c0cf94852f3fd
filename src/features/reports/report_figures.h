#pragma once
// The figures of a report on the page: a grid of tiles whose column count follows the width
// it is given (tiles of 210 at least two a row, all 102 high, gaps of 10, both scaled with the
// text), its placeholder while the report loads, and the card of a report's notice.

#include "core/report_export.h"

#include <QWidget>

#include <vector>

namespace kordal {

// The tones the reports give their figures: a profit, an amount outstanding, a shortfall.
namespace ReportTone {
inline const QColor profit = QColor::fromRgb(0x3F, 0x6B, 0x4D);
inline const QColor outstanding = QColor::fromRgb(0xA8, 0x58, 0x2A);
inline const QColor shortfall = QColor::fromRgb(0xB8, 0x46, 0x35);
// The page's banner while the app is offline.
inline const QColor offline = QColor::fromRgb(0xD8, 0x8A, 0x28);
} // namespace ReportTone

// The grid's column count at a width: tiles of scaledSize 210, between 2 and 8 a row.
int reportGridColumns(const QWidget *context, int width);

// One figure: the label, the value (in its tone's colour) and the hint when there is one.
class ReportStatTile : public QWidget {
  Q_OBJECT
public:
  explicit ReportStatTile(const ReportStat &stat, QWidget *parent = nullptr);

protected:
  void paintEvent(QPaintEvent *event) override;
};

class ReportStatGrid : public QWidget {
  Q_OBJECT
public:
  explicit ReportStatGrid(const std::vector<ReportStat> &stats, QWidget *parent = nullptr);

  // The column count at the grid's width.
  int columns() const;
  QList<ReportStatTile *> tiles() const { return _tiles; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void arrange();

  QList<ReportStatTile *> _tiles;
};

// The placeholders of a loading report: a grid of as many tiles as it has figures laid out
// as ReportStatGrid at width, then one card (a title bar over a short list) per table.
QWidget *reportPlaceholders(const QWidget *context, int figures, int tables, int width);

// The notice that takes the place of a report's figures and tables: icon, title, message.
class ReportNoticeCard : public QWidget {
  Q_OBJECT
public:
  explicit ReportNoticeCard(const ReportNotice &notice, QWidget *parent = nullptr);

protected:
  void paintEvent(QPaintEvent *event) override;
};

} // namespace kordal
