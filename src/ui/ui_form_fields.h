#pragma once
// The pieces of create and edit forms and of filter bars: a labelled row (FieldRow, also
// SettingsField), a two-column grid of rows (FieldGrid), a section caption (SectionLabel), a
// switch row (SwitchRow), a drop-down (FormSelect), a picker button for times and dates
// (PickerButton) and the delete button of a form sheet (FormDeleteButton). Each draws from its
// fields; the form owns the values and is told of changes through callbacks. The key of a
// piece is the object name of its inner control (the switch, the drop-down, the button); a
// FieldRow has none: the form keys the input it wraps.

#include "ui/ui_icons.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kordal {

class ElidedLabel;
class KitLabel;

// A labelled input: the label in semi-bold (followed by " *" in the error colour when
// required), the input, then the error text in the error colour or else the help text in
// muted small print; never both.
class SettingsField : public QWidget {
  Q_OBJECT
public:
  SettingsField(const QString &label, QWidget *input, bool required = false,
                const std::optional<QString> &error = std::nullopt,
                const std::optional<QString> &help = std::nullopt, QWidget *parent = nullptr);
  QWidget *input() const { return _input; }
  // The error or help line; null when neither is set.
  QLabel *noteLabel() const { return _note; }
  // Shows the error in place of the help text, or the help text again for none.
  void setError(const std::optional<QString> &error);
  // The help line shown while there is no error; none hides it.
  void setHelp(const std::optional<QString> &help);
  bool showsError() const { return _error.has_value(); }

private:
  void _showNote();

  QWidget *_input;
  QLabel *_note = nullptr;
  std::optional<QString> _error;
  std::optional<QString> _help;
};
using FieldRow = SettingsField;

// The children two per row, each half the width with the spacing between them, on medium and
// wider windows (an odd last child keeps half the width); one per row at full width on compact
// windows. Every row is followed by the spacing. Follows the window as it is resized.
class FieldGrid : public QWidget {
  Q_OBJECT
public:
  static constexpr int defaultSpacing = 14;

  explicit FieldGrid(const QList<QWidget *> &children, int spacing = defaultSpacing,
                     QWidget *parent = nullptr);
  bool twoColumns() const;

protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void _watchWindow();

  QPointer<QWidget> _window;
  bool _wasTwo = false;
};

// The caption above the rows of a form section: the text upper-cased, small, bold, muted,
// slightly spaced.
class SectionLabel : public QWidget {
  Q_OBJECT
public:
  explicit SectionLabel(const QString &text, QWidget *parent = nullptr);
  QString text() const;

private:
  QLabel *_label;
};

// An outlined box: the title (semi-bold) over the subtitle (small, muted), the switch at the
// end. Turning the switch calls onChanged with the new value; without onChanged it is disabled.
class SwitchRow : public QWidget {
  Q_OBJECT
public:
  SwitchRow(const QString &title, const QString &subtitle, bool value,
            std::function<void(bool)> onChanged, const QString &key, QWidget *parent = nullptr);
  QCheckBox *control() const { return _switch; }
  bool value() const;
  void setValue(bool value);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QCheckBox *_switch;
};
using SettingsSwitchRow = SwitchRow;

struct FormSelectOption {
  QString label = {};
  QString value = {};
};

// An outlined box holding a drop-down that fills its width. It shows the current value only when
// an option has exactly that value; otherwise the hint (or nothing). Choosing an option calls
// onChanged with its value; without onChanged the drop-down is disabled.
class FormSelect : public QWidget {
  Q_OBJECT
public:
  FormSelect(const std::optional<QString> &value, const std::optional<QString> &hint,
             const QList<FormSelectOption> &options, std::function<void(const QString &)> onChanged,
             const QString &key, QWidget *parent = nullptr);
  QComboBox *control() const { return _box; }
  // The value shown; none while the hint shows.
  std::optional<QString> shownValue() const;
  void setValue(const std::optional<QString> &value);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QComboBox *_box;
  QList<FormSelectOption> _options;
};
using SettingsSelect = FormSelect;

// A full-width outlined button as tall as a text field, its content at the start: the icon,
// then the value (normal text colour) or the placeholder (muted), on one line cut with "…".
class PickerButton : public QPushButton {
  Q_OBJECT
public:
  PickerButton(const QIcon &icon, const std::optional<QString> &value, const QString &placeholder,
               std::function<void()> onPressed, const QString &key, QWidget *parent = nullptr);
  void setValue(const std::optional<QString> &value);
  // The text drawn: the value, or the placeholder when there is none.
  QString shownText() const;
  bool showsPlaceholder() const { return !_value.has_value(); }
  KitLabel *textLabel() const { return _text; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

private:
  void _show();

  std::optional<QString> _value;
  QString _placeholder;
  KitLabel *_text;
};

// The delete button of a form sheet, in the error colour: the bin icon and the label on medium
// and wider windows, the icon alone with the label as tooltip on compact ones. A press awaits
// onDelete (which confirms and deletes); when it answers true and the button still exists, the
// sheet holding it is dismissed (closing as not saved); on false the sheet stays.
class FormDeleteButton : public QPushButton {
  Q_OBJECT
public:
  using OnDelete = std::function<QCoro::Task<bool>()>;

  FormDeleteButton(OnDelete onDelete, const QString &label, const QString &key, bool enabled = true,
                   QWidget *parent = nullptr);
  QString label() const { return _label; }
  bool iconOnly() const { return text().isEmpty(); }
  bool running() const { return _running; }

  // The press sequence; what a click runs.
  QCoro::Task<> press();

private:
  void _follow();

  OnDelete _onDelete;
  QString _label;
  bool _running = false;
};

// A switch's change for a form body: written to flag (a field of the body's draft, which outlives
// the switch), then redraw() runs.
std::function<void(bool)> keepFlag(bool &flag, std::function<void()> redraw);
// A one-line entry of a form: its key, its text and its placeholder hint.
QLineEdit *formTextField(const QString &key, const QString &text, const QString &hint);
// The same for a count: ASCII digits only ("\d" would let Bengali digits in).
QLineEdit *formDigitsField(const QString &key, const QString &text, const QString &hint);

// Writes the prefix ("৳") at the start of the field, in the field's font and muted, on the
// baseline of the typed text, which starts after it. Calling it again changes the prefix.
// Returns the prefix's label (its key is the field's key and "-prefix").
QLabel *setInputPrefix(QLineEdit *field, const QString &prefix);

// Enables the widget, or disables it and dims it to the opacity (a locked form, a busy button).
void setEnabledOrDimmed(QWidget *widget, bool enabled, qreal opacity = 0.55);

} // namespace kordal
