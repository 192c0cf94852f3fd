#pragma once
// Pieces of the purchase order and requisition forms: the two line editors, the item picker over
// lookup rows, the number and date fields, the notice box and the page frame. They hold no
// state of their own: the form owns the line edits and values and is told of changes.

#include "core/json.h"
#include "core/typed_number.h"
#include "features/inventory/inventory_document.h"
#include "features/purchasing/model/purchasing_model.h"
#include "features/purchasing/purchasing_forms.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_theme.h"

#include <QCoroTask>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;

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

// One stock document line: the page owns its two edits and the production total.
struct StockLineFields {
  std::optional<qint64> id;
  QString inventoryItemId;
  QPointer<QLineEdit> quantity;
  QPointer<QLineEdit> second; // the note (wastage) or the unit cost (production)
  QPointer<QLabel> total;     // production: the line's total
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

// A line editor: one row from 640 px of its own width, else a bordered box. The row holds the
// item and the quantity, the fields of the line, then remove; the box a head with remove, the
// item, then the fields of the line.
class LineEditorBase : public QWidget {
  Q_OBJECT
public:
  static constexpr int wideWidth = 640;
  bool wide() const { return _wide; }

protected:
  // keyStem names the box's head: "<keyStem>-line-head-<index>".
  LineEditorBase(AppState &state, int index, QString keyStem, QWidget *parent);
  void resizeEvent(QResizeEvent *event) override;
  virtual void _wideFields(QHBoxLayout *row) = 0;
  virtual QString _headText() const = 0;
  virtual void _narrowFields(QVBoxLayout *column) = 0;
  void start();

  AppState &_state;
  int _index;
  QWidget *_picker = nullptr;
  QWidget *_quantity = nullptr;
  QWidget *_remove = nullptr;
  QWidget *_body = nullptr;

private:
  void _layOut(bool wide);
  void _showBody();

  QString _keyStem;
  QVBoxLayout *_outer = nullptr;
  bool _wide = false;
  bool _laid = false;
};

// The editor of one line of the form: for a purchase order the item, quantity, unit price, line
// total and remove; for a requisition the item, quantity, note and remove, the narrow box
// showing the stock.
template <typename Line> class LineEditor : public LineEditorBase {
public:
  LineEditor(AppState &state, int index, const Line &line, const std::vector<Lookup> &items,
             std::function<void(const QString &)> onItemChosen, std::function<void()> onRemove,
             QWidget *parent = nullptr);

protected:
  void _wideFields(QHBoxLayout *row) override;
  QString _headText() const override;
  void _narrowFields(QVBoxLayout *column) override;

private:
  void _updateTotal();
  Line _line;
  std::optional<Lookup> _selected;
  QWidget *_second = nullptr; // the unit price, or the note
  QLabel *_total = nullptr;   // the purchase order line's total
};

extern template class LineEditor<PoLineFields>;
extern template class LineEditor<ReqLineFields>;
using PoLineEditor = LineEditor<PoLineFields>;
using ReqLineEditor = LineEditor<ReqLineFields>;

// The two edits of a line, which the page owns.
inline std::array<QLineEdit *, 2> lineEdits(const PoLineFields &line) {
  return {line.quantity.data(), line.unitPrice.data()};
}
inline std::array<QLineEdit *, 2> lineEdits(const ReqLineFields &line) {
  return {line.quantity.data(), line.notes.data()};
}
inline std::array<QLineEdit *, 2> lineEdits(const StockLineFields &line) {
  return {line.quantity.data(), line.second.data()};
}

// The lines a save sends (an item and a quantity), each as typed(line, quantity, second edit's
// text); their ids go into the request and keptIndex[k] is the form's line of the k-th one.
template <typename Typed, typename Line, typename Make>
QList<Typed> keptLines(const std::vector<Line> &lines, DocumentSaveRequest &request,
                       QList<int> &keptIndex, Make typed) {
  QList<Typed> kept;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const Line &line = lines[static_cast<size_t>(i)];
    const auto edits = lineEdits(line);
    const QString quantity = edits[0] ? edits[0]->text() : QString();
    const QString second = edits[1] ? edits[1]->text() : QString();
    if (!lineIsComplete(line.inventoryItemId, quantity)) continue;
    keptIndex << i;
    request.lineIds << line.id;
    kept << typed(line, quantity, second);
  }
  return kept;
}

