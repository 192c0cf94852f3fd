#include "screens_layout_check.h"

#include "ui/ui_data_table.h"
#include "ui/ui_elided_label.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace kordal {

namespace {

const QChar kEllipsis(0x2026);

QString nameOf(const QWidget *widget, const QString &text) {
  QStringList path;
  for (const QWidget *w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
      path.prepend(w->objectName());
      if (path.size() == 2) break;
    }
  QString own = widget->objectName();
  if (own.isEmpty() || own.startsWith(QLatin1String("qt_")))
    own = QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" \"") +
          text.left(40) + QLatin1Char('"');
  path.append(own);
  return path.join(QStringLiteral(" › "));
}

// Inside a scrolling area the content may run past the window: it is scrolled into view.
bool scrolls(const QWidget *widget) {
  for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<const QAbstractScrollArea *>(w)) return true;
  return false;
}

// A scrolling area that never scrolls sideways still has the window's width: what lies past its
// right edge cannot be reached.
bool scrollsSideways(const QWidget *widget) {
  for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(w);
        area && area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
      return true;
  return false;
}

bool seen(const QWidget *widget) {
  return widget->isVisible() && !widget->visibleRegion().isEmpty() && widget->width() > 0 &&
         widget->height() > 0;
}

QString plainOf(const QLabel *label) {
  if (label->textFormat() == Qt::RichText ||
      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
  }
  return label->text();
}

int widestLine(const QFontMetrics &metrics, const QString &text) {
  int widest = 0;
  for (const QString &line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

std::optional<QString> labelProblem(const QLabel *label) {
  if (!label->pixmap().isNull() || label->movie()) return std::nullopt;
  const QString text = plainOf(label).trimmed();
  if (text.isEmpty() || text.endsWith(kEllipsis)) return std::nullopt;
  const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                    -label->margin(), -label->margin());
  if (label->wordWrap()) {
    const int needed = label->heightForWidth(label->width());
    if (needed > label->height() + 1)
      return QStringLiteral("wrapped text needs %1 px of height, has %2")
          .arg(needed)
          .arg(label->height());
    return std::nullopt;
  }
  const int needed = widestLine(label->fontMetrics(), text);
  if (needed > room.width() + 1)
    return QStringLiteral("text needs %1 px, has %2 and no \"…\"").arg(needed).arg(room.width());
  return std::nullopt;
}

// A single "&" turns the next letter into an underlined shortcut and is not drawn: an outside
// name such as "Rice & Biryani" must reach a button or tab with it doubled.
bool showsShortcutMark(const QString &text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) != QLatin1Char('&')) continue;
    if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

std::optional<QString> buttonProblem(const QAbstractButton *button) {
  // A button of its own drawing (a rotated strip, a chip) keeps its text for screen readers.
  if (!qobject_cast<const QPushButton *>(button) && !qobject_cast<const QToolButton *>(button) &&
      !qobject_cast<const QCheckBox *>(button) && !qobject_cast<const QRadioButton *>(button))
    return std::nullopt;
  const QString text = button->text();
  if (showsShortcutMark(text))
    return QStringLiteral("\"&\" shows as a shortcut mark in \"%1\"").arg(text);
  if (text.trimmed().isEmpty() || text.endsWith(kEllipsis)) return std::nullopt;
  if (const auto *tool = qobject_cast<const QToolButton *>(button);
      tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
    return std::nullopt;
  // The text and icon against the width less the frame: the style's padding may be taken up,
  // the drawn text must not run into the edges.
  int needed = button->fontMetrics().size(Qt::TextShowMnemonic, text).width();
  if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
  const int room = button->width() - 8;
  if (needed > room)
    return QStringLiteral("text needs %1 px of width, has %2").arg(needed).arg(room);
  return std::nullopt;
}

// The tab's text and icon against its width less the style's inner space.
bool tabCut(const QTabBar *tabs, int index) {
  const QString text = tabs->tabText(index);
  if (text.trimmed().isEmpty()) return false;
  int needed = tabs->fontMetrics().size(Qt::TextShowMnemonic, text).width() +
               tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
  if (!tabs->tabIcon(index).isNull()) needed += tabs->iconSize().width() + 4;
  return needed > tabs->tabRect(index).width() + 1;
}

bool managedBy(const QLayout *layout, const QWidget *widget) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem *item = layout->itemAt(i);
    if (item->widget() == widget) return true;
    if (const QLayout *inner = item->layout(); inner && managedBy(inner, widget)) return true;
  }
  return false;
}

