/*
 * Builds the small widgets that record forms put beside their pickers: a flat clear button wired
 * to the caller's action, and a margin-free row that gives the picker all spare width and packs
 * the other widgets after it.
 */
#include "ui/ui_form_sheet_parts.h"

#include "app_state/app_state.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_icons.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace kordal {

QToolButton *pickerClearButton(const AppState &state, const QString &pickerKey, QObject *context,
                               std::function<void()> onClear) {
  // The button is made without a parent, so whichever layout or widget receives it takes
  // ownership.
  auto *clear = new QToolButton;
  clear->setObjectName(pickerKey + QStringLiteral("-clear"));
  clear->setIcon(kitIcon(KitIcon::close, ColorRole::secondaryText));
  clear->setToolTip(state.bilingual(UiText::clear));
  // The accessible name copies the tooltip so that screen readers announce the same text a hover
  // shows.
  clear->setAccessibleName(clear->toolTip());
  clear->setAutoRaise(true);
  // The receiver is context, so destroying context drops the connection and onClear can no longer
  // run.
  QObject::connect(clear, &QToolButton::clicked, context, std::move(onClear));
  return clear;
}

QWidget *pickerLine(PickerButton *picker, const QList<QWidget *> &after) {
  auto *box = new QWidget;
  auto *line = new QHBoxLayout(box);
  // Zero margins line the row up with fields that have no wrapper, and stretch 1 gives the picker
  // all width the trailing widgets leave.
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(Spacing::xs);
  line->addWidget(picker, 1);
  for (QWidget *widget : after) line->addWidget(widget);
  return box;
}

} // namespace kordal
