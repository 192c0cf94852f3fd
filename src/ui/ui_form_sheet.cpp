/*
 * Implements FormSheet, a form with a header, a scrolling body and a Cancel/Save bar, and
 * showFormSheet, which puts it in an Overlay (a dialog on expanded windows, otherwise a bottom
 * sheet) and awaits its result. Save runs the caller's onSubmit with the sheet's OperationKey. A
 * sheet with edits asks before it is discarded, and a sheet dismissed while saving stays alive,
 * hidden, until the submit ends, then emits lateSuccess. _result is settled by _close, or with
 * false by the destructor. _refresh recomputes the lock, texts and enabled states after each
 * change of busy or app state.
 */
#include "ui/ui_form_sheet.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_form_changes.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_icons.h"
#include "ui/ui_kit_parts_p.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"
#include "ui/ui_responsive.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace kordal {

namespace {

QString demoLockText(const AppState &state) {
  return state.bilingual(QStringLiteral("Have a look around — saving is switched off in the demo."),
                         QStringLiteral("ঘুরে দেখুন — ডেমোতে সংরক্ষণ করা যায় না।"));
}

} // namespace

FormSheet::FormSheet(Params params, QWidget *parent) : QWidget(parent), _p(std::move(params)) {
  // The constructor, _refresh and lockText all dereference appState.
  Q_ASSERT(_p.appState);
  setObjectName(QStringLiteral("form-sheet"));

  // Header.
  _title = plainText(_p.title, this);
  _title->setObjectName(QStringLiteral("form-sheet-title"));
  _title->setWordWrap(true);
  setKitFont(_title, TextSize::titleLarge, 800);
  _subtitle = plainText(_p.subtitle, this);
  _subtitle->setObjectName(QStringLiteral("form-sheet-subtitle"));
  _subtitle->setWordWrap(true);
  setKitFont(_subtitle, TextSize::bodyMedium);
  setInk(_subtitle, ColorRole::secondaryText);
  _closeButton = new QToolButton(this);
  _closeButton->setObjectName(QStringLiteral("form-sheet-close"));
  _closeButton->setAutoRaise(true);
  _closeButton->setIconSize(QSize(22, 22));
  _closeButton->setIcon(kitIcon(KitIcon::close, themeColor(ColorRole::onSurface)));
  _closeButton->setCursor(Qt::PointingHandCursor);

  auto *headings = new QVBoxLayout;
  headings->setSpacing(4);
  headings->addWidget(_title);
  headings->addWidget(_subtitle);
  auto *header = new QHBoxLayout;
  header->setContentsMargins(24, 20, 16, 8);
  header->setSpacing(12);
  header->addLayout(headings, 1);
  header->addWidget(_closeButton, 0, Qt::AlignTop);

  // Body: the lock notice when locked, then the form.
  _bodyFrame = new QWidget;
  _bodyFrame->setObjectName(QStringLiteral("form-sheet-body"));
  auto *frameLayout = new QVBoxLayout(_bodyFrame);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  // The caller's body may be null; it sits inside _bodyFrame, so the lock dimming and the change
  // watch cover it as one unit.
  _body = _p.body;
  if (_body) frameLayout->addWidget(_body);
  auto *content = new QWidget;
  _content = new QVBoxLayout(content);
  _content->setContentsMargins(24, 8, 24, 20);
  _content->setSpacing(16);
  _content->addWidget(_bodyFrame);
  _content->addStretch(1);
  auto *scroll = new FittingScrollArea(content, this);
  scroll->setObjectName(QStringLiteral("form-sheet-scroll"));

  // Action bar.
  _cancel = new QPushButton(this);
  _cancel->setObjectName(QStringLiteral("form-sheet-cancel"));
  setButtonKind(_cancel, ButtonKind::text);
  _save = new QPushButton(this);
  _save->setObjectName(QStringLiteral("form-sheet-save"));
  setButtonKind(_save, ButtonKind::primary);
  // No default or auto-default buttons, so Enter in a field presses neither Save nor Cancel.
  _save->setDefault(false);
  _save->setAutoDefault(false);
  _cancel->setAutoDefault(false);
  auto *actions = new QHBoxLayout;
  actions->setContentsMargins(24, 12, 24, 16);
  actions->setSpacing(8);
  // The optional footer (such as Delete) sits at the far left, before the stretch.
  if (_p.footer) actions->addWidget(_p.footer);
  actions->addStretch(1);
  actions->addWidget(_cancel);
  actions->addWidget(_save);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addLayout(header);
  column->addWidget(scroll, 1);
  column->addWidget(new DividerLine(this));
  column->addLayout(actions);

  // The watch covers _bodyFrame but only starts when showFormSheet calls watch().
  _changes = new FormChangeWatch(_bodyFrame);
  connect(_closeButton, &QToolButton::clicked, this, &FormSheet::_onCancel);
  connect(_cancel, &QPushButton::clicked, this, &FormSheet::_onCancel);
  connect(_save, &QPushButton::clicked, this,
          [this] { fireAndForget(_submit(), QStringLiteral("Form sheet")); });
  // The lock and the texts follow the state.
  connect(_p.appState, &AppState::changed, this, &FormSheet::_refresh);

  _refresh();
}

