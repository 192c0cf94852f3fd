#pragma once
// A layout that places its items left to right and wraps onto further lines, with fixed gaps
// between items and between lines; items of a line are centred vertically.

#include <QLayout>
#include <QList>

namespace kordal {

class FlowLayout : public QLayout {
public:
  explicit FlowLayout(QWidget *parent = nullptr, int itemSpacing = 8, int lineSpacing = 8);
  ~FlowLayout() override;

  int itemSpacing() const { return _itemSpacing; }
  int lineSpacing() const { return _lineSpacing; }
  // How many lines the items took at the last layout.
  int lineCount() const { return _lines; }

  void addItem(QLayoutItem *item) override;
  int count() const override;
  QLayoutItem *itemAt(int index) const override;
  QLayoutItem *takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect &rect) override;

private:
  int doLayout(const QRect &rect, bool apply) const;

  QList<QLayoutItem *> _items;
  int _itemSpacing;
  int _lineSpacing;
  mutable int _lines = 0;
};

} // namespace kordal
