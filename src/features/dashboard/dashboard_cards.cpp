/*
 * Builds the dashboard page's cards as widgets without a parent, for the page to place. Each card
 * function reads DashboardInputs (the app state, the snapshot, the loading flag and the animate
 * flag). It shows skeleton shapes while loading, a centred message when there is no data, and
 * otherwise a chart, table or list, all wrapped in a DashboardPanel with bilingual titles. Buttons
 * keep a pointer to AppState and, when pressed, switch pages or start an offline sync. Every
 * widget gets an object name so styles and lookups can find it.
 */
#include "features/dashboard/dashboard_cards.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/number_format.h"
#include "features/dashboard/dashboard_labels.h"
#include "features/dashboard/dashboard_texts.h"
#include "ui/ui_charts.h"
#include "ui/ui_divider.h"
#include "ui/ui_icons.h"
#include "ui/ui_motion.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {
namespace {

// Turns a Latin-1 literal into the QString that object names need.
QString key(const char *name) { return QString::fromLatin1(name); }

// Optionally names the label and, when muted, paints it in the secondary text colour.
KitLabel *dashLabel(const QString &text, TextRole role, const char *name = nullptr,
                    bool muted = false) {
  auto *label = new KitLabel(text, role);
  if (name) label->setObjectName(key(name));
  if (muted) setInk(label, ColorRole::secondaryText);
  return label;
}

// Installs a zero-margin layout on w. Callers that need padding set margins on the returned layout
// afterwards.
QVBoxLayout *column(QWidget *w, int spacing = 0) {
  auto *layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

QHBoxLayout *row(QWidget *w, int spacing = 0) {
  auto *layout = new QHBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

// The change chip: the tone at 12 % behind an arrow and the percentage.
class DeltaChipWidget : public QWidget {
public:
  // deltaChip supplies the direction and the text. The "up" property lets styles and lookups tell
  // the two directions apart.
  explicit DeltaChipWidget(double change) : _chip(deltaChip(change)) {
    setObjectName(key("dashboard-delta-chip"));
    setProperty("up", _chip.up);
    auto *layout = row(this, Spacing::xxs);
    layout->setContentsMargins(Spacing::sm, Spacing::xxs, Spacing::sm, Spacing::xxs);
    auto *text = dashLabel((_chip.up ? QStringLiteral("↑ ") : QStringLiteral("↓ ")) + _chip.text,
                           TextRole::caption, "dashboard-delta-text");
    QPalette p = text->palette();
    // The text uses the same tone as the fill, so the arrow and the percentage match the tinted
    // pill behind them.
    p.setColor(QPalette::WindowText, tone());
    text->setPalette(p);
    layout->addWidget(text);
  }
  // The tone is looked up in the palette on each call, so a repaint after a palette change picks
  // up the new colours.
  QColor tone() const {
    const ChartPalette &palette = ChartPalette::of(this);
    return _chip.up ? palette.positive : palette.negative;
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(tone(), 0.12));
    // A corner radius of half the height makes both ends fully round whatever the chip's width.
    painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
  }

private:
  DeltaChip _chip;
};

QWidget *metricCard(const QString &name, const QString &label, const QString &value, KitIcon icon,
                    QColor accent, const QString &hint, std::optional<double> change,
                    const std::vector<double> *spark) {
  // Passing an empty title makes the panel skip its head row, leaving only the vertical layout for
  // this card's content.
  auto *card = new DashboardPanel({}, {}, nullptr);
  card->setObjectName(QStringLiteral("dashboard-metric-") + name);
  // The cast relies on DashboardPanel's constructor installing a QVBoxLayout through column();
  // changing that layout type would give a null layout here.
  auto *layout = qobject_cast<QVBoxLayout *>(card->layout());
  auto *top = new QWidget;
  auto *topRow = row(top);
  topRow->addWidget(new IconSquare(
      icon, [accent] { return accent; }, 36, Radius::sm, 0.14, 20));
  topRow->addStretch(1);
  // The chip appears only when dayChange produced a value.
  if (change) topRow->addWidget(new DeltaChipWidget(*change));
  layout->addWidget(top);
  layout->addSpacing(Spacing::sm);
  layout->addWidget(dashLabel(label, TextRole::caption, "dashboard-metric-label", true));
  layout->addWidget(dashLabel(value, TextRole::figure, "dashboard-metric-value"));
  layout->addWidget(dashLabel(hint, TextRole::caption, "dashboard-metric-hint", true));
  // The pointer is only read during this call, so the grid's local vector may go away once the
  // card is built.
  if (spark) {
    auto *line = new Sparkline(*spark, 26);
    line->setObjectName(key("dashboard-sparkline"));
    layout->addWidget(line);
  }
  layout->addStretch(1);
  return card;
}

QWidget *donutSkeleton() {
  auto *w = new QWidget;
  auto *layout = row(w, Spacing::lg);
  layout->addWidget(new Skeleton(scaledSize(w, 120), scaledSize(w, 120), 0, SkeletonShape::circle));
  auto *lines = new QWidget;
  auto *linesLayout = column(lines, Spacing::sm);
  for (int i = 0; i < 4; ++i) linesLayout->addWidget(new Skeleton(std::nullopt, 10, 5));
  layout->addWidget(lines, 1);
  return w;
}

// Three pairs of thick and thin bars in place of the order-type bar list.
QWidget *barListSkeleton() {
  auto *w = new QWidget;
  auto *layout = column(w, Spacing::md);
  for (int i = 0; i < 3; ++i) {
    layout->addWidget(new Skeleton(std::nullopt, 12, 6));
    layout->addWidget(new Skeleton(std::nullopt, 8, 4));
  }
  return w;
}

// Prefixes the multiplication sign, so a segment value of 12 reads "×12".
QString timesCountText(const DonutSegment &segment) {
  QString text = wholeNumberText(segment.value);
  text.prepend(QChar(0x00D7));
  return text;
}

QString soldAcross(AppState &state, qsizetype count) {
  return state.bilingual(DashboardText::soldAcrossTop).arg(count);
}

// One quick action tile: the icon in a tinted square and the label, in a bordered tile.
QWidget *actionTile(const QString &name, KitIcon icon, const QString &label, QColor accent,
                    std::function<void()> onTap) {
  // A tile is a QPushButton whose own layout holds the icon square and the label.
  auto *button = new QPushButton;
  button->setObjectName(QStringLiteral("dashboard-action-") + name);
  button->setAccessibleName(label);
  button->setMinimumHeight(80);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto *layout = row(button, Spacing::md);
  layout->setContentsMargins(Spacing::md, 0, Spacing::md, 0);
  auto *square = new IconSquare(
      icon, [accent] { return accent; }, 36, Radius::sm, 0.14, 20);
  // The icon and the label let mouse events through, so a click anywhere on the tile reaches the
  // button.
  square->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(square);
  auto *text = dashLabel(label, TextRole::body, "dashboard-action-label");
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(text, 1);
  new HoverTap(button, 1.02, 0.97);
  // The button is the connection's context, so the callback is dropped together with the button.
  QObject::connect(button, &QPushButton::clicked, button, std::move(onTap));
  return button;
}

QWidget *orderRow(const Json &order, bool isLast) {
  auto *w = new QWidget;
  w->setObjectName(key("dashboard-order-row"));
  w->setProperty("isLast", isLast);
  auto *layout = column(w);
  auto *line = new QWidget;
  line->setMinimumHeight(62);
  auto *lineLayout = row(line, Spacing::md);
  auto *left = new QWidget;
  auto *leftLayout = column(left, Spacing::xxs);
  leftLayout->addStretch(1);
  leftLayout->addWidget(dashLabel(QLatin1Char('#') + recentOrderNumber(order), TextRole::section,
                                  "dashboard-order-number"));
  // An order with no customer is shown as "Walk-in".
  leftLayout->addWidget(dashLabel(recentOrderCustomer(order).value_or(QStringLiteral("Walk-in")),
                                  TextRole::caption, "dashboard-order-customer", true));
  leftLayout->addStretch(1);
  lineLayout->addWidget(left, 1);
  const QString status = recentOrderStatus(order);
  // Maps the pill tone to a badge tone. Green breaks out to the final return, so green and any
  // tone not listed both become success.
  const StatusTone tone = [&] {
    switch (statusTone(status)) {
    case PillTone::green: break;
    case PillTone::red: return StatusTone::danger;
    case PillTone::amber: return StatusTone::warning;
    }
    return StatusTone::success;
  }();
  auto *pill = new StatusBadge(statusPillText(status), tone, BadgeSize::sm);
  pill->setObjectName(key("dashboard-order-status"));
  lineLayout->addWidget(pill, 0, Qt::AlignVCenter);
  lineLayout->addWidget(dashLabel(dashboardTaka(dashboardNumber(jsonAt(order, "total"))),
                                  TextRole::section, "dashboard-order-total"),
                        0, Qt::AlignVCenter);
  layout->addWidget(line);
  // The last row gets no divider, so the list ends without a trailing rule.
  if (!isLast) {
    auto *divider = new Divider;
    divider->setObjectName(key("dashboard-order-divider"));
    layout->addWidget(divider);
  }
  return w;
}

// One line of the by-user table.
struct ByUserCells {
  // Shown muted, with a storefront icon, when the row has no user.
  QString name;
  bool unassigned = false;
  // The summary line, drawn heavier than the user lines.
  bool totalLine = false;
  DayFigures figures;
};

// When wide, the name and the figures share one row at stretch 3 to 7. When narrow, the name sits
// above the figures, and the cancelled note moves next to the name.
QWidget *byUserLine(AppState &state, const ByUserCells &cells, bool wide, bool cents,
                    int billsWidth) {
  auto *line = new QWidget;
  line->setObjectName(cells.totalLine ? key("by-user-total-line") : key("by-user-line"));
  auto *outer = column(line, Spacing::xs);
  outer->setContentsMargins(Spacing::sm, 9, Spacing::sm, 9);
  // Weight 800 for the total line and 700 for user lines; the cash column below always uses 800.
  const int heavy = cells.totalLine ? 800 : 700;

  auto *name = new QWidget;
  auto *nameRow = row(name, 5);
  if (cells.unassigned) {
    auto *globe = new QLabel;
    globe->setPixmap(kitIconPixmap(KitIcon::storefront, QColor::fromRgba(kSecondaryTextGrey), 14,
                                   line->devicePixelRatioF()));
    globe->setObjectName(key("by-user-globe"));
    nameRow->addWidget(globe);
  }
  auto *nameLabel = dashLabel(cells.name, TextRole::body, "by-user-name", cells.unassigned);
  setKitFont(nameLabel, 13, heavy);
  nameRow->addWidget(nameLabel, 1);
  std::optional<QString> note;
  // The note appears only when at least one bill was cancelled.
  if (cells.figures.cancelled >= 1)
    note = state.bilingual(DashboardText::nCancelled).arg(cells.figures.cancelled);

  auto *figures = new QWidget;
  auto *figureRow = row(figures);
  auto *bills = new QWidget;
  // The bills column has a fixed width, which byUserTable also gives its heading, so counts line
  // up under it.
  bills->setFixedWidth(billsWidth);
  auto *billsColumn = column(bills);
  auto *count = dashLabel(QString::number(cells.figures.bills), TextRole::body, "by-user-bills");
  count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setKitFont(count, 13, heavy);
  billsColumn->addWidget(count);
  if (wide && note) {
    auto *n = dashLabel(*note, TextRole::caption, "by-user-cancelled", true);
    setKitFont(n, 10, 400);
    n->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    billsColumn->addWidget(n);
  }
  figureRow->addWidget(bills);
  const struct {
    const char *key;
    double value;
    int weight;
  } money[] = {{"by-user-total", cells.figures.total, heavy},
               {"by-user-cash", cells.figures.cash, 800},
               {"by-user-due", cells.figures.due, heavy}};
  for (const auto &m : money) {
    figureRow->addSpacing(Spacing::sm);
    auto *cell = dashLabel(byUserMoney(m.value, cents), TextRole::body, m.key);
    setKitFont(cell, 13, m.weight);
    cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Due is painted in the warning tone only when it is above zero; zero or a negative due stays
    // grey.
    if (std::string_view(m.key) == "by-user-due") {
      QPalette p = cell->palette();
      p.setColor(QPalette::WindowText, m.value > 0 ? toneColor(StatusTone::warning)
                                                   : QColor::fromRgba(kSecondaryTextGrey));
      cell->setPalette(p);
    }
    // Each money cell takes stretch 2, matching the 2 given to each money heading in byUserTable.
    figureRow->addWidget(cell, 2);
  }

  if (wide) {
    auto *both = new QWidget;
    auto *bothRow = row(both);
    bothRow->addWidget(name, 3);
    bothRow->addWidget(figures, 1 + 6);
    outer->addWidget(both);
  } else {
    if (note && !wide) {
      nameRow->addSpacing(Spacing::sm);
      auto *n = dashLabel(*note, TextRole::caption, "by-user-cancelled", true);
      setKitFont(n, 11, 400);
      nameRow->addWidget(n);
    }
    outer->addWidget(name);
    outer->addWidget(figures);
  }
  return line;
}

} // namespace

// The head row is built only when the title is non-empty. body and trailing may be null and are
// then left out.
DashboardPanel::DashboardPanel(const QString &title, const QString &subtitle, QWidget *body,
                               QWidget *trailing, QWidget *parent)
    : QFrame(parent) {
  auto *layout = column(this);
  layout->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
  if (!title.isEmpty()) {
    auto *head = new QWidget;
    auto *headRow = row(head, Spacing::md);
    auto *texts = new QWidget;
    auto *textColumn = column(texts, Spacing::xxs);
    auto *titleLabel = dashLabel(title, TextRole::section, "dashboard-panel-title");
    setKitFont(titleLabel, 16, 700);
    textColumn->addWidget(titleLabel);
    if (!subtitle.isEmpty())
      textColumn->addWidget(
          dashLabel(subtitle, TextRole::caption, "dashboard-panel-subtitle", true));
    headRow->addWidget(texts, 1);
    if (trailing) headRow->addWidget(trailing, 0, Qt::AlignTop);
    layout->addWidget(head);
    layout->addSpacing(Spacing::lg);
  }
  if (body) layout->addWidget(body);
}

void DashboardPanel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(themeColor(ColorRole::divider), 1));
  painter.setBrush(themeColor(ColorRole::surface));
  // Insetting by half a pixel keeps the 1-pixel border whole inside the widget instead of cut at
  // the edges.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::lg, Radius::lg);
}

