/*
 * Builds the shared widgets of the inventory forms and the helpers around them. InventoryFieldGrid
 * parents its fields to itself and rebuilds its rows whenever its width crosses twoColumnWidth.
 * InventoryNumberField wraps a line edit the caller creates; after setRule its text is read
 * through readTypedNumber, and read() and readInventoryNumberFields show refusals under each field
 * until the next edit. InventoryDateField keeps its value as text, derives the picker's bounds
 * from it through inventoryDateRange and reports a picked day through its callback. The dropdown,
 * item picker and active switch wrap FormSelect and SwitchRow with bilingual labels.
 */
#include "features/inventory/inventory_forms.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/iso_date.h"
#include "features/inventory/inventory_texts.h"
#include "ui/ui_icons.h"
#include "ui/ui_input_rules.h"
#include "ui/ui_pickers.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kordal {

InventoryFieldGrid::InventoryFieldGrid(const QList<InventoryFieldEntry> &entries, QWidget *parent)
    : QWidget(parent), _entries(entries) {
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(0, 0, 0, 0);
  _column->setSpacing(Spacing::md);
  for (const InventoryFieldEntry &entry : _entries)
    if (entry.field) entry.field->setParent(this);
  // _laid is still false here, so this first call always builds the one-column rows even though
  // _two already equals false.
  _layOut(false);
}

void InventoryFieldGrid::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The layout changes only when the width crosses twoColumnWidth; a resize that stays on the same
  // side leaves the rows untouched.
  const bool two = event->size().width() >= twoColumnWidth;
  if (two != _two) _layOut(two);
}

void InventoryFieldGrid::_layOut(bool two) {
  // Skips a rebuild that would produce the same arrangement; the _laid check lets the very first
  // call through.
  if (_laid && two == _two) return;
  _two = two;
  _laid = true;
  // Tears down the previous rows: each row layout's items are deleted first, then the row item
  // itself; the widgets survive because their parent is the grid.
  while (QLayoutItem *item = _column->takeAt(0)) {
    if (QLayout *row = item->layout()) {
      while (QLayoutItem *inner = row->takeAt(0)) delete inner;
    }
    delete item;
  }
  _rows.clear();
  QList<QWidget *> pending;
  // Flushes the pending fields into one new row with equal stretch and records them in _rows; an
  // empty pending list adds nothing.
  auto close = [this, &pending] {
    if (pending.isEmpty()) return;
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Spacing::md);
    for (QWidget *field : pending) row->addWidget(field, 1, Qt::AlignTop);
    _column->addLayout(row);
    _rows << pending;
    pending.clear();
  };
  for (const InventoryFieldEntry &entry : _entries) {
    if (!entry.field) continue;
    // In one column, or for a wide field, any half-filled row is closed first, so a wide field
    // never shares a row. Example in two columns: A, B narrow, C wide, D narrow gives rows [A, B],
    // [C], [D]; A narrow, C wide, B narrow gives [A], [C], [B].
    if (!two || entry.wide) {
      close();
      pending << entry.field;
      close();
      continue;
    }
    pending << entry.field;
    if (pending.size() == 2) close();
  }
  // Closes a last lone narrow field into a row of its own.
  close();
}

InventoryDropdown::InventoryDropdown(const QString &key, const QString &label,
                                     const std::optional<QString> &value,
                                     const QList<FormSelectOption> &options,
                                     std::function<void(const QString &)> onChanged,
                                     const std::optional<QString> &hint, QWidget *parent)
    : QWidget(parent) {
  _select = new FormSelect(value, hint, options, std::move(onChanged), key);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new FieldRow(label, _select));
}

QList<FormSelectOption> inventoryItemOptions(const std::vector<InventoryItem> &items) {
  QList<FormSelectOption> options;
  for (const InventoryItem &item : items) {
    QString label = item.name;
    // An item named "Rice" with SKU "R-1" and id 7 gives the label "Rice (R-1)" and the value "7";
    // an empty or missing SKU adds no suffix.
    if (item.sku && !item.sku->isEmpty()) label += QStringLiteral(" (") + *item.sku + u')';
    options << FormSelectOption{label, QString::number(item.id)};
  }
  return options;
}

InventoryDropdown *inventoryItemPicker(AppState &state, const QString &key,
                                       const std::vector<InventoryItem> &items,
                                       const std::optional<QString> &value,
                                       std::function<void(const QString &)> onChanged) {
  return new InventoryDropdown(key, state.bilingual(InventoryText::item), value,
                               inventoryItemOptions(items), std::move(onChanged),
                               state.bilingual(InventoryText::selectItem));
}

namespace {

bool typedNumberCharacter(QChar c) {
  // Accepts the ASCII digits, the code points in the second range, and the comma and point,
  // leaving their meaning to readTypedNumber.
  return (c >= u'0' && c <= u'9') || (c.unicode() >= 0x09E6 && c.unicode() <= 0x09EF) ||
         c == u',' || c == u'.';
}

// Digits of both sets, "," and "." as typed; everything else dropped.
const std::vector<InputRule> &typedNumberInputRules() {
  static const std::vector<InputRule> rules = {
      [](const QString &, const QString &after) {
        // Keeps only the allowed characters of the new text, so "1a2,5" becomes "12,5".
        QString kept;
        for (QChar c : after)
          if (typedNumberCharacter(c)) kept += c;
        return kept;
      },
  };
  return rules;
}

} // namespace

