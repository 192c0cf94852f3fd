/*
 * Builds the dashboard page inside a scroll area and rebuilds it whole when the watched state
 * (locale, snapshot, refreshing flag, session) changes or a resize yields a different Layout.
 * _layoutFor turns a width into column counts and flags. _build reads the current snapshot, stacks
 * the cards in one column and swaps the new page into the scroll area, keeping the scroll
 * position. F5 starts a refresh unless one is running.
 */
#include "features/dashboard/dashboard.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/responsive.h"
#include "features/dashboard/dashboard_cards.h"
#include "features/reports/reports.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_spinner.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace kordal {
namespace {

// Places cards row-major: with 3 cards and 2 columns, cards 0 and 1 fill row 0 and card 2 sits at
// row 1, column 0. Equal stretch keeps the columns the same width.
QWidget *dashboardRowOf(const QList<QWidget *> &cards, int columns, int gap) {
  auto *w = new QWidget;
  auto *grid = new QGridLayout(w);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(gap);
  for (int i = 0; i < cards.size(); ++i)
    grid->addWidget(cards[i], i / columns, i % columns, Qt::AlignTop);
  for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
  return w;
}

} // namespace

DashboardScreen::DashboardScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("dashboard-screen"));
  _scroll = new QScrollArea(this);
  _scroll->setObjectName(QStringLiteral("dashboard-scroll"));
  _scroll->setWidgetResizable(true);
  _scroll->setFrameShape(QFrame::NoFrame);
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _spinner = new Spinner(24, 2.5, this);
  _spinner->setObjectName(QStringLiteral("dashboard-refresh-spinner"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(_scroll);

  auto *refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
  refresh->setContext(Qt::WidgetWithChildrenShortcut);
  connect(refresh, &QShortcut::activated, this, [this] { _refresh(); });

  // The selector picks the four values the page depends on, and the second callback rebuilds the
  // page for them.
  _slice = std::make_unique<StateSlice<Watched>>(
      this, state,
      [](const AppState &s) {
        return Watched{s.locale(), s.dashboard(), s.refreshing(), s.session()};
      },
      [this](const Watched &) { _build(); });
  // Before any resize, a width of 1280 sets a starting layout so the constructor can build once.
  _layout = _layoutFor(1280);
  _build();
}

DashboardScreen::~DashboardScreen() = default;

// Loading means no data yet: a missing or empty snapshot while a refresh runs. Once data exists, a
// later refresh keeps the old content instead of showing placeholders.
bool DashboardScreen::loading() const {
  const JsonPtr &snapshot = _state.dashboard();
  return (!snapshot || jsonMapRef(*snapshot).empty()) && _state.refreshing();
}

void DashboardScreen::_refresh() {
  // Ignored while a refresh is already running, so repeated F5 presses don't stack requests.
  if (_state.refreshing()) return;
  fireAndForget(_state.refreshAll(), QStringLiteral("dashboard refresh"));
}

DashboardScreen::Layout DashboardScreen::_layoutFor(int width) const {
  const double scale = textScaleOf(this);
  const double padding = pagePadding(windowSizeForWidth(width), scale);
  const double content = width - 2 * padding;
  Layout l;
  l.metricColumns = metricColumns(content, scale);
  l.cardColumns = threeCardColumns(content, scale);
  l.trendBeside = trendRowSideBySide(content);
  l.byUserWide = byUserWide(content - 2 * 16, scale);
  l.newOrderShown = isAtLeast(windowSizeForWidth(width), WindowSize::medium);
  return l;
}

void DashboardScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  _spinner->move(width() - _spinner->width() - 12, 12);
  _spinner->raise();
  const Layout next = _layoutFor(event->size().width());
  // A resize within one layout only moves the spinner. The page is rebuilt only when a column
  // count or flag changes.
  if (next == _layout) return;
  _layout = next;
  _build();
}

void DashboardScreen::_build() {
  ++_builds;
  _spinner->setVisible(_state.refreshing());
  const JsonPtr snapshotPtr = _state.dashboard();
  static const Json empty = Json::object();
  const Json &snapshot = snapshotPtr ? jsonMapRef(*snapshotPtr) : empty;
  // animate stays true until a build with loaded data has run, so the entry animation plays on the
  // first real content and not on each rebuild.
  const DashboardInputs in{_state, snapshot, loading(), !_entered};
  if (!in.loading) _entered = true;
  const QList<DaySales> days = dailySales(snapshot);

  auto *content = new QWidget;
  content->setObjectName(QStringLiteral("dashboard-content"));
  auto *column = new QVBoxLayout(content);
  const int padding = static_cast<int>(pagePadding(this));
  column->setContentsMargins(padding, 22, padding, 36);
  column->setSpacing(16);
  column->addWidget(dashboardHeader(_state, _layout.newOrderShown));
  column->addSpacing(4);
  column->addWidget(dashboardMetricGrid(in, days, _layout.metricColumns));

  // The outlet cash card: with a snapshot, or as a placeholder while the first data loads.
  const std::optional<OutletCash> cash = OutletCash::fromJson(jsonAt(snapshot, "outletCash"));
  if (cash || in.loading) {
    // The new blocks take the columns of the ones they replace: no re-layout after a refresh.
    const QWidget *old = _scroll->widget();
    const auto *oldBlocks = old ? old->findChild<OutletCashBlocks *>() : nullptr;
    OutletCashCardParts parts =
        outletCashCardParts(_state, cash, in.loading, oldBlocks ? oldBlocks->width() : 0);
    auto *card = new DashboardPanel(parts.title, parts.subtitle, parts.body, parts.trailing);
    card->setObjectName(QStringLiteral("dashboard-outlet-cash"));
    column->addWidget(card);
  }
  const std::optional<QList<UserDayRow>> rows = userDayRows(snapshot);
  // While loading without rows, the card is built from an empty list as its placeholder.
  if (rows || in.loading)
    column->addWidget(todayByUserCard(in, rows.value_or(QList<UserDayRow>{}), _layout.byUserWide));

  QWidget *trend = salesTrendCard(in, days);
  QWidget *status = orderStatusCard(in);
  if (_layout.trendBeside) {
    auto *pair = new QWidget;
    auto *row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(trend, 2, Qt::AlignTop);
    row->addWidget(status, 1, Qt::AlignTop);
    column->addWidget(pair);
  } else {
    column->addWidget(trend);
    column->addWidget(status);
  }
  column->addWidget(
      dashboardRowOf({topItemsCard(in, _slots), orderTypeCard(in), quickActionsCard(_state)},
                     _layout.cardColumns, 16));
  column->addWidget(recentOrdersCard(in));
  column->addStretch(1);

  QWidget *page = content;
  // While loading, the content is wrapped in a SkeletonTheme.
  if (in.loading) page = new SkeletonTheme(content);
  // The scroll offset is read before setWidget replaces the page and restored after, so a rebuild
  // from a refresh keeps the reader's place.
  const int scrolled = _scroll->verticalScrollBar() ? _scroll->verticalScrollBar()->value() : 0;
  _scroll->setWidget(page); // deletes the previous content
  _scroll->verticalScrollBar()->setValue(scrolled);
}

} // namespace kordal
