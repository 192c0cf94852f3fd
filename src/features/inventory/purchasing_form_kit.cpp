/*
 * Builds the shared widgets of the purchasing document forms and the frame their pages sit in.
 * LineEditor<Line> creates its picker, quantity, second field and remove button as its own
 * children, then start() lays them out as a row or a bordered box by width, and resizeEvent moves
 * those same widgets into a new body when the width crosses wideWidth. PurchasingFormPage keeps
 * the load and save flags: _readDocument marks the load incomplete when the record or lines are
 * missing, and _blockedBy then refuses the save. Line panels are rebuilt through a queued call so
 * the widget whose signal asked is not deleted under it.
 */
#include "features/inventory/purchasing_form_kit.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/iso_date.h"
#include "core/json.h"
#include "core/number_format.h"
#include "features/inventory/inventory_forms.h"
#include "features/inventory/inventory_texts.h"
#include "features/inventory/purchase_order_texts.h"
#include "features/inventory/purchasing_list_kit.h"
#include "features/purchasing/purchasing_forms.h"
#include "features/purchasing/purchasing_reads.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_pickers.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>
#include <type_traits>

namespace kordal::detail {

namespace {

// Weight 600 when semiBold, else 400, in the secondary text colour; used for the narrow box's head
// and the total caption.
KitLabel *mutedLabel(const QString &text, QWidget *parent, bool semiBold) {
  auto *label = new KitLabel(text, TextRole::body, parent);
  setKitFont(label, 13, semiBold ? 600 : 400);
  setInk(label, ColorRole::secondaryText);
  return label;
}

QWidget *removeButton(AppState &state, const QString &key, std::function<void()> onRemove) {
  return rowActionButton(kitIcon(KitIcon::bin, ColorRole::error), key,
                         state.bilingual(PurchaseOrderText::deleteLabel), std::move(onRemove),
                         themeColor(ColorRole::error));
}

} // namespace

// Matches on the decimal text of each id, so "007" never matches id 7; the pointer points into
// items and is valid only while that vector is unchanged.
const Lookup *selectedLookup(const std::vector<Lookup> &items, const QString &inventoryItemId) {
  for (const Lookup &item : items)
    if (QString::number(item.id) == inventoryItemId) return &item;
  return nullptr;
}

QString quantityLabel(AppState &state, const Lookup *selected) {
  QString label = state.bilingual(PurchaseOrderText::quantity);
  if (selected) label += QStringLiteral(" (") + selected->unit + u')';
  return label;
}

// Whole finite values under 1e15 keep one decimal (12 gives "12.0"); everything else takes the
// shortest round-trip form (2.5 gives "2.5"), so huge values, infinities and NaN go through 'g'
// and may show an exponent.
QString stockText(double value) {
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
    return QString::number(value, 'f', 1);
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The option value is the id's decimal text, the same form selectedLookup compares against; an
// empty SKU adds nothing to the name.
QList<FormSelectOption> lookupOptions(const std::vector<Lookup> &items) {
  QList<FormSelectOption> options;
  for (const Lookup &item : items) {
    QString label = item.name;
    if (item.sku && !item.sku->isEmpty()) label += QStringLiteral(" (") + *item.sku + u')';
    options << FormSelectOption{label, QString::number(item.id)};
  }
  return options;
}

QWidget *itemPicker(AppState &state, const QString &key, const std::vector<Lookup> &items,
                    const QString &value, std::function<void(const QString &)> onChanged) {
  return new InventoryDropdown(
      key, state.bilingual(PurchaseOrderText::item), value, lookupOptions(items),
      [onChanged = std::move(onChanged)](const QString &chosen) {
        // The guard lets the dropdown call back even when the form passed an empty callback.
        if (onChanged) onChanged(chosen);
      },
      state.bilingual(PurchaseOrderText::selectItem));
}

QWidget *numberField(const QString &key, QLineEdit *edit, const QString &label,
                     const std::optional<QString> &prefix, const TypedNumberRule &rule) {
  auto *field = new InventoryNumberField(key, edit, label, prefix);
  field->setRule(rule, QString());
  return field;
}

// A value in year Y gives 1 January Y−3 to 31 December Y+2 with its own day as the initial one; an
// empty or unparseable value uses the clock's date instead.
DateFieldRange dateFieldRange(const QString &value) {
  QDate shown = Clock::now().date();
  if (const auto parsed = parseIsoDateTime(value)) shown = parsed->date();
  return {QDate(shown.year() - 3, 1, 1), shown, QDate(shown.year() + 2, 12, 31)};
}

DateField::DateField(const QString &label, const QString &value,
                     std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent), _value(value), _onChanged(std::move(onChanged)) {
  // The click lambda holds a guarded pointer, so a click after the field is gone does nothing;
  // pick() runs detached with a label for fireAndForget.
  QPointer<DateField> self(this);
  _button = new PickerButton(
      kitIcon(KitIcon::dateRange, ColorRole::secondaryText), formatDocumentDate(value),
      QStringLiteral("-"),
      [self] {
        if (self) fireAndForget(self->pick(), QStringLiteral("Purchasing date"));
      },
      QString());
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new FieldRow(label, _button));
}

// The field can be destroyed while the day picker is open, so self is checked before any member is
// touched; a cancelled pick leaves the value alone.
QCoro::Task<> DateField::pick() {
  QPointer<DateField> self(this);
  const DateFieldRange range = dateFieldRange(_value);
  const std::optional<QDate> picked =
      co_await showDayPicker(this, range.first, range.initial, range.last);
  if (!self || !picked) co_return;
  // The day is written at midnight, and the button and onChanged both get that same text.
  const QString text = isoDate(QDateTime(*picked, QTime(0, 0)));
  _value = text;
  _button->setValue(formatDocumentDate(text));
  if (_onChanged) _onChanged(text);
}

Notice::Notice(const QString &text, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("purchasing-notice"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  auto *label = new KitLabel(text, TextRole::body, this);
  setKitFont(label, 13, 400);
  column->addWidget(label);
}

void Notice::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Fill and border share the success tone, the fill at 7% alpha and the border at 30%; the
  // half-pixel inset keeps the 1 px border inside the widget.
  QColor fill = toneColor(StatusTone::success);
  QColor border = fill;
  fill.setAlphaF(0.07);
  border.setAlphaF(0.30);
  painter.setPen(QPen(border, 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// Keys, saving text and skeleton heights are overwritten whatever the caller set; the other fields
// pass through.
DocumentScaffold *documentScaffold(AppState &state, DocumentScaffold::Fields fields) {
  fields.blockedKey = QStringLiteral("document-blocked");
  fields.saveKey = QStringLiteral("document-save");
  fields.savingText = PurchaseOrderText::saving;
  fields.skeletonHeights = {120, 260};
  return new DocumentScaffold(state, std::move(fields));
}

LineEditorBase::LineEditorBase(AppState &state, int index, QString keyStem, QWidget *parent)
    : QWidget(parent), _state(state), _index(index), _keyStem(std::move(keyStem)) {}

// Must run after the derived constructor has made _picker, _quantity, _remove and its own fields,
// because _layOut places them; LineEditor calls it last.
void LineEditorBase::start() {
  _outer = new QVBoxLayout(this);
  _outer->setContentsMargins(0, 0, 0, 10);
  _outer->setSpacing(0);
  // The row's fields must not hold the editor above the width that would narrow it.
  _outer->setSizeConstraint(QLayout::SetNoConstraint);
  // An ignored horizontal policy lets the parent give any width, so the editor can shrink below
  // its fields' hints and resizeEvent can switch to the box.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // _laid is set only after the first layout, so resizeEvent rebuilds only when the width class
  // differs from this starting one.
  _wide = width() >= wideWidth;
  _layOut(_wide);
  _showBody();
  _laid = true;
}

// Adding an existing piece to the new body's layout reparents it there, which is what lets
// resizeEvent throw away the old body without losing the pieces.
void LineEditorBase::_layOut(bool wide) {
  _body = wide ? new QWidget(this) : new InventoryBox(14, false, this);
  _outer->addWidget(_body);
  if (wide) {
    auto *row = new QHBoxLayout(_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Wide stretch shares: picker 4, quantity 2, then the line's own fields, and remove takes no
    // stretch.
    row->addWidget(_picker, 4, Qt::AlignTop);
    row->addWidget(_quantity, 2, Qt::AlignTop);
    _wideFields(row);
    row->addWidget(_remove, 0, Qt::AlignTop);
    return;
  }
  auto *column = new QVBoxLayout(_body);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(0);
  auto *head = new QHBoxLayout;
  auto *title = mutedLabel(_headText(), _body, true);
  // The head label's key is "<stem>-line-head-<index>", e.g. "po-line-head-0" for the first order
  // line.
  title->setObjectName(_keyStem + QStringLiteral("-line-head-") + QString::number(_index));
  head->addWidget(title, 1);
  head->addWidget(_remove);
  column->addLayout(head);
  column->addWidget(_picker);
  column->addSpacing(10);
  _narrowFields(column);
}

void LineEditorBase::_showBody() {
  // A widget moved to a new parent is hidden by the move, so each direct child is shown again
  // along with the body.
  for (QWidget *piece : _body->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) piece->show();
  _body->show();
}

void LineEditorBase::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Only crossing 640 px rebuilds: 700 to 650 stays wide and nothing happens, while 650 to 600
  // rebuilds as a box.
  const bool wide = event->size().width() >= wideWidth;
  if (_laid && wide == _wide) return;
  _wide = wide;
  // The pieces move to the new body before the old one goes.
  QWidget *old = _body;
  _body = nullptr;
  _layOut(wide);
  _showBody();
  // Only what the old body made itself goes here (head label, total slot, spacing); _layOut has
  // already built fresh ones.
  delete old;
}

namespace {

// True only for PoLineFields; any other line type, here ReqLineFields, takes the requisition
// branches.
template <typename Line> constexpr bool kOrderLine = std::is_same_v<Line, PoLineFields>;

} // namespace

template <typename Line>
LineEditor<Line>::LineEditor(AppState &state, int index, const Line &line,
                             const std::vector<Lookup> &items,
                             std::function<void(const QString &)> onItemChosen,
                             std::function<void()> onRemove, QWidget *parent)
    : LineEditorBase(state, index, kOrderLine<Line> ? QStringLiteral("po") : QStringLiteral("req"),
                     parent),
      _line(line) {
  const QString stem = kOrderLine<Line> ? QStringLiteral("po") : QStringLiteral("req");
  const QString n = QString::number(index);
  // The lookup is copied so the editor does not point into the items vector, which the form may
  // replace.
  if (const Lookup *selected = selectedLookup(items, line.inventoryItemId)) _selected = *selected;
  _picker = itemPicker(state, stem + QStringLiteral("-item-") + n, items, line.inventoryItemId,
                       std::move(onItemChosen));
  _picker->setParent(this);
  _quantity = numberField(stem + QStringLiteral("-qty-") + n, line.quantity,
                          quantityLabel(state, _selected ? &*_selected : nullptr), std::nullopt,
                          kTypedQuantity);
  _quantity->setParent(this);
  // Order lines get a unit price field with a currency prefix, under numberField's default money
  // rule.
  if constexpr (kOrderLine<Line>) {
    _second = numberField(QStringLiteral("po-price-") + n, line.unitPrice,
                          state.bilingual(PurchaseOrderText::unitPrice), QStringLiteral("৳ "));
    _second->setParent(this);
    _total = new QLabel(this);
    _total->setObjectName(QStringLiteral("po-line-total-") + n);
    _total->setTextFormat(Qt::PlainText);
    _total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setKitFont(_total, TextSize::bodyMedium, 700);
  } else if (line.notes) {
    line.notes->setObjectName(QStringLiteral("req-line-notes-") + n);
    line.notes->setPlaceholderText(state.bilingual(PurchaseOrderText::lineNoteHint));
    _second = new FieldRow(state.bilingual(PurchaseOrderText::notes), line.notes, false);
    _second->setParent(this);
  }
  _remove = removeButton(state, stem + QStringLiteral("-remove-") + n, std::move(onRemove));
  _remove->setParent(this);
  if constexpr (kOrderLine<Line>) {
    QPointer<LineEditor> self(this);
    // Either edit may already be gone; the null one is skipped and the total then reads its text
    // as empty.
    for (QLineEdit *edit : {line.quantity.data(), line.unitPrice.data()})
      if (edit)
        connect(edit, &QLineEdit::textChanged, this, [self] {
          if (self) self->_updateTotal();
        });
    // Shows the total before any edit, from the texts the line already holds.
    _updateTotal();
  }
  start();
}

// Rebuilds a PurchaseOrderLine from the current edit texts and formats its computed total; the
// tooltip repeats the text so a clipped total can still be read.
template <typename Line> void LineEditor<Line>::_updateTotal() {
  if constexpr (kOrderLine<Line>) {
    const QString text = formatMoney(purchaseOrderLineTotal(PurchaseOrderLine{
        _line.id, _line.inventoryItemId, _line.quantity ? _line.quantity->text() : QString(),
        _line.unitPrice ? _line.unitPrice->text() : QString()}));
    _total->setToolTip(text);
    _total->setText(text);
  }
}

template <typename Line> void LineEditor<Line>::_wideFields(QHBoxLayout *row) {
  if constexpr (kOrderLine<Line>) {
    row->addWidget(_second, 2, Qt::AlignTop);
    auto *totalSlot = new QWidget(_body);
    auto *slot = new QVBoxLayout(totalSlot);
    slot->setContentsMargins(0, 16, 0, 0);
    slot->addWidget(_total);
    slot->addStretch(1);
    row->addWidget(totalSlot, 2, Qt::AlignTop);
  } else if (_second) {
    row->addWidget(_second, 3, Qt::AlignTop);
  }
}

// Index 2 gives "<item> 3"; a requisition with a selected item holding 12 kg adds " · <in stock>:
// 12.0 kg". Only the narrow box shows this head.
template <typename Line> QString LineEditor<Line>::_headText() const {
  QString text = _state.bilingual(PurchaseOrderText::item) + u' ' + QString::number(_index + 1);
  if (!kOrderLine<Line> && _selected)
    text += QStringLiteral(" · ") + _state.bilingual(PurchaseOrderText::inStock) +
            QStringLiteral(": ") + stockText(_selected->currentStock) + u' ' + _selected->unit;
  return text;
}

template <typename Line> void LineEditor<Line>::_narrowFields(QVBoxLayout *column) {
  // Order lines put quantity and price side by side at equal stretch, then a row with the total
  // caption and value; requisitions stack quantity and note.
  if constexpr (kOrderLine<Line>) {
    auto *fields = new QHBoxLayout;
    fields->setSpacing(10);
    fields->addWidget(_quantity, 1, Qt::AlignTop);
    fields->addWidget(_second, 1, Qt::AlignTop);
    column->addLayout(fields);
    column->addSpacing(8);
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(mutedLabel(_state.bilingual(PurchaseOrderText::total), _body, false), 1);
    totalRow->addWidget(_total);
    column->addLayout(totalRow);
  } else {
    column->addWidget(_quantity);
    column->addSpacing(10);
    if (_second) column->addWidget(_second);
  }
}

// These explicit instantiations match the extern declarations in the header, since the member
// definitions exist only in this file.
template class LineEditor<PoLineFields>;
template class LineEditor<ReqLineFields>;

// {"data":{"id":5}} gives {"id":5}; {"id":5}, or an answer whose "data" is not an object, gives
// the answer itself as a map.
Json purchasingRecordOf(const Json &answer) {
  const Json data = jsonAt(jsonMap(answer), "data");
  return data.is_object() ? data : jsonMap(answer);
}

PurchasingFormPage::PurchasingFormPage(AppState &state, QString errorKey, QWidget *parent)
    : QWidget(parent), _state(state), _errorKey(std::move(errorKey)) {}

PurchasingFormPage::~PurchasingFormPage() = default;

QWidget *PurchasingFormPage::holder(int bottom, bool hidden) {
  // The box has no parent; the caller places it, which reparents it.
  auto *box = new QWidget;
  (new QVBoxLayout(box))->setContentsMargins(0, 0, 0, bottom);
  if (hidden) box->hide();
  return box;
}

// The outer layout must exist before _placeScaffold, which adds to layout(); holder always
// installs a QVBoxLayout, so the cast holds.
QWidget *PurchasingFormPage::_frameParts(int errorBottom) {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  _errorHolder = holder(errorBottom, true);
  QWidget *linesHolder = holder();
  _linesColumn = static_cast<QVBoxLayout *>(linesHolder->layout());
  _detailsHolder = holder();
  return linesHolder;
}

DocumentScaffold::Fields PurchasingFormPage::_scaffoldFields(bool editing,
                                                             const BilingualText &editTitle,
                                                             const BilingualText &newTitle,
                                                             const BilingualText &listLabel,
                                                             const QString &number) const {
  DocumentScaffold::Fields fields;
  fields.title = _state.bilingual(editing ? editTitle : newTitle);
  fields.icon = KitIcon::inventory;
  fields.listLabel = _state.bilingual(listLabel);
  fields.subtitle = number;
  fields.currentLabel = editing ? number : _state.bilingual(PurchaseOrderText::create);
  // The scaffold starts in its loading state until _loaded clears it.
  fields.loading = true;
  return fields;
}

// Rebuilds the lines at once so a lines panel exists before the load finishes.
void PurchasingFormPage::_placeScaffold(DocumentScaffold *scaffold) {
  _scaffold = scaffold;
  layout()->addWidget(_scaffold);
  _rebuildLines();
}

void PurchasingFormPage::_scheduleRebuild() {
  // Several requests in one event-loop turn collapse into a single rebuild.
  if (_rebuildPending) return;
  _rebuildPending = true;
  // The picker or button that asked is deleted by the rebuild, so it runs after its signal.
  QMetaObject::invokeMethod(
      this,
      [this] {
        _rebuildPending = false;
        _rebuildLines();
      },
      Qt::QueuedConnection);
}

QVBoxLayout *PurchasingFormPage::_startLines() {
  // Deleting the old panel also deletes its content and old editors; the line edits survive only
  // because _lineRows reparented them to the page first.
  delete _linesPanel;
  _linesContent = new QWidget;
  auto *column = new QVBoxLayout(_linesContent);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

void PurchasingFormPage::_addLineButton(QVBoxLayout *column, const QString &key,
                                        std::function<void()> onAdd) {
  auto *add = new QPushButton(kitIcon(KitIcon::add, ColorRole::primary),
                              _state.bilingual(PurchaseOrderText::addItem));
  add->setObjectName(key);
  setButtonKind(add, ButtonKind::outlined);
  // The content is the connection's context, so the click connection goes away with the content at
  // the next rebuild.
  connect(add, &QPushButton::clicked, _linesContent, std::move(onAdd));
  column->addWidget(add, 0, Qt::AlignLeft);
}

void PurchasingFormPage::_placeLines() {
  _placeLines(_state.bilingual(PurchaseOrderText::lineItems));
}

void PurchasingFormPage::_placeLines(const QString &title) {
  _linesPanel = new Panel(title, _linesContent);
  _linesColumn->addWidget(_linesPanel);
}

std::optional<QString> PurchasingFormPage::_blockedFor(const QString &collection,
                                                       std::optional<qint64> id,
                                                       const QString &permission) const {
  // With an id, the check is a PUT of "<collection>/<id>" under "<permission>.edit"; without one,
  // a POST to the collection under "<permission>.create".
  const auto write = id ? purchasingWriteBlock(_state, QStringLiteral("PUT"),
                                               collection + u'/' + QString::number(*id),
                                               permission + QStringLiteral(".edit"))
                        : purchasingWriteBlock(_state, QStringLiteral("POST"), collection,
                                               permission + QStringLiteral(".create"));
  return _blockedBy(write);
}

std::optional<QString> PurchasingFormPage::_blockedBy(std::optional<QString> write) const {
  // A refused write wins over an incomplete load.
  if (write) return write;
  if (_loadIncomplete) return _state.bilingual(InventoryText::loadIncomplete);
  return std::nullopt;
}

void PurchasingFormPage::_repaintHeading(const QString &number, bool editing) {
  // Does nothing until the scaffold has been placed.
  if (!_scaffold) return;
  _scaffold->setHeading(number, editing ? number : _state.bilingual(PurchaseOrderText::create));
  _scaffold->setBlockedReason(blockedReason());
}

void PurchasingFormPage::_setSaving(bool saving) {
  _saving = saving;
  // Assumes the scaffold has already been placed.
  _scaffold->setSaving(saving);
}

void PurchasingFormPage::_showError(const QString &text) {
  _error = text;
  // Each call adds another panel below earlier ones, which stay; _error keeps only the latest
  // text.
  auto *panel = new DataError(_state, text, {}, _errorHolder);
  panel->setObjectName(_errorKey);
  _errorHolder->layout()->addWidget(panel);
  _errorHolder->show();
}

void PurchasingFormPage::_loadFailed(const QString &failure, bool editing) {
  // A null string means no failure; an empty but non-null one still shows a panel.
  if (failure.isNull()) return;
  _showError(failure);
  // Saving would overwrite the document with what the page could not read.
  if (editing) _loadIncomplete = true;
}

// The side panels are filled before the scaffold leaves loading, and the lines are rebuilt last
// from the loaded data.
void PurchasingFormPage::_loaded() {
  _loading = false;
  _fillSide();
  _scaffold->setLoading(false);
  _rebuildLines();
}

QCoro::Task<PurchasingDocumentRead>
PurchasingFormPage::_readDocument(QString cacheKey, QString path, QString linesPath) {
  QPointer<PurchasingFormPage> self(this);
  // The state reference does not depend on the page, so it stays usable after the awaits; page
  // flags are set only once self is checked.
  AppState &state = _state;
  PurchasingDocumentRead read;
  const Json answer = co_await state.cachedRead(cacheKey, path);
  if (!self) co_return read;
  read.record = purchasingRecordOf(answer);
  // Nothing read (offline without a copy): saving would overwrite it with the initial values.
  if (answer.is_null() || read.record.empty()) _loadIncomplete = true;
  bool linesFailed = false;
  // Only a failure reading the lines is caught; an exception from the record read propagates to
  // the caller.
  try {
    read.lines = co_await purchasingRows(state, linesPath);
  } catch (...) {
    linesFailed = true;
  }
  if (!self) co_return read;
  if (linesFailed) _loadIncomplete = true;
  co_return read;
}

} // namespace kordal::detail

#include "moc_purchasing_form_kit.cpp"
