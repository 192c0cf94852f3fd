/*
 * Tracks whether the user, rather than the code, has changed any field under a root widget.
 * Watching connects each known kind of field's user-driven signal once, and every such signal sets
 * one shared touched flag. hasChanges combines that flag with the modified marks that text fields
 * keep themselves. Fields added later are covered only after watch() runs again. noteFormChange
 * lets any widget mark the nearest form that is watched.
 */
#include "ui/ui_form_changes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace kordal {

// Parented to the root, so the watch is destroyed with the form; the fields already present are
// watched at once.
FormChangeWatch::FormChangeWatch(QWidget *root) : QObject(root), _root(root) { watch(); }

void FormChangeWatch::watch() {
  if (!_root) return;
  for (QWidget *field : _root->findChildren<QWidget *>()) _watchField(field);
}

void FormChangeWatch::_watchField(QObject *field) {
  // The set keeps repeated watch() calls from connecting a field twice. The destroyed connection
  // drops the entry, so a later object at the same address is watched afresh.
  if (_watched.contains(field)) return;
  _watched.insert(field);
  connect(field, &QObject::destroyed, this, [this, field] { _watched.remove(field); });
  const auto touched = [this] { _touched = true; };
  if (auto *line = qobject_cast<QLineEdit *>(field)) {
    // A field that rewrites its own text (a formatter) clears the mark below: keep the edit.
    connect(line, &QLineEdit::textEdited, this, touched);
  } else if (auto *combo = qobject_cast<QComboBox *>(field)) {
    // activated fires only for a choice the user makes, not for setCurrentIndex called from code.
    connect(combo, &QComboBox::activated, this, touched);
  } else if (auto *button = qobject_cast<QAbstractButton *>(field)) {
    // Only a box that holds a value; a plain button opens something.
    if (button->isCheckable()) connect(button, &QAbstractButton::clicked, this, touched);
  } else if (auto *spin = qobject_cast<QSpinBox *>(field)) {
    // valueChanged also fires when code calls setValue, so only changes made while the box has
    // focus count as the user's; the same holds for the two cases below.
    connect(spin, &QSpinBox::valueChanged, this, [this, spin] {
      if (spin->hasFocus()) _touched = true;
    });
  } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(field)) {
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this, spin] {
      if (spin->hasFocus()) _touched = true;
    });
  } else if (auto *edit = qobject_cast<QDateTimeEdit *>(field)) {
    connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this, edit] {
      if (edit->hasFocus()) _touched = true;
    });
  }
}

void noteFormChange(QWidget *field) {
  // Walks up from the widget and stops at the first ancestor that has a watch as a direct child,
  // so a form nested inside another marks only the inner form.
  for (QWidget *widget = field; widget; widget = widget->parentWidget())
    if (auto *watch = widget->findChild<FormChangeWatch *>(QString(), Qt::FindDirectChildrenOnly)) {
      watch->noteChange();
      return;
    }
}

bool FormChangeWatch::hasChanges() const {
  // Nothing resets the flag, so once it is set the form stays changed for the watch's lifetime.
  if (_touched) return true;
  if (!_root) return false;
  // Typed text marks its field: setText and setPlainText clear the mark, typing sets it.
  for (const QLineEdit *line : _root->findChildren<QLineEdit *>())
    if (line->isModified()) return true;
  // Plain and rich text edits get no connection; the modified flag on their documents carries the
  // user's typing.
  for (const QPlainTextEdit *text : _root->findChildren<QPlainTextEdit *>())
    if (text->document()->isModified()) return true;
  for (const QTextEdit *text : _root->findChildren<QTextEdit *>())
    if (text->document()->isModified()) return true;
  return false;
}

} // namespace kordal

#include "moc_ui_form_changes.cpp"