// After a failed save: the lines the attempt created keep their ids (keptIndex[k] is the line
// of outcome id k), so the retry updates them.
template <typename Line>
void keepCreatedLineIds(std::vector<Line> &lines, const QList<int> &keptIndex,
                        const QList<std::optional<qint64>> &ids) {
  for (int k = 0; k < keptIndex.size() && k < ids.size(); ++k) {
    const int i = keptIndex[k];
    if (i < static_cast<int>(lines.size())) lines[static_cast<size_t>(i)].id = ids[k];
  }
}

// The body of a record's answer, bare or under "data".
Json purchasingRecordOf(const Json &answer);

// A document's record and the rows of every line, as the form page read them.
struct PurchasingDocumentRead {
  Json record;
  Json lines;
};

// The frame the document form pages share: the load and save state, the error holder, the
// side holder, the lines column whose panel is rebuilt after the signal that asked for it, the
// heading, the write check and the save. The page makes its edits and panels.
class PurchasingFormPage : public QWidget {
public:
  ~PurchasingFormPage() override;

  bool loading() const { return _loading; }
  bool saving() const { return _saving; }
  const std::optional<QString> &error() const { return _error; }
  DocumentScaffold *scaffold() const { return _scaffold; }
  const DocumentSaveState &saveState() const { return *_memo; }

protected:
  // errorKey: the load error panel's key.
  PurchasingFormPage(AppState &state, QString errorKey, QWidget *parent);

  // A column without margins but the bottom one; hidden when asked.
  static QWidget *holder(int bottom = 0, bool hidden = false);
  // The page's layout, the error holder (errorBottom under it), the lines column and the side
  // holder; the holder of the lines for the grid.
  QWidget *_frameParts(int errorBottom = Spacing::lg);
  // The scaffold's heading fields: the edit or new title, the list's crumb, the number.
  DocumentScaffold::Fields _scaffoldFields(bool editing, const BilingualText &editTitle,
                                           const BilingualText &newTitle,
                                           const BilingualText &listLabel,
                                           const QString &number) const;
  // Puts the scaffold on the page (documentScaffold for the purchasing keys).
  void _placeScaffold(DocumentScaffold *scaffold);

  virtual void _rebuildLines() = 0;
  virtual std::optional<QString> blockedReason() const = 0;
  // The rebuild after the current signal: the picker or button that asked is deleted by it.
  void _scheduleRebuild();
  // The editors of the lines under a fresh "Line items" panel content, the edits taken back
  // from the old editors first, then the add button under addKey; the content's column for
  // what follows. Owner has _pickItem(index, id), _removeLine(index) and _addLine().
  template <typename Editor, typename Owner, typename Line>
  QVBoxLayout *_lineEditors(Owner *owner, const std::vector<Line> &lines,
                            const std::vector<Lookup> &items, const QString &addKey);
  // The same with the row of each line index made by makeRow.
  template <typename Owner, typename Line>
  QVBoxLayout *_lineRows(Owner *owner, const std::vector<Line> &lines, const QString &addKey,
                         const std::function<QWidget *(int)> &makeRow);
  // The panel of the content built by _lineRows into the lines column, "Line items" unless
  // titled.
  void _placeLines();
  void _placeLines(const QString &title);
  // Drops the line's edits and the line; an empty list gets a fresh line.
  template <typename Owner, typename Line>
  void _dropLine(Owner *owner, std::vector<Line> &lines, int index);
  template <typename Line> static void releaseLines(std::vector<Line> &lines);

