/*
 * Small widgets and helpers for the kitchen display board. BoardFullscreen binds lazily to the
 * board's window, records its fullscreen state at initFullscreen and restores that state on leave.
 * BoardOfflineStrip shows a tinted notice with the time of the saved copy, and BoardLocked is a
 * centred lock page. BoardFigure is a single text that shrinks its font to fit its width, and
 * BoardButton is a tool button with a selected highlight and an optional corner dot.
 * applyBoardTextScale restyles the board for a combined text factor, skipping work when the cached
 * factor has not changed.
 */
#include "features/kds/kds_board_parts.h"

#include "app_state/app_state.h"
#include "features/kds/kds_texts.h"
#include "features/kds/model/kds_model.h"
#include "platform/window_control.h"
#include "ui/ui_icons.h"
#include "ui/ui_responsive.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace kordal {

// ---------------------------------------------------------------------------- full screen

WindowControl *BoardFullscreen::_control() {
  // The lookup is retried on every call until the board has a window with a control, then the
  // result is cached.
  if (!_window && _board && _board->window())
    _window = WindowControl::of(_board->window()->windowHandle());
  return _window;
}

// Must run before toggleFullscreen so that leaveFullscreen restores the window's original state.
void BoardFullscreen::initFullscreen() {
  if (WindowControl *control = _control()) _wasFullscreen = control->isFullScreen();
}

void BoardFullscreen::toggleFullscreen() {
  // The flag flips even when no control is found, so it tracks what the board asked for, not what
  // the window did.
  _isFullscreen = !_isFullscreen;
  if (WindowControl *control = _control()) control->setFullScreen(_isFullscreen);
}

void BoardFullscreen::leaveFullscreen() {
  // Does nothing unless the board turned fullscreen on. It restores the state recorded at
  // initFullscreen, which can itself be fullscreen.
  if (!_isFullscreen) return;
  if (WindowControl *control = _control()) control->setFullScreen(_wasFullscreen);
}

// ---------------------------------------------------------------------------- offline strip

BoardOfflineStrip::BoardOfflineStrip(AppState &appState, std::optional<QDateTime> savedAt,
                                     bool dark, double scale, QWidget *parent)
    : QWidget(parent), _appState(appState), _dark(dark) {
  setObjectName(QStringLiteral("board-offline"));
  // A light red on dark boards, the theme's error colour otherwise; paintEvent uses the same base
  // colour for the tint.
  const QColor ink = dark ? QColor(BoardColor::lightRed) : themeColor(ColorRole::error);
  auto *icon = new QLabel;
  const int side = int(24 * scale);
  icon->setPixmap(boardIcon(BoardIcon::cloudOff, ink).pixmap(side, side));
  _text = new QLabel;
  _text->setTextFormat(Qt::PlainText);
  _text->setWordWrap(true);
  setKitFont(_text, 15, 900);
  QPalette palette = _text->palette();
  palette.setColor(QPalette::WindowText, dark ? QColor(Qt::white) : ink);
  _text->setPalette(palette);
  auto *row = new QHBoxLayout(this);
  // Side padding follows the page padding for the window size, times the board scale.
  const int side2 = int(pagePadding(windowSizeOf(parent), 1.0) * scale);
  row->setContentsMargins(side2, int(12 * scale), side2, int(12 * scale));
  row->setSpacing(Spacing::md);
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addWidget(_text, 1);
  // Fills the text through setSavedAt so the constructor and later updates share one format.
  setSavedAt(savedAt);
}

void BoardOfflineStrip::setSavedAt(const std::optional<QDateTime> &savedAt) {
  // The text reads offline, a dash, the saved-copy text and its time (or the "never" text when no
  // time is given), then the check-with-counter text.
  const QString when = savedAt ? boardTime(*savedAt) : _appState.bilingual(KdsText::never);
  _text->setText(_appState.bilingual(KdsText::offline) + QStringLiteral(" — ") +
                 _appState.bilingual(KdsText::savedCopy) + u' ' + when + QStringLiteral(". ") +
                 _appState.bilingual(KdsText::checkWithCounter));
}

QString BoardOfflineStrip::text() const { return _text->text(); }

void BoardOfflineStrip::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QColor base = _dark ? QColor(BoardColor::lightRed) : themeColor(ColorRole::error);
  // Tints the whole strip at 28% opacity on dark boards and 16% on light ones.
  p.fillRect(rect(), withOpacity(base, _dark ? 0.28 : 0.16));
}

// ---------------------------------------------------------------------------- locked page

