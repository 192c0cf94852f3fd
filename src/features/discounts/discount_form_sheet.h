#pragma once
// The sheet that creates a scheduled discount or edits one (name, percentage, scope with its
// searchable checkbox list, weekday chips, dates, times, the active flag). It sends the discount
// as a POST for a new one or a PUT of the edited one.

#include "core/json.h"
#include "features/discounts/model/discounts_model.h"
#include "ui/ui_form_fields.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kordal {

class AppState;
class SettingsNumberField;

namespace detail {

// A search field over checkbox rows of the options the query matches, with "Select all shown"
// and the count of every selected id; each change hands back a new set.
class DiscountSelectionList : public QWidget {
  Q_OBJECT
public:
  DiscountSelectionList(AppState &state, QList<DiscountOption> options, std::set<qint64> selected,
                        std::function<void(std::set<qint64>)> onChanged, const QString &hint,
                        const QString &emptyText, const QString &key, QWidget *parent = nullptr);
  void setSelected(std::set<qint64> selected);
  QLineEdit *searchField() const { return _search; }

private:
  void _rebuild();

  AppState &_state;
  QList<DiscountOption> _options;
  std::set<qint64> _selected;
  std::function<void(std::set<qint64>)> _onChanged;
  QString _emptyText;
  QLineEdit *_search = nullptr;
  QWidget *_rows = nullptr;
};

// The form's body: the two text fields and the draft; every draft change redraws the parts that
// follow it (the selection list, the chips, the pickers, the switch).
class DiscountFormBody : public QWidget {
  Q_OBJECT
public:
  DiscountFormBody(AppState &state, const std::optional<Json> &editing,
                   QList<DiscountOption> menuOptions, QList<DiscountOption> categoryOptions,
                   QWidget *parent = nullptr);

  // The draft with the text fields as the submit reads them.
  DiscountDraft draft() const;
  QLineEdit *nameField() const { return _name; }

  void setScope(const QString &scope);
  void toggleDay(int day);
  // Sets a date ("startDate", "endDate") or time ("startTime", "endTime") to the text.
  void setValue(const QString &field, const QString &text);
  QCoro::Task<> _pickDate(bool end);
  QCoro::Task<> _pickTime(bool end);

private:
  void _rebuild();

  AppState &_state;
  DiscountDraft _draft;
  QList<DiscountOption> _menuOptions;
  QList<DiscountOption> _categoryOptions;
  QLineEdit *_name = nullptr;
  SettingsNumberField *_percentage = nullptr;
  FormSelect *_scope = nullptr;
  DiscountSelectionList *_items = nullptr;
  DiscountSelectionList *_categories = nullptr;
  QList<QPushButton *> _days;
  PickerButton *_pickers[4] = {};
  QToolButton *_clears[4] = {};
  QLabel *_pickerIcons[4] = {};
  SwitchRow *_active = nullptr;
};

} // namespace detail

// Presents the form over the page and answers the saved name (trimmed), or none when the sheet
// closed without a save. lockedMessage: the guard's refusal of the save. onDelete: the page's
// delete of the edited discount (the footer's Delete); deleteEnabled false leaves it disabled.
// onLateSuccess gets the name of a save that ended after a dismissal.
QCoro::Task<std::optional<QString>>
DiscountFormSheet(QWidget *context, std::optional<Json> editing,
                  std::optional<QString> lockedMessage, FormDeleteButton::OnDelete onDelete,
                  bool deleteEnabled, AppState &state, QList<DiscountOption> menuOptions,
                  QList<DiscountOption> categoryOptions,
                  std::function<void(const QString &name)> onLateSuccess = {});

} // namespace kordal
