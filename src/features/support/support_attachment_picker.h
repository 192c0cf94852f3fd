#pragma once
// The image picker of a ticket or a reply: up to five images of at most 8 MiB, each uploaded at
// once, one after the other. The owner holds the list: every change goes out through the
// change action and the owner hands the new list back with setAttachments.

#include "features/support/model/support_model.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace kordal {

class AppState;

inline constexpr int kSupportMaxAttachments = 5;
inline constexpr qint64 kSupportMaxImageBytes = 8388608;

class AttachmentPicker : public QWidget {
  Q_OBJECT
public:
  using OnChanged = std::function<void(const QList<SupportAttachment> &)>;

  AttachmentPicker(AppState &state, QList<SupportAttachment> attachments, OnChanged onChanged,
                   bool enabled = true, QWidget *parent = nullptr);
  // A picker whose list is kept in *kept (and shown back) while owner lives; changed runs after.
  static AttachmentPicker *keeping(AppState &state, QObject *owner, QList<SupportAttachment> *kept,
                                   std::function<void()> changed, QWidget *parent);

  void setAttachments(const QList<SupportAttachment> &attachments);
  const QList<SupportAttachment> &attachments() const { return _attachments; }
  void setPickerEnabled(bool enabled);
  int uploadsRunning() const { return _uploads; }
  QPushButton *attachButton() const { return _attach; }

  QCoro::Task<> _add();

private:
  void _rebuild();

  AppState &_state;
  QList<SupportAttachment> _attachments;
  OnChanged _onChanged;
  bool _enabled;
  int _uploads = 0;
  QWidget *_strip = nullptr;
  QPushButton *_attach = nullptr;
};

} // namespace kordal
