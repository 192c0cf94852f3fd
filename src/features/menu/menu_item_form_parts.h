#pragma once
// The pieces of the menu item form: the labelled field block, the drop-down that shows its
// placeholder for an unknown value, the date-time field, the input rules of its number inputs
// and the switch tiles.

#include "core/json.h"
#include "features/pos/pos_guest_count.h"

#include <QCoroTask>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kordal {

class AppState;

// A field block keyed "mi-field-<key>": the label (" *" in the error colour when required, a
// muted " (optional)" when optional; smaller and muted inside cards), the control, the error
// in the error colour, then the muted help text. A field with an error outlines its control.
class MenuItemField : public QWidget {
  Q_OBJECT
public:
  enum class Mark { none, required, optional };
  struct Fields {
    QString key;
    QString label;
    Mark mark = Mark::none;
    QString help{};
    bool small = false;
  };
  MenuItemField(const AppState &state, Fields fields, QWidget *control, QWidget *parent = nullptr);

  void setError(const std::optional<QString> &error);
  // The widget the error outline goes round (the control when none is set).
  void setOutlined(QWidget *widget);
  std::optional<QString> error() const { return _errorText; }
  // The label as shown, marker included.
  QString labelText() const;
  QWidget *control() const { return _control; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QWidget *_control;
  QPointer<QWidget> _outlined;
  QLabel *_label = nullptr;
  QLabel *_mark = nullptr;
  QLabel *_error = nullptr;
  QPointer<QWidget> _outline;
  std::optional<QString> _errorText;
};

// A drop-down in a block keyed "dropdown-<value shown>" ("dropdown-null" for none). A value
// that is not one of the options shows the placeholder.
class MenuDropdown : public QWidget {
  Q_OBJECT
public:
  using Options = QList<QPair<QString, QString>>; // label, value
  MenuDropdown(const QString &inputKey, Options options, const QString &placeholder,
               const QString &value, std::function<void(const QString &)> onChosen,
               QWidget *parent = nullptr);

  // Shows the value without reporting it.
  void setValue(const QString &value);
  // The value shown; none while the placeholder shows.
  std::optional<QString> shownValue() const;
  // A choice, as the user makes it.
  void choose(const QString &value);
  QComboBox *box() const { return _box; }

private:
  void _show(const QString &value);

  Options _options;
  QComboBox *_box = nullptr;
  std::function<void(const QString &)> _onChosen;
  bool _showing = false;
};

// The options of a drop-down made from rows: the "name" as label, jsonInt of "id" as value.
MenuDropdown::Options menuRowOptions(const Json &rows);

// A date-time value: the text with "T" shown as a space, or a muted "—"; a clear button
// (tooltip "Clear") with a value, a calendar button without one. Tapping the field or the
// calendar runs onPick; the clear button runs onClear.
class MenuDateTimeField : public QWidget {
  Q_OBJECT
public:
  MenuDateTimeField(const AppState &state, const QString &inputKey, std::function<void()> onPick,
                    std::function<void()> onClear, QWidget *parent = nullptr);
  void setValue(const QString &value);
  QString shownText() const;
  QPushButton *field() const { return _field; }
  QToolButton *clearButton() const { return _clear; }
  QToolButton *calendarButton() const { return _calendar; }

private:
  QPushButton *_field = nullptr;
  QToolButton *_clear = nullptr;
  QToolButton *_calendar = nullptr;
  QString _value;
};

// A rounded frame in the divider colour around its content (tiles, rows and cards).
class MenuCardFrame : public QWidget {
  Q_OBJECT
public:
  explicit MenuCardFrame(QWidget *parent = nullptr);

protected:
  void paintEvent(QPaintEvent *event) override;
};

// A bordered tile with a switch, its title and a muted subtitle.
QWidget *menuSwitchTile(const QString &title, const QString &subtitle, QCheckBox *box,
                        QWidget *parent = nullptr);

// Digits only.
const std::vector<PosInputRule> &menuDigitFormatters();
// A line edit that keeps to the rules; with a prefix drawn at its start when one is given
// (its text kept as the "kordalPrefix" property).
QLineEdit *menuRuledInput(const std::vector<PosInputRule> &rules, const QString &key,
                          const QString &placeholder, QWidget *parent = nullptr);
void setMenuInputPrefix(QLineEdit *input, const QString &prefix);

// A muted caption that wraps.
QLabel *menuFormCaption(const QString &text, QWidget *parent);
// A hidden error text in the error colour, keyed.
QLabel *menuFormErrorLabel(const QString &key, QWidget *parent);
// An empty column whose keyed block is made afresh; the column's layout goes to *layout.
QWidget *menuFormHost(QVBoxLayout **layout, QWidget *parent);

// The filled and the outlined star of the "Default" chip.
QIcon menuStarIcon(bool filled);

} // namespace kordal

namespace kordal {

// The "Create category…" dialog over the context's window: one name input ("mi-new-category"),
// Cancel and Save. Save or Enter gives the trimmed name; Cancel, Escape or a tap outside none.
QCoro::Task<std::optional<QString>> showMenuCategoryDialog(QWidget *context, const AppState &state);

} // namespace kordal
