#include "screens_layout_check.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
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
    own = QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" \"") + text.left(40) +
          QLatin1Char('"');
  path.append(own);
  return path.join(QStringLiteral(" › "));
}

// Inside a scrolling area the content may run past the window: it is scrolled into view.
bool scrolls(const QWidget *widget) {
  for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<const QAbstractScrollArea *>(w)) return true;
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
  const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                    -label->margin());
  if (label->wordWrap()) {
    const int needed = label->heightForWidth(label->width());
    if (needed > label->height() + 1)
      return QStringLiteral("wrapped text needs %1 px of height, has %2").arg(needed).arg(label->height());
    return std::nullopt;
  }
  const int needed = widestLine(label->fontMetrics(), text);
  if (needed > room.width() + 1)
    return QStringLiteral("text needs %1 px, has %2 and no \"…\"").arg(needed).arg(room.width());
  return std::nullopt;
}

std::optional<QString> buttonProblem(const QAbstractButton *button) {
  const QString text = button->text();
  if (text.trimmed().isEmpty() || text.endsWith(kEllipsis)) return std::nullopt;
  // The size the button asks for holds its text, icon and padding.
  const QSize wanted = button->sizeHint();
  if (const auto *tool = qobject_cast<const QToolButton *>(button);
      tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
    return std::nullopt;
  if (wanted.width() > button->width() + 1)
    return QStringLiteral("text needs %1 px of width, has %2").arg(wanted.width()).arg(button->width());
  return std::nullopt;
}

} // namespace

QList<LayoutProblem> checkLayout(const QWidget *window) {
  QList<LayoutProblem> problems;
  if (!window) return problems;
  const QRect inside = window->rect();
  for (const QWidget *widget : window->findChildren<QWidget *>()) {
    if (!seen(widget) || widget->window() != window) continue;
    std::optional<QString> problem;
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
      text = plainOf(label);
      problem = labelProblem(label);
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
      text = button->text();
      problem = buttonProblem(button);
    } else if (const auto *tabs = qobject_cast<const QTabBar *>(widget)) {
      for (int i = 0; i < tabs->count() && !problem; ++i) {
        if (!tabs->isTabVisible(i) || tabs->elideMode() != Qt::ElideNone) continue;
        if (tabs->tabRect(i).width() + 1 < tabs->tabSizeHint(i).width()) {
          text = tabs->tabText(i);
          problem = QStringLiteral("tab \"%1\" is cut").arg(text);
        }
      }
    }
    if (problem) problems.append({nameOf(widget, text), *problem});
    if (!scrolls(widget)) {
      const QRect box(widget->mapTo(window, QPoint(0, 0)), widget->size());
      if (!inside.contains(box))
        problems.append({nameOf(widget, text),
                         QStringLiteral("lies outside the %1 × %2 window (at %3, %4, %5 × %6)")
                             .arg(inside.width()).arg(inside.height())
                             .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())});
    }
  }
  return problems;
}

} // namespace kordal
