/*
 * Implements the till's number-field input rules and the guest-count field. Each rule list is a
 * static vector built on first use and handed to PosInputRulesValidator; a rule gets the text
 * before and after an edit and returns the text to keep. The field stacks a label, a line edit and
 * an error label, and a MissingOutline child of the edit draws the red border. Text edits, focus
 * changes and resizes of the edit all lead to _refresh, which recomputes missing() and updates the
 * outline, the edit's "missing" property and the error label together.
 */
#include "features/pos/pos_guest_count.h"
#include "features/pos/pos_texts.h"

#include "app_state/app_state.h"
#include "core/typed_number.h"
#include "ui/ui_theme.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kordal {

namespace {

// The red resting outline of a missing count; lets the pointer through.
class MissingOutline : public QWidget {
public:
  // Mouse events fall through to the edit underneath, so clicking on the outline still focuses the
  // edit and places the cursor.
  explicit MissingOutline(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(themeColor(ColorRole::error), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the 1-pixel stroke inside the widget's bounds so it is not
    // clipped at the edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::md, Radius::md);
  }
};

} // namespace

// The rules run in order, so the second rule only ever sees digits; an empty result is let through
// so the field can be cleared.
const std::vector<PosInputRule> &posGuestCountFormatters() {
  static const std::vector<PosInputRule> rules = {
      [](const QString &, const QString &after) { return keepDigits(after, false); },
      [](const QString &before, const QString &after) {
        if (after.isEmpty()) return after;
        bool ok = false;
        const qint64 value = after.toLongLong(&ok);
        // Typing 1 after "50" gives "501", which is above 500, so "50" stays. Typing 0 into an
        // empty field gives "0", which the leading-zero test refuses. A digit run too long for
        // toLongLong also keeps the previous text.
        if (after.startsWith(QLatin1Char('0')) || !ok || value > 500) return before;
        return after;
      },
  };
  return rules;
}

namespace {

// Compares code points directly, so digits of any other script are dropped.
bool typedDigit(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
         (c.unicode() >= 0x09E6 && c.unicode() <= 0x09EF);
}

// Western and Bengali digits, the point and grouping commas.
QString keepTypedNumber(const QString &text) {
  QString kept;
  kept.reserve(text.size());
  for (const QChar c : text)
    if (typedDigit(c) || c == QLatin1Char('.') || c == QLatin1Char(',')) kept.append(c);
  return kept;
}

} // namespace

// The rule only filters characters. Whether the text reads as a number is judged later by
// posTypedAmount or posTypedPercent, so "1.2.3" survives typing and is refused when read.
const std::vector<PosInputRule> &posDecimalFormatters() {
  static const std::vector<PosInputRule> rules = {
      [](const QString &, const QString &after) { return keepTypedNumber(after); },
  };
  return rules;
}

std::optional<double> posTypedAmount(const QString &text) {
  return readTypedNumber(text, kTypedMoney);
}

std::optional<double> posTypedPercent(const QString &text) {
  return readTypedNumber(text, kTypedPercent);
}

// Blank text is never refused, so an empty field reads as no value rather than an error; the flag
// picks the reader that judges the text.
bool posTypedRefused(const QString &text, bool percent) {
  if (typedNumberBlank(text)) return false;
  return !(percent ? posTypedPercent(text) : posTypedAmount(text)).has_value();
}

const std::vector<PosInputRule> &posAmountFormatters() {
  static const std::vector<PosInputRule> rules = {
      [](const QString &, const QString &after) { return keepTypedNumber(after); },
      [](const QString &before, const QString &after) {
        // For "1,234.56": point is 5, the commas in "1,234" number 1, so whole is 4 and decimals
        // is 2, and the text is accepted. "1.234" has 3 decimals and is refused. With no point,
        // left(-1) returns the whole text, so every comma is discounted.
        const qsizetype point = after.indexOf(QLatin1Char('.'));
        const qsizetype whole =
            (point < 0 ? after.size() : point) - after.left(point).count(QLatin1Char(','));
        const qsizetype decimals = point < 0 ? 0 : after.size() - point - 1;
        if (whole > 12 || decimals > 2 || after.count(QLatin1Char('.')) > 1) return before;
        return after;
      },
  };
  return rules;
}

// " 12 " gives 12, "0" and "-3" give none, "900" gives 500, and text that toLongLong cannot read
// gives none.
std::optional<int> posGuestCount(const QString &text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  if (!ok || value <= 0) return std::nullopt;
  return static_cast<int>(std::min<qint64>(value, 500));
}

// _outline is a child of _edit rather than of this widget, so it is laid over the edit and sized
// from the edit's own rect.
PosGuestCountField::PosGuestCountField(AppState &appState, bool required, QWidget *parent)
    : QWidget(parent), _appState(appState), _required(required), _label(new QLabel(this)),
      _edit(new QLineEdit(this)), _outline(new MissingOutline(_edit)),
      _errorLabel(new QLabel(this)) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xs);
  setKitFont(_label, 12, 600);
  setInk(_label, ColorRole::secondaryText);
  _label->setTextFormat(Qt::PlainText);
  column->addWidget(_label);
  _edit->setObjectName(QStringLiteral("pos-guests-input"));
  _edit->setValidator(new PosInputRulesValidator(posGuestCountFormatters(), _edit));
  _edit->setInputMethodHints(Qt::ImhDigitsOnly);
  // The filter lets _refresh follow the edit's resizes and focus changes, which the textChanged
  // signal does not report.
  _edit->installEventFilter(this);
  column->addWidget(_edit);
  _errorLabel->setTextFormat(Qt::PlainText);
  _errorLabel->setWordWrap(true);
  setTextRole(_errorLabel, TextRole::caption);
  setInk(_errorLabel, ColorRole::error);
  column->addWidget(_errorLabel);
  // _refresh runs before the signal, so listeners see the outline and error label already updated.
  connect(_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
    _refresh();
    Q_EMIT textChanged(text);
  });
  // retext sets the label and also performs the first _refresh.
  retext();
}

