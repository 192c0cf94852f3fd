/*
 * Shows a strip of attachment thumbnails, each with a remove button, followed by one placeholder
 * per running upload and an attach button. The widget never changes its own list when the user
 * acts: removals and finished uploads go out through _onChanged, and the list only changes when
 * the owner hands it back through setAttachments, which rebuilds the strip. keeping() closes that
 * loop for owners that just need the list stored. _add picks images, takes only as many as there
 * is room for, and uploads them one at a time, reporting after each success.
 */
#include "features/support/support_attachment_picker.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "data/export_files.h"
#include "features/support/support_access.h"
#include "features/support/support_parts.h"
#include "features/support/support_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_skeleton.h"

#include <QFileInfo>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kordal {

AttachmentPicker *AttachmentPicker::keeping(AppState &state, QObject *owner,
                                            QList<SupportAttachment> *kept,
                                            std::function<void()> changed, QWidget *parent) {
  // The change lambda is built before the picker exists, so it shares this slot, which is filled
  // once construction returns.
  auto made = std::make_shared<QPointer<AttachmentPicker>>();
  // kept points into the owner, so once the owner is gone the lambda returns before writing
  // through it.
  QPointer<QObject> guard(owner);
  auto *picker = new AttachmentPicker(
      state, {},
      [guard, kept, made, changed = std::move(changed)](const QList<SupportAttachment> &next) {
        if (!guard) return;
        *kept = next;
        // Hands the list straight back, so the picker shows it and later uploads start from it.
        if (*made) (*made)->setAttachments(next);
        if (changed) changed();
      },
      true, parent);
  *made = picker;
  return picker;
}

AttachmentPicker::AttachmentPicker(AppState &state, QList<SupportAttachment> attachments,
                                   OnChanged onChanged, bool enabled, QWidget *parent)
    : QWidget(parent), _state(state), _attachments(std::move(attachments)),
      _onChanged(std::move(onChanged)), _enabled(enabled) {
  setObjectName(QStringLiteral("support-attachment-picker"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::sm);
  _strip = new QWidget(this);
  // The flow layout becomes _strip's layout, and _rebuild reaches it again through
  // _strip->layout().
  new FlowLayout(_strip, Spacing::sm, Spacing::sm);
  _strip->layout()->setContentsMargins(0, 0, 0, 0);
  column->addWidget(_strip);
  _attach = new QPushButton(this);
  _attach->setObjectName(QStringLiteral("support-attach-image"));
  _attach->setIcon(kitIcon(KitIcon::addPhoto, ColorRole::onSurface));
  setButtonKind(_attach, ButtonKind::outlined);
  column->addWidget(_attach, 0, Qt::AlignLeft);
  QPointer<AttachmentPicker> self(this);
  // Guarded by a QPointer because the click can arrive while the widget is being torn down; _add
  // runs detached.
  connect(_attach, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->_add(), QStringLiteral("Support attach"));
  });
  _rebuild();
}

void AttachmentPicker::setAttachments(const QList<SupportAttachment> &attachments) {
  _attachments = attachments;
  _rebuild();
}

void AttachmentPicker::setPickerEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  _rebuild();
}