QWidget *dashboardEmpty(const QString &message) {
  auto *label = new QLabel(message);
  label->setObjectName(key("dashboard-empty"));
  // Plain text format stops a message from being read as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
  setTextRole(label, TextRole::body);
  setInk(label, ColorRole::secondaryText);
  return label;
}

QWidget *dashboardHeader(AppState &state, bool newOrderShown) {
  auto *w = new QWidget;
  w->setObjectName(key("dashboard-header"));
  auto *layout = row(w, Spacing::md);
  auto *texts = new QWidget;
  auto *textColumn = column(texts, Spacing::xxs);
  // The date comes from Clock::now() with US English day and month names, whatever the application
  // locale is.
  const QString date = QLocale(QLocale::English, QLocale::UnitedStates)
                           .toString(Clock::now().date(), QStringLiteral("dddd, d MMMM"));
  textColumn->addWidget(dashLabel(date, TextRole::caption, "dashboard-date"));
  textColumn->addWidget(dashLabel(state.bilingual(DashboardText::restaurantOverview),
                                  TextRole::title, "dashboard-heading"));
  const std::optional<AuthSession> session = state.session();
  // With no session the name is empty, and the welcome line ends in ", ".
  const QString name = session ? session->user.name : QString();
  textColumn->addWidget(
      dashLabel(state.bilingual(DashboardText::welcome) + QStringLiteral(", ") + name,
                TextRole::body, "dashboard-welcome", true));
  layout->addWidget(texts, 1);
  if (newOrderShown) {
    auto *button = new QPushButton(kitIcon(KitIcon::storefront, ColorRole::onPrimary),
                                   state.bilingual(DashboardText::newOrder));
    button->setObjectName(key("dashboard-new-order"));
    setButtonKind(button, ButtonKind::primary);
    AppState *s = &state;
    // Selects page 2, the same page that the quick action for the point of sale opens.
    QObject::connect(button, &QPushButton::clicked, button, [s] { s->selectPage(2); });
    layout->addWidget(button, 0, Qt::AlignBottom);
  }
  return w;
}

