/*
 * Filters line-edit text through ordered rules. Two fixed rule lists keep ASCII digits, with or
 * without ".", and applyInputRules folds an edit through a list. InputRulesValidator plugs a list
 * into a QLineEdit: it tracks the field's last text through textChanged, runs each proposed edit
 * through the rules, and accepts it, refuses it, or rewrites it and moves the cursor.
 */
#include "ui/ui_input_rules.h"

#include <algorithm>

namespace kordal {

QString keepDigits(const QString &text, bool allowDot) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (allowDot && c == QLatin1Char('.')))
      out.append(c);
  }
  return out;
}

const std::vector<InputRule> &decimalInputRules() {
  static const std::vector<InputRule> rules = {
      [](const QString &, const QString &after) { return keepDigits(after, true); },
  };
  return rules;
}

const std::vector<InputRule> &digitsInputRules() {
  static const std::vector<InputRule> rules = {
      [](const QString &, const QString &after) { return keepDigits(after, false); },
  };
  return rules;
}

QString applyInputRules(const std::vector<InputRule> &rules, const QString &before,
                        const QString &after) {
  QString text = after;
  for (const InputRule &rule : rules) text = rule(before, text);
  return text;
}

InputRulesValidator::InputRulesValidator(const std::vector<InputRule> &rules, QLineEdit *field)
    : QValidator(field), _rules(rules), _last(field->text()) {
  connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { _last = text; });
}

QValidator::State InputRulesValidator::validate(QString &input, int &pos) const {
  const QString kept = applyInputRules(_rules, _last, input);
  if (kept == input) return Acceptable;
  if (kept == _last && input != _last) return Invalid; // refused: the edit is undone
  // Cleaned: the cursor moves back by the characters dropped before it.
  const QString head = input.left(pos);
  // Only the first rule is run on the text left of the cursor, so the rules must not be empty.
  // E.g. with "12" shown, pasting "a3" at the end gives input "12a3" and pos 4: kept is "123", the
  // head loses 1 character, and pos becomes 3.
  const int droppedBefore = static_cast<int>(head.size() - _rules.front()(_last, head).size());
  input = kept;
  pos = std::clamp(pos - std::max(0, droppedBefore), 0, static_cast<int>(kept.size()));
  return Acceptable;
}

} // namespace kordal

#include "moc_ui_input_rules.cpp"