bool FormSheet::isOpen() const { return _overlay && !_closed; }

// A sheet destroyed without closing settles its result as false here.
FormSheet::~FormSheet() { _result.settle(false); }

std::optional<QString> FormSheet::lockText() const {
  // An explicit lockedMessage takes precedence over the demo check.
  if (_p.lockedMessage) return _p.lockedMessage;
  if (!_p.appState->demoMayWrite(_p.guardMethod, _p.guardPath)) return demoLockText(*_p.appState);
  return std::nullopt;
}

void FormSheet::_refresh() {
  const AppState &s = *_p.appState;
  const std::optional<QString> lock = lockText();
  // The box is rebuilt when the lock text changes, and also when a lock is due but no box exists.
  if (lock != _shownLock || (lock && !_lockBox)) {
    delete _lockBox;
    _lockBox = nullptr;
    if (lock) {
      _lockBox = lockNotice(*lock);
      _content->insertWidget(0, _lockBox);
    }
    _shownLock = lock;
  }
  // A locked form is dimmed and takes no input.
  setEnabledOrDimmed(_bodyFrame, !lock);

  _closeButton->setToolTip(s.bilingual(UiText::close));
  _closeButton->setAccessibleName(_closeButton->toolTip());
  // While busy, close and cancel are disabled, so the running submit cannot be abandoned from
  // these buttons.
  _closeButton->setEnabled(!_busy);
  _cancel->setText(s.bilingual(UiText::cancel));
  _cancel->setEnabled(!_busy);
  // The label is Saving while busy, else the caller's submitLabel, else Save.
  _save->setText(_busy            ? s.bilingual(UiText::saving)
                 : _p.submitLabel ? *_p.submitLabel
                                  : s.bilingual(UiText::save));
  _save->setEnabled(!_busy && !lock);
  _save->setToolTip(lock.value_or(QString()));
}

QCoro::Task<> FormSheet::_submit() {
  // A second press, a closed sheet or a lock returns without submitting.
  if (_busy || _closed || locked()) co_return;
  _busy = true;
  // Refreshes before the await, so the bar shows Saving and is disabled.
  _refresh();
  QPointer<FormSheet> self(this);
  // The frame keeps its own copy: the step runs on even if the sheet goes.
  const Submit submit = _p.onSubmit;
  // The key is copied as well and is settled only after a successful submit.
  OperationKey key = _key;
  bool saved = false;
  try {
    if (submit) saved = co_await submit(key);
  } catch (...) {
    // If the sheet still exists, it leaves busy and either frees itself (when closed during the
    // save) or refreshes; the exception then propagates to fireAndForget.
    if (self) {
      _busy = false;
      if (_closed)
        _releaseAfterSave();
      else
        _refresh();
    }
    throw;
  }
  if (saved) key.settle();
  // If the sheet was deleted during the await, nothing touches it afterwards.
  if (!self) co_return;
  _busy = false;
  if (_closed) {
    // Dismissed while saving: the opener learns of the save here.
    if (saved) Q_EMIT lateSuccess();
    // Checked again because a lateSuccess handler may have deleted the sheet.
    if (self) _releaseAfterSave();
    co_return;
  }
  // A successful save closes with true; a failed one keeps the sheet open and enables it again.
  if (saved)
    _close(true);
  else
    _refresh();
}

