#pragma once
// Small stateless parts of every page: the header with its breadcrumbs and actions
// (PageHeader, Crumb), the figure card (StatCard), the status pill (StatusBadge), the inline
// load-error panel (DataError) and the floating add button of narrow windows (Fab). Each
// draws from its fields, the theme in force and the window's size class only.

#include "app_state/app_state.h"
#include "core/responsive.h"
#include "ui/ui_icons.h"
#include "ui/ui_theme.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;

namespace kordal {

class ElidedLabel;
class SizeClassWatch;

enum class BadgeSize { sm, md };

// One level of the breadcrumb trail; without onTap it is the current page.
struct Crumb {
  QString label = {};
  std::function<void()> onTap = {};
};

// A rounded square tinted with a colour at an opacity, holding an icon in that colour. The
// colour is read when painting, so it follows the theme.
class IconSquare : public QWidget {
  Q_OBJECT
public:
  IconSquare(KitIcon icon, std::function<QColor()> color, int side, int radius, double opacity,
             int iconSize, QWidget *parent = nullptr);
  KitIcon icon() const { return _icon; }
  QColor color() const { return _color(); }
  QSize sizeHint() const override { return {_side, _side}; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  KitIcon _icon;
  std::function<QColor()> _color;
  int _side;
  int _radius;
  double _opacity;
  int _iconSize;
};

class PageHeader : public QWidget {
  Q_OBJECT
public:
  struct Fields {
    QString title = {};
    std::optional<QString> subtitle = {};
    QList<Crumb> crumbs = {};
    QList<QWidget *> actions = {}; // taken over
    std::optional<KitIcon> icon = {};
    std::function<void()> onBack = {};
  };

  explicit PageHeader(Fields fields, QWidget *parent = nullptr);

  QString title() const { return _title; }
  // The page icon's square; shown on expanded and wider windows only.
  IconSquare *iconSquare() const { return _iconSquare; }
  QPushButton *backButton() const { return _back; }
  // The wrap of the actions; null when there are none.
  QWidget *actionsArea() const { return _actions; }
  // True when the actions stand beside the title (expanded and wider windows).
  bool actionsBesideTitle() const { return _beside; }
  // The crumb widgets in order and the chevrons between them.
  QList<QWidget *> crumbWidgets() const { return _crumbs; }
  int chevronCount() const { return _chevrons; }

  // The Back tooltip is the toolkit's own text, the same in both languages.
  static QString backTooltip() { return QStringLiteral("Back"); }

private:
  void arrange(WindowSize size);

  QString _title;
  QGridLayout *_grid = nullptr;
  QWidget *_titleRow = nullptr;
  QWidget *_actions = nullptr;
  IconSquare *_iconSquare = nullptr;
  QPushButton *_back = nullptr;
  QList<QWidget *> _crumbs;
  int _chevrons = 0;
  bool _beside = false;
  SizeClassWatch *_watch = nullptr;
};

class StatCard : public QWidget {
  Q_OBJECT
public:
  struct Fields {
    QString label = {};
    QString value = {};
    std::optional<QString> hint = {};
    KitIcon icon = KitIcon::trendingUp;
    StatusTone tone = StatusTone::primary;
    bool loading = false;
  };

  explicit StatCard(Fields fields, QWidget *parent = nullptr);

  bool loading() const { return _loading; }
  StatusTone tone() const { return _tone; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  bool _loading;
  StatusTone _tone;
};

class StatusBadge : public QWidget {
  Q_OBJECT
public:
  explicit StatusBadge(const QString &label, StatusTone tone = StatusTone::neutral,
                       BadgeSize size = BadgeSize::md, bool dot = false, QWidget *parent = nullptr);

  QString label() const { return _label; }
  StatusTone tone() const { return _tone; }
  BadgeSize badgeSize() const { return _size; }
  bool dot() const { return _dot; }
  // The pill's inner padding: left/right and top/bottom.
  QMargins padding() const;
  // The label as drawn at the current width (cut with an ellipsis when short of room).
  QString shownLabel() const;
  // The tone colour in the theme in force.
  QColor color() const { return toneColor(_tone); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  int lineHeight() const;
  int textLeft() const;

  QString _label;
  StatusTone _tone;
  BadgeSize _size;
  bool _dot;
};

// The panel that stands in for a list or detail view whose load failed.
class DataError : public QWidget {
  Q_OBJECT
public:
  DataError(AppState &appState, std::optional<QString> message = std::nullopt,
            std::function<void()> onRetry = {}, QWidget *parent = nullptr);

  // "Couldn't load this".
  static QString titleText(const AppState &appState);
  // The message trimmed when it has any text, else the default sentence.
  static QString messageText(const AppState &appState, const std::optional<QString> &message);
  // "Try again".
  static QString retryText(const AppState &appState);

  QLabel *titleLabel() const { return _title; }
  QLabel *messageLabel() const { return _message; }
  // Null without onRetry.
  QPushButton *retryButton() const { return _retry; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QLabel *_title = nullptr;
  QLabel *_message = nullptr;
  QPushButton *_retry = nullptr;
};

// The floating add button. It floats over its parent, 16 px from the right and bottom edges,
// and is shown only on windows narrower than expanded.
class Fab : public QAbstractButton {
  Q_OBJECT
public:
  Fab(const QString &label, KitIcon icon, std::function<void()> onPressed,
      QWidget *parent = nullptr);

  static constexpr int kSide = 56;
  static constexpr int kMargin = 16;

  QString label() const { return _label; }
  // Whether the window's size class lets the button show.
  bool wanted() const { return _wanted; }

  QSize sizeHint() const override { return {kSide, kSide}; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  void place();
  void follow(WindowSize size);

  QString _label;
  KitIcon _icon;
  bool _wanted = false;
  QPointer<QWidget> _host;
};

} // namespace kordal
