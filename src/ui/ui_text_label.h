#pragma once
// The kit's text label: one line of plain text (never read as rich text, so names from the
// server show as written) in a text role of the theme, cut with "…" when it gets less width
// than it needs, with the whole text as its tooltip while it is cut.
//
//   auto *name = new KitLabel(customerName, TextRole::section, card);
//   setInk(name, ColorRole::secondaryText);
//
// The role's size follows the app's text size; the ink comes from setInk.

#include "ui/ui_elided_label.h"
#include "ui/ui_theme.h"

namespace kordal {

class KitLabel : public ElidedLabel {
  Q_OBJECT
public:
  explicit KitLabel(const QString &text = {}, TextRole role = TextRole::body,
                    QWidget *parent = nullptr);

  TextRole role() const { return _role; }
  void setRole(TextRole role);

private:
  TextRole _role;
};

} // namespace kordal