QWidget *dashboardMetricGrid(const DashboardInputs &in, const QList<DaySales> &days, int columns) {
  auto *w = new QWidget;
  w->setObjectName(key("dashboard-metrics"));
  auto *grid = new QGridLayout(w);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(Spacing::md);
  // All tiles, skeleton or real, get this scaled fixed height, so rows stay even.
  const int tileHeight = static_cast<int>(scaledSize(w, 178));
  QList<QWidget *> tiles;
  if (in.loading) {
    for (int i = 0; i < 4; ++i) {
      auto *block = new Skeleton(std::nullopt, tileHeight, 18);
      block->setObjectName(key("dashboard-metric-skeleton"));
      tiles.append(block);
    }
  } else {
    AppState &state = in.state;
    const DashboardStats s = dashboardStats(in.snapshot);
    const ChartPalette &palette = ChartPalette::of(w);
    std::vector<double> spark;
    // The revenue sparkline plots each day's total in the order of days.
    for (const DaySales &day : days) spark.push_back(day.total);
    tiles.append(metricCard(key("revenue"), state.bilingual(DashboardText::todaysRevenue),
                            dashboardTaka(s.todayRevenue), KitIcon::payments, palette.series[0],
                            state.bilingual(DashboardText::vsYesterday),
                            dayChange(s.todayRevenue, s.yesterdayRevenue), &spark));
    tiles.append(metricCard(key("orders"), state.bilingual(DashboardText::todaysOrders),
                            QString::number(s.todayOrders), KitIcon::receipt, palette.series[1],
                            state.bilingual(DashboardText::total) + QLatin1Char(' ') +
                                QString::number(s.totalOrders),
                            dayChange(double(s.todayOrders), double(s.yesterdayOrders)), nullptr));
    tiles.append(metricCard(key("active"), state.bilingual(DashboardText::activeOrders),
                            QString::number(activeOrderCount(in.snapshot)), KitIcon::dateRange,
                            palette.series[2], state.bilingual(DashboardText::activeHint),
                            std::nullopt, nullptr));
    tiles.append(metricCard(key("customers"), state.bilingual(DashboardText::customers),
                            QString::number(s.totalCustomers), KitIcon::people, palette.series[3],
                            QString::number(s.totalMenuItems) + QLatin1Char(' ') +
                                state.bilingual(DashboardText::menuItems),
                            std::nullopt, nullptr));
    // StaggerIn wraps each card with its index. This happens only for real cards, never for the
    // skeleton blocks.
    if (in.animate)
      for (int i = 0; i < tiles.size(); ++i) tiles[i] = new StaggerIn(i, tiles[i]);
  }
  for (int i = 0; i < tiles.size(); ++i) {
    tiles[i]->setFixedHeight(tileHeight);
    // Fills rows left to right: with 2 columns the four tiles land at (0,0), (0,1), (1,0) and
    // (1,1), and with 4 columns they form one row. columns must be at least 1.
    grid->addWidget(tiles[i], i / columns, i % columns);
  }
  for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
  return w;
}