InventoryNumberField::InventoryNumberField(const QString &key, QLineEdit *edit,
                                           const QString &label,
                                           const std::optional<QString> &prefix,
                                           const std::optional<QString> &note, QWidget *parent)
    : QWidget(parent), _edit(edit) {
  _edit->setObjectName(key);
  _edit->setPlaceholderText(QStringLiteral("0.00"));
  _edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // Until setRule is called, the edit accepts decimal input only.
  _edit->setValidator(new InputRulesValidator(decimalInputRules(), _edit));
  QWidget *input = _edit;
  // With a prefix, the edit sits in a small row behind the prefix label, and that row, not the
  // edit, goes into the FieldRow.
  if (prefix) {
    input = new QWidget;
    auto *line = new QHBoxLayout(input);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::xs);
    auto *shown = new KitLabel(*prefix, TextRole::body);
    shown->setObjectName(key + QStringLiteral("-prefix"));
    line->addWidget(shown);
    line->addWidget(_edit, 1);
  }
  _row = new FieldRow(label, input, false, std::nullopt, note);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(_row);
  // Any edit after a refusal clears the shown error; when nothing was refused, the error is left
  // alone.
  connect(_edit, &QLineEdit::textChanged, this, [this] {
    if (!_refused) return;
    _refused = false;
    _row->setError(std::nullopt);
  });
}

void InventoryNumberField::setRule(const TypedNumberRule &rule, const QString &refusal) {
  _rule = rule;
  _refusal = refusal;
  // The old validator is fetched before the new one is installed and is deleted only afterwards,
  // so the edit never holds a deleted validator.
  const QValidator *filter = _edit->validator();
  _edit->setValidator(new InputRulesValidator(typedNumberInputRules(), _edit));
  delete filter;
}

std::optional<double> InventoryNumberField::value() const {
  if (!_rule) return std::nullopt;
  // A blank field counts as zero rather than as a refusal.
  if (typedNumberBlank(_edit->text())) return 0.0;
  return readTypedNumber(_edit->text(), *_rule);
}

std::optional<double> InventoryNumberField::read() {
  const std::optional<double> read = value();
  // Records the outcome so the textChanged handler and shownRefusal know whether an error is
  // showing; a successful read also clears an earlier error.
  _refused = !read.has_value();
  _row->setError(_refused ? std::optional<QString>(_refusal) : std::nullopt);
  return read;
}

std::optional<QString> InventoryNumberField::shownRefusal() const {
  if (!_refused) return std::nullopt;
  return _refusal;
}

bool readInventoryNumberFields(const QList<InventoryNumberField *> &fields) {
  bool all = true;
  // Every field is read even after one fails, so each refused field shows its own error at once;
  // null entries are skipped.
  for (InventoryNumberField *field : fields)
    if (field && !field->read()) all = false;
  return all;
}

InventoryDateRange inventoryDateRange(const QString &value, std::optional<QDate> last) {
  QDate shown = Clock::now().date();
  // An empty or unparsable value falls back to today's date.
  if (const auto parsed = parseIsoDateTime(value)) shown = parsed->date();
  InventoryDateRange range;
  // For a shown year Y, first is 1 January of Y−3, and last, unless given, is 31 December of Y+2;
  // initial is clamped only against last.
  range.last = last ? *last : QDate(shown.year() + 2, 12, 31);
  range.first = QDate(shown.year() - 3, 1, 1);
  range.initial = shown > range.last ? range.last : shown;
  return range;
}

InventoryDateField::InventoryDateField(AppState &state, const QString &key, const QString &label,
                                       const QString &value,
                                       std::function<void(const QString &)> onChanged,
                                       std::optional<QDate> last, QWidget *parent)
    : QWidget(parent), _state(state), _value(value), _onChanged(std::move(onChanged)), _last(last) {
  // The picker button's callback may fire after this widget is gone, so it holds a guarded pointer
  // and does nothing once that pointer is null.
  QPointer<InventoryDateField> self(this);
  _button = new PickerButton(
      kitIcon(KitIcon::dateRange, ColorRole::secondaryText), std::nullopt,
      state.bilingual(InventoryText::pickADate),
      [self] {
        if (self) fireAndForget(self->pick(), QStringLiteral("Inventory date"));
      },
      key);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new FieldRow(label, _button));
  setValue(value);
}

void InventoryDateField::setValue(const QString &value) {
  _value = value;
  // An empty value shows the button's hint instead of a formatted date.
  _button->setValue(value.isEmpty() ? std::nullopt
                                    : std::optional<QString>(formatDocumentDate(value)));
}

QCoro::Task<> InventoryDateField::pick() {
  QPointer<InventoryDateField> self(this);
  // The bounds are recomputed from the current value on each pick, so the picker opens on the day
  // last chosen.
  const InventoryDateRange range = inventoryDateRange(_value, _last);
  const std::optional<QDate> picked =
      co_await showDayPicker(this, range.first, range.initial, range.last);
  // The widget can be destroyed while the picker is open; a null guard or a cancelled picker ends
  // the task without touching members.
  if (!self || !picked) co_return;
  // The picked day at midnight goes through isoDate, the widget updates itself first, and then the
  // callback receives the same text.
  const QString text = isoDate(QDateTime(*picked, QTime(0, 0)));
  setValue(text);
  if (_onChanged) _onChanged(text);
}

SwitchRow *inventoryActiveSwitch(const QString &key, AppState &state, bool value,
                                 const QString &note, std::function<void(bool)> onChanged) {
  return new SwitchRow(state.bilingual(InventoryText::active), note, value, std::move(onChanged),
                       key);
}

} // namespace kordal

#include "moc_inventory_forms.cpp"
