#pragma once
// Small widgets shared by the kit's dialogs and sheets; not for screens.

#include "ui/ui_danger_button.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QWidget>

namespace kordal {

// The icon redrawn in one colour (its shape kept), at the size and twice that size.
QIcon tintedIcon(const QIcon &icon, const QColor &color, int size);

// A label that shows its text as plain text, never as markup.
QLabel *plainText(const QString &text, QWidget *parent = nullptr);

// A frameless scroll area whose size hint is its content's full height, so a layer can give
// it the room it needs and let it scroll only beyond that.
class FittingScrollArea : public QScrollArea {
public:
  FittingScrollArea(QWidget *content, QWidget *parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  // The content's new size (new text, a polished font) reaches the layout around the area.
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void _keepContentHeight();
};

// A one-pixel line in the divider colour.
class DividerLine : public QWidget {
public:
  explicit DividerLine(QWidget *parent = nullptr);

protected:
  void paintEvent(QPaintEvent *event) override;
};

// A 40 × 40 circle tinted with the accent at 12 %, holding the icon in the accent.
class IconBadge : public QWidget {
public:
  IconBadge(const QIcon &icon, const QColor &accent, QWidget *parent = nullptr);
  const QColor &accent() const { return _accent; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QIcon _icon;
  QColor _accent;
};

} // namespace kordal