QWidget *byUserTable(AppState &state, const QList<UserDayRow> &rows, bool wide) {
  auto *w = new QWidget;
  w->setObjectName(key("dashboard-by-user-table"));
  w->setProperty("wide", wide);
  auto *layout = column(w);
  // Cents are decided once for all rows, so every money cell in the table uses the same format.
  const bool cents = byUserHasCents(rows);
  const int billsWidth = static_cast<int>(scaledSize(w, wide ? 64 : 34));

  auto *heading = new QWidget;
  heading->setObjectName(key("by-user-heading"));
  auto *headRow = row(heading);
  headRow->setContentsMargins(Spacing::sm, 0, Spacing::sm, Spacing::sm);
  auto headLabel = [](const QString &text, const char *name, bool right) {
    auto *label = dashLabel(text, TextRole::caption, name, true);
    setKitFont(label, 11, 700);
    if (right) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
  };
  if (wide)
    headRow->addWidget(
        headLabel(state.bilingual(DashboardText::user), "by-user-heading-user", false), 3);
  auto *billsHead = headLabel(state.bilingual(DashboardText::bills), "by-user-heading-bills", true);
  billsHead->setFixedWidth(billsWidth);
  headRow->addWidget(billsHead);
  // Without the user column, a stretch pushes the headings right so they line up over the figures.
  if (!wide) headRow->insertStretch(0, 0);
  for (const auto &[text, name] : {std::pair{&DashboardText::total, "by-user-heading-total"},
                                   std::pair{&DashboardText::cash, "by-user-heading-cash"},
                                   std::pair{&DashboardText::due, "by-user-heading-due"}}) {
    headRow->addSpacing(Spacing::sm);
    headRow->addWidget(headLabel(state.bilingual(*text), name, true), 2);
  }
  layout->addWidget(heading);
  layout->addWidget(new Divider);

  for (const UserDayRow &r : rows) {
    ByUserCells cells;
    // A row without a user id is the online, unassigned line. A user without a name shows "#" and
    // the id.
    cells.unassigned = !r.userId;
    cells.name = cells.unassigned ? state.bilingual(DashboardText::onlineUnassigned)
                                  : r.name.value_or(QLatin1Char('#') + QString::number(*r.userId));
    cells.figures = r;
    layout->addWidget(byUserLine(state, cells, wide, cents, billsWidth));
    layout->addWidget(new Divider);
  }
  layout->addSpacing(6);
  ByUserCells total;
  total.totalLine = true;
  total.name = state.bilingual(DashboardText::totalLine);
  // The total line adds up the figures of all rows.
  total.figures = dayFiguresTotal(rows);
  layout->addWidget(byUserLine(state, total, wide, cents, billsWidth));
  return w;
}

