/*
 * Shows a receipt preview inside an overlay panel: a stack of a busy bar, an error text and the
 * picture, switched by ReceiptPreview's pictureChanged signal. Print runs the preview's print as a
 * fire-and-forget coroutine. That coroutine enables the button again, closes the dialog on success
 * and shows a snack with the result. showReceiptPreview places the dialog in an overlay that
 * deletes itself when dismissed or closed. waitForReceiptPreview turns that deletion into a future
 * it can await.
 */
#include "features/printing_ui/printing_preview_dialog.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/printing/printing_receipt_preview.h"
#include "features/printing/printing_receipt_printer.h"
#include "features/printing_ui/printing_ui_texts.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QCoroFuture>
#include <QEvent>
#include <QFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// A scroll area that asks for its content's height, so the dialog grows to the picture (up to
// the window) instead of showing it through a strip; it learns of a new picture at once.
class PictureScroll : public QScrollArea {
public:
  // The width adds room for the vertical scroll bar, so the picture is not squeezed when the bar
  // appears. For example, a 400 by 900 picture with a 1-pixel frame asks for 402 plus the bar's
  // width, by 902.
  QSize sizeHint() const override {
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    const int frame = 2 * frameWidth();
    return {content.width() + frame + verticalScrollBar()->sizeHint().width(),
            content.height() + frame};
  }
  // A zero minimum lets the layout give the area less than the picture's height, down to the
  // dialog's height cap, and scroll the rest.
  QSize minimumSizeHint() const override { return {0, 0}; }

protected:
  // This filter sits on the stack (see the constructor), which is widget(). A new picture changes
  // the stack's size hint and posts a LayoutRequest; updateGeometry makes the dialog's layout ask
  // for the new sizeHint at once.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
  }
};

// This is used as the pixmap's device pixel ratio. For example, a 576-pixel-wide receipt image
// shows 576 / 36 * 17 = 272 logical pixels wide.
constexpr double kPictureScale = 36.0 / 17.0; // 36 image pixels take 17 logical pixels

// dialog is live when the print starts. After the await it may have been deleted, which is why it
// is checked before any further use.
QCoro::Task<> runPrint(QPointer<ReceiptPreviewDialog> dialog, Messenger messenger,
                       AppState *state) {
  const PrintResult result = co_await dialog->preview()->print();
  if (!dialog) co_return; // closed while printing: nothing is shown
  dialog->printButton()->setEnabled(true);
  // The snack goes through the messenger taken before printing, so it still shows after a
  // successful print has closed the dialog.
  if (result == PrintResult::done) Q_EMIT dialog->closeRequested();
  showSnackOn(messenger, printResultMessage(*state, result));
}

} // namespace

// The stack's pages are added in a fixed order: busy at 0, error at 1, picture at 2. _update
// switches by these indexes.
ReceiptPreviewDialog::ReceiptPreviewDialog(AppState &state, ReceiptData data,
                                           std::optional<QString> notice, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("receipt-preview"));
  auto *title = new QLabel(state.bilingual(PrintingText::receiptPreview));
  setTextRole(title, TextRole::section);
  auto *closeIcon = new QToolButton;
  closeIcon->setText(QStringLiteral("✕"));
  closeIcon->setToolTip(state.bilingual(PrintingText::closePreview));
  setButtonKind(closeIcon, ButtonKind::icon);
  _notice = new QLabel;
  _notice->setTextFormat(Qt::PlainText);
  _notice->setWordWrap(true);
  setTextRole(_notice, TextRole::caption);
  if (notice) {
    _notice->setText(*notice);
    setInk(_notice, StatusTone::danger);
  } else {
    _notice->setText(state.bilingual(PrintingText::exactlyWhatThePrinter));
    setInk(_notice, ColorRole::secondaryText);
  }
  auto *busy = new QProgressBar;
  // A range of 0 to 0 makes the bar an endless busy indicator rather than a percentage.
  busy->setRange(0, 0);
  busy->setTextVisible(false);
  busy->setMaximumWidth(160);
  auto *busyBox = new QWidget;
  auto *busyLayout = new QVBoxLayout(busyBox);
  busyLayout->setContentsMargins(40, 40, 40, 40);
  busyLayout->addWidget(busy, 0, Qt::AlignCenter);
  _error = new QLabel;
  _error->setTextFormat(Qt::PlainText);
  _error->setWordWrap(true);
  _error->setContentsMargins(20, 20, 20, 20);
  _image = new QLabel;
  _image->setObjectName(QStringLiteral("receipt-preview-image"));
  _image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  _image->setContentsMargins(Spacing::md, 14, Spacing::md, 14);
  _stack = new QStackedWidget;
  _stack->addWidget(busyBox);
  _stack->addWidget(_error);
  _stack->addWidget(_image);
  auto *scroll = new PictureScroll;
  scroll->setObjectName(QStringLiteral("receipt-preview-scroll"));
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(_stack);
  // The filter must go on the same widget set as the scroll area's content, so that eventFilter's
  // watched == widget() matches.
  _stack->installEventFilter(scroll);
  auto *closeButton = new QPushButton(state.bilingual(PrintingText::closePreview));
  setButtonKind(closeButton, ButtonKind::text);
  _print = new QPushButton(QStringLiteral("🖨 ") + state.bilingual(UiText::print));
  _print->setObjectName(QStringLiteral("receipt-preview-print"));
  setButtonKind(_print, ButtonKind::primary);

  auto *header = new QHBoxLayout;
  header->addWidget(title, 1);
  header->addWidget(closeIcon);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  buttons->addSpacing(Spacing::sm);
  buttons->addWidget(_print);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
  layout->setSpacing(0);
  layout->addLayout(header);
  layout->addWidget(_notice);
  layout->addSpacing(10);
  layout->addWidget(scroll, 1);
  layout->addSpacing(Spacing::lg);
  layout->addLayout(buttons);

  // The preview is created after the stack exists, because its pictureChanged signal drives
  // _update, which writes into the stack.
  _preview = new ReceiptPreview(state, std::move(data), this);

  connect(closeIcon, &QToolButton::clicked, this, &ReceiptPreviewDialog::closeRequested);
  connect(closeButton, &QPushButton::clicked, this, &ReceiptPreviewDialog::closeRequested);
  connect(_print, &QPushButton::clicked, this, &ReceiptPreviewDialog::_startPrint);
  connect(_preview, &ReceiptPreview::pictureChanged, this, &ReceiptPreviewDialog::_update);

  // _update runs right after the picture is started, so the dialog shows the preview's current
  // state without waiting for a first pictureChanged.
  _preview->startPicture();
  _update();
}

