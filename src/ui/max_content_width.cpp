/*
 * Wraps one child in a layout that gives it the whole area, except on an extra-large window, where
 * its width is capped at MaxContentWidth::maxWidth and it is centred. The size class depends on
 * the top-level window, not on this widget. The widget therefore filters its window's events and
 * moves that filter whenever its parent changes or it is shown. A window resize makes the layout
 * place the child again, so the cap is applied or lifted.
 */
#include "ui/max_content_width.h"

#include "ui/ui_responsive.h"

#include <QEvent>
#include <QLayout>
#include <QWidgetItem>

namespace kordal {
namespace {

// One item, stretched to the space given and, on extra-large windows, limited in width and
// centred.
class MaxWidthLayout : public QLayout {
public:
  explicit MaxWidthLayout(QWidget *parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
  // The layout owns its single item and deletes it with itself.
  ~MaxWidthLayout() override { delete _item; }

  void addItem(QLayoutItem *item) override {
    // Only one item is held, so adding another deletes the previous one.
    delete _item;
    _item = item;
  }
  int count() const override { return _item ? 1 : 0; }
  QLayoutItem *itemAt(int index) const override { return index == 0 ? _item : nullptr; }
  QLayoutItem *takeAt(int index) override {
    if (index != 0 || !_item) return nullptr;
    QLayoutItem *item = _item;
    _item = nullptr;
    return item;
  }

  Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
  QSize sizeHint() const override { return withMargins(_item ? _item->sizeHint() : QSize(0, 0)); }
  QSize minimumSize() const override {
    return withMargins(_item ? _item->minimumSize() : QSize(0, 0));
  }
  bool hasHeightForWidth() const override { return _item && _item->hasHeightForWidth(); }
  int heightForWidth(int width) const override {
    const QMargins m = contentsMargins();
    // Height is asked at the width the item will really get, so a capped item reports its height
    // at the capped width.
    return _item->heightForWidth(contentWidth(width - m.left() - m.right())) + m.top() + m.bottom();
  }

  void setGeometry(const QRect &rect) override {
    QLayout::setGeometry(rect);
    if (!_item) return;
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int width = contentWidth(area.width());
    // Worked example: 2000 px available on an extra-large window gives width 1600, placed (2000 -
    // 1600) / 2 = 200 px from the left.
    _item->setGeometry(
        QRect(area.x() + (area.width() - width) / 2, area.y(), width, area.height()));
  }

private:
  int contentWidth(int available) const {
    const QWidget *owner = parentWidget();
    // The cap applies only while the owner's window is extra-large; otherwise the item takes all
    // the width.
    if (owner && windowSizeOf(owner) == WindowSize::extraLarge)
      return qMin(available, int(MaxContentWidth::maxWidth));
    return available;
  }
  QSize withMargins(QSize size) const {
    const QMargins m = contentsMargins();
    return size.grownBy(m);
  }

  QLayoutItem *_item = nullptr;
};

} // namespace

MaxContentWidth::MaxContentWidth(QWidget *child, QWidget *parent) : QWidget(parent), _child(child) {
  _layout = new MaxWidthLayout(this);
  if (child) _layout->addWidget(child);
  _watchWindow();
}

void MaxContentWidth::_watchWindow() {
  QWidget *top = window();
  // Calls with the same window do nothing, so the filter is installed only once per window.
  if (top == _window) return;
  if (_window) _window->removeEventFilter(this);
  _window = top;
  // When this widget is itself the window it gets its own resize events, so no filter is installed
  // on itself.
  if (top != this) top->installEventFilter(this);
}

bool MaxContentWidth::event(QEvent *event) {
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) _watchWindow();
  return QWidget::event(event);
}

bool MaxContentWidth::eventFilter(QObject *watched, QEvent *event) {
  // The limit follows the window's width, which can change while this widget keeps its own.
  if (watched == _window && event->type() == QEvent::Resize) {
    // Invalidating and then activating runs setGeometry now with the new size class, even when
    // this widget's own size has not changed.
    _layout->invalidate();
    _layout->activate();
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace kordal

#include "moc_max_content_width.cpp"
