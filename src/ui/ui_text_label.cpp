/*
 * A label that remembers its text role and writes that role's size and weight onto itself. setRole
 * rewrites and repolishes only when the role changes.
 */
#include "ui/ui_text_label.h"

namespace kordal {

KitLabel::KitLabel(const QString &text, TextRole role, QWidget *parent)
    : ElidedLabel(text, parent), _role(role) {
  setTextRole(this, role);
}

void KitLabel::setRole(TextRole role) {
  if (role == _role) return;
  _role = role;
  setTextRole(this, role);
  repolish(this);
  updateGeometry();
}

} // namespace kordal

#include "moc_ui_text_label.cpp"