QWidget *todayByUserCard(const DashboardInputs &in, const QList<UserDayRow> &rows, bool wide) {
  QWidget *body = nullptr;
  if (in.loading)
    body = new SkeletonList(3);
  else if (rows.isEmpty())
    body = dashboardEmpty(in.state.bilingual(DashboardText::noBillsYet));
  else
    body = byUserTable(in.state, rows, wide);
  auto *panel = new DashboardPanel(in.state.bilingual(DashboardText::todayByUser),
                                   in.state.bilingual(DashboardText::todayByUserHint), body);
  panel->setObjectName(key("dashboard-panel-by-user"));
  return panel;
}

QWidget *salesTrendCard(const DashboardInputs &in, const QList<DaySales> &days) {
  AppState &state = in.state;
  double revenue = 0;
  qint64 count = 0;
  for (const DaySales &day : days) {
    revenue += day.total;
    count += day.count;
  }
  QWidget *trailing = nullptr;
  QWidget *body = nullptr;
  if (in.loading) {
    body = new Skeleton(std::nullopt, 190, 12);
  } else {
    trailing = new QWidget;
    auto *t = column(trailing);
    auto *sum = dashLabel(dashboardTaka(revenue), TextRole::section, "dashboard-trend-revenue");
    sum->setAlignment(Qt::AlignRight);
    t->addWidget(sum);
    auto *orders = dashLabel(QString::number(count) + QLatin1Char(' ') +
                                 state.bilingual(DashboardText::ordersWord),
                             TextRole::caption, "dashboard-trend-orders", true);
    orders->setAlignment(Qt::AlignRight);
    t->addWidget(orders);
    // The chart is drawn only when some revenue or order count is positive; fourteen empty days
    // show the no-sales message instead.
    if (revenue > 0 || count > 0) {
      const QLocale english(QLocale::English, QLocale::UnitedStates);
      std::vector<TrendPoint> points;
      for (const DaySales &day : days)
        points.push_back({english.toString(day.date.date(), QStringLiteral("d MMM")), day.total,
                          QString::number(day.count) + QLatin1Char(' ') +
                              state.bilingual(DashboardText::ordersWord)});
      auto *chart = new TrendChart(std::move(points), &dashboardTaka, &compactTaka, 190);
      chart->setObjectName(key("dashboard-trend-chart"));
      body = chart;
    } else {
      body = dashboardEmpty(state.bilingual(DashboardText::noSalesData));
    }
  }
  auto *panel = new DashboardPanel(state.bilingual(DashboardText::salesTrend),
                                   state.bilingual(DashboardText::last14Days), body, trailing);
  panel->setObjectName(key("dashboard-panel-trend"));
  return panel;
}

