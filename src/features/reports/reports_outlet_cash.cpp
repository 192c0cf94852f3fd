/*
 * Builds the per-outlet cash widgets and the guards on opening-cash and payout writes. outletBlock
 * turns one OutletCashEntry into a framed block holding the drawer amount, a wrapping row of
 * dot-separated figures and, when settlement is on, one coloured line per counterpart.
 * OutletCashBlocks builds every block once, then only moves those same widgets in its grid when a
 * width change alters the column count. A block's Set button runs outletBlockSet, which awaits
 * setOutletOpening and then calls onChanged. outletCashSummaryCard and outletCashCardParts wrap
 * the blocks for the settlement report and the dashboard.
 */
#include "features/reports/reports_outlet_cash.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/responsive.h"
#include "features/reports/model/reports_catalog.h"
#include "features/reports/reports_index_screen.h"
#include "features/reports/reports_outlet_cash_texts.h"
#include "features/reports/reports_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_charts.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kordal {

namespace {

namespace C = OutletCashText;

// Plain text format stops names or amounts that contain markup from being rendered as rich text.
QLabel *cashWrappedLabel(const QString &text, double designPixels, int weight) {
  auto *label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  setKitFont(label, designPixels, weight);
  return label;
}

// Sets a literal colour as the text colour, for inks that are not a ColorRole, such as the chart
// palette's positive colour.
void cashInk(QWidget *widget, const QColor &color) {
  QPalette p = widget->palette();
  p.setColor(QPalette::WindowText, color);
  widget->setPalette(p);
}

// A rounded box around its children: the block's divider border, or a tinted line.
class CashFrame : public QWidget {
public:
  // With a tint, the box is filled with the tint at 10% opacity and has no border. Without one, it
  // gets a 1-pixel divider-coloured border and no fill.
  CashFrame(std::optional<QColor> tint, int radius) : _tint(tint), _radius(radius) {}

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-pixel antialiased stroke inside the widget instead of half
    // clipped at its edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (_tint) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(withOpacity(*_tint, 0.10));
    } else {
      painter.setPen(QPen(themeColor(ColorRole::divider), 1));
      painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, _radius, _radius);
  }

private:
  std::optional<QColor> _tint;
  int _radius;
};

// Shows a label and its amount on one unwrapped line. The amount's object name is key plus -value,
// so each part can be found on its own.
QWidget *cashFigure(const QString &label, const QString &value, const QString &key) {
  auto *figure = new QWidget;
  figure->setObjectName(key);
  auto *row = new QHBoxLayout(figure);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  auto *name = cashWrappedLabel(label, 12, 400);
  name->setWordWrap(false);
  setInk(name, ColorRole::secondaryText);
  auto *amount = cashWrappedLabel(value, 12, 800);
  amount->setWordWrap(false);
  amount->setObjectName(key + QStringLiteral("-value"));
  setInk(amount, ColorRole::onSurface);
  row->addWidget(name);
  row->addWidget(amount);
  return figure;
}

QLabel *cashDot() {
  auto *dot = cashWrappedLabel(QStringLiteral("·"), 12, 400);
  dot->setWordWrap(false);
  setInk(dot, ColorRole::secondaryText);
  return dot;
}

QWidget *settlementLine(const QString &arrow, const QString &text, const QColor &color,
                        const QString &key) {
  // A plain coloured line, not a tinted box: it reads as a note, never as a button.
  auto *line = new QWidget;
  line->setObjectName(key);
  auto *row = new QHBoxLayout(line);
  row->setContentsMargins(0, 2, 0, 2);
  row->setSpacing(6);
  auto *icon = cashWrappedLabel(arrow, 16, 800);
  icon->setWordWrap(false);
  // The arrow and the text share the caller's colour: the palette's positive colour for money to
  // receive, the warning colour for money to pay.
  cashInk(icon, color);
  auto *label = cashWrappedLabel(text, 13, 800);
  label->setObjectName(key + QStringLiteral("-text"));
  cashInk(label, color);
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addWidget(label, 1);
  return line;
}