void PosGuestCountField::setText(const QString &text) {
  if (_edit->text() != text) _edit->setText(text);
}

void PosGuestCountField::setRequired(bool required) {
  if (_required == required) return;
  _required = required;
  retext();
}

void PosGuestCountField::setHint(const QString &hint) { _edit->setPlaceholderText(hint); }

void PosGuestCountField::setErrorText(const QString &error) {
  _error = error;
  _refresh();
}

void PosGuestCountField::setCompact(bool compact) {
  _edit->setTextMargins(compact ? QMargins(-6, 0, -6, 0) : QMargins());
}

bool PosGuestCountField::missing() const {
  // A field that is not required is never missing; a required one with "", "0" or unreadable text
  // is.
  return _required && !posGuestCount(_edit->text()).has_value();
}

QString PosGuestCountField::labelText() const { return _label->text(); }

void PosGuestCountField::retext() {
  QString label = _appState.bilingual(PosText::guests);
  if (_required) label += QStringLiteral(" *");
  if (_label->text() != label) _label->setText(label);
  _refresh();
}

void PosGuestCountField::_refresh() {
  const bool isMissing = missing();
  _outline->setGeometry(_edit->rect());
  // The outline is hidden while the edit has focus and reappears on FocusOut if the count is still
  // missing.
  _outline->setVisible(isMissing && !_edit->hasFocus());
  // Exposes the state as a dynamic property on the edit.
  _edit->setProperty("missing", isMissing);
  _errorLabel->setText(_error);
  // The error text shows only when the count is missing and a non-empty error has been set.
  _errorLabel->setVisible(isMissing && !_error.isEmpty());
}

bool PosGuestCountField::eventFilter(QObject *watched, QEvent *event) {
  if (watched == _edit && (event->type() == QEvent::Resize || event->type() == QEvent::FocusIn ||
                           event->type() == QEvent::FocusOut))
    _refresh();
  // Falls through to the base class, so no event is swallowed.
  return QWidget::eventFilter(watched, event);
}

} // namespace kordal

#include "moc_pos_guest_count.cpp"