QWidget *orderStatusCard(const DashboardInputs &in) {
  AppState &state = in.state;
  const QList<StageCount> counts = orderStageCounts(in.snapshot);
  qint64 total = 0;
  qint64 inProgress = 0;
  for (const StageCount &c : counts) {
    total += c.count;
    // inProgress is the count of the active stage, or 0 when there is none. Loading also forces it
    // to 0 for the subtitle.
    if (c.stage == OrderStage::active) inProgress = c.count;
  }
  if (in.loading) inProgress = 0;
  QWidget *body = nullptr;
  if (in.loading) {
    body = donutSkeleton();
  } else if (!counts.isEmpty()) {
    const ChartPalette &palette = ChartPalette::of(static_cast<const QWidget *>(nullptr));
    std::vector<DonutSegment> segments;
    for (const StageCount &c : counts) {
      // Each stage gets its own colour; the other stage keeps the muted one.
      QColor color = palette.muted;
      switch (c.stage) {
      case OrderStage::active: color = palette.ramp[0]; break;
      case OrderStage::ready: color = palette.ramp[1]; break;
      case OrderStage::done: color = palette.ramp[2]; break;
      case OrderStage::cancelled: color = palette.negative; break;
      case OrderStage::other: break;
      }
      segments.push_back({state.bilingual(stageLabel(c.stage)), double(c.count), color});
    }
    auto *donut = new DonutChart(std::move(segments), wholeNumberText(double(total)),
                                 state.bilingual(DashboardText::orders),
                                 [](const DonutSegment &s) { return wholeNumberText(s.value); });
    donut->setObjectName(key("dashboard-status-donut"));
    body = donut;
  } else {
    body = dashboardEmpty(state.bilingual(DashboardText::noDataYet));
  }
  auto *panel = new DashboardPanel(state.bilingual(DashboardText::orderStatus),
                                   QString::number(inProgress) + QLatin1Char(' ') +
                                       state.bilingual(DashboardText::inProgressWord),
                                   body);
  panel->setObjectName(key("dashboard-panel-status"));
  return panel;
}