void FormSheet::dismiss() { _close(false); }

bool FormSheet::hasChanges() const { return _changes->hasChanges(); }

void FormSheet::_onDismissRequest(Overlay::DismissCause cause) {
  if (_closed) return;
  // With keepOnOutsideClick, an outside click on an unchanged sheet is ignored.
  if (cause == Overlay::DismissCause::OutsideClick && _p.keepOnOutsideClick && !hasChanges())
    return;
  if (!hasChanges()) {
    _close(false);
    return;
  }
  // With changes, an outside click only shows a reminder snack; any other cause asks whether to
  // discard.
  if (cause == Overlay::DismissCause::OutsideClick)
    showSnack(this, _p.appState->bilingual(UiText::changesStillHere));
  else
    fireAndForget(_askDiscard(), QStringLiteral("Form sheet"));
}

void FormSheet::_onCancel() {
  // Cancel is ignored while a save runs.
  if (_busy) return;
  if (hasChanges())
    fireAndForget(_askDiscard(), QStringLiteral("Form sheet"));
  else
    _close(false);
}

namespace {

// The confirm dialog's action does nothing; the close happens after the answer instead.
QCoro::Task<> formSheetNothingToRun() { co_return; }

} // namespace

QCoro::Task<> FormSheet::_askDiscard() {
  // Asked once at a time: the question's layer covers the sheet until it is answered.
  if (_closed || !_overlay || Overlay::topmostOf(_overlay->window()) != _overlay) co_return;
  QPointer<FormSheet> self(this);
  AppState &state = *_p.appState;
  ConfirmOptions options;
  options.cancelLabel = state.bilingual(UiText::back);
  options.confirmKey = QStringLiteral("form-sheet-discard");
  const bool discard = co_await showConfirmDialog(
      this, state, state.bilingual(UiText::discardChangesTitle),
      state.bilingual(UiText::changesStillHere), state.bilingual(UiText::discard),
      [] { return formSheetNothingToRun(); }, options);
  // Closes only if the sheet still exists and the user chose to discard.
  if (self && discard) _close(false);
}

void FormSheet::_close(bool saved) {
  if (_closed) return;
  _closed = true;
  // The result settles before any overlay work, so a sheet that was never placed still answers.
  _result.settle(saved);
  if (!_overlay) return;
  // A quick save closes the sheet between the two presses of a double click on Save.
  if (saved) swallowFollowingClicks(_overlay->window());
  _overlay->hideLayer();
  // While the save runs, the sheet stays (hidden) so the step can still read its fields.
  if (!_busy) _overlay->deleteLater();
}

void FormSheet::_releaseAfterSave() {
  // Frees the overlay, which holds the sheet in its panel, or the sheet itself when it has no
  // overlay.
  if (_overlay)
    _overlay->deleteLater();
  else
    deleteLater();
}

QCoro::Task<bool> showFormSheet(QWidget *context, FormSheet *sheet) {
  // A null sheet answers false; with no context the sheet is deleted and answers false.
  if (!sheet) co_return false;
  if (!context) {
    delete sheet;
    co_return false;
  }
  const bool dialog = isAtLeast(context, WindowSize::expanded);
  auto *overlay =
      new Overlay(context, dialog ? Overlay::Placement::Dialog : Overlay::Placement::BottomSheet);
  overlay->setObjectName(QStringLiteral("form-sheet-layer"));
  overlay->setMaximumPanelWidth(640);
  overlay->setEdgeMargin(24);
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(sheet);
  // The sheet learns its overlay here; isOpen, _close and _askDiscard all depend on it.
  sheet->_overlay = overlay;
  QObject::connect(overlay, &Overlay::dismissRequestedBy, sheet, &FormSheet::_onDismissRequest);
  // Starts the change watch now that the sheet is placed in its overlay.
  sheet->_changes->watch();
  // Awaited through a copy: the sheet may be gone when the result comes.
  const Completion<bool> result = sheet->_result;
  overlay->open(sheet->_initialFocus);
  co_return co_await result.wait();
}

} // namespace kordal

#include "moc_ui_form_sheet.cpp"
