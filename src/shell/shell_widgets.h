#pragma once
// Small pieces the shell's bars share: a spinner, an icon button with a count badge, and the
// destination button of the rail and the bottom bar.

#include "shell/shell_icons.h"

#include "ui/ui_spinner.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QWidget>

namespace kordal {

// Paints a count badge at the top-right corner of an icon rectangle; nothing below 1.
void paintCountBadge(QPainter &painter, const QRectF &iconRect, int count);

// An icon button (kit icon kind) with a count badge on its icon.
class BadgeToolButton : public QToolButton {
  Q_OBJECT
public:
  explicit BadgeToolButton(QWidget *parent = nullptr);
  void setBadge(int count);
  int badge() const { return _badge; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  int _badge = 0;
};

// One destination of the rail or the bottom bar: the outlined icon, or the filled one when
// selected, the label under it when shown, and the Alerts badge.
class NavDestination : public QAbstractButton {
  Q_OBJECT
public:
  NavDestination(ShellIcon icon, const QString &label, QWidget *parent = nullptr);
  void setSelected(bool selected);
  bool selected() const { return _selected; }
  void setLabelShown(bool shown);
  bool labelShown() const { return _labelShown; }
  void setBadge(int count);
  int badge() const { return _badge; }
  QString label() const { return _label; }
  void setLabel(const QString &label);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;

private:
  ShellIcon _icon;
  QString _label;
  bool _selected = false;
  bool _labelShown = true;
  bool _hovered = false;
  int _badge = 0;
};

} // namespace kordal