// Takes cash, entry and onChanged by value, so the coroutine owns copies that outlive the click
// handler. block is a QPointer checked before the dialog, because the block may be gone by then.
// state is dereferenced, so the AppState must outlive the task.
QCoro::Task<> outletBlockSet(QPointer<QWidget> block, OutletCash cash, OutletCashEntry entry,
                             AppState *state, std::function<void()> onChanged) {
  if (!block) co_return;
  const bool saved = co_await setOutletOpening(block, std::move(cash), std::move(entry), *state);
  // The callback reloads the data that carry the snapshot; it does not need the block.
  if (saved && onChanged) onChanged();
}

QWidget *outletBlock(AppState &state, const OutletCash &cash, const OutletCashEntry &entry,
                     bool cents, const std::function<void()> &onChanged) {
  // The branch id makes every object name in the block unique: branch 7 gives outlet-cash-block-7,
  // outlet-cash-drawer-7 and so on.
  const QString id = QString::number(entry.branchId);
  auto *block = new CashFrame(std::nullopt, 14);
  block->setObjectName(QStringLiteral("outlet-cash-block-") + id);
  auto *column = new QVBoxLayout(block);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(0);

  auto *head = new QHBoxLayout;
  head->setSpacing(6);
  auto *icon = new QLabel;
  icon->setPixmap(kitIconPixmap(KitIcon::storefront, QColor(kSecondaryTextGrey), 16));
  head->addWidget(icon, 0, Qt::AlignTop);
  auto *name = new KitLabel(entry.name, TextRole::body);
  setKitFont(name, 13, 800);
  name->setObjectName(QStringLiteral("outlet-cash-name-") + id);
  head->addWidget(name, 1);
  column->addLayout(head);

  column->addSpacing(8);
  auto *drawerLabel = cashWrappedLabel(state.bilingual(C::drawerNowLabel), 11, 400);
  setInk(drawerLabel, ColorRole::secondaryText);
  column->addWidget(drawerLabel);
  auto *drawer = cashWrappedLabel(signedMoney(entry.drawer, cents), 23, 900);
  drawer->setObjectName(QStringLiteral("outlet-cash-drawer-") + id);
  setInk(drawer, ColorRole::onSurface);
  column->addWidget(drawer);

  column->addSpacing(4);
  auto *figures = new QWidget;
  figures->setObjectName(QStringLiteral("outlet-cash-figures-") + id);
  auto *flow = new FlowLayout(figures, 6, 2);
  flow->setContentsMargins(0, 0, 0, 0);
  bool first = true;
  // add puts a middle dot before every figure but the first. Three figures give figure, dot,
  // figure, dot, figure, and the flow layout wraps them when the block is narrow.
  auto add = [&](QWidget *figure) {
    if (!first) flow->addWidget(cashDot());
    first = false;
    flow->addWidget(figure);
  };
  // A known opening amount is a plain figure. A missing one shows the warning-coloured not-set
  // text and, unless openingCashWriteBlock refuses the write, a Set button.
  if (entry.opening) {
    add(cashFigure(state.bilingual(C::opened), signedMoney(*entry.opening, cents),
                   QStringLiteral("outlet-cash-opened-") + id));
  } else {
    auto *opening = new QWidget;
    opening->setObjectName(QStringLiteral("outlet-cash-opened-") + id);
    auto *row = new QHBoxLayout(opening);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *label = cashWrappedLabel(state.bilingual(C::opened), 12, 400);
    label->setWordWrap(false);
    setInk(label, ColorRole::secondaryText);
    auto *notSet = cashWrappedLabel(state.bilingual(C::notSet), 12, 800);
    notSet->setWordWrap(false);
    notSet->setObjectName(QStringLiteral("outlet-cash-not-set-") + id);
    setInk(notSet, ColorRole::warning);
    // The link's button is taller than a line of text: every piece sits on the row's middle.
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addWidget(notSet, 0, Qt::AlignVCenter);
    if (!openingCashWriteBlock(state)) {
      auto *set = new QPushButton(buttonText(state.bilingual(C::set)));
      set->setObjectName(QStringLiteral("outlet-cash-set-") + id);
      setButtonKind(set, ButtonKind::text);
      setKitFont(set, 12, 800);
      set->setFixedHeight(30);
      // The handler stores copies of the snapshot, the entry and the callback, because this
      // function's parameters are references that end with the call. The block is held as a
      // QPointer, since the async flow can outlive it.
      QPointer<QWidget> guard(block);
      AppState *appState = &state;
      const OutletCash snapshot = cash;
      const OutletCashEntry outlet = entry;
      const std::function<void()> changed = onChanged;
      // block is the connection's context, so the handler is disconnected once the block is
      // destroyed.
      QObject::connect(set, &QPushButton::clicked, block,
                       [guard, appState, snapshot, outlet, changed] {
                         fireAndForget(outletBlockSet(guard, snapshot, outlet, appState, changed),
                                       QStringLiteral("Opening cash"));
                       });
      row->addWidget(set, 0, Qt::AlignVCenter);
    }
    add(opening);
  }
  add(cashFigure(state.bilingual(C::cashTaken), signedMoney(entry.cashTaken, cents),
                 QStringLiteral("outlet-cash-taken-") + id));
  // paidOutTotal derives the paid-out figure from the entry rather than reading a single field.
  add(cashFigure(state.bilingual(C::paidOut), signedMoney(paidOutTotal(entry), cents),
                 QStringLiteral("outlet-cash-paid-out-") + id));
  // The received figure always shows with settlement on. With settlement off it shows only when
  // something was received, so a zero stays hidden there.
  if (cash.settlementEnabled || entry.received > 0)
    add(cashFigure(state.bilingual(C::received), signedMoney(entry.received, cents),
                   QStringLiteral("outlet-cash-received-") + id));
  column->addWidget(figures);

  if (cash.settlementEnabled) {
    const ChartPalette &palette = ChartPalette::of(block);
    const QColor warning = themeColor(ColorRole::warning);
    // A counterpart with branchId zero has no outlet and is shown under the unassigned text.
    auto counterpartName = [&state](const OutletCounterpart &part) {
      return part.branchId ? part.name : state.bilingual(ReportsText::unassigned);
    };
    // n numbers the lines across both lists, so the pay-to keys continue after the receive-from
    // keys. Two receives and one pay give lines -0, -1 and -2 of the outlet. If both lists are
    // empty, n stays 0 and the note below replaces the lines.
    int n = 0;
    for (const OutletCounterpart &part : entry.receiveFrom) {
      column->addSpacing(6);
      column->addWidget(settlementLine(
          QStringLiteral("↙"),
          state.bilingual(C::receiveFrom)
              .arg(signedMoney(part.amount, cents), counterpartName(part)),
          palette.positive, QStringLiteral("outlet-cash-line-%1-%2").arg(id).arg(n++)));
    }
    for (const OutletCounterpart &part : entry.payTo) {
      column->addSpacing(6);
      column->addWidget(settlementLine(
          QStringLiteral("↗"),
          state.bilingual(C::payTo).arg(signedMoney(part.amount, cents), counterpartName(part)),
          warning, QStringLiteral("outlet-cash-line-%1-%2").arg(id).arg(n++)));
    }
    if (n == 0) {
      column->addSpacing(6);
      auto *nothing = cashWrappedLabel(state.bilingual(C::nothingToReceiveOrPay), 12, 400);
      nothing->setObjectName(QStringLiteral("outlet-cash-nothing-") + id);
      setInk(nothing, ColorRole::secondaryText);
      column->addWidget(nothing);
    }
  }
  return block;
}

} // namespace

