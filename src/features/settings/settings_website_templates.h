#pragma once
// The pieces of the storefront page that show the catalogue: gradient swatches and strips, the
// template cards, the theme tiles, the responsive tile grid, and the template preview dialog
// with its miniature storefront.

#include "app_state/app_state.h"
#include "features/settings/model/settings_website.h"

#include <QAbstractButton>
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>

class QGridLayout;
class QPushButton;

namespace kordal {

// A rounded box filled with a linear gradient from one colour to another, top-left to
// bottom-right (one colour: a plain fill).
class WebsiteGradientBox : public QWidget {
  Q_OBJECT
public:
  WebsiteGradientBox(QColor from, QColor to, int radius, QWidget *parent = nullptr);
  void setColors(QColor from, QColor to);
  QColor from() const { return _from; }
  QColor to() const { return _to; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QColor _from;
  QColor _to;
  int _radius;
};

// The theme's swatch: 44 × 44, radius 10, its first to its second colour.
WebsiteGradientBox *websiteThemeSwatch(const WebsiteThemeMeta &theme, QWidget *parent = nullptr);
// The template's strip: full width, 56 high, radius 10, its accent to its theme's second colour.
WebsiteGradientBox *websiteTemplateStrip(const WebsiteTemplate &tmpl, QWidget *parent = nullptr);

// One template: strip, name, description, "Preview" and, when editable, "Apply".
class WebsiteTemplateCard : public QWidget {
  Q_OBJECT
public:
  WebsiteTemplateCard(AppState &state, const WebsiteTemplate &tmpl, bool editable,
                      QWidget *parent = nullptr);
  WebsiteGradientBox *strip() const { return _strip; }

Q_SIGNALS:
  void previewRequested();
  void applyRequested();

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  WebsiteGradientBox *_strip = nullptr;
};

// One theme: swatch, name, description; the chosen one framed in the primary colour with a
// check mark. Inert and at 60 % while not editable.
class WebsiteThemeTile : public QAbstractButton {
  Q_OBJECT
public:
  WebsiteThemeTile(AppState &state, const WebsiteThemeMeta &theme, QWidget *parent = nullptr);
  void setSelected(bool selected);
  bool selected() const { return _selected; }
  void setEditable(bool editable);
  QString themeId() const { return _theme.idText(); }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  AppState &_state;
  const WebsiteThemeMeta &_theme;
  bool _selected = false;
};

// Tiles in rows: gridColumns(width, tileWidth, min, max) columns, each row tileHeight high
// (scaledSize of the design height), or square tiles as wide as a column.
class WebsiteTileGrid : public QWidget {
  Q_OBJECT
public:
  WebsiteTileGrid(double tileWidth, int minColumns, int maxColumns, double designHeight,
                  QWidget *parent = nullptr);
  // designHeight 0: square tiles.
  void setTiles(const QList<QWidget *> &tiles);
  const QList<QWidget *> &tiles() const { return _tiles; }
  int columns() const { return _columns; }

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void _arrange(bool force);
  double _tileWidth;
  int _min;
  int _max;
  double _designHeight;
  QGridLayout *_grid = nullptr;
  QList<QWidget *> _tiles;
  int _columns = 0;
  int _tileHeight = 0;
};

namespace detail {

// The miniature storefront of one template (no images): browser bar, announcement strip, hero
// with its call to action and the first three feature titles.
class MiniStorefront : public QWidget {
  Q_OBJECT
public:
  MiniStorefront(AppState &state, const WebsiteTemplate &tmpl, QWidget *parent = nullptr);
  // The chip of the hero's top row and the hero's button: the call to action, else "Order" /
  // "Order Now".
  QString chipText() const { return _chip; }
  QString buttonText() const { return _button; }
  QStringList featureChips() const { return _features; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  struct Geometry;
  Geometry _geometry(int width) const;
  const WebsiteTemplate &_tmpl;
  QString _chip;
  QString _button;
  QStringList _features;
};

// The body of the preview dialog: name, description, the miniature, the note, "Close" and,
// with an apply action, "Apply this template".
class TemplatePreview : public QWidget {
  Q_OBJECT
public:
  TemplatePreview(AppState &state, const WebsiteTemplate &tmpl, std::function<void()> onClose,
                  std::function<void()> onApply = {}, QWidget *parent = nullptr);
  MiniStorefront *miniature() const { return _mini; }

private:
  MiniStorefront *_mini = nullptr;
};

} // namespace detail

// Opens the preview of the template (radius 20, 24 from the window's edges, at most 640 wide);
// true when "Apply this template" closed it. withApply false: "Close" only.
QCoro::Task<bool> showTemplatePreview(QWidget *context, AppState &state, QString templateId,
                                      bool withApply);

} // namespace kordal