// Widgets that one layout places side by side overlap only when the layout got less room than
// their least sizes: the later one is drawn over the earlier (a button over a field).
void overlaps(const QWidget *parent, QList<LayoutProblem> &problems) {
  const QLayout *layout = parent->layout();
  if (!layout || qobject_cast<const QStackedLayout *>(layout)) return;
  QList<const QWidget *> placed;
  for (const QObject *child : parent->children()) {
    const auto *widget = qobject_cast<const QWidget *>(child);
    if (widget && !widget->isWindow() && seen(widget) && managedBy(layout, widget))
      placed.append(widget);
  }
  for (qsizetype i = 0; i < placed.size(); ++i)
    for (qsizetype j = i + 1; j < placed.size(); ++j) {
      const QRect shared = placed[i]->geometry().intersected(placed[j]->geometry());
      if (shared.width() > 1 && shared.height() > 1)
        problems.append({nameOf(placed[j], QString()), QStringLiteral("covers %1 by %2 × %3 px")
                                                           .arg(nameOf(placed[i], QString()))
                                                           .arg(shared.width())
                                                           .arg(shared.height())});
    }
}

// The shown entry against the room the style leaves beside the arrow.
std::optional<QString> pickerProblem(const QComboBox *box) {
  const QString text = box->currentText();
  if (text.trimmed().isEmpty() || text.endsWith(kEllipsis) || box->isEditable())
    return std::nullopt;
  // A picker that draws its entry cut says so.
  if (box->property("shownText").toString().endsWith(kEllipsis)) return std::nullopt;
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = false;
  option.frame = box->hasFrame();
  option.currentText = text;
  option.iconSize = box->iconSize();
  const QRect field =
      box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  int needed = box->fontMetrics().horizontalAdvance(text);
  if (!box->itemIcon(box->currentIndex()).isNull()) needed += box->iconSize().width() + 4;
  if (needed > field.width() + 1)
    return QStringLiteral("shown entry needs %1 px, has %2").arg(needed).arg(field.width());
  return std::nullopt;
}

// Each column title in view against its section's label room; the kit's table header draws its
// titles cut, a plain header draws the model's whole title.
std::optional<QString> headerProblem(const QHeaderView *header, QString &text) {
  const QAbstractItemModel *model = header->model();
  if (!model) return std::nullopt;
  const auto *kit = qobject_cast<const DataTableHeader *>(header);
  const int count = header->count();
  for (int visual = 0; visual < count; ++visual) {
    const int logical = header->logicalIndex(visual);
    if (header->isSectionHidden(logical) || header->sectionSize(logical) <= 0) continue;
    const int start = header->sectionViewportPosition(logical);
    const int extent = header->orientation() == Qt::Horizontal ? header->viewport()->width()
                                                               : header->viewport()->height();
    if (start < 0 || start >= extent) continue;
    const QString shown = kit ? kit->shownTitle(logical)
                              : model->headerData(logical, header->orientation()).toString();
    if (shown.trimmed().isEmpty() || shown.endsWith(kEllipsis)) continue;
    QStyleOptionHeader option;
    option.initFrom(header);
    option.section = logical;
    option.orientation = header->orientation();
    option.text = shown;
    option.rect = header->orientation() == Qt::Horizontal
                      ? QRect(0, 0, header->sectionSize(logical), header->height())
                      : QRect(0, 0, header->width(), header->sectionSize(logical));
    // The kit's header draws its titles inset by the cells' padding.
    const int room =
        kit ? header->sectionSize(logical) - 2 * kDataTableCellPadding
            : header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
    const int needed = header->fontMetrics().horizontalAdvance(shown);
    if (needed > room + 1) {
      text = shown;
      return QStringLiteral("column title \"%1\" needs %2 px, has %3 and no \"…\"")
          .arg(shown)
          .arg(needed)
          .arg(room);
    }
  }
  return std::nullopt;
}

// A title cut down to its "…" alone says nothing: it needs a second line or a word of room.
std::optional<QString> onlyEllipsis(const QString &shown) {
  if (shown.trimmed() == QString(kEllipsis)) return QStringLiteral("text is cut to \"…\" alone");
  return std::nullopt;
}