  // The write of the document (PUT of the id, else POST) as refused, else the incomplete load.
  std::optional<QString> _blockedFor(const QString &collection, std::optional<qint64> id,
                                     const QString &permission) const;
  // The refusal of the write when there is one, else the incomplete load.
  std::optional<QString> _blockedBy(std::optional<QString> write) const;
  // The number in the heading (the number, or "Create" for a new one) and the blocked reason.
  void _repaintHeading(const QString &number, bool editing);
  void _setSaving(bool saving);
  void _showError(const QString &text);
  // A failed load shows its error; an edited document then refuses to save.
  void _loadFailed(const QString &failure, bool editing);
  // The end of the load: the side panels, the page and the lines.
  void _loaded();
  // Reads the record and the line rows; a record or lines not read leave the load incomplete.
  QCoro::Task<PurchasingDocumentRead> _readDocument(QString cacheKey, QString path,
                                                    QString linesPath);
  virtual void _fillSide() = 0;
  // Saves the document with the page's saving state; after a failure the lines the attempt
  // created keep their ids (keptIndex[k] is the line of created id k).
  template <typename Line>
  QCoro::Task<> _sendDocument(DocumentSaveRequest request, std::vector<Line> &lines,
                              QList<int> keptIndex);

  AppState &_state;
  bool _loading = true;
  bool _saving = false;
  bool _loadIncomplete = false;
  std::optional<QString> _error;
  std::shared_ptr<DocumentSaveState> _memo = std::make_shared<DocumentSaveState>();
  DocumentScaffold *_scaffold = nullptr;
  QWidget *_errorHolder = nullptr;
  QVBoxLayout *_linesColumn = nullptr;
  QWidget *_linesPanel = nullptr;
  QWidget *_linesContent = nullptr;
  QWidget *_detailsHolder = nullptr;
  QPointer<QWidget> _detailsPanelShown;

private:
  QVBoxLayout *_startLines();
  void _addLineButton(QVBoxLayout *column, const QString &key, std::function<void()> onAdd);

  QString _errorKey;
  bool _rebuildPending = false;
};

template <typename Editor, typename Owner, typename Line>
QVBoxLayout *PurchasingFormPage::_lineEditors(Owner *owner, const std::vector<Line> &lines,
                                              const std::vector<Lookup> &items,
                                              const QString &addKey) {
  QPointer<Owner> self(owner);
  AppState &state = _state;
  return _lineRows(owner, lines, addKey, [&](int i) -> QWidget * {
    const Line &line = lines[static_cast<size_t>(i)];
    for (QLineEdit *edit : lineEdits(line)) edit->show();
    return new Editor(
        state, i, line, items,
        [self, i](const QString &value) {
          if (self) self->_pickItem(i, value);
        },
        [self, i] {
          if (self) self->_removeLine(i);
        });
  });
}

template <typename Owner, typename Line>
QVBoxLayout *PurchasingFormPage::_lineRows(Owner *owner, const std::vector<Line> &lines,
                                           const QString &addKey,
                                           const std::function<QWidget *(int)> &makeRow) {
  for (const Line &line : lines)
    for (QLineEdit *edit : lineEdits(line))
      if (edit) edit->setParent(this);
  QVBoxLayout *column = _startLines();
  QPointer<Owner> self(owner);
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) column->addWidget(makeRow(i));
  _addLineButton(column, addKey, [self] {
    if (!self) return;
    self->_addLine();
    self->_scheduleRebuild();
  });
  return column;
}

template <typename Owner, typename Line>
void PurchasingFormPage::_dropLine(Owner *owner, std::vector<Line> &lines, int index) {
  if (index < 0 || index >= static_cast<int>(lines.size())) return;
  for (QLineEdit *edit : lineEdits(lines[static_cast<size_t>(index)]))
    if (edit) edit->deleteLater();
  lines.erase(lines.begin() + index);
  if (lines.empty()) owner->_addLine();
  _scheduleRebuild();
}

template <typename Line> void PurchasingFormPage::releaseLines(std::vector<Line> &lines) {
  for (const Line &line : lines)
    for (QLineEdit *edit : lineEdits(line)) delete edit;
  lines.clear();
}

template <typename Line>
QCoro::Task<> PurchasingFormPage::_sendDocument(DocumentSaveRequest request,
                                                std::vector<Line> &lines, QList<int> keptIndex) {
  QPointer<PurchasingFormPage> self(this);
  std::function<void(bool)> setSaving = [self](bool saving) {
    if (self) self->_setSaving(saving);
  };
  const DocumentSaveOutcome outcome =
      co_await saveStockDocument(_state, this, std::move(request), _memo, std::move(setSaving));
  if (!self || outcome.saved) co_return;
  keepCreatedLineIds(lines, keptIndex, outcome.lineIds);
}

} // namespace detail
} // namespace kordal
