#pragma once
// The guest-count field of the till and the waiter's order screen, and the input rules of the
// till's number fields. The rules and their validator live in the kit (ui/ui_input_rules.h).

#include "ui/ui_input_rules.h"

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

using PosInputRule = InputRule;
using PosInputRulesValidator = InputRulesValidator;

// Digits only, then the guest-count rule: empty is accepted; a text that starts with "0", is not
// an integer or is above 500 is refused (the text before stays).
const std::vector<PosInputRule> &posGuestCountFormatters();
// Every character but Western and Bengali digits, "." and "," dropped (the discount and service
// fields); the text is read whole with readTypedNumber, so "1,500" is 1500 and "1,50" refused.
const std::vector<PosInputRule> &posDecimalFormatters();
// The decimal rule, then the till's limit on an amount: at most 12 digits before the point
// (৳999,999,999,999) and 2 after it; an edit beyond that is refused (the text before stays).
const std::vector<PosInputRule> &posAmountFormatters();
// A typed till amount read whole (readTypedNumber): nothing for a blank or refused text.
std::optional<double> posTypedAmount(const QString &text);
// A typed percentage (0..100) read whole; nothing for a blank or refused text.
std::optional<double> posTypedPercent(const QString &text);
// Not blank and not readable under the rule: the till refuses it rather than read it in part.
bool posTypedRefused(const QString &text, bool percent);
// The trimmed text as an integer above 0, capped at 500; none otherwise.
std::optional<int> posGuestCount(const QString &text);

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
