#pragma once
// The guest-count field of the till and the waiter's order screen, and the input rules of the
// till's number fields. An input rule sees the text before and after an edit and gives the text
// to keep: the edit as it is, a cleaned copy, or the text before (a refusal).

#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace kordal {

class AppState;

using PosInputRule = std::function<QString(const QString &before, const QString &after)>;

// Digits only, then the guest-count rule: empty is accepted; a text that starts with "0", is not
// an integer or is above 500 is refused (the text before stays).
const std::vector<PosInputRule> &posGuestCountFormatters();
// Every character but 0-9 and "." dropped (the discount and service fields).
const std::vector<PosInputRule> &posDecimalFormatters();
// The decimal rule, then the till's limit on an amount: at most 12 digits before the point
// (৳999,999,999,999) and 2 after it; an edit beyond that is refused (the text before stays).
const std::vector<PosInputRule> &posAmountFormatters();
// The rules applied in order.
QString applyInputRules(const std::vector<PosInputRule> &rules, const QString &before,
                        const QString &after);
// The trimmed text as an integer above 0, capped at 500; none otherwise.
std::optional<int> posGuestCount(const QString &text);

// Makes a line edit keep to input rules: each edit (typed, pasted or deleted) goes through
// them before it is shown.
class PosInputRulesValidator : public QValidator {
  Q_OBJECT
public:
  PosInputRulesValidator(const std::vector<PosInputRule> &rules, QLineEdit *field);
  State validate(QString &input, int &pos) const override;

private:
  const std::vector<PosInputRule> &_rules;
  QString _last; // the text before the edit being checked
};

// The guest-count field: a line edit with the label "Guests" (" *" when required), a red
// outline while a required count is missing, and an optional error text shown while missing.
class PosGuestCountField : public QWidget {
  Q_OBJECT
public:
  PosGuestCountField(AppState &appState, bool required, QWidget *parent = nullptr);

  QLineEdit *edit() const { return _edit; }
  QString text() const { return _edit->text(); }
  // Replaces the text only when it differs (focus and cursor stay).
  void setText(const QString &text);
  void setRequired(bool required);
  bool required() const { return _required; }
  void setHint(const QString &hint);
  void setErrorText(const QString &error);
  void setCompact(bool compact);
  // A required count is missing: the outline is red.
  bool missing() const;
  QString labelText() const;
  // Texts again in the state's language.
  void retext();

Q_SIGNALS:
  void textChanged(const QString &text);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void _refresh();

  AppState &_appState;
  bool _required;
  QString _error;
  QLabel *_label;
  QLineEdit *_edit;
  QWidget *_outline;
  QLabel *_errorLabel;
};

} // namespace kordal
