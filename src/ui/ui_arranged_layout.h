#pragma once
// A layout that keeps its items in order and places them through arrange(); it grows sideways
// only and its height follows its width.

#include <QLayout>
#include <QList>
#include <QRect>

namespace kordal {

class ArrangedLayout : public QLayout {
public:
  using QLayout::QLayout;
  ~ArrangedLayout() override { qDeleteAll(_items); }

  void addItem(QLayoutItem *item) override { _items.append(item); }
  int count() const override { return static_cast<int>(_items.size()); }
  QLayoutItem *itemAt(int index) const override { return _items.value(index); }
  QLayoutItem *takeAt(int index) override {
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
  }
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
  void setGeometry(const QRect &rect) override {
    QLayout::setGeometry(rect);
    arrange(rect, true);
  }

protected:
  // Places the items in rect when apply is set; returns the height they take at its width.
  virtual int arrange(const QRect &rect, bool apply) const = 0;

  static int itemHeight(QLayoutItem *item, int width) {
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
  }

  QList<QLayoutItem *> _items;
};

} // namespace kordal