// Rebuilds the strip from scratch: clears it, adds a cell per attachment and a placeholder per
// upload, then sets the attach button's text and whether it can be pressed.
void AttachmentPicker::_rebuild() {
  auto *flow = static_cast<FlowLayout *>(_strip->layout());
  while (QLayoutItem *item = flow->takeAt(0)) {
    // deleteLater rather than delete, because a remove button's own click can lead here through
    // _onChanged and setAttachments while that button is still emitting its signal.
    if (QWidget *w = item->widget()) w->deleteLater();
    delete item;
  }
  QPointer<AttachmentPicker> self(this);
  for (const SupportAttachment &attachment : _attachments) {
    // The remove button stands 6 beyond the thumbnail's top-right corner.
    auto *cell = new QWidget(_strip);
    // The cell is 70 × 70. The thumbnail sits at (0, 6), and the 22-wide button at (48, 0)
    // overlaps the thumbnail's corner at (64, 6).
    cell->setFixedSize(64 + 6, 64 + 6);
    auto *thumb = new SupportThumbnail(attachment, 64, {}, cell);
    thumb->move(0, 6);
    auto *remove = new QToolButton(cell);
    remove->setObjectName(QStringLiteral("support-attachment-remove-") + attachment.path);
    remove->setIcon(kitIcon(KitIcon::close, ColorRole::onSurface));
    remove->setIconSize(QSize(13, 13));
    remove->setFixedSize(22, 22);
    remove->setToolTip(_state.bilingual(SupportText::removeImage));
    remove->setAccessibleName(remove->toolTip());
    remove->setEnabled(_enabled);
    remove->move(cell->width() - 22, 0);
    const QString path = attachment.path;
    connect(remove, &QToolButton::clicked, this, [self, path] {
      if (!self) return;
      QList<SupportAttachment> kept;
      // Drops every attachment with that path, so entries that share a path go together. The list
      // is only reported; it changes once the owner hands it back.
      for (const SupportAttachment &a : self->_attachments)
        if (a.path != path) kept << a;
      if (self->_onChanged) self->_onChanged(kept);
    });
    flow->addWidget(cell);
  }
  for (int i = 0; i < _uploads; ++i) {
    auto *placeholder = new SkeletonTheme(new Skeleton(64, 64, 10), _strip);
    placeholder->setObjectName(QStringLiteral("support-upload-placeholder"));
    placeholder->setFixedSize(64, 64);
    flow->addWidget(placeholder);
  }
  // Hidden when there is nothing to show, so an empty strip takes no space.
  _strip->setVisible(!_attachments.isEmpty() || _uploads > 0);
  const bool full = _attachments.size() >= kSupportMaxAttachments;
  _attach->setText(
      _state.bilingual(full ? SupportText::imageLimitReached : SupportText::attachImage));
  // Uploads running lock the button, so a second pick cannot start until every placeholder is
  // gone.
  _attach->setEnabled(_enabled && !full && _uploads == 0);
}

QCoro::Task<> AttachmentPicker::_add() {
  QPointer<AttachmentPicker> self(this);
  // The state, messenger and limit text are taken before the first co_await, because the widget
  // may be destroyed while the dialog is open.
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  const QString limitText = state.bilingual(SupportText::imageLimit);
  const QList<PickedSupportImage> files =
      co_await pickSupportImages(this, state.bilingual(SupportText::chooseImages));
  if (!self || files.isEmpty()) co_return;
  // For example, with 3 attachments the room is 5 − 3 = 2. Picking 4 files takes the first 2 and
  // shows the limit snack.
  const qsizetype room = kSupportMaxAttachments - _attachments.size();
  if (room <= 0) {
    showSnackOn(messenger, limitText);
    co_return;
  }
  const QList<PickedSupportImage> taken = files.mid(0, room);
  if (files.size() > room) showSnackOn(messenger, limitText);
  // One placeholder is added for each file taken. Each one is removed after its own upload ends,
  // whether it worked or not.
  _uploads += static_cast<int>(taken.size());
  _rebuild();
  const QString tooLarge =
      QStringLiteral("Exception: ") + state.bilingual(SupportText::imageTooLarge);
  for (const PickedSupportImage &file : taken) {
    QString failure;
    try {
      // The size is checked before any byte is read; the read itself is bounded too.
      if (QFileInfo(file.path).size() > kSupportMaxImageBytes) {
        failure = tooLarge;
      } else {
        const QByteArray bytes = co_await readPickedFileBytes(file.path, kSupportMaxImageBytes);
        if (bytes.size() > kSupportMaxImageBytes) {
          failure = tooLarge;
        } else {
          const SupportAttachment added = co_await uploadSupportAttachment(state, bytes, file.name);
          if (self) {
            // Starts from the current list, so this relies on the owner having handed back the
            // previous success before the next upload ends.
            QList<SupportAttachment> next = self->_attachments;
            next << added;
            // Caps the list at five even if the owner's list grew meanwhile.
            next = next.mid(0, kSupportMaxAttachments);
            if (self->_onChanged) self->_onChanged(next);
          }
        }
      }
    } catch (...) {
      failure = errorText(std::current_exception());
    }
    // failure stays a null string when the upload worked, so only a real failure shows a snack.
    if (!failure.isNull() && self)
      showSnackOn(messenger,
                  state.bilingual(SupportText::uploadFailed) + QStringLiteral(" · ") + failure);
    // The members below are only touched while the widget still exists. The max keeps the count
    // from going below zero.
    if (!self) co_return;
    _uploads = std::max(0, _uploads - 1);
    _rebuild();
  }
}

} // namespace kordal

#include "moc_support_attachment_picker.cpp"