// The checks run in order: the demo lock first, then the session and its permission, and the first
// refusal found is returned. This guard hides the Set button and is checked again after the
// dialog, before each write.
std::optional<QString> openingCashWriteBlock(const AppState &state) {
  if (!state.demoMayWrite(QStringLiteral("PUT"),
                          QStringLiteral("/api/tenant/reports/day-close/opening")))
    return state.bilingual(C::demoLock);
  const std::shared_ptr<const AuthSession> &session = state.sessionHandle();
  if (!session || !session->can(QStringLiteral("reports.view")))
    return state.bilingual(C::noPermission).arg(QStringLiteral("reports.view"));
  return std::nullopt;
}

// Unlike openingCashWriteBlock, this gives only yes or no, with no reason, and checks the session
// before the demo.
bool canDeletePayouts(const AppState &state) {
  const std::shared_ptr<const AuthSession> &session = state.sessionHandle();
  return session && session->can(QStringLiteral("settings.edit")) &&
         state.demoMayWrite(QStringLiteral("DELETE"),
                            QStringLiteral("/api/tenant/outlet-settlements/0"));
}

OutletCashBlocks::OutletCashBlocks(AppState &state, OutletCash cash,
                                   std::function<void()> onChanged, QWidget *parent, int widthHint)
    : QWidget(parent), _state(state), _cash(std::move(cash)), _onChanged(std::move(onChanged)) {
  setObjectName(QStringLiteral("outlet-cash-blocks"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  _gridHost = new QWidget;
  _grid = new QGridLayout(_gridHost);
  _grid->setContentsMargins(0, 0, 0, 0);
  _grid->setSpacing(10);
  column->addWidget(_gridHost);
  // hasCents is decided once for the whole snapshot, so every block formats its amounts with or
  // without cents alike.
  const bool cents = hasCents(_cash);
  // The blocks are built only here. _arrange just moves these same widgets, so a width change
  // never rebuilds them.
  for (const OutletCashEntry &entry : _cash.outlets)
    _blocks << outletBlock(_state, _cash, entry, cents, _onChanged);
  if (!_cash.singleOutlet) {
    auto *note = cashWrappedLabel(_state.bilingual(C::expensesNotPerOutlet), 12, 400);
    note->setObjectName(QStringLiteral("outlet-cash-note"));
    setInk(note, ColorRole::secondaryText);
    column->addWidget(note);
  }
  // With no hint, the first arrangement assumes 1280 pixels. resizeEvent rearranges when the real
  // width gives another column count.
  _arrange(columnsFor(widthHint > 0 ? widthHint : 1280));
}

// A single outlet always takes one column. Otherwise gridColumns picks between 1 and 3 columns
// from the width and a 320-pixel tile scaled for this widget.
int OutletCashBlocks::columnsFor(int width) const {
  if (_cash.outlets.size() == 1) return 1;
  return gridColumns(width, scaledSize(this, 320), 1, 3);
}

void OutletCashBlocks::_arrange(int columns) {
  // Returns at once when the count is unchanged, so resizes within one column count cost nothing
  // and _arrangements counts only real placements. _columns starts at 0, so the constructor's call
  // always arranges.
  if (columns == _columns) return;
  _columns = columns;
  ++_arrangements;
  // Empties the grid. Blocks are kept to be added again, while the filler cells of the previous
  // arrangement are deleted.
  while (QLayoutItem *item = _grid->takeAt(0)) {
    if (QWidget *w = item->widget(); w && !_blocks.contains(w)) delete w;
    delete item;
  }
  // Clears the stretch of every column the grid had. Otherwise a grid going from 3 to 2 columns
  // would keep stretch on its third.
  for (int c = 0; c < _grid->columnCount(); ++c) _grid->setColumnStretch(c, 0);
  const int count = int(_blocks.size());
  // Places blocks row by row: with 5 blocks in 2 columns, block index 4 lands at row 2, column 0.
  for (int i = 0; i < count; ++i)
    _grid->addWidget(_blocks[i], i / columns, i % columns, Qt::AlignTop);
  // Empty cells keep every block of the last row as wide as the others.
  for (int i = count; columns > 1 && i % columns != 0; ++i) {
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("outlet-cash-empty-cell"));
    _grid->addWidget(empty, i / columns, i % columns);
  }
  for (int c = 0; c < columns; ++c) _grid->setColumnStretch(c, 1);
}

// Uses the layout's height for the given width, so the wrapping figure rows and labels make the
// widget taller as it narrows.
int OutletCashBlocks::heightForWidth(int width) const {
  return layout()->totalHeightForWidth(width);
}

void OutletCashBlocks::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // A width change that crosses a column boundary moves the blocks between rows here.
  _arrange(columnsFor(event->size().width()));
}