// The first and last pixel columns in the box that differ clearly from the colour just inside
// its top-left corner; {-1, -1} for an empty cell.
std::pair<int, int> inkSpan(const QImage &picture, const QRect &box) {
  const QRect inside = box.adjusted(2, 2, -2, -2).intersected(picture.rect());
  if (inside.isEmpty()) return {-1, -1};
  const int background = picture.pixelColor(inside.topLeft()).lightness();
  int first = -1;
  int last = -1;
  for (int x = inside.left(); x <= inside.right(); ++x)
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      if (std::abs(picture.pixelColor(x, y).lightness() - background) > 60) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

// Cells whose drawn content runs up to the next column's ("2Family wedding"): each shown row's
// neighbouring cells keep at least a small gap between what they draw.
void cellGaps(const QTableView *view, QList<LayoutProblem> &problems) {
  const QAbstractItemModel *model = view->model();
  if (!model || model->rowCount() == 0) return;
  const QImage picture = const_cast<QWidget *>(view->viewport())->grab().toImage();
  constexpr int kLeastGap = 4;
  const int rows = std::min(model->rowCount(), 40);
  for (int row = 0; row < rows; ++row) {
    int lastEnd = -1;
    int lastColumn = -1;
    for (int column = 0; column < model->columnCount(); ++column) {
      if (view->isColumnHidden(column)) continue;
      const QRect cell = view->visualRect(model->index(row, column));
      if (cell.isEmpty() || !view->viewport()->rect().intersects(cell)) continue;
      const auto [first, last] = inkSpan(picture, cell);
      if (first < 0) continue;
      if (lastEnd >= 0 && first - lastEnd < kLeastGap) {
        problems.append(
            {view->objectName().isEmpty() ? QStringLiteral("table") : view->objectName(),
             QStringLiteral("row %1: cell %2 touches cell %3 (%4 px apart)")
                 .arg(row)
                 .arg(lastColumn)
                 .arg(column)
                 .arg(first - lastEnd)});
        return; // one report per table
      }
      lastEnd = last;
      lastColumn = column;
    }
  }
}

} // namespace

QList<LayoutProblem> checkLayout(const QWidget *window) {
  QList<LayoutProblem> problems;
  if (!window) return problems;
  const QRect inside = window->rect();
  for (const QWidget *widget : window->findChildren<QWidget *>()) {
    // A header's opaque viewport covers all of it: the viewport is what is seen.
    const auto *header = qobject_cast<const QHeaderView *>(widget);
    const bool shown = header ? header->isVisible() && seen(header->viewport()) : seen(widget);
    if (!shown || widget->window() != window) continue;
    std::optional<QString> problem;
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
      text = plainOf(label);
      problem = onlyEllipsis(text);
      if (!problem) problem = labelProblem(label);
    } else if (const auto *elided = qobject_cast<const ElidedLabel *>(widget)) {
      text = elided->text();
      if (!text.trimmed().isEmpty()) problem = onlyEllipsis(elided->shownText());
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
      text = button->text();
      problem = buttonProblem(button);
    } else if (const auto *box = qobject_cast<const QComboBox *>(widget)) {
      text = box->currentText();
      problem = pickerProblem(box);
    } else if (header) {
      problem = headerProblem(header, text);
    } else if (const auto *tabs = qobject_cast<const QTabBar *>(widget)) {
      for (int i = 0; i < tabs->count() && !problem; ++i) {
        if (!tabs->isTabVisible(i)) continue;
        if (showsShortcutMark(tabs->tabText(i))) {
          text = tabs->tabText(i);
          problem = QStringLiteral("\"&\" shows as a shortcut mark in tab \"%1\"").arg(text);
          break;
        }
        if (tabs->elideMode() != Qt::ElideNone) continue;
        if (tabCut(tabs, i)) {
          text = tabs->tabText(i);
          problem = QStringLiteral("tab \"%1\" is cut").arg(text);
        }
      }
    }
    if (problem) problems.append({nameOf(widget, text), *problem});
    if (const auto *table = qobject_cast<const QTableView *>(widget)) cellGaps(table, problems);
    overlaps(widget, problems);
    if (!scrolls(widget)) {
      const QRect box(widget->mapTo(window, QPoint(0, 0)), widget->size());
      if (!inside.contains(box))
        problems.append({nameOf(widget, text),
                         QStringLiteral("lies outside the %1 × %2 window (at %3, %4, %5 × %6)")
                             .arg(inside.width())
                             .arg(inside.height())
                             .arg(box.x())
                             .arg(box.y())
                             .arg(box.width())
                             .arg(box.height())});
    } else if (!scrollsSideways(widget) && qobject_cast<const QAbstractButton *>(widget) &&
               widget->isVisible() && widget->width() > 0) {
      // A button in a page that scrolls only up and down: past the window's side it is cut
      // off or out of reach (a header button at the right edge).
      const QRect box(widget->mapTo(window, QPoint(0, 0)), widget->size());
      if (box.left() < inside.left() || box.right() > inside.right())
        problems.append(
            {nameOf(widget, text),
             QStringLiteral("runs past the side of the %1 px window (at %2, %3 px wide)")
                 .arg(inside.width())
                 .arg(box.x())
                 .arg(box.width())});
    }
  }
  return problems;
}

} // namespace kordal
