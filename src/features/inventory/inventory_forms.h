#pragma once
// Pieces of the inventory forms: a labelled dropdown and the item picker, the decimal number
// field, the date field, the responsive field grid of a form sheet, the "Active" switch row and
// the delete button of a sheet's footer. The parent form owns the values and is told of changes.

#include "core/typed_number.h"
#include "features/inventory/model/inventory_model.h"
#include "ui/ui_form_fields.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace kordal {

class AppState;

struct InventoryFieldEntry {
  QWidget *field = nullptr;
  bool wide = false;
};

// Two columns from 460 px of its own width, else one. Non-wide fields pair up in order; a wide
// field, or any field in one column, closes the pending row and takes a row of its own. Rows
// hold their fields side by side with equal widths, top-aligned.
class InventoryFieldGrid : public QWidget {
  Q_OBJECT
public:
  static constexpr int twoColumnWidth = 460;

  explicit InventoryFieldGrid(const QList<InventoryFieldEntry> &entries, QWidget *parent = nullptr);

  bool twoColumns() const { return _two; }
  // The fields of each row, in order (what the grid shows now).
  QList<QList<QWidget *>> rows() const { return _rows; }

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void _layOut(bool two);

  QList<InventoryFieldEntry> _entries;
  QVBoxLayout *_column = nullptr;
  QList<QList<QWidget *>> _rows;
  bool _two = false;
  bool _laid = false;
};

// A dropdown under its label: the value shows as selected only when an option carries exactly
// that value, else the hint shows. Choosing an option calls onChanged with its value.
class InventoryDropdown : public QWidget {
  Q_OBJECT
public:
  InventoryDropdown(const QString &key, const QString &label, const std::optional<QString> &value,
                    const QList<FormSelectOption> &options,
                    std::function<void(const QString &)> onChanged,
                    const std::optional<QString> &hint = std::nullopt, QWidget *parent = nullptr);
  FormSelect *select() const { return _select; }

private:
  FormSelect *_select = nullptr;
};

// The options of the item picker: the name, and " (SKU)" when the item has one; the id as value.
QList<FormSelectOption> inventoryItemOptions(const std::vector<InventoryItem> &items);
// An InventoryDropdown labelled "Item" with the hint "Select item", one option per item in order.
InventoryDropdown *inventoryItemPicker(AppState &state, const QString &key,
                                       const std::vector<InventoryItem> &items,
                                       const std::optional<QString> &value,
                                       std::function<void(const QString &)> onChanged);

// A decimal number field around the parent's line edit: the label, hint "0.00", the prefix
// before the value and the note under it when given. Typed and pasted characters other than
// 0-9 and "." are dropped; the key goes on the line edit.
//
// With a rule (setRule) the field is read whole by readTypedNumber: Western and Bengali digits,
// grouping commas and the point are kept as typed ("12,5" stays for the refusal, not 125), and
// a text the rule refuses shows the refusal under the field until the next edit.
class InventoryNumberField : public QWidget {
  Q_OBJECT
public:
  InventoryNumberField(const QString &key, QLineEdit *edit, const QString &label,
                       const std::optional<QString> &prefix = std::nullopt,
                       const std::optional<QString> &note = std::nullopt,
                       QWidget *parent = nullptr);
  QLineEdit *edit() const { return _edit; }

  // Reads the field by rule (kTypedQuantity for stock, kTypedMoney for a cost) and refuses with
  // refusal.
  void setRule(const TypedNumberRule &rule, const QString &refusal);
  // The whole text by the rule, a blank field as 0; none when refused (or without a rule).
  std::optional<double> value() const;
  // value(), and a refused text shows the refusal under the field.
  std::optional<double> read();
  // The refusal shown under the field; none while it shows none.
  std::optional<QString> shownRefusal() const;

private:
  QLineEdit *_edit;
  FieldRow *_row = nullptr;
  std::optional<TypedNumberRule> _rule;
  QString _refusal;
  bool _refused = false;
};

// Reads every field (each shows its own refusal); false when any is refused.
bool readInventoryNumberFields(const QList<InventoryNumberField *> &fields);

// The days a date field's picker offers: the value read as an ISO date (today when empty or
// not a date); last: the given date, else 31 December of that year + 2; first: 1 January of
// that year − 3; initial: the shown day, or last when the shown day is after it.
struct InventoryDateRange {
  QDate first;
  QDate initial;
  QDate last;
};
InventoryDateRange inventoryDateRange(const QString &value, std::optional<QDate> last);

// A tappable date field: formatDocumentDate of the value, or "Pick a date"; a tap opens the day
// picker and a picked day calls onChanged with its "yyyy-MM-dd".
class InventoryDateField : public QWidget {
  Q_OBJECT
public:
  InventoryDateField(AppState &state, const QString &key, const QString &label,
                     const QString &value, std::function<void(const QString &)> onChanged,
                     std::optional<QDate> last = std::nullopt, QWidget *parent = nullptr);
  PickerButton *button() const { return _button; }
  void setValue(const QString &value);
  // Opens the picker as a tap does.
  QCoro::Task<> pick();

private:
  AppState &_state;
  QString _value;
  std::function<void(const QString &)> _onChanged;
  std::optional<QDate> _last;
  PickerButton *_button = nullptr;
};

// The bordered "Active" switch with its note; the key goes on the switch.
SwitchRow *inventoryActiveSwitch(const QString &key, AppState &state, bool value,
                                 const QString &note, std::function<void(bool)> onChanged);

} // namespace kordal