QWidget *orderTypeCard(const DashboardInputs &in) {
  AppState &state = in.state;
  QWidget *body = nullptr;
  if (in.loading) {
    body = barListSkeleton();
  } else {
    const QList<OrderTypeTotal> totals = orderTypeTotals(in.snapshot);
    if (totals.isEmpty()) {
      body = dashboardEmpty(state.bilingual(DashboardText::noDataYet));
    } else {
      std::vector<BarItem> items;
      // Each bar's length is the type's total, with "৳" and the whole amount as its value text and
      // "×" and the order count beside it.
      for (const OrderTypeTotal &t : totals)
        items.push_back({dashboardOrderType(state, t.type), t.total,
                         QStringLiteral("৳") + wholeNumberText(t.total),
                         QStringLiteral("×") + QString::number(t.count)});
      auto *bars = new BarList(std::move(items));
      bars->setObjectName(key("dashboard-type-bars"));
      body = bars;
    }
  }
  auto *panel = new DashboardPanel(state.bilingual(DashboardText::salesByOrderType),
                                   state.bilingual(DashboardText::last14Days), body);
  panel->setObjectName(key("dashboard-panel-types"));
  return panel;
}

QWidget *topItemsCard(const DashboardInputs &in, SlotAssigner &slots) {
  AppState &state = in.state;
  QWidget *body = nullptr;
  if (in.loading) {
    body = donutSkeleton();
  } else {
    const QList<SeriesSlice> slices =
        topItemSlices(in.snapshot, slots, state.bilingual(DashboardText::other));
    if (slices.isEmpty()) {
      body = dashboardEmpty(state.bilingual(DashboardText::noDataYet));
    } else {
      const ChartPalette &palette = ChartPalette::of(static_cast<const QWidget *>(nullptr));
      double quantity = 0;
      std::vector<DonutSegment> segments;
      for (const SeriesSlice &s : slices) {
        quantity += s.quantity;
        // A slot outside the palette's series falls back to the muted colour.
        const QColor color = s.slot >= 0 && s.slot < int(palette.series.size())
                                 ? palette.series[s.slot]
                                 : palette.muted;
        segments.push_back(
            {s.label, s.quantity, color, QStringLiteral("৳") + wholeNumberText(s.revenue)});
      }
      // The centre of the donut shows the summed quantity across the slices.
      auto *donut = new DonutChart(std::move(segments), wholeNumberText(quantity),
                                   soldAcross(state, slices.size()), &timesCountText);
      donut->setObjectName(key("dashboard-top-donut"));
      body = donut;
    }
  }
  auto *panel = new DashboardPanel(state.bilingual(DashboardText::topSellingItems),
                                   state.bilingual(DashboardText::last14Days), body);
  panel->setObjectName(key("dashboard-panel-top-items"));
  return panel;
}

