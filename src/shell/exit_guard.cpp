/*
 * Asks the exit question in an Overlay dialog and acts on the answer inside a coroutine.
 * confirmExit counts the pending changes, and the failed ones when none is pending, then awaits
 * askExit and stays, minimises or closes. askExit shares a Completion with the ExitDialog. The
 * first of these settles it: a button, a dismissal of the overlay, or the dialog's destruction.
 * ExitGuard attaches to the window's WindowControl on its first show, turns close prevention on
 * and forwards every close request to confirmExit. Window actions go through WindowControl when
 * there is one and otherwise fall back to plain QWidget calls.
 */
#include "shell/exit_guard.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "platform/window_control.h"
#include "shell/shell_texts.h"
#include "ui/ui_completion.h"
#include "ui/ui_overlay.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

namespace kordal {

namespace {

QPixmap powerIcon(const QColor &ink, int side, qreal ratio) {
  // Sized in device pixels and then tagged with the ratio, so the icon is drawn at side logical
  // pixels. For example, side 26 at ratio 2 gives a 52×52 pixmap.
  QPixmap out(QSize(side, side) * ratio);
  out.setDevicePixelRatio(ratio);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(ink, side / 12.0);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  const QRectF ring(side * 0.2, side * 0.22, side * 0.6, side * 0.6);
  // Qt measures arc angles in sixteenths of a degree. The ring starts at 120° and runs 300°
  // counter-clockwise to 60°, which leaves a gap at the top where the stem below is drawn.
  p.drawArc(ring, 120 * 16, 300 * 16);
  p.drawLine(QPointF(side / 2.0, side * 0.12), QPointF(side / 2.0, side * 0.5));
  return out;
}

WindowControl *controlOf(QWidget *context) {
  if (!context) return nullptr;
  QWidget *window = context->window();
  // windowHandle() can be null before the native window exists. In that case there is no control
  // to find.
  return window ? WindowControl::of(window->windowHandle()) : nullptr;
}

// The dialog's panel; settles the choice once.
class ExitDialog : public QWidget {
public:
  ExitDialog(const AppState &state, const QString &text, Completion<ExitChoice> result,
             QWidget *parent)
      : QWidget(parent), _result(result) {
    setObjectName(QStringLiteral("exit-dialog"));
    auto *badge = new QLabel(this);
    badge->setPixmap(powerIcon(themeColor(ColorRole::primary), 26, devicePixelRatioF()));
    auto *title = new QLabel(state.bilingual(ShellText::closeKordal), this);
    title->setObjectName(QStringLiteral("exit-dialog-title"));
    title->setTextFormat(Qt::PlainText);
    setKitFont(title, TextSize::titleLarge, 700);
    auto *message = new QLabel(text, this);
    message->setObjectName(QStringLiteral("exit-dialog-message"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    setTextRole(message, TextRole::body);

    auto *stay = new QPushButton(state.bilingual(ShellText::stay), this);
    stay->setObjectName(QStringLiteral("exit-stay"));
    setButtonKind(stay, ButtonKind::text);
    auto *minimize = new QPushButton(state.bilingual(ShellText::minimizeInstead), this);
    minimize->setObjectName(QStringLiteral("exit-minimize"));
    setButtonKind(minimize, ButtonKind::text);
    _close = new QPushButton(state.bilingual(ShellText::closeApp), this);
    _close->setObjectName(QStringLiteral("exit-close"));
    setButtonKind(_close, ButtonKind::primary);
    // With autoDefault off, none of the buttons becomes a default button that Enter would press
    // when it takes focus.
    for (QPushButton *button : {stay, minimize, _close}) button->setAutoDefault(false);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(14);
    titleRow->addWidget(badge, 0, Qt::AlignVCenter);
    titleRow->addWidget(title, 1, Qt::AlignVCenter);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(Spacing::sm);
    actions->addStretch(1);
    actions->addWidget(stay);
    actions->addWidget(minimize);
    actions->addWidget(_close);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(Spacing::lg);
    column->addLayout(titleRow);
    column->addWidget(message);
    column->addSpacing(Spacing::xs);
    column->addLayout(actions);

    connect(stay, &QPushButton::clicked, this, [this] { choose(ExitChoice::stay); });
    connect(minimize, &QPushButton::clicked, this, [this] { choose(ExitChoice::minimize); });
    connect(_close, &QPushButton::clicked, this, [this] { choose(ExitChoice::close); });
  }
  // Destroying the dialog settles Stay, so the awaiting askExit resumes even when no button was
  // pressed.
  ~ExitDialog() override { _result.settle(ExitChoice::stay); }

  QPushButton *closeButton() const { return _close; }

  void choose(ExitChoice choice) {
    // Only the settle that decides the answer hides the overlay. The panel's parent is the
    // overlay, and deleteLater frees it, along with this dialog, only after the click handler has
    // returned.
    if (!_result.settle(choice)) return;
    if (auto *layer =
            qobject_cast<Overlay *>(parentWidget() ? parentWidget()->parentWidget() : nullptr)) {
      layer->hideLayer();
      layer->deleteLater();
    }
  }

private:
  Completion<ExitChoice> _result;
  QPushButton *_close = nullptr;
};

QCoro::Task<ExitChoice> askExit(QWidget *context, const AppState &state, QString text) {
  Completion<ExitChoice> result;
  auto *overlay = new Overlay(context, Overlay::Placement::Dialog);
  overlay->setObjectName(QStringLiteral("exit-dialog-layer"));
  overlay->setMaximumPanelWidth(480);
  overlay->setEdgeMargin(24);
  overlay->panel()->setRadius(20);
  // The Completion is passed by value. askExit awaits the same completion that the dialog settles.
  auto *dialog = new ExitDialog(state, text, result, overlay->panel());
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(dialog);
  // A dismissal of the overlay counts as Stay.
  QObject::connect(overlay, &Overlay::dismissRequested, dialog,
                   [dialog] { dialog->choose(ExitChoice::stay); });
  overlay->open(dialog->closeButton());
  const ExitChoice choice = co_await result.wait();
  co_return choice;
}

} // namespace

QString exitDialogText(const AppState &state, int pending, int failed) {
  if (pending < 1) {
    // Rows that failed for good are not "synced": they wait for someone to look at them.
    if (failed > 0) return QString::number(failed) + QStringLiteral(" queued change needs review");
    return state.bilingual(ShellText::everythingIsSyncedYou);
  }
  // For example, pending 3 gives "3" followed by the plural form of the text.
  return QString::number(pending) + state.bilingual(pluralOf(pending, ShellText::changeStillWaiting,
                                                             ShellText::changesStillWaiting));
}

QCoro::Task<> minimizeWindow(QWidget *context) {
  if (WindowControl *control = controlOf(context))
    control->minimize();
  else if (context && context->window())
    context->window()->showMinimized();
  co_return;
}

QCoro::Task<> confirmExit(QWidget *context, AppState &state) {
  if (!context) co_return;
  // The widget can be destroyed while this coroutine is suspended, so it is checked after each
  // await.
  QPointer<QWidget> alive(context);
  const QWidget *window = context->window();
  // Allows at most one exit dialog per window. A second close request, while the dialog is the
  // topmost overlay, returns at once.
  if (const Overlay *top = Overlay::topmostOf(window);
      top && top->objectName() == QLatin1String("exit-dialog-layer"))
    co_return; // already asking

  const int pending = state.pendingCount();
  int failed = 0;
  // The failed count is fetched only when nothing is pending, because only then does the text use
  // it. A failing query is swallowed and leaves 0, so the dialog then says that everything is
  // synced.
  if (pending < 1) {
    try {
      failed = co_await state.database().failedCount(state.tenantKey());
    } catch (...) {
    }
  }
  if (!alive) co_return;
  const ExitChoice choice =
      co_await askExit(context, state, exitDialogText(state, pending, failed));
  if (!alive) co_return;
  switch (choice) {
  case ExitChoice::stay: break;
  case ExitChoice::minimize: co_await minimizeWindow(context); break;
  case ExitChoice::close:
    // destroy() gets past the close prevention. Without a control, a plain close() is used.
    if (WindowControl *control = controlOf(context))
      control->destroy();
    else if (context->window())
      context->window()->close();
    break;
  }
}

ExitGuard::ExitGuard(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("exit-guard"));
  // Takes no space in the layout. The guard exists only for its show event and its lifetime.
  setFixedSize(0, 0);
}

ExitGuard::~ExitGuard() {
  disconnect(_listener);
  // Once the guard is gone, the close button closes the window again without asking.
  if (_control) _control->setPreventClose(false);
}

void ExitGuard::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Only the first show that finds a control attaches. If no control is found yet, a later show
  // tries again.
  if (_control) return;
  _control = controlOf(this);
  if (!_control) return;
  _listener = connect(_control, &WindowControl::closeRequested, this, &ExitGuard::onWindowClose);
  _control->setPreventClose(true);
}

void ExitGuard::onWindowClose() {
  // The handler returns at once while confirmExit runs on under the label "Exit".
  fireAndForget(confirmExit(this, _state), QStringLiteral("Exit"));
}

} // namespace kordal

#include "moc_exit_guard.cpp"
