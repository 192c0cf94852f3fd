/*
 * Shows the cached POS menu as a large painted board under a header with back, title, saved-time
 * subtitle and full-screen toggle, or shows an empty panel with a sync button when the menu has no
 * items. The screen's _update reads the locale, menu, saved time and online flag from AppState,
 * runs through followState whenever these change, and passes groups to MenuBoardView. The view
 * works out each group's top and the scroll range in _relayout, and paintEvent repeats the same
 * height arithmetic (title, gap, rule, then rows times line height) to draw only the rows inside
 * the dirty rectangle. Full screen is entered on the first show and left when the screen is
 * destroyed.
 */
#include "features/menu_board/menu_board_screen.h"

#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "core/async.h"
#include "features/menu_board/menu_board_texts.h"
#include "ui/ui_icons.h"
#include "ui/ui_navigator.h"
#include "ui/ui_responsive.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

namespace kordal {

namespace {

// Pixel measures used by both _relayout and paintEvent; they must agree, or the scroll range and
// the painted groups drift apart.
constexpr double kBoardRule = 2;
constexpr double kBoardRuleGap = 6;
constexpr double kBoardLinePadding = 9;
constexpr double kBoardPriceGap = 14;

// The line height is measured with the heavier weight-900 font used for prices, plus padding above
// and below.
double boardLineHeight(int base) {
  return QFontMetricsF(kitFont(base, 900)).height() + 2 * kBoardLinePadding;
}

// The same font as paintEvent's titleFont, 8 points above the base size.
double boardTitleHeight(int base) { return QFontMetricsF(kitFont(base + 8, 900)).height(); }

} // namespace

namespace detail {

// ---------------------------------------------------------------------------- view

MenuBoardView::MenuBoardView(QWidget *parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("menu-board-view"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // paintEvent never fills the background, and with auto-fill off whatever is painted behind the
  // viewport shows through.
  viewport()->setAutoFillBackground(false);
}

int MenuBoardView::baseFontSize() const { return menuBoardFontSize(windowSizeOf(this)); }

void MenuBoardView::setGroups(std::vector<MenuBoardGroup> groups) {
  _groups = std::move(groups);
  // The layout is redone before the repaint so group tops and the scroll range already match the
  // new groups.
  _relayout();
  viewport()->update();
}

int MenuBoardView::contentHeight() const { return _height; }

void MenuBoardView::_relayout() {
  const MenuBoardLayout grid = layout();
  const int base = baseFontSize();
  const double line = boardLineHeight(base);
  const double title = boardTitleHeight(base);
  double y = MenuBoardLayout::topPadding;
  _groupTops.clear();
  for (std::size_t g = 0; g < _groups.size(); ++g) {
    // The gap is added only between groups, never above the first.
    if (g > 0) y += MenuBoardLayout::groupGap;
    _groupTops.push_back(int(y));
    y += title + kBoardRuleGap + kBoardRule;
    // Rounds up: 5 items in 2 columns need 3 rows.
    const int rows = int((_groups[g].items.size() + grid.columns - 1) / grid.columns);
    y += rows * line;
  }
  y += MenuBoardLayout::bottomPadding;
  // Rounding up keeps a fractional last pixel inside the scroll range.
  _height = int(std::ceil(y));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(int(line));
  // The maximum scroll is content height minus viewport height; content shorter than the viewport
  // gives a range of 0, so the board does not scroll.
  verticalScrollBar()->setRange(0, std::max(0, _height - viewport()->height()));
}

void MenuBoardView::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  // A resize can change the column count and the size-class font, and with them every row count
  // and group top.
  _relayout();
}

void MenuBoardView::paintEvent(QPaintEvent *event) {
  QPainter p(viewport());
  p.setRenderHint(QPainter::Antialiasing);
  const MenuBoardLayout grid = layout();
  const int base = baseFontSize();
  const QFont titleFont = kitFont(base + 8, 900);
  const QFont nameFont = kitFont(base, 700);
  const QFont priceFont = kitFont(base, 900);
  const QFontMetricsF titleMetrics(titleFont);
  const QFontMetricsF nameMetrics(nameFont);
  const QFontMetricsF priceMetrics(priceFont);
  const double line = boardLineHeight(base);
  const double title = boardTitleHeight(base);
  const QColor accent = themeColor(ColorRole::primary);
  const QColor ink = themeColor(ColorRole::onSurface);
  const int scroll = verticalScrollBar()->value();
  const QRect area = event->rect();
  // Stops at the shorter of the two lists, so a group without a stored top is never drawn.
  for (std::size_t g = 0; g < _groups.size() && g < _groupTops.size(); ++g) {
    const MenuBoardGroup &group = _groups[g];
    // Subtracting the scroll value turns the stored content y into viewport y.
    const double top = _groupTops[g] - scroll;
    const int rows = int((group.items.size() + grid.columns - 1) / grid.columns);
    const double bottom = top + title + kBoardRuleGap + kBoardRule + rows * line;
    // Groups entirely above or below the dirty rectangle are skipped.
    if (bottom < area.top() || top > area.bottom()) continue;
    const double left = MenuBoardLayout::sidePadding;
    // Title and rule span the viewport width less the side padding on both sides.
    const double width = viewport()->width() - 2 * MenuBoardLayout::sidePadding;
    p.setPen(accent);
    p.setFont(titleFont);
    p.drawText(QPointF(left, top + titleMetrics.ascent()),
               titleMetrics.elidedText(group.title, Qt::ElideRight, width));
    p.fillRect(QRectF(left, top + title + kBoardRuleGap, width, kBoardRule),
               withOpacity(accent, 0.6));
    const double linesTop = top + title + kBoardRuleGap + kBoardRule;
    // Only rows that meet the dirty rectangle are drawn; with a line height of 40 and lines
    // starting at -100, a rectangle from 0 to 300 gives rows 2 to 10, capped at the last row; a
    // group starting below the top gives a negative value that is raised to 0.
    const int firstRow = std::max(0, int((area.top() - linesTop) / line));
    const int lastRow = std::min(rows - 1, int((area.bottom() - linesTop) / line));
    for (int row = firstRow; row <= lastRow; ++row) {
      const double y = linesTop + row * line;
      // Name and price share one baseline taken from the price font's ascent.
      const double baseline = y + kBoardLinePadding + priceMetrics.ascent();
      for (int col = 0; col < grid.columns; ++col) {
        // Items fill row by row: with 3 columns, items 0, 1 and 2 make the first row, left to
        // right.
        const std::size_t index = std::size_t(row) * grid.columns + col;
        // The last row can be partial, so the remaining columns are left empty.
        if (index >= group.items.size()) break;
        const Json &item = group.items[index];
        const double x = left + col * (grid.itemWidth + MenuBoardLayout::lineGap);
        const QString price = menuBoardPriceText(menuBoardPrice(item));
        const double priceWidth = priceMetrics.horizontalAdvance(price);
        p.setFont(priceFont);
        p.setPen(ink);
        // The price is right-aligned to the column's right edge.
        p.drawText(QPointF(x + grid.itemWidth - priceWidth, baseline), price);
        // The name gets what is left after the price and kBoardPriceGap, never less than 0, and is
        // elided to fit.
        const double nameWidth = std::max(0.0, grid.itemWidth - priceWidth - kBoardPriceGap);
        p.setFont(nameFont);
        p.drawText(QPointF(x, baseline), nameMetrics.elidedText(jsonText(jsonAt(item, "name")),
                                                                Qt::ElideRight, nameWidth));
      }
    }
  }
}

} // namespace detail

// ---------------------------------------------------------------------------- screen

MenuBoardScreen::MenuBoardScreen(AppState &appState, QWidget *parent)
    : QWidget(parent), _appState(appState), _fullscreen(this) {
  setObjectName(QStringLiteral("menu-board"));
  auto *page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  auto *header = new QHBoxLayout;
  header->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::xl, Spacing::sm);
  header->setSpacing(Spacing::md);
  _back = new QToolButton;
  _back->setObjectName(QStringLiteral("menu-board-back"));
  _back->setIcon(kitIcon(KitIcon::arrowBack, ColorRole::onSurface));
  _back->setAutoRaise(true);
  _back->setIconSize({24, 24});
  header->addWidget(_back, 0, Qt::AlignTop);
  auto *titles = new QVBoxLayout;
  titles->setSpacing(Spacing::xxs);
  _title = new QLabel;
  _title->setObjectName(QStringLiteral("menu-board-title"));
  _title->setTextFormat(Qt::PlainText);
  setKitFont(_title, 30, 900);
  _subtitle = new QLabel;
  _subtitle->setObjectName(QStringLiteral("menu-board-subtitle"));
  _subtitle->setTextFormat(Qt::PlainText);
  setTextRole(_subtitle, TextRole::caption);
  setInk(_subtitle, ColorRole::secondaryText);
  titles->addWidget(_title);
  titles->addWidget(_subtitle);
  header->addLayout(titles, 1);
  _fullscreenButton = new QToolButton;
  _fullscreenButton->setObjectName(QStringLiteral("menu-board-fullscreen"));
  _fullscreenButton->setAutoRaise(true);
  _fullscreenButton->setIconSize({26, 26});
  header->addWidget(_fullscreenButton, 0, Qt::AlignTop);
  page->addLayout(header);

