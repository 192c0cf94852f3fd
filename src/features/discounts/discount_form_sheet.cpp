/*
 * Builds the add/edit discount form sheet and its body. DiscountFormBody keeps a DiscountDraft as
 * the record of the form: each control writes into the draft through a callback, and _rebuild then
 * pushes the whole draft back into every control. Name and percentage are the exception; they are
 * read from their fields only when draft() is called. DiscountSelectionList is a searchable
 * checkbox list that never changes its own selection; it proposes a new set to its owner, which
 * stores it and hands it back through setSelected. DiscountFormSheet places the body in a
 * FormSheet whose submit checks the draft, sends it as POST or PUT and keeps the trimmed name for
 * saveRecordSheet.
 */
#include "features/discounts/discount_form_sheet.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "features/discounts/discounts_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_form_page.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_form_sheet_parts.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_pickers.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace kordal {

namespace {

// The selection scroll box never grows past 224 px; longer lists scroll inside it.
constexpr int kSelectionBoxHeight = 224;

// The index is the day number used by the weekdays set and weekdayShortName, from 0 for Sunday to
// 6 for Saturday.
const char *const kDayKeys[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
// The order is tied to draftValue's indices (0 start date, 1 end date, 2 start time, 3 end time).
// pickerField reads index 2 and above as time and odd indices as end.
const char *const kPickerKeys[] = {"discount-start-date", "discount-end-date",
                                   "discount-start-time", "discount-end-time"};

// An existing discount goes to its own path under kDiscountsPath; a new one goes to the collection
// path.
QString discountPath(const std::optional<qint64> &id) {
  return id ? kDiscountsPath + u'/' + QString::number(*id) : kDiscountsPath;
}

// Any index other than 0, 1 or 2 lands on endTime.
QString &draftValue(DiscountDraft &draft, int index) {
  switch (index) {
  case 0: return draft.startDate;
  case 1: return draft.endDate;
  case 2: return draft.startTime;
  default: return draft.endTime;
  }
}

// A null result means the draft has no problem. oneTimeOnly is reported with the text asking for
// both times.
const BilingualText *problemText(DiscountProblem problem) {
  switch (problem) {
  case DiscountProblem::nameRequired: return &DiscountsText::nameRequired;
  case DiscountProblem::percentageRange: return &DiscountsText::percentageRange;
  case DiscountProblem::oneTimeOnly: return &DiscountsText::bothTimes;
  case DiscountProblem::noItems: return &DiscountsText::selectOneItem;
  case DiscountProblem::noCategories: return &DiscountsText::selectOneCategory;
  case DiscountProblem::none: break;
  }
  return nullptr;
}

// Checks the entries, sends the discount and keeps its name; the message area was taken first.
QCoro::Task<bool> submitDiscountForm(AppState &state, QPointer<detail::DiscountFormBody> body,
                                     std::optional<qint64> id, std::shared_ptr<QString> savedName,
                                     OperationKey key) {
  // The body may have been destroyed while the sheet was open; then nothing is sent.
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  const DiscountDraft draft = body->draft();
  // Only the one problem discountProblem returns is shown, as a snack, and the request is not
  // sent.
  if (const BilingualText *problem = problemText(discountProblem(draft))) {
    showSnackOn(messenger, state.bilingual(*problem));
    co_return false;
  }
  // Whether an id is present tells sendRecordSave this is an update rather than a create.
  if (!co_await sendRecordSave(state, discountPath(id), discountSaveBody(draft), id.has_value(),
                               key, messenger))
    co_return false;
  *savedName = draft.name.trimmed();
  co_return true;
}

} // namespace

namespace detail {

// ---------------------------------------------------------------------------- selection list

DiscountSelectionList::DiscountSelectionList(AppState &state, QList<DiscountOption> options,
                                             std::set<qint64> selected,
                                             std::function<void(std::set<qint64>)> onChanged,
                                             const QString &hint, const QString &emptyText,
                                             const QString &key, QWidget *parent)
    : QWidget(parent), _state(state), _options(std::move(options)), _selected(std::move(selected)),
      _onChanged(std::move(onChanged)), _emptyText(emptyText) {
  setObjectName(key);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::sm);
  _search = new QLineEdit(this);
  _search->setObjectName(QStringLiteral("discount-selection-search"));
  _search->setPlaceholderText(hint);
  _search->addAction(kitIcon(KitIcon::search, ColorRole::secondaryText),
                     QLineEdit::LeadingPosition);
  column->addWidget(_search);
  // Every keystroke in the search field rebuilds the rows from scratch.
  connect(_search, &QLineEdit::textChanged, this, [this] { _rebuild(); });
  _rebuild();
}

void DiscountSelectionList::setSelected(std::set<qint64> selected) {
  // An equal set skips the rebuild. The owner's _rebuild calls setSelected every time, so without
  // this check each change anywhere in the form would recreate the rows.
  if (selected == _selected) return;
  _selected = std::move(selected);
  _rebuild();
}

void DiscountSelectionList::_rebuild() {
  // The old rows may hold the box whose signal got here.
  if (_rows) {
    _rows->hide();
    _rows->deleteLater();
  }
  _rows = new QWidget(this);
  auto *column = new QVBoxLayout(_rows);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xs);
  // Only options matching the current search text are listed. Selected options that the search
  // hides stay in _selected.
  const QList<DiscountOption> shown = discountShownOptions(_options, _search->text());
  // The click lambdas hold a QPointer, so a click arriving after the list is gone does nothing.
  QPointer<DiscountSelectionList> self(this);
  if (shown.isEmpty()) {
    auto *empty = new QLabel(_emptyText, _rows);
    empty->setObjectName(QStringLiteral("discount-selection-empty"));
    empty->setTextFormat(Qt::PlainText);
    setInk(empty, ColorRole::secondaryText);
    column->addWidget(empty);
  } else {
    auto *head = new QHBoxLayout;
    auto *all = new QCheckBox(_state.bilingual(DiscountsText::selectAllShown), _rows);
    all->setObjectName(QStringLiteral("discount-select-all"));
    all->setChecked(discountAllShownSelected(_selected, shown));
    // Select-all toggles only the options shown at build time, captured by value. The resulting
    // set goes to the owner and is not applied here.
    connect(all, &QCheckBox::clicked, this, [self, shown] {
      if (self && self->_onChanged) self->_onChanged(discountToggleShown(self->_selected, shown));
    });
    head->addWidget(all, 1);
    // The count covers every selected id, including those the search currently hides.
    auto *count = new QLabel(
        _state.bilingual(DiscountsText::selectedCount).arg(static_cast<qint64>(_selected.size())),
        _rows);
    count->setObjectName(QStringLiteral("discount-selected-count"));
    setInk(count, ColorRole::secondaryText);
    head->addWidget(count);
    column->addLayout(head);

    // The box starts without a parent; setWidget below hands it to the scroll area.
    auto *box = new QWidget;
    auto *list = new QVBoxLayout(box);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(Spacing::xxs);
    for (const DiscountOption &option : shown) {
      auto *check = new QCheckBox(option.name, box);
      check->setObjectName(QStringLiteral("discount-option-") + QString::number(option.id));
      check->setChecked(_selected.count(option.id) > 0);
      const qint64 id = option.id;
      connect(check, &QCheckBox::clicked, this, [self, id] {
        if (!self || !self->_onChanged) return;
        std::set<qint64> next = self->_selected;
        // erase returns 0 when the id was absent, and then it is inserted instead, so one click
        // toggles it.
        if (!next.erase(id)) next.insert(id);
        self->_onChanged(std::move(next));
      });
      list->addWidget(check);
    }
    list->addStretch(1);
    auto *scroll = new QScrollArea(_rows);
    scroll->setObjectName(QStringLiteral("discount-selection-box"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(box);
    scroll->setMaximumHeight(kSelectionBoxHeight);
    // A short list takes its natural height and a long one holds at 224 px and scrolls. For
    // example, a hint of 120 gives a minimum of 120, and a hint of 400 gives 224.
    scroll->setMinimumHeight(std::min(kSelectionBoxHeight, box->sizeHint().height()));
    column->addWidget(scroll);
  }
  // The new rows go into the column set up in the constructor, after the search field.
  layout()->addWidget(_rows);
}

// ---------------------------------------------------------------------------- body

DiscountFormBody::DiscountFormBody(AppState &state, const std::optional<Json> &editing,
                                   QList<DiscountOption> menuOptions,
                                   QList<DiscountOption> categoryOptions, QWidget *parent)
    : QWidget(parent), _state(state), _draft(discountDraftFor(editing)),
      _menuOptions(std::move(menuOptions)), _categoryOptions(std::move(categoryOptions)) {
  QPointer<DiscountFormBody> self(this);
  _name = new QLineEdit(_draft.name);
  _name->setObjectName(QStringLiteral("discount-name"));
  _name->setPlaceholderText(state.bilingual(DiscountsText::nameHint));
  _percentage = new SettingsNumberField(_draft.percentage, KitIcon::percent, {}, std::nullopt,
                                        QStringLiteral("discount-percentage"));

  _scope = new FormSelect(
      _draft.scope, std::nullopt,
      {{state.bilingual(DiscountModelText::allItems), QStringLiteral("all")},
       {state.bilingual(DiscountsText::selectedItems), QStringLiteral("items")},
       {state.bilingual(DiscountsText::selectedCategories), QStringLiteral("categories")}},
      [this](const QString &value) { setScope(value); }, QStringLiteral("discount-scope"));

  // The list's callback stores the proposed ids and rebuilds; _rebuild then passes them back
  // through setSelected, which is when the checkboxes change.
  _items = new DiscountSelectionList(
      state, _menuOptions, _draft.menuItemIds,
      [this](std::set<qint64> ids) {
        _draft.menuItemIds = std::move(ids);
        _rebuild();
      },
      state.bilingual(DiscountsText::searchMenuItems),
      state.bilingual(DiscountsText::noMenuItemsFound), QStringLiteral("discount-items"));
  _categories = new DiscountSelectionList(
      state, _categoryOptions, _draft.categoryIds,
      [this](std::set<qint64> ids) {
        _draft.categoryIds = std::move(ids);
        _rebuild();
      },
      state.bilingual(DiscountsText::searchCategories),
      state.bilingual(DiscountsText::noCategoriesFound), QStringLiteral("discount-categories"));

  // Weekdays: the caption, then the chips.
  auto *days = new QWidget;
  auto *daysColumn = new QVBoxLayout(days);
  daysColumn->setContentsMargins(0, 0, 0, 0);
  daysColumn->setSpacing(Spacing::sm);
  auto *caption = new QHBoxLayout;
  caption->setSpacing(Spacing::sm);
  auto *calendar = new QLabel(days);
  calendar->setPixmap(kitIcon(KitIcon::dateRange, ColorRole::secondaryText).pixmap(QSize(18, 18)));
  caption->addWidget(calendar);
  auto *daysTitle = new QLabel(state.bilingual(DiscountsText::weekdays), days);
  setKitFont(daysTitle, TextSize::bodyMedium, 600);
  caption->addWidget(daysTitle);
  auto *daysHint = new QLabel(state.bilingual(DiscountsText::noneMeansEveryDay), days);
  setTextRole(daysHint, TextRole::caption);
  setInk(daysHint, ColorRole::secondaryText);
  caption->addWidget(daysHint, 1);
  daysColumn->addLayout(caption);
  auto *chips = new QWidget(days);
  auto *flow = new FlowLayout(chips, Spacing::sm, Spacing::sm);
  // Adapts state.bilingual to the DiscountPick form that weekdayShortName takes.
  const DiscountPick pick = [&state](const BilingualText &text) { return state.bilingual(text); };
  for (int day = 0; day < 7; ++day) {
    auto *chip = new QPushButton(weekdayShortName(pick, day), chips);
    chip->setObjectName(QStringLiteral("discount-day-") + QString::fromLatin1(kDayKeys[day]));
    chip->setCheckable(true);
    // A click toggles the chip's own checked state, but toggleDay then calls _rebuild, which
    // resets the chip from the draft.
    connect(chip, &QPushButton::clicked, this, [this, day] { toggleDay(day); });
    flow->addWidget(chip);
    _days << chip;
  }
  daysColumn->addWidget(chips);

  // The lambda captures locals by reference and is only called inside this constructor.
  auto pickerField = [&](int index) {
    const QString key = QString::fromLatin1(kPickerKeys[index]);
    const bool time = index >= 2;
    const bool end = index % 2 == 1;
    _pickers[index] = new PickerButton(
        QIcon(), std::nullopt, QStringLiteral("—"),
        [self, time, end] {
          if (!self) return;
          if (time)
            fireAndForget(self->_pickTime(end), QStringLiteral("Discount time"));
          else
            fireAndForget(self->_pickDate(end), QStringLiteral("Discount date"));
        },
        key);
    // Clearing uses the picker's key to find which draft value to empty.
    _clears[index] = pickerClearButton(state, key, this, [this, key] { setValue(key, QString()); });
    auto *icon = new QLabel;
    icon->setPixmap(kitIcon(time ? KitIcon::clock : KitIcon::dateRange, ColorRole::secondaryText)
                        .pixmap(QSize(18, 18)));
    _pickerIcons[index] = icon;
    // _rebuild shows either the clear button or the icon: the clear button when a value is set,
    // the icon when it is empty.
    return pickerLine(_pickers[index], {_clears[index], icon});
  };

  _active = new SwitchRow(
      state.bilingual(DiscountsText::active), state.bilingual(DiscountsText::activeHelp),
      _draft.active,
      [this](bool on) {
        _draft.active = on;
        _rebuild();
      },
      QStringLiteral("discount-active"));

  const QString optional = state.bilingual(DiscountsText::optional);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  column->addWidget(fieldPair(
      this, new SettingsField(state.bilingual(DiscountsText::discountName), _name, true),
      new SettingsField(state.bilingual(DiscountsText::discountPercentage), _percentage, true)));
  column->addWidget(new SettingsField(state.bilingual(DiscountsText::appliesTo), _scope, true));
  column->addWidget(_items);
  column->addWidget(_categories);
  column->addWidget(days);
  column->addWidget(fieldPair(this,
                              new SettingsField(state.bilingual(DiscountsText::startDate),
                                                pickerField(0), false, std::nullopt, optional),
                              new SettingsField(state.bilingual(DiscountsText::endDate),
                                                pickerField(1), false, std::nullopt, optional)));
  column->addWidget(
      fieldPair(this,
                new SettingsField(state.bilingual(DiscountsText::startTime), pickerField(2), false,
                                  std::nullopt, state.bilingual(DiscountsText::bothTimesHelp)),
                new SettingsField(state.bilingual(DiscountsText::endTime), pickerField(3))));
  column->addWidget(_active);
  // This first pass puts the draft into every control, including which selection list is visible
  // and which chips are on.
  _rebuild();
}

// Name and percentage come live from their fields; every other value is already in _draft.
DiscountDraft DiscountFormBody::draft() const {
  DiscountDraft draft = _draft;
  draft.name = _name->text();
  draft.percentage = _percentage->text();
  return draft;
}

void DiscountFormBody::setScope(const QString &scope) {
  // Any value other than "items" or "categories" is stored as "all".
  _draft.scope = scope == u"items" || scope == u"categories" ? scope : QStringLiteral("all");
  _rebuild();
}

void DiscountFormBody::toggleDay(int day) {
  // erase returns 0 when the day was absent; the day is then added, so each call toggles it.
  if (!_draft.weekdays.erase(day)) _draft.weekdays.insert(day);
  _rebuild();
}

void DiscountFormBody::setValue(const QString &field, const QString &text) {
  for (int index = 0; index < 4; ++index) {
    // An unknown key changes no value, but the form is still rebuilt.
    if (field == QLatin1String(kPickerKeys[index])) draftValue(_draft, index) = text;
  }
  _rebuild();
}

QCoro::Task<> DiscountFormBody::_pickDate(bool end) {
  QPointer<DiscountFormBody> self(this);
  // discountDateRange gives the earliest, initial and latest days from the start date, the field's
  // current value and today. The end picker starts at endDate, the start picker at startDate.
  const DiscountDateRange range = discountDateRange(
      end, _draft.startDate, end ? _draft.endDate : _draft.startDate, Clock::now().date());
  const std::optional<QDate> picked =
      co_await showDayPicker(this, range.earliest, range.initial, range.latest);
  // The form may be gone after the await, and a dismissed picker returns none. In both cases
  // nothing is stored.
  if (!self || !picked) co_return;
  // Dates are stored as yyyy-MM-dd text, and the empty string means unset.
  self->setValue(QString::fromLatin1(kPickerKeys[end ? 1 : 0]),
                 picked->toString(QStringLiteral("yyyy-MM-dd")));
}

QCoro::Task<> DiscountFormBody::_pickTime(bool end) {
  QPointer<DiscountFormBody> self(this);
  const QTime initial = discountPickerTime(end ? _draft.endTime : _draft.startTime);
  const std::optional<QTime> picked = co_await showTimePicker(this, initial);
  if (!self || !picked) co_return;
  // Times are stored in 24-hour HH:mm form; for example, 7:05 pm becomes "19:05".
  self->setValue(QString::fromLatin1(kPickerKeys[end ? 3 : 2]),
                 picked->toString(QStringLiteral("HH:mm")));
}

void DiscountFormBody::_rebuild() {
  _scope->setValue(_draft.scope);
  _items->setVisible(_draft.scope == u"items");
  _categories->setVisible(_draft.scope == u"categories");
  _items->setSelected(_draft.menuItemIds);
  _categories->setSelected(_draft.categoryIds);
  // Besides the checked state, a chip's button kind marks a selected day as primary and others as
  // outlined.
  for (int day = 0; day < _days.size(); ++day) {
    const bool on = _draft.weekdays.count(day) > 0;
    _days[day]->setChecked(on);
    setButtonKind(_days[day], on ? ButtonKind::primary : ButtonKind::outlined);
  }
  for (int index = 0; index < 4; ++index) {
    const QString &value = draftValue(_draft, index);
    // An empty value becomes none, so the picker shows its empty look and not an empty string.
    _pickers[index]->setValue(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    _clears[index]->setVisible(!value.isEmpty());
    _pickerIcons[index]->setVisible(value.isEmpty());
  }
  _active->setValue(_draft.active);
}

} // namespace detail

QCoro::Task<std::optional<QString>>
DiscountFormSheet(QWidget *context, std::optional<Json> editing,
                  std::optional<QString> lockedMessage, FormDeleteButton::OnDelete onDelete,
                  bool deleteEnabled, AppState &state, QList<DiscountOption> menuOptions,
                  QList<DiscountOption> categoryOptions,
                  std::function<void(const QString &name)> onLateSuccess) {
  std::optional<qint64> id;
  // An edit takes its id from the record; it decides both the request path and whether the save is
  // an update.
  if (editing) id = discountId(*editing);
  auto *body = new detail::DiscountFormBody(state, editing, std::move(menuOptions),
                                            std::move(categoryOptions));
  FormSheet::Params params;
  params.appState = &state;
  params.title =
      state.bilingual(editing ? DiscountsText::editDiscount : DiscountsText::addDiscount);
  params.subtitle = state.bilingual(DiscountsText::formSubtitle);
  params.submitLabel = state.bilingual(editing ? DiscountsText::update : UiText::save);
  params.body = body;
  // The guard method and path are the ones submitDiscountForm sends to, POST to the collection or
  // PUT to the record.
  params.guardMethod = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
  params.guardPath = discountPath(id);
  params.lockedMessage = std::move(lockedMessage);
  addFormDelete(params, state, std::move(onDelete), QStringLiteral("discount-form-delete"),
                deleteEnabled);
  AppState *s = &state;
  // onSubmit may run after the body is deleted. The QPointer lets submitDiscountForm see that and
  // return false.
  QPointer<detail::DiscountFormBody> held(body);
  // The submit fills this shared string and saveRecordSheet reads it, so both sides see the
  // trimmed name of the saved discount.
  auto savedName = std::make_shared<QString>();
  params.onSubmit = [s, held, id, savedName](OperationKey key) {
    return submitDiscountForm(*s, held, id, savedName, key);
  };
  co_return co_await saveRecordSheet(context, std::move(params), body->nameField(), savedName,
                                     std::move(onLateSuccess));
}

} // namespace kordal

#include "moc_discount_form_sheet.cpp"