QWidget *quickActionsCard(AppState &state) {
  auto *body = new QWidget;
  auto *grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(10);
  AppState *s = &state;
  const ChartPalette &palette = ChartPalette::of(static_cast<const QWidget *>(nullptr));
  // A 2×2 grid. The point-of-sale and modules tiles select pages 2 and 4, and the orders tile
  // selects page 1.
  grid->addWidget(actionTile(key("pos"), KitIcon::storefront,
                             state.bilingual(DashboardText::openPos), palette.series[0],
                             [s] { s->selectPage(2); }),
                  0, 0);
  grid->addWidget(actionTile(key("orders"), KitIcon::receipt,
                             state.bilingual(DashboardText::orders), palette.series[1],
                             [s] { s->selectPage(1); }),
                  0, 1);
  grid->addWidget(actionTile(key("sync"), KitIcon::sync,
                             state.bilingual(DashboardText::offlineSync), palette.series[2],
                             [s] {
                               // The sync starts with its final argument set to false and is not
                               // awaited; fireAndForget gets the label as well.
                               fireAndForget(s->syncOfflineData(false),
                                             QStringLiteral("dashboard offline sync"));
                             }),
                  1, 0);
  grid->addWidget(actionTile(key("modules"), KitIcon::inventory,
                             state.bilingual(DashboardText::allModules), palette.series[3],
                             [s] { s->selectPage(4); }),
                  1, 1);
  auto *panel = new DashboardPanel(state.bilingual(DashboardText::quickActions),
                                   state.bilingual(DashboardText::commonTasks), body);
  panel->setObjectName(key("dashboard-panel-quick-actions"));
  return panel;
}

QWidget *recentOrdersCard(const DashboardInputs &in) {
  AppState &state = in.state;
  auto *viewAll = new QPushButton(state.bilingual(DashboardText::viewAll));
  viewAll->setObjectName(key("dashboard-view-all"));
  setButtonKind(viewAll, ButtonKind::text);
  AppState *s = &state;
  QObject::connect(viewAll, &QPushButton::clicked, viewAll, [s] { s->selectPage(1); });
  QWidget *body = nullptr;
  // The list is read before the loading check, but it is only used when not loading.
  const Json &orders = jsonListRef(jsonAt(in.snapshot, "recentOrders"));
  if (in.loading) {
    body = new SkeletonList(4);
  } else if (!orders.empty()) {
    body = new QWidget;
    auto *layout = column(body);
    // Shows at most eight orders, and the last of those is passed isLast so it has no divider.
    const int shown = static_cast<int>(std::min<std::size_t>(orders.size(), 8));
    for (int i = 0; i < shown; ++i) {
      QWidget *line = orderRow(jsonMapRef(orders[i]), i == shown - 1);
      layout->addWidget(in.animate ? new StaggerIn(i, line) : line);
    }
  } else {
    body = dashboardEmpty(state.bilingual(DashboardText::noRecentOrders));
  }
  auto *panel = new DashboardPanel(state.bilingual(DashboardText::recentOrders),
                                   state.bilingual(DashboardText::latestActivity), body, viewAll);
  panel->setObjectName(key("dashboard-panel-recent"));
  return panel;
}

} // namespace kordal

#include "moc_dashboard_cards.cpp"