QWidget *outletCashSummaryCard(AppState &state, const OutletCash &cash,
                               std::function<void()> onChanged) {
  auto *card = new CashFrame(std::nullopt, 14);
  card->setObjectName(QStringLiteral("outlet-cash-summary"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 14, 14, 14);
  column->setSpacing(0);
  auto *title = new KitLabel(state.bilingual(C::cashSettlementToday), TextRole::section);
  setKitFont(title, 16, 900);
  title->setObjectName(QStringLiteral("outlet-cash-summary-title"));
  column->addWidget(title);
  column->addSpacing(4);
  auto *subtitle = cashWrappedLabel(state.bilingual(C::eachDrawerSettle), 12, 400);
  setInk(subtitle, ColorRole::secondaryText);
  column->addWidget(subtitle);
  column->addSpacing(12);
  // No width hint is passed, so the blocks first arrange for the 1280-pixel default and then again
  // for their real width on resize.
  column->addWidget(new OutletCashBlocks(state, cash, std::move(onChanged)));
  return card;
}

OutletCashCardParts outletCashCardParts(AppState &state, const std::optional<OutletCash> &cash,
                                        bool loading, int bodyWidth) {
  // With no snapshot, the settlement wording is used, so a loading card shows the settlement
  // title.
  const bool settlement = !cash || cash->settlementEnabled;
  OutletCashCardParts parts;
  parts.title = state.bilingual(settlement ? C::cashSettlementToday : C::cashInDrawerToday);
  parts.subtitle = state.bilingual(settlement ? C::eachDrawer : C::theDrawer);
  const std::shared_ptr<const AuthSession> &session = state.sessionHandle();
  // The Settlement button needs a snapshot with settlement on and a session with reports.view. The
  // report is looked up at click time, and the click does nothing if the catalogue has no
  // outlet-settlement entry.
  if (cash && cash->settlementEnabled && session && session->can(QStringLiteral("reports.view"))) {
    auto *button = new QPushButton(buttonText(state.bilingual(C::settlement)));
    button->setObjectName(QStringLiteral("outlet-cash-settlement"));
    setButtonKind(button, ButtonKind::text);
    AppState *appState = &state;
    // The button is its own connection context and passes itself to openReport, which finds the
    // enclosing navigator from it.
    QObject::connect(button, &QPushButton::clicked, button, [button, appState] {
      if (const ReportDefinition *report = findReport(QStringLiteral("outlet-settlement")))
        openReport(button, *appState, *report);
    });
    parts.trailing = button;
  }
  // loading takes precedence over a snapshot, so an old snapshot shows the two-row placeholder
  // while new data load.
  if (loading || !cash) {
    parts.body = new SkeletonList(2);
  } else {
    AppState *appState = &state;
    // After a saved opening amount, the dashboard calls refreshAfterWrite. bodyWidth lets the new
    // blocks arrange once, at the width of the blocks they replace.
    parts.body = new OutletCashBlocks(
        state, *cash,
        [appState] { fireAndForget(appState->refreshAfterWrite(), QStringLiteral("Refresh")); },
        nullptr, bodyWidth);
  }
  return parts;
}

} // namespace kordal

#include "moc_reports_outlet_cash.cpp"