  _board = new detail::MenuBoardView;
  // Board and empty panel both take the stretch; _update shows only one of them at a time.
  page->addWidget(_board, 1);

  _empty = new QWidget;
  _empty->setObjectName(QStringLiteral("menu-board-empty"));
  auto *emptyColumn = new QVBoxLayout(_empty);
  emptyColumn->addStretch(1);
  auto *icon = new QLabel;
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(kitIconPixmap(KitIcon::cloudUpload, themeColor(ColorRole::secondaryText), 64,
                                devicePixelRatioF()));
  emptyColumn->addWidget(icon);
  _emptyText = new QLabel;
  _emptyText->setTextFormat(Qt::PlainText);
  _emptyText->setAlignment(Qt::AlignCenter);
  _emptyText->setWordWrap(true);
  emptyColumn->addWidget(_emptyText);
  _sync = new QPushButton;
  _sync->setObjectName(QStringLiteral("menu-board-sync"));
  _sync->setIcon(kitIcon(KitIcon::sync, ColorRole::onPrimary));
  setButtonKind(_sync, ButtonKind::primary);
  auto *syncRow = new QHBoxLayout;
  syncRow->addStretch(1);
  syncRow->addWidget(_sync);
  syncRow->addStretch(1);
  emptyColumn->addLayout(syncRow);
  emptyColumn->addStretch(2);
  page->addWidget(_empty, 1);

