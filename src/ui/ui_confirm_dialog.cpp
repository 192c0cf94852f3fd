/*
 * Builds and runs a confirmation dialog: a title row with an optional icon badge, a message, and
 * cancel and confirm buttons, set into an Overlay panel by showConfirmDialog. Every close goes
 * through _close, which settles the shared Completion with true or false once. showConfirmDialog
 * copies that Completion before opening and awaits it, so the caller receives the answer. Confirm
 * first runs the optional async action with both buttons disabled, then closes with true. A
 * dismiss during the action is recorded in _closed, and the overlay is deleted only after the
 * action ends.
 */
#include "ui/ui_confirm_dialog.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "ui/ui_icons.h"
#include "ui/ui_kit_parts_p.h"
#include "ui/ui_overlay.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kordal {

ConfirmDialog::ConfirmDialog(Params params, QWidget *parent)
    : QWidget(parent), _p(std::move(params)) {
  Q_ASSERT(_p.appState);
  setObjectName(QStringLiteral("confirm-dialog"));
  // Destructive dialogs take the error colour and, when no icon is given, a warning icon. Other
  // dialogs without an icon get no badge.
  const QColor accent = themeColor(_p.destructive ? ColorRole::error : ColorRole::primary);

  auto *titleRow = new QHBoxLayout;
  titleRow->setSpacing(14);
  const QIcon icon = !_p.icon.isNull() ? _p.icon
                     : _p.destructive  ? kitIcon(KitIcon::warningAmber, accent)
                                       : QIcon();
  if (!icon.isNull()) {
    _badge = new IconBadge(icon, accent, this);
    _badge->setObjectName(QStringLiteral("confirm-dialog-badge"));
    titleRow->addWidget(_badge, 0, Qt::AlignVCenter);
  }
  QLabel *title = plainText(_p.title, this);
  title->setObjectName(QStringLiteral("confirm-dialog-title"));
  title->setWordWrap(true);
  setKitFont(title, TextSize::titleLarge, 700);
  titleRow->addWidget(title, 1, Qt::AlignVCenter);

  QLabel *message = plainText(_p.message, this);
  message->setObjectName(QStringLiteral("confirm-dialog-message"));
  message->setWordWrap(true);
  setKitFont(message, TextSize::bodyMedium);

  _cancel = new QPushButton(this);
  _cancel->setObjectName(QStringLiteral("confirm-dialog-cancel"));
  setButtonKind(_cancel, ButtonKind::text);
  _cancel->setAutoDefault(false);
  _ok = _p.destructive ? new DangerButton(this) : new QPushButton(this);
  // A given confirmKey replaces the confirm button's default object name.
  _ok->setObjectName(_p.confirmKey.isEmpty() ? QStringLiteral("confirm-dialog-confirm")
                                             : _p.confirmKey);
  if (!_p.destructive) setButtonKind(_ok, ButtonKind::primary);
  _ok->setAutoDefault(false);

  auto *actions = new QHBoxLayout;
  actions->setSpacing(8);
  actions->addStretch(1);
  actions->addWidget(_cancel);
  actions->addWidget(_ok);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 20);
  column->setSpacing(16);
  column->addLayout(titleRow);
  column->addWidget(message);
  column->addSpacing(4);
  column->addLayout(actions);

  // Cancel is ignored while the action runs.
  connect(_cancel, &QPushButton::clicked, this, [this] {
    if (!_busy) _close(false);
  });
  // Starts _confirm without awaiting it; its failures go to fireAndForget under this label.
  connect(_ok, &QPushButton::clicked, this,
          [this] { fireAndForget(_confirm(), QStringLiteral("Confirm dialog")); });
  // Button texts come from AppState's bilingual texts, so they are set again on every AppState
  // change.
  connect(_p.appState, &AppState::changed, this, &ConfirmDialog::_refresh);
  _refresh();
}

// Open once placed in an overlay, until closed.
bool ConfirmDialog::isOpen() const { return _overlay && !_closed; }

// A dialog destroyed without an answer settles false so its waiter still resumes. After an earlier
// settle this does nothing.
ConfirmDialog::~ConfirmDialog() { _result.settle(false); }

