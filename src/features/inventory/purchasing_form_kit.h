#pragma once
// Pieces of the purchase order and requisition forms: the two line editors, the item picker over
// lookup rows, the number and date fields, the notice box and the page frame. They hold no
// state of their own: the form owns the line edits and values and is told of changes.

#include "core/typed_number.h"
#include "features/inventory/inventory_document.h"
#include "features/purchasing/model/purchasing_model.h"
#include "ui/ui_form_fields.h"

#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kordal {

class AppState;

namespace detail {

// One purchase order line as the form holds it; the edits belong to the form.
struct PoLineFields {
  std::optional<qint64> id;
  QString inventoryItemId;
  QPointer<QLineEdit> quantity;
  QPointer<QLineEdit> unitPrice;
};

// One requisition line as the form holds it.
struct ReqLineFields {
  std::optional<qint64> id;
  QString inventoryItemId;
  QPointer<QLineEdit> quantity;
  QPointer<QLineEdit> notes;
};

// The first item whose id as decimal text equals the value; none else.
const Lookup *selectedLookup(const std::vector<Lookup> &items, const QString &inventoryItemId);
// "Quantity", and " (<unit>)" when an item is selected.
QString quantityLabel(AppState &state, const Lookup *selected);
// The shortest decimal text of a stock figure, a whole number keeping one zero (12.0, 2.5).
QString stockText(double value);

// The options of the item picker: the name, and " (SKU)" when the item has one; the id as value.
QList<FormSelectOption> lookupOptions(const std::vector<Lookup> &items);
// "Item" with the hint "Select item"; a choice of nothing is passed on as "".
QWidget *itemPicker(AppState &state, const QString &key, const std::vector<Lookup> &items,
                    const QString &value, std::function<void(const QString &)> onChanged);
// The decimal field around the form's edit: label, hint "0.00", the prefix when given. It keeps
// what is typed (grouping commas, Bengali digits) for the form to read whole by rule.
QWidget *numberField(const QString &key, QLineEdit *edit, const QString &label,
                     const std::optional<QString> &prefix = std::nullopt,
                     const TypedNumberRule &rule = kTypedMoney);

// The days a date field's picker offers: the value read as an ISO date (today when empty or
// not a date) is the initial day; 1 January of its year − 3 to 31 December of its year + 2.
struct DateFieldRange {
  QDate first;
  QDate initial;
  QDate last;
};
DateFieldRange dateFieldRange(const QString &value);

// A tappable field showing formatDocumentDate of the value ("-" when empty); a picked day calls
// onChanged with its "yyyy-MM-dd".
class DateField : public QWidget {
  Q_OBJECT
public:
  DateField(const QString &label, const QString &value,
            std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
  PickerButton *button() const { return _button; }
  QCoro::Task<> pick();

private:
  QString _value;
  std::function<void(const QString &)> _onChanged;
  PickerButton *_button = nullptr;
};

using Panel = InventoryPanel;
using FormGrid = InventoryFormGrid;

// A green-tinted rounded box holding the text.
class Notice : public QWidget {
  Q_OBJECT
public:
  explicit Notice(const QString &text, QWidget *parent = nullptr);

protected:
  void paintEvent(QPaintEvent *event) override;
};

// The page frame of the purchasing forms: keys "document-blocked" and "document-save",
// "Saving…" while saving.
DocumentScaffold *documentScaffold(AppState &state, DocumentScaffold::Fields fields);

// A line editor: one row from 640 px of its own width, else a bordered box.
class LineEditorBase : public QWidget {
  Q_OBJECT
public:
  static constexpr int wideWidth = 640;
  bool wide() const { return _wide; }

protected:
  explicit LineEditorBase(QWidget *parent) : QWidget(parent) {}
  void resizeEvent(QResizeEvent *event) override;
  virtual void layOut(bool wide) = 0;
  void start();
  QVBoxLayout *_outer = nullptr;
  QWidget *_body = nullptr;
  bool _wide = false;
  bool _laid = false;

private:
  void _showBody();
};

// One purchase order line: item, quantity, unit price, line total and remove.
class PoLineEditor : public LineEditorBase {
  Q_OBJECT
public:
  PoLineEditor(AppState &state, int index, const PoLineFields &line,
               const std::vector<Lookup> &items, std::function<void(const QString &)> onItemChosen,
               std::function<void()> onRemove, QWidget *parent = nullptr);

protected:
  void layOut(bool wide) override;

private:
  void _updateTotal();
  AppState &_state;
  int _index;
  PoLineFields _line;
  QWidget *_picker = nullptr;
  QWidget *_quantity = nullptr;
  QWidget *_price = nullptr;
  QLabel *_total = nullptr;
  QWidget *_remove = nullptr;
};

// One requisition line: item, quantity, note and remove; the narrow box shows the stock.
class ReqLineEditor : public LineEditorBase {
  Q_OBJECT
public:
  ReqLineEditor(AppState &state, int index, const ReqLineFields &line,
                const std::vector<Lookup> &items, std::function<void(const QString &)> onItemChosen,
                std::function<void()> onRemove, QWidget *parent = nullptr);

protected:
  void layOut(bool wide) override;

private:
  AppState &_state;
  int _index;
  std::optional<Lookup> _selected;
  QWidget *_picker = nullptr;
  QWidget *_quantity = nullptr;
  QWidget *_note = nullptr;
  QWidget *_remove = nullptr;
};

} // namespace detail
} // namespace kordal