  // Nothing happens when there is no navigator or it cannot pop.
  connect(_back, &QToolButton::clicked, this, [this] {
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->canPop())
      navigator->popPage(this);
  });
  connect(_fullscreenButton, &QToolButton::clicked, this, &MenuBoardScreen::_toggle);
  connect(_sync, &QPushButton::clicked, this, [this] {
    // The screen does not wait for the sync; a new menu reaches it through the state watch below.
    fireAndForget(_appState.syncOfflineData(false), QStringLiteral("menu board sync"));
  });
  using Inputs = std::tuple<QString, JsonPtr, std::optional<QDateTime>, bool>;
  // _update is tied to the four values this selector reads: locale, POS menu, saved time and
  // online flag.
  followState(
      this, appState,
      [](const AppState &s) {
        return Inputs{s.locale(), s.posMenu(), s.offlineSavedAt(), s.isOnline()};
      },
      [this] { _update(); });
  // One call now fills the texts and the board before any state change arrives.
  _update();
}

// Leaving full screen here keeps the window from staying full screen after the board is gone.
MenuBoardScreen::~MenuBoardScreen() { _fullscreen.leaveFullscreen(); }

void MenuBoardScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Full screen is set up only on the first show; later shows keep the state the user chose.
  if (_shownOnce) return;
  _shownOnce = true;
  _fullscreen.initFullscreen();
}

void MenuBoardScreen::_toggle() {
  _fullscreen.toggleFullscreen();
  // _update swaps the toggle's icon to match the new state.
  _update();
}

// isHidden reflects the explicit setVisible from _update even while the screen itself is not
// shown.
bool MenuBoardScreen::showsEmptyState() const { return !_empty->isHidden(); }

QString MenuBoardScreen::subtitle() const { return _subtitle->text(); }

void MenuBoardScreen::_update() {
  AppState &s = _appState;
  _back->setToolTip(s.bilingual(MenuBoardText::back));
  _title->setText(s.bilingual(MenuBoardText::menu));
  const std::optional<QDateTime> &saved = s.offlineSavedAt();
  // For example "Saved snapshot · 5 Jun, 2:07 PM" when a save time exists, else "Cached menu".
  _subtitle->setText(saved ? s.bilingual(MenuBoardText::savedSnapshot) + QStringLiteral(" · ") +
                                 menuBoardSavedText(*saved)
                           : s.bilingual(MenuBoardText::cachedMenu));
  const bool full = _fullscreen.isFullscreen();
  _fullscreenButton->setIcon(
      kitIcon(full ? KitIcon::fullscreenExit : KitIcon::fullscreen, ColorRole::onSurface));
  _fullscreenButton->setToolTip(s.bilingual(MenuBoardText::fullscreen));
  const JsonPtr menu = s.posMenu();
  // A missing menu reads as an empty object and so leads to the empty state.
  const Json &posMenu = menu ? *menu : Json::object();
  const bool empty = menuBoardItems(posMenu).empty();
  _board->setVisible(!empty);
  _empty->setVisible(empty);
  _emptyText->setText(s.bilingual(MenuBoardText::syncOnce));
  _sync->setText(s.bilingual(MenuBoardText::syncOfflineData));
  // Sync works only online; offline, the button stays visible but disabled.
  _sync->setEnabled(s.isOnline());
  // An empty menu passes an empty list so the view drops the old groups.
  _board->setGroups(empty ? std::vector<MenuBoardGroup>{}
                          : menuBoardGroups(posMenu, s.bilingual(MenuBoardText::more)));
}

} // namespace kordal

#include "moc_menu_board_screen.cpp"