// idle and pending both show the busy page; failed shows the preview's error text; ready decodes
// the PNG bytes into the picture label.
void ReceiptPreviewDialog::_update() {
  switch (_preview->pictureState()) {
  case ReceiptPreview::PictureState::idle:
  case ReceiptPreview::PictureState::pending: _stack->setCurrentIndex(0); break;
  case ReceiptPreview::PictureState::failed:
    _error->setText(_preview->pictureError());
    _stack->setCurrentIndex(1);
    break;
  case ReceiptPreview::PictureState::ready: {
    QPixmap pixmap;
    pixmap.loadFromData(_preview->picture(), "PNG");
    pixmap.setDevicePixelRatio(kPictureScale);
    _image->setPixmap(pixmap);
    _stack->setCurrentIndex(2);
    break;
  }
  }
}

void ReceiptPreviewDialog::_startPrint() {
  // A second press while a print is still running is ignored, so one dialog never runs two jobs at
  // once.
  if (_preview->printing()) return;
  // The messenger is resolved while the dialog is still in its window, so the result can be
  // reported after the dialog is gone.
  const Messenger messenger = messengerOf(this);
  _print->setEnabled(false);
  // The QPointer lets runPrint notice that the dialog was deleted while the print was running.
  fireAndForget(runPrint(QPointer<ReceiptPreviewDialog>(this), messenger, &_state),
                QStringLiteral("preview print"));
}

Overlay *showReceiptPreview(QWidget *context, AppState &state, ReceiptData data,
                            std::optional<QString> notice) {
  auto *overlay = new Overlay(context, Overlay::Placement::Dialog);
  // The panel is capped at 420 pixels wide, matching a receipt-sized picture.
  overlay->setMaximumPanelWidth(420);
  auto *dialog =
      new ReceiptPreviewDialog(state, std::move(data), std::move(notice), overlay->panel());
  auto *panelLayout = new QVBoxLayout(overlay->panel());
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(dialog);
  // The height cap is 90% of the window's height when the preview opens (720 for an 800-pixel
  // window); it does not follow later resizes. Without a context window there is no cap.
  if (QWidget *window = context ? context->window() : nullptr)
    dialog->setMaximumHeight(int(window->height() * 0.9));
  // There are two ways out. A dismiss request from the overlay deletes it directly; the dialog's
  // own close buttons, and a successful print, hide the layer first and then delete it.
  QObject::connect(overlay, &Overlay::dismissRequested, overlay, &QObject::deleteLater);
  QObject::connect(dialog, &ReceiptPreviewDialog::closeRequested, overlay, [overlay] {
    overlay->hideLayer();
    overlay->deleteLater();
  });
  overlay->open();
  return overlay;
}

QCoro::Task<> waitForReceiptPreview(QWidget *context, AppState &state, ReceiptData data,
                                    std::optional<QString> notice) {
  // The promise is shared with the lambda so it outlives this frame. Either way of deleting the
  // overlay emits destroyed and finishes the future the coroutine awaits.
  auto closed = std::make_shared<QPromise<void>>();
  closed->start();
  QFuture<void> done = closed->future();
  Overlay *overlay = showReceiptPreview(context, state, std::move(data), std::move(notice));
  // The connection has no context object, so the lambda runs whenever the overlay is destroyed,
  // including when its window goes.
  QObject::connect(overlay, &QObject::destroyed, [closed] { closed->finish(); });
  co_await done;
}

} // namespace kordal

#include "moc_printing_preview_dialog.cpp"