BoardLocked::BoardLocked(const QString &title, const QString &message, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("board-locked-page"));
  auto *heading = new QLabel(title);
  heading->setTextFormat(Qt::PlainText);
  setTextRole(heading, TextRole::title);
  auto *icon = new QLabel;
  icon->setPixmap(kitIcon(KitIcon::lock, QColor(BoardColor::grey)).pixmap(44, 44));
  icon->setAlignment(Qt::AlignCenter);
  auto *text = new QLabel(message);
  text->setObjectName(QStringLiteral("board-locked"));
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  setInk(text, ColorRole::secondaryText);
  auto *column = new QVBoxLayout(this);
  // Padding follows the page padding for the parent window's size, unscaled.
  const int pad = int(pagePadding(windowSizeOf(parent), 1.0));
  column->setContentsMargins(pad, pad, pad, pad);
  column->addWidget(heading);
  column->addStretch(1);
  column->addWidget(icon);
  column->addSpacing(14);
  column->addWidget(text);
  column->addStretch(1);
}

// ---------------------------------------------------------------------------- figure

BoardFigure::BoardFigure(const QString &text, double pixels, QColor color, QWidget *parent)
    : QWidget(parent), _text(text), _pixels(pixels), _color(color) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(text);
}

void BoardFigure::setColor(QColor color) {
  if (color == _color) return;
  _color = color;
  update();
}

namespace {
// Rounds to the nearest pixel with a floor of 6; for example 13.6 becomes 14 and 4.0 becomes 6.
QFont boardFigureFont(double pixels) {
  QFont font;
  font.setFamilies(kitFontFamilies());
  font.setPixelSize(std::max(6, int(pixels + 0.5)));
  font.setWeight(QFont::Black);
  return font;
}
} // namespace

QSize BoardFigure::sizeHint() const {
  QFont font = boardFigureFont(_pixels);
  const QFontMetricsF metrics(font);
  // The full text width plus a 2-pixel margin on each axis.
  return {int(metrics.horizontalAdvance(_text)) + 2, int(metrics.height()) + 2};
}

// A minimum width of 0 lets layouts squeeze the figure; paintEvent then shrinks the font to fit.
QSize BoardFigure::minimumSizeHint() const { return {0, sizeHint().height()}; }

void BoardFigure::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont font = boardFigureFont(_pixels);
  const double wide = QFontMetricsF(font).horizontalAdvance(_text);
  // The font shrinks in proportion to the lack of room: text 200 wide in a 150-wide widget at 40
  // px is drawn at 30 px. The wide > 0 check avoids dividing by zero for empty text.
  if (wide > width() && wide > 0)
    font.setPixelSize(std::max(6, int(font.pixelSize() * width() / wide)));
  p.setFont(font);
  p.setPen(_color);
  p.drawText(rect(), Qt::AlignCenter, _text);
}

// ---------------------------------------------------------------------------- button

BoardButton::BoardButton(const QString &key, QWidget *parent) : QToolButton(parent) {
  setObjectName(key);
  setAutoRaise(true);
  setIconSize(QSize(22, 22));
  setCursor(Qt::PointingHandCursor);
}

// The icon and tooltip are set on every call, but a repaint is requested only when the selection
// changes.
void BoardButton::setLook(const QIcon &icon, const QString &tooltip, bool selected) {
  setIcon(icon);
  setToolTip(tooltip);
  setAccessibleName(tooltip);
  if (selected != _selected) {
    _selected = selected;
    update();
  }
}

void BoardButton::setDot(bool dot, QColor color) {
  if (dot == _dot && color == _dotColor) return;
  _dot = dot;
  _dotColor = color;
  update();
}

// The highlight is painted before the base button so it sits under the icon, and the dot after so
// it sits on top. An invalid dot colour falls back to the error colour.
void BoardButton::paintEvent(QPaintEvent *event) {
  if (_selected) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(themeColor(ColorRole::primary), 0.18));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), Radius::sm, Radius::sm);
  }
  QToolButton::paintEvent(event);
  if (_dot) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(_dotColor.isValid() ? _dotColor : themeColor(ColorRole::error));
    p.drawEllipse(QRectF(width() - 12, 3, 9, 9));
  }
}

// ---------------------------------------------------------------------------- text scale

double applyBoardTextScale(QWidget *board, const AppState &appState, double extra,
                           double *applied) {
  // Combines the app text factor, the large-screen scale and extra. Example: 1.2 × 1.25 × 1 gives
  // 1.5. When applied is given and already holds the factor, restyling is skipped.
  const double appFactor = textScaleFactor(systemTextScale(), appState.textScale());
  const double large = largeScreenScale(windowSizeOf(board));
  const double factor = appFactor * large * extra;
  if (!applied || *applied != factor) {
    if (applied) *applied = factor;
    // When the large-screen scale and extra together leave the app factor unchanged, the board's
    // own stylesheet is cleared so the board follows the app's styling.
    if (factor == appFactor) {
      board->setStyleSheet(QString());
    } else {
      board->setStyleSheet(themeFor(appState.themeMode()).styleSheet(factor));
    }
    QFont font;
    font.setFamilies(kitFontFamilies());
    font.setPixelSize(scaledFontPixels(TextSize::bodyMedium, factor));
    board->setFont(font);
  }
  // The return value uses the board's current text scale, floored at 1, rather than factor.
  return std::max(textScaleOf(board), 1.0) * large * extra;
}

} // namespace kordal

#include "moc_kds_board_parts.cpp"
