#pragma once
// A one-line label that cuts its text with an ellipsis when it is given less width than the
// text needs, and then shows the whole text as its tooltip. Outside text is always plain text.

#include <QWidget>

namespace kordal {

class ElidedLabel : public QWidget {
  Q_OBJECT
public:
  explicit ElidedLabel(const QString &text = {}, QWidget *parent = nullptr);

  QString text() const { return _text; }
  void setText(const QString &text);
  // The text as drawn at the current width.
  QString shownText() const;
  bool isElided() const { return shownText() != _text; }
  void setAlignment(Qt::Alignment alignment);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  void _updateToolTip();

  QString _text;
  Qt::Alignment _alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace kordal
