#pragma once
// The small display pieces of the staff pages and their forms: the labelled field, the field
// grid, the drop-down, the date and month buttons, the switch row, the summary row, the form's
// error box, the offline notice, the figure grid and the tab button. None keeps data or talks to
// the server: each shows what it is given and reports a choice through its callback. Texts come
// in translated, except the offline notice's default.

#include "core/json.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace kordal {

class AppState;

// A labelled field: "<label> (<unit>)" when a unit is given, " *" when required, the child, then
// the error or else the hint.
class StaffField : public SettingsField {
  Q_OBJECT
public:
  StaffField(const QString &label, QWidget *child, bool required = false,
             const std::optional<QString> &error = std::nullopt,
             const std::optional<QString> &hint = std::nullopt,
             const std::optional<QString> &unit = std::nullopt, QWidget *parent = nullptr);
  // The label as shown, without the required mark.
  static QString labelText(const QString &label, const std::optional<QString> &unit);
};

// The children two a row (equal halves, 14 apart) from the medium size class up, one a row
// below; a lone last child gets an empty partner; 14 under every row.
class StaffFieldGrid : public QWidget {
  Q_OBJECT
public:
  StaffFieldGrid(QWidget *context, const QList<QWidget *> &children, QWidget *parent = nullptr);
  QList<FieldPair *> pairs() const { return _pairs; }

private:
  QList<FieldPair *> _pairs;
};

// A drop-down of labelled options; a value that no option has shows as no selection (the hint).
// A pick calls onChanged with the option's value; disabled when not enabled.
class StaffSelect : public FormSelect {
  Q_OBJECT
public:
  StaffSelect(const QString &key, const std::optional<QString> &value,
              const std::optional<QString> &hint, const QList<FormSelectOption> &options,
              std::function<void(const QString &)> onChanged, bool enabled = true,
              QWidget *parent = nullptr);
};

// The dates a date field's picker allows and starts on.
struct StaffDateRange {
  QDate first;
  QDate initial;
  QDate last;
};
// From 1 January 60 years back to the last date (default 1 January 5 years ahead), starting at
// the value (today when it does not parse) moved into that range.
StaffDateRange staffDateRange(const QString &value, const std::optional<QDate> &last, QDate today);
// From 1 January 10 years back to 1 December 2 years ahead, starting at the value's month when
// it reads yyyy-MM, else at this month.
StaffDateRange staffMonthRange(const QString &value, QDate today);

// A button that shows staffDayLabel of the value (or the placeholder) and opens the day picker;
// a pick is reported as yyyy-MM-dd.
class StaffDateField : public PickerButton {
  Q_OBJECT
public:
  StaffDateField(const QString &key, const QString &value, const QString &placeholder,
                 std::function<void(const QString &)> onChanged,
                 std::optional<QDate> last = std::nullopt, QWidget *parent = nullptr);
  QString value() const { return _value; }
  void setDate(const QString &value);
  QCoro::Task<> pick();

private:
  QString _value;
  std::function<void(const QString &)> _onChanged;
  std::optional<QDate> _last;
};

// A button that shows the month text as it is and opens the month picker; a pick is reported as
// yyyy-MM. Disabled when not enabled.
class StaffMonthField : public PickerButton {
  Q_OBJECT
public:
  StaffMonthField(const QString &key, const QString &value,
                  std::function<void(const QString &)> onChanged, bool enabled = true,
                  QWidget *parent = nullptr);
  QString value() const { return _value; }
  // Shows the month without reporting it.
  void setMonth(const QString &value);
  QCoro::Task<> pick();

private:
  QString _value;
  std::function<void(const QString &)> _onChanged;
};

// A bordered row: the title over the optional subtitle, the switch (which carries the key).
class StaffSwitchRow : public SwitchRow {
  Q_OBJECT
public:
  StaffSwitchRow(const QString &key, const QString &title, const std::optional<QString> &subtitle,
                 bool value, std::function<void(bool)> onChanged, QWidget *parent = nullptr);
};

// A rounded box in the fill and border its colours give, read when painting (they follow the
// theme).
class StaffBox : public QWidget {
public:
  struct Colors {
    QColor fill;
    QColor border;
  };
  StaffBox(int radius, std::function<Colors()> colors, QWidget *parent = nullptr);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  int _radius;
  std::function<Colors()> _colors;
};

// A rounded box with the label and the value at its end; a highlighted one is tinted with the
// primary colour.
class StaffSummaryRow : public StaffBox {
  Q_OBJECT
public:
  StaffSummaryRow(const QString &label, const QString &value,
                  std::optional<KitIcon> icon = std::nullopt, bool highlighted = false,
                  QWidget *parent = nullptr);
};

// The error box at the top of a staff form: an error icon and the message in the error colour.
class StaffFormError : public StaffBox {
  Q_OBJECT
public:
  explicit StaffFormError(const QString &message, QWidget *parent = nullptr);
};

// The amber notice shown while the PC is offline; the message or, by default, "Offline —
// showing the last saved copy. Changes need a connection.". Hidden while online.
class StaffOfflineNotice : public QWidget {
  Q_OBJECT
public:
  StaffOfflineNotice(AppState &state, const std::optional<QString> &message = std::nullopt,
                     QWidget *parent = nullptr);
  QString text() const { return _text; }
  static QString defaultText(const AppState &state);

private:
  QString _text;
};

// The figure cards in as many columns as gridColumns gives for the width and the tile width (at
// most max), each row scaledSize(extent) high, 12 apart both ways; as tall as its rows.
class StaffStatGrid : public QWidget {
  Q_OBJECT
public:
  StaffStatGrid(QList<StatCard *> cards, int max = 5, double extent = 134, double tileWidth = 250,
                QWidget *parent = nullptr);
  static constexpr int gap = 12;
  int columns() const { return _columnsFor(width()); }
  QList<StatCard *> cards() const { return _cards; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void resizeEvent(QResizeEvent *event) override;
  bool event(QEvent *event) override;

private:
  int _columnsFor(int width) const;
  int _rowHeight() const;
  void _arrange();

  QList<StatCard *> _cards;
  int _max;
  double _extent;
  double _tileWidth;
};

namespace detail {

// One tab of a tab strip: a rounded pill, filled with the surface colour when selected, flat
// with muted text otherwise; a press runs onTap.
class TabButton : public QPushButton {
  Q_OBJECT
public:
  TabButton(const QString &label, bool selected, std::function<void()> onTap,
            QWidget *parent = nullptr);
  bool selected() const { return _selected; }
  void setSelected(bool selected);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  bool _selected;
};

} // namespace detail

} // namespace kordal
