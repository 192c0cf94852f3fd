#pragma once
// Pieces the branch, floor and table forms share.

#include "app_state/app_state.h"
#include "features/branches/branches_texts.h"
#include "ui/ui_form_fields.h"

#include <QLineEdit>
#include <QObject>

#include <functional>
#include <optional>

namespace kordal {

// The "Sort order" row with its help "Lower numbers first".
inline FieldRow *sortOrderRow(const AppState &state, QLineEdit *field) {
  return new FieldRow(state.bilingual(BranchesText::sortOrder), field, false, std::nullopt,
                      state.bilingual(BranchesText::lowerNumbersFirst));
}

// A typed edit of a form body's name clears the error shown for it; every change of the text
// runs redraw when one is given. Body: draft().nameError and setNameError.
template <typename Body>
void followNameField(QLineEdit *name, Body *body, std::function<void()> redraw = {}) {
  QObject::connect(name, &QLineEdit::textEdited, body, [body] {
    if (body->draft().nameError) body->setNameError(std::nullopt);
  });
  if (redraw) QObject::connect(name, &QLineEdit::textChanged, body, std::move(redraw));
}

} // namespace kordal
