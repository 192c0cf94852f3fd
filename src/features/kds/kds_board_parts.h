#pragma once
// Pieces both display boards are made of, public for the menu board too: the full-screen
// behaviour (BoardFullscreen), the offline strip, the locked page, the big shrink-to-fit
// number, the boards' icon buttons, their fixed colours and their text scale.

#include "features/kds/kds_icons.h"
#include "ui/ui_tile_grid.h"

#include <QColor>
#include <QDateTime>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace kordal {

class AppState;
class WindowControl;

// Colours the boards name (the customer board's dark page and its accents).
namespace BoardColor {
inline constexpr QRgb darkPage = 0xFF0B0F0C;
inline constexpr QRgb darkRule = 0xFF2A3630;
inline constexpr QRgb darkPanel = 0xFF161D18;
inline constexpr QRgb darkCard = 0xFF202B25;
inline constexpr QRgb green = 0xFF34A96B;
inline constexpr QRgb blue = 0xFF6FA8DC;
inline constexpr QRgb lightRed = 0xFFE77F70;
inline constexpr QRgb amber = 0xFFA8582A;
inline constexpr QRgb darkGreen = 0xFF294035;
inline constexpr QRgb readyGreen = 0xFF3F6B4D;
inline constexpr QRgb grey = 0xFF6C776F;
inline constexpr QRgb dim = 0xFF9AA59D;
} // namespace BoardColor

// Puts the window into full screen from a board and gives it back as found when the board
// closes. The window is driven only through its WindowControl; without one nothing happens.
class BoardFullscreen {
public:
  explicit BoardFullscreen(QWidget *board) : _board(board) {}

  // When the board opens (shown in its window): remembers whether the window was full screen.
  void initFullscreen();
  // The full-screen button: flips isFullscreen, then asks the window.
  void toggleFullscreen();
  // When the board closes: the window's earlier state, when the board put it in full screen.
  void leaveFullscreen();

  bool isFullscreen() const { return _isFullscreen; }
  bool wasFullscreen() const { return _wasFullscreen; }

private:
  WindowControl *_control();

  QPointer<QWidget> _board;
  QPointer<WindowControl> _window;
  bool _isFullscreen = false;
  bool _wasFullscreen = false;
};

// The strip "OFFLINE — these tickets are a saved copy, …" (key "board-offline").
class BoardOfflineStrip : public QWidget {
  Q_OBJECT
public:
  BoardOfflineStrip(AppState &appState, std::optional<QDateTime> savedAt, bool dark, double scale,
                    QWidget *parent = nullptr);
  void setSavedAt(const std::optional<QDateTime> &savedAt);
  QString text() const;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  AppState &_appState;
  bool _dark;
  QLabel *_text = nullptr;
};

// The page shown instead of a board to a user who may not see orders; the message carries
// the key "board-locked".
class BoardLocked : public QWidget {
  Q_OBJECT
public:
  BoardLocked(const QString &title, const QString &message, QWidget *parent = nullptr);
};

// A bold number drawn at a pixel size (the caller scales it), shrunk to fit its width.
class BoardFigure : public QWidget {
  Q_OBJECT
public:
  BoardFigure(const QString &text, double pixels, QColor color, QWidget *parent = nullptr);
  QString text() const { return _text; }
  void setColor(QColor color);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QString _text;
  double _pixels;
  QColor _color;
};

// A board's icon button: its tooltip as the accessible name; "selected" draws the primary
// colour at 18 % behind the icon.
class BoardButton : public QToolButton {
  Q_OBJECT
public:
  BoardButton(const QString &key, QWidget *parent = nullptr);
  void setLook(const QIcon &icon, const QString &tooltip, bool selected);
  bool selected() const { return _selected; }
  // The small dot in the corner (the kitchen printers' warning).
  void setDot(bool dot, QColor color = {});
  bool dot() const { return _dot; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  bool _selected = false;
  bool _dot = false;
  QColor _dotColor;
};

// Tiles in rows: columns from the width, every tile (width − (n − 1) × gap) / n wide, rows
// as tall as their tallest tile, gap between tiles and rows.
class BoardTileLayout : public TileGridLayout {
public:
  BoardTileLayout(std::function<int(int width)> columnsFor, int gap, QWidget *parent = nullptr)
      : TileGridLayout(std::move(columnsFor), gap, 200, parent) {}
};

// The board's text factor: the app's factor × 1.3 on extra-large windows × extra. Set on the
// board's own subtree as the kit's style sheet at that factor (never on the window); gives the
// length scale (at least 1 before the extra).
double applyBoardTextScale(QWidget *board, const AppState &appState, double extra, double *applied);

} // namespace kordal
