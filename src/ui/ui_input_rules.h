#pragma once
// Input rules of line edits. A rule sees the text before and after an edit and gives the text to
// keep: the edit as it is, a cleaned copy, or the text before (a refusal). The validator runs
// every edit (typed, pasted or deleted) through the rules before it is shown.

#include <QLineEdit>
#include <QString>
#include <QValidator>

#include <functional>
#include <vector>

namespace kordal {

using InputRule = std::function<QString(const QString &before, const QString &after)>;

// Every character but ASCII 0-9 and "." dropped.
const std::vector<InputRule> &decimalInputRules();
// Every character but ASCII 0-9 dropped.
const std::vector<InputRule> &digitsInputRules();
// The rules applied in order.
QString applyInputRules(const std::vector<InputRule> &rules, const QString &before,
                        const QString &after);
// Only the given characters' filter: ASCII digits, and "." when allowDot.
QString keepDigits(const QString &text, bool allowDot);

// Makes a line edit keep to input rules. The rules must outlive the validator; the first rule
// is the character filter (the cursor moves back by the characters it dropped before it).
class InputRulesValidator : public QValidator {
  Q_OBJECT
public:
  InputRulesValidator(const std::vector<InputRule> &rules, QLineEdit *field);
  State validate(QString &input, int &pos) const override;

private:
  const std::vector<InputRule> &_rules;
  QString _last; // the text before the edit being checked
};

} // namespace kordal
