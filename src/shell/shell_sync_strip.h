#pragma once
// The refresh button of the desktop top bar and the sync strip under the top bar.

#include <QColor>
#include <QToolButton>
#include <QWidget>

class QLabel;
class QPushButton;
class QVariantAnimation;

namespace kordal {

class AppState;
class Spinner;

namespace detail {

// "top-refresh": runs a manual refresh and reports its outcome in a message bar.
class RefreshButton : public QToolButton {
  Q_OBJECT
public:
  explicit RefreshButton(AppState &appState, QWidget *parent = nullptr);
  bool spinning() const;

Q_SIGNALS:
  // After the message bar of a finished refresh was shown.
  void refreshEnded(bool result);

private:
  void _update();

  AppState &_appState;
  Spinner *_spinner;
};

// Online state, saved time and queued count, with the "Sync" button.
class SyncStrip : public QWidget {
  Q_OBJECT
public:
  explicit SyncStrip(AppState &appState, QWidget *parent = nullptr);

  QString text() const;
  bool showsOnline() const { return _online; }
  QPushButton *syncButton() const { return _sync; }
  // The background colour painted now (animated towards the state's).
  QColor background() const { return _background; }
  // Short-window layout (38 high, compact button).
  void setShort(bool isShort);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  void _update();

  AppState &_appState;
  QLabel *_icon;
  QLabel *_line;
  QPushButton *_sync;
  Spinner *_spinner;
  QVariantAnimation *_tint;
  QColor _background;
  bool _online = true;
  bool _first = true;
  bool _short = false;
};

} // namespace detail
} // namespace kordal
