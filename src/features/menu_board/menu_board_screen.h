#pragma once
// The guests' menu board: every dish of the cached POS menu under its category in large type
// with its whole-taka price, a full-screen switch, and an empty state that syncs the offline
// data. It reads nothing from the network itself.

#include "features/kds/kds_board_parts.h"
#include "features/menu_board/model/menu_board_model.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kordal {

class AppState;

namespace detail {

// The painted board: group titles, rules and dish lines for the body's width.
class MenuBoardView : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit MenuBoardView(QWidget *parent = nullptr);

  void setGroups(std::vector<MenuBoardGroup> groups);
  const std::vector<MenuBoardGroup> &groups() const { return _groups; }
  MenuBoardLayout layout() const { return MenuBoardLayout::forWidth(viewport()->width()); }
  int baseFontSize() const;
  // The content's height at the current width.
  int contentHeight() const;

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void _relayout();

  std::vector<MenuBoardGroup> _groups;
  std::vector<int> _groupTops; // content y of each group's title
  int _height = 0;
};

} // namespace detail

class MenuBoardScreen : public QWidget {
  Q_OBJECT
public:
  explicit MenuBoardScreen(AppState &appState, QWidget *parent = nullptr);
  ~MenuBoardScreen() override;

  BoardFullscreen &fullscreen() { return _fullscreen; }
  detail::MenuBoardView *board() const { return _board; }
  bool showsEmptyState() const;
  QString subtitle() const;
  void _toggle();

protected:
  void showEvent(QShowEvent *event) override;

private:
  void _update();

  AppState &_appState;
  BoardFullscreen _fullscreen;
  bool _shownOnce = false;
  QToolButton *_back = nullptr;
  QLabel *_title = nullptr;
  QLabel *_subtitle = nullptr;
  QToolButton *_fullscreenButton = nullptr;
  detail::MenuBoardView *_board = nullptr;
  QWidget *_empty = nullptr;
  QLabel *_emptyText = nullptr;
  QPushButton *_sync = nullptr;
};

} // namespace kordal