QColor ConfirmDialog::badgeAccent() const {
  return _badge ? static_cast<IconBadge *>(_badge)->accent() : QColor();
}

void ConfirmDialog::_refresh() {
  const AppState &s = *_p.appState;
  _cancel->setText(_p.cancelLabel ? *_p.cancelLabel : s.bilingual(UiText::cancel));
  _cancel->setEnabled(!_busy);
  // While busy, the confirm button shows the saving text.
  _ok->setText(_busy ? s.bilingual(UiText::saving) : _p.confirmLabel);
  _ok->setEnabled(!_busy);
}

QCoro::Task<> ConfirmDialog::_confirm() {
  // A second click, or a click after closing, does nothing.
  if (_busy || _closed) co_return;
  _busy = true;
  _refresh();
  // self detects the dialog being deleted during the await; after that no member may be touched.
  QPointer<ConfirmDialog> self(this);
  // Held in a local so the call does not depend on _p across the await.
  const Action action = _p.onConfirm;
  try {
    if (action) co_await action();
  } catch (...) {
    // On failure the dialog stays open for another try, unless it was dismissed meanwhile; then
    // the overlay, or the dialog itself if there is none, is deleted. The exception is rethrown
    // either way.
    if (self) {
      _busy = false;
      if (_closed)
        _overlay ? _overlay->deleteLater() : deleteLater();
      else
        _refresh();
    }
    throw;
  }
  if (!self) co_return;
  _busy = false;
  // Dismissed while the action ran: the result is already false, and only the layer deletion that
  // _close left for later remains.
  if (_closed) {
    // Dismissed while the action ran: it has ended, the layer can go.
    if (_overlay) _overlay->deleteLater();
    co_return;
  }
  _close(true);
}

void ConfirmDialog::dismiss() { _close(false); }

// Settles once and hides the layer, deleting it later unless an action is running; then _confirm
// deletes it when the action ends. A dialog not yet in an overlay only records the result.
void ConfirmDialog::_close(bool confirmed) {
  if (_closed) return;
  _closed = true;
  _result.settle(confirmed);
  if (!_overlay) return;
  _overlay->hideLayer();
  if (!_busy) _overlay->deleteLater();
}

// Takes ownership of dialog: with no context it is deleted and the result is false. Otherwise the
// panel's layout reparents it into the overlay.
QCoro::Task<bool> showConfirmDialog(QWidget *context, ConfirmDialog *dialog) {
  if (!dialog) co_return false;
  if (!context) {
    delete dialog;
    co_return false;
  }
  auto *overlay = new Overlay(context, Overlay::Placement::Dialog);
  overlay->setObjectName(QStringLiteral("confirm-dialog-layer"));
  overlay->setMaximumPanelWidth(440);
  overlay->setEdgeMargin(24);
  overlay->panel()->setRadius(20);
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(dialog);
  dialog->_overlay = overlay;
  // Any dismiss request from the overlay closes with false.
  QObject::connect(overlay, &Overlay::dismissRequested, dialog, &ConfirmDialog::dismiss);
  // Copied before open, so the await holds the shared state even after the dialog is deleted.
  const Completion<bool> result = dialog->_result;
  overlay->open(dialog->_ok);
  co_return co_await result.wait();
}

QCoro::Task<bool> showConfirmDialog(QWidget *context, AppState &appState, QString title,
                                    QString message, QString confirmLabel,
                                    ConfirmDialog::Action onConfirm, ConfirmOptions options) {
  // Builds the dialog on the heap and hands it to the overload above, which owns it from then on.
  auto *dialog = new ConfirmDialog({.appState = &appState,
                                    .onConfirm = std::move(onConfirm),
                                    .title = std::move(title),
                                    .message = std::move(message),
                                    .confirmLabel = std::move(confirmLabel),
                                    .cancelLabel = std::move(options.cancelLabel),
                                    .destructive = options.destructive,
                                    .icon = std::move(options.icon),
                                    .confirmKey = std::move(options.confirmKey)});
  co_return co_await showConfirmDialog(context, dialog);
}

} // namespace kordal

#include "moc_ui_confirm_dialog.cpp"
