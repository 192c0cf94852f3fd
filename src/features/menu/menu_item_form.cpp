/*
 * Builds the editor for one menu item and keeps it in step with a shared MenuItemFormState. The
 * constructor builds the sections in display order, and each control writes its edits straight
 * into that state and then calls _changed. _changed re-checks only the errors already on screen,
 * then runs _refresh. _refresh updates the parts derived from the state: the name chips, the slug
 * placeholder, panel visibility, final prices and field errors. validate() computes and shows
 * every error. Async flows (the date pickers, category creation and image settling) hold the form
 * state by shared pointer and check a QPointer after each await before touching widgets.
 */
#include "features/menu/menu_item_form.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/slug.h"
#include "data/error_text.h"
#include "features/menu/menu_image_field.h"
#include "features/menu/menu_item_form_parts.h"
#include "features/menu/menu_item_texts.h"
#include "features/menu/menu_shared.h"
#include "features/menu/menu_texts.h"
#include "features/orders/model/orders_model.h"
#include "ui/ui_button_text.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_divider.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_pickers.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kordal {

namespace {

// Product code inputs are cut at 64 characters through setMaxLength.
constexpr int kProductCodeLength = 64;
// The description box is sized to show this many text lines plus padding.
constexpr int kDescriptionLines = 3;

using Mark = MenuItemField::Mark;

// Field keys that pickDateTime compares against: kStartKey writes discountStartAt, and any other
// key writes discountEndAt.
const QString kStartKey = QStringLiteral("discountStartAt");
const QString kEndKey = QStringLiteral("discountEndAt");

// Sets the label to the key's message (empty when the key is absent) and shows the label only when
// the key is present in the map.
void formShowError(QLabel *label, const QMap<QString, QString> &errors, const QString &key) {
  label->setText(errors.value(key));
  label->setVisible(errors.contains(key));
}

// The final variation price is price minus discount, floored at zero and rounded to cents. For
// example, price 120 with discount 150 gives max(0, -30) = 0, which is formatted as money.
QString formVariationFinal(const VariationForm &variation) {
  const double price = menuDecimalOf(variation.price);
  const double discount = menuDecimalOf(variation.discount);
  return formatMoney(menuRoundCents(std::max(0.0, price - discount)));
}

// Takes the form state by shared pointer, so the write below still has a target after the form
// widget is gone. It keeps only the id and url, and never the preview bytes.
QCoro::Task<> formSettleImage(QCoro::Task<MenuImageValue> settled,
                              std::shared_ptr<MenuItemFormState> form) {
  const MenuImageValue value = co_await std::move(settled);
  form->image = MenuItemImage{value.imageId, value.url};
}

// A discount counts as shown only when its text yields a number above zero. Empty or unparsable
// text and 0 all hide the final-price display.
bool formDiscountShown(const QString &discount) {
  const std::optional<double> value = menuFieldNumber(discount);
  return value && *value > 0;
}

} // namespace

MenuItemFormContent::MenuItemFormContent(Params params, QWidget *parent)
    : QWidget(parent), _p(std::move(params)), _state(*_p.appState) {
  // Params may come without a form state; a fresh default one lets every builder below dereference
  // _p.form.
  if (!_p.form) _p.form = std::make_shared<MenuItemFormState>();
  _sections = new QWidget(this);
  auto *column = new QVBoxLayout(_sections);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  // The section order here is the on-screen order, with a divider between each pair of sections.
  _buildBasics(column);
  column->addWidget(new Divider(Qt::Horizontal, _sections));
  _buildPricing(column);
  column->addWidget(new Divider(Qt::Horizontal, _sections));
  _buildCombo(column);
  column->addWidget(new Divider(Qt::Horizontal, _sections));
  _buildDetails(column);
  column->addWidget(new Divider(Qt::Horizontal, _sections));
  _buildImage(column);
  column->addWidget(new Divider(Qt::Horizontal, _sections));
  _buildStatus(column);
  // Branch toggles appear only with two or more branches. Otherwise unavailableBranchIds keeps
  // whatever the incoming state held.
  if (jsonListRef(_p.branches).size() >= 2) {
    column->addWidget(new Divider(Qt::Horizontal, _sections));
    _buildBranches(column);
  }
  column->addStretch(1);

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_sections);
  // Runs only after every section exists, because _refresh writes to widgets from all of them.
  _refresh();
}

MenuItemFormContent::~MenuItemFormContent() = default;

// ---- building

MenuItemField *MenuItemFormContent::_field(const QString &key, const QString &label, int mark,
                                           QWidget *control, const QString &help) {
  // Registers the field under its key. _refresh matches error keys against these keys, so a key
  // must equal the field name the validator reports. A repeated key replaces the earlier entry.
  auto *field = new MenuItemField(
      _state, MenuItemField::Fields{key, label, Mark(mark), help, false}, control, _sections);
  _fields.insert(key, field);
  return field;
}

// Uses textEdited, which fires on user edits only. Programmatic setText therefore neither writes
// back to the state nor calls _changed.
QLineEdit *MenuItemFormContent::_textInput(const QString &key, const QString &placeholder,
                                           const QString &text,
                                           std::function<void(const QString &)> write) {
  auto *input = new QLineEdit(text, _sections);
  input->setObjectName(key);
  input->setPlaceholderText(placeholder);
  connect(input, &QLineEdit::textEdited, this, [this, write](const QString &value) {
    write(value);
    _changed();
  });
  return input;
}

void MenuItemFormContent::_buildBasics(QVBoxLayout *column) {
  MenuItemFormState &f = *_p.form;
  column->addWidget(
      new KitLabel(_state.bilingual(MenuItemText::basicInformation), TextRole::section, _sections));

  QVBoxLayout *nameColumn = nullptr;
  // The name control stacks a replaceable name host above the preset chips.
  QWidget *nameControl = menuFormHost(&nameColumn, _sections);
  nameColumn->addWidget(menuFormHost(&_nameHost, nameControl));
  _chips = new PresetChips(
      {}, [this](const QString &label) { applyChip(label); }, nameControl);
  _chips->setKeepRoom(true);
  nameColumn->addWidget(_chips);
  column->addWidget(_field(QStringLiteral("name"), _state.bilingual(MenuText::itemName),
                           int(Mark::required), nameControl));
  // Must follow the _field call for "name", because _rebuildNameBlock outlines
  // _fields.value("name"), which is null before registration.
  _rebuildNameBlock();

  // When editing an existing item the placeholder shows its id; for a new item it shows the auto
  // text.
  _productCode =
      _textInput(QStringLiteral("mi-product-code"),
                 _p.itemId ? QString::number(*_p.itemId) : _state.bilingual(MenuItemText::autoText),
                 f.productCode, [this](const QString &v) { _p.form->productCode = v; });
  _productCode->setMaxLength(kProductCodeLength);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(scaledFontPixels(TextSize::bodyLarge));
  _productCode->setFont(mono);
  _slug = _textInput(QStringLiteral("mi-slug"), QString(), f.slug,
                     [this](const QString &v) { _p.form->slug = v; });
  column->addWidget(fieldPair(
      this,
      _field(QStringLiteral("productCode"), _state.bilingual(MenuItemText::productCode),
             int(Mark::optional), _productCode, _state.bilingual(MenuItemText::productCodeHelp)),
      _field(QStringLiteral("slug"), _state.bilingual(MenuItemText::slug), int(Mark::none),
             _slug)));

  auto *categoryRow = new QWidget(_sections);
  auto *categoryLayout = new QHBoxLayout(categoryRow);
  categoryLayout->setContentsMargins(0, 0, 0, 0);
  categoryLayout->setSpacing(Spacing::sm);
  // The dropdown sits in its own host so that createCategory can swap it out without touching the
  // create button.
  QWidget *dropdownHost = menuFormHost(&_categoryHost, categoryRow);
  categoryLayout->addWidget(dropdownHost, 1);
  _category = new MenuDropdown(QStringLiteral("mi-category"), menuRowOptions(_p.categories),
                               _state.bilingual(MenuItemText::selectCategory), f.categoryId,
                               [this](const QString &value) {
                                 _p.form->categoryId = value;
                                 _changed();
                               });
  _categoryHost->addWidget(_category);
  if (_p.onCreateCategory) {
    auto *create = new QToolButton(categoryRow);
    create->setObjectName(QStringLiteral("mi-create-category"));
    create->setIcon(kitIcon(KitIcon::add, ColorRole::onSurface));
    create->setToolTip(_state.bilingual(MenuItemText::createCategory));
    create->setAccessibleName(create->toolTip());
    setButtonKind(create, ButtonKind::icon);
    connect(create, &QToolButton::clicked, this,
            [this] { fireAndForget(createCategory(), "menu item category"); });
    categoryLayout->addWidget(create, 0, Qt::AlignTop);
  }
  column->addWidget(_field(QStringLiteral("categoryId"), _state.bilingual(MenuText::category),
                           int(Mark::required), categoryRow));
  // The error outline goes around the dropdown host only, not around the whole row with its
  // button.
  _fields.value(QStringLiteral("categoryId"))->setOutlined(dropdownHost);

  _description = new QPlainTextEdit(f.description, _sections);
  _description->setObjectName(QStringLiteral("mi-description"));
  _description->setPlaceholderText(_state.bilingual(MenuItemText::descriptionPlaceholder));
  _description->setTabChangesFocus(true);
  const int line = _description->fontMetrics().lineSpacing();
  _description->setFixedHeight(line * kDescriptionLines + Spacing::xl + Spacing::sm);
  // textChanged also fires on programmatic changes; the equality check stops those from marking
  // the form as changed.
  connect(_description, &QPlainTextEdit::textChanged, this, [this] {
    if (_p.form->description == _description->toPlainText()) return;
    _p.form->description = _description->toPlainText();
    _changed();
  });
  column->addWidget(_field(QStringLiteral("description"),
                           _state.bilingual(MenuItemText::description), int(Mark::none),
                           _description));
}

// Replaces the name input with a new one built from the current form name, so a preset's name
// shows up. The object name carries _fieldVersion, for example "mi-name-2" after two applied
// presets.
void MenuItemFormContent::_rebuildNameBlock() {
  QWidget *host = _nameHost->parentWidget();
  // Focus is read before clearLayout destroys the old input, so it can be restored on the new one.
  const bool focused = _name && _name->hasFocus();
  clearLayout(_nameHost);
  _nameBlock = new QWidget(host);
  _nameBlock->setObjectName(QStringLiteral("mi-name-") + QString::number(_fieldVersion));
  auto *blockLayout = new QVBoxLayout(_nameBlock);
  blockLayout->setContentsMargins(0, 0, 0, 0);
  _name = _textInput(QStringLiteral("mi-name"), _state.bilingual(MenuItemText::namePlaceholder),
                     _p.form->name, [this](const QString &v) { _p.form->name = v; });
  _name->setParent(_nameBlock);
  blockLayout->addWidget(_name);
  _nameHost->addWidget(_nameBlock);
  _fields.value(QStringLiteral("name"))->setOutlined(_name);
  if (focused) _name->setFocus();
}

void MenuItemFormContent::_buildDetails(QVBoxLayout *column) {
  MenuItemFormState &f = *_p.form;
  column->addWidget(new KitLabel(_state.bilingual(MenuItemText::additionalDetails),
                                 TextRole::section, _sections));
  // Preparation time and sort order accept digits through the shared digit formatters. Their
  // placeholders are examples only.
  auto *prep = menuRuledInput(menuDigitFormatters(), QStringLiteral("mi-prep"),
                              QStringLiteral("15"), _sections);
  prep->setText(f.preparationTime);
  connect(prep, &QLineEdit::textEdited, this, [this](const QString &value) {
    _p.form->preparationTime = value;
    _changed();
  });
  auto *sort = menuRuledInput(menuDigitFormatters(), QStringLiteral("mi-sort"), QStringLiteral("0"),
                              _sections);
  sort->setText(f.sortOrder);
  connect(sort, &QLineEdit::textEdited, this, [this](const QString &value) {
    _p.form->sortOrder = value;
    _changed();
  });
  column->addWidget(
      fieldPair(this,
                _field(QStringLiteral("prep"), _state.bilingual(MenuItemText::preparationTime),
                       int(Mark::none), prep),
                _field(QStringLiteral("sort"), _state.bilingual(MenuItemText::sortOrder),
                       int(Mark::none), sort)));

  // The kitchen dropdown is built only when at least one kitchen exists.
  if (!jsonListRef(_p.kitchens).empty()) {
    auto *kitchen = new MenuDropdown(QStringLiteral("mi-kitchen"), menuRowOptions(_p.kitchens),
                                     _state.bilingual(MenuItemText::selectKitchen), f.kitchenId,
                                     [this](const QString &value) {
                                       _p.form->kitchenId = value;
                                       _changed();
                                     });
    column->addWidget(_field(QStringLiteral("kitchen"), _state.bilingual(MenuItemText::kitchen),
                             int(Mark::none), kitchen));
  }
  if (!jsonListRef(_p.outlets).empty()) {
    const QString follow = _state.bilingual(MenuItemText::followKitchenOutlet);
    // The first option pairs the follow text with an empty value, so picking it stores an empty
    // revenueOwnerBranchId.
    MenuDropdown::Options options{qMakePair(follow, QString())};
    options << menuRowOptions(_p.outlets);
    auto *owner = new MenuDropdown(QStringLiteral("mi-revenue-owner"), options, follow,
                                   f.revenueOwnerBranchId, [this](const QString &value) {
                                     _p.form->revenueOwnerBranchId = value;
                                     _changed();
                                   });
    column->addWidget(_field(QStringLiteral("revenueOwner"),
                             _state.bilingual(MenuItemText::revenueOwner), int(Mark::none), owner));
  }

  auto *tags =
      _textInput(QStringLiteral("mi-tags"), _state.bilingual(MenuItemText::tagsPlaceholder), f.tags,
                 [this](const QString &v) { _p.form->tags = v; });
  auto *allergens = _textInput(QStringLiteral("mi-allergens"),
                               _state.bilingual(MenuItemText::allergensPlaceholder), f.allergens,
                               [this](const QString &v) { _p.form->allergens = v; });
  column->addWidget(fieldPair(
      this,
      _field(QStringLiteral("tags"), _state.bilingual(MenuItemText::tags), int(Mark::none), tags),
      _field(QStringLiteral("allergens"), _state.bilingual(MenuItemText::allergens),
             int(Mark::none), allergens)));
  column->addWidget(menuFormCaption(_state.bilingual(MenuItemText::commaHelp), _sections));
}

void MenuItemFormContent::_buildImage(QVBoxLayout *column) {
  column->addWidget(
      new KitLabel(_state.bilingual(MenuItemText::itemImage), TextRole::section, _sections));
  // The field starts without bytes. Every change copies only the id and url back into the form
  // state.
  const MenuItemImage &image = _p.form->image;
  _image = new MenuImageField(_state, QStringLiteral("menu-item-images"),
                              MenuImageValue{image.imageId, image.url, std::nullopt}, std::nullopt,
                              _sections);
  connect(_image, &MenuImageField::changed, this, [this](const MenuImageValue &value) {
    _p.form->image = MenuItemImage{value.imageId, value.url};
    _changed();
  });
  column->addWidget(_image);
}

void MenuItemFormContent::_buildStatus(QVBoxLayout *column) {
  column->addWidget(
      new KitLabel(_state.bilingual(MenuItemText::status), TextRole::section, _sections));
  auto *active = new QCheckBox(_sections);
  active->setObjectName(QStringLiteral("mi-is-active"));
  active->setChecked(_p.form->isActive);
  connect(active, &QCheckBox::toggled, this, [this](bool on) {
    _p.form->isActive = on;
    _changed();
  });
  auto *featured = new QCheckBox(_sections);
  featured->setObjectName(QStringLiteral("mi-is-featured"));
  featured->setChecked(_p.form->isFeatured);
  connect(featured, &QCheckBox::toggled, this, [this](bool on) {
    _p.form->isFeatured = on;
    _changed();
  });
  column->addWidget(fieldPair(
      this,
      menuSwitchTile(_state.bilingual(MenuItemText::active),
                     _state.bilingual(MenuItemText::activeSubtitle), active, _sections),
      menuSwitchTile(_state.bilingual(MenuItemText::featured),
                     _state.bilingual(MenuItemText::featuredSubtitle), featured, _sections)));
}

void MenuItemFormContent::_buildBranches(QVBoxLayout *column) {
  column->addWidget(new KitLabel(_state.bilingual(MenuItemText::branchAvailability),
                                 TextRole::section, _sections));
  column->addWidget(
      menuFormCaption(_state.bilingual(MenuItemText::branchAvailabilityNote), _sections));
  // Each toggle starts checked unless its branch id is in unavailableBranchIds. Unchecking adds
  // the id, and checking removes it, so the set only ever lists opted-out branches.
  for (const Json &branch : jsonListRef(_p.branches)) {
    // The branch id is read from the row's "id" and also names the row and toggle, for example
    // "mi-branch-7".
    const qint64 id = jsonInt(jsonAt(branch, "id"));
    const QString n = QString::number(id);
    auto *row = new MenuCardFrame(_sections);
    row->setObjectName(QStringLiteral("mi-branch-row-") + n);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
    layout->addWidget(new KitLabel(branchLabel(branch), TextRole::body, row), 1);
    auto *toggle = new QCheckBox(row);
    toggle->setObjectName(QStringLiteral("mi-branch-") + n);
    toggle->setAccessibleName(branchLabel(branch));
    toggle->setChecked(!_p.form->unavailableBranchIds.contains(id));
    connect(toggle, &QCheckBox::toggled, this, [this, id](bool on) {
      if (on)
        _p.form->unavailableBranchIds.remove(id);
      else
        _p.form->unavailableBranchIds.insert(id);
      _changed();
    });
    layout->addWidget(toggle);
    column->addWidget(row);
  }
}

// ---- edits

void MenuItemFormContent::applyChip(const QString &label) {
  // A preset that does not apply changes nothing. Otherwise the version is bumped and the name and
  // price blocks are rebuilt, since the preset rewrote state those inputs display. The category
  // dropdown is then pointed at the preset's category.
  if (!applyDishPreset(*_p.form, label, _state.locale(), _p.categories)) return;
  ++_fieldVersion;
  _rebuildNameBlock();
  _rebuildPriceBlock();
  _category->setValue(_p.form->categoryId);
  _changed();
}

QStringList MenuItemFormContent::chipLabels() const { return _chips->labels(); }

QWidget *MenuItemFormContent::initialFocus() const { return _name; }

// Waits for any running image upload and stores its outcome in the form state. Await it before
// reading the image for a payload.
QCoro::Task<> MenuItemFormContent::settleImage() const {
  return formSettleImage(_image->settled(), _p.form);
}

// Chooses the discount start or end by key. The pickers open on the existing value (or the one
// menuDateTimeStart derives from now), and the day range is bounded around today. Cancelling
// either picker, or the form being destroyed meanwhile, leaves the value unchanged.
QCoro::Task<> MenuItemFormContent::pickDateTime(QString fieldKey) {
  QPointer<MenuItemFormContent> self(this);
  std::shared_ptr<MenuItemFormState> form = _p.form;
  const bool start = fieldKey == kStartKey;
  const QDateTime now = Clock::now();
  const QDateTime from =
      menuDateTimeStart(start ? form->discountStartAt : form->discountEndAt, now);
  const std::optional<QDate> day = co_await showDayPicker(
      this, menuPickerFirstDay(now.date()), from.date(), menuPickerLastDay(now.date()));
  if (!self || !day) co_return;
  const std::optional<QTime> time = co_await showTimePicker(this, from.time());
  if (!self || !time) co_return;
  (start ? form->discountStartAt : form->discountEndAt) = menuDateTimeValue(*day, *time);
  _changed();
}

// The callback is copied and the messenger taken before the create await, so neither depends on
// widget members across it. An empty name or a cancelled dialog stops early. A thrown error
// becomes snack text, is kept in _categoryFailure and is shown as a snack.
QCoro::Task<> MenuItemFormContent::createCategory() {
  if (!_p.onCreateCategory) co_return;
  QPointer<MenuItemFormContent> self(this);
  const CreateCategory create = _p.onCreateCategory;
  const std::optional<QString> name = co_await showMenuCategoryDialog(this, _state);
  if (!self || !name || name->isEmpty()) co_return;
  const Messenger messages = messengerOf(this);
  std::optional<qint64> id;
  QString failure;
  try {
    id = co_await create(*name);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self) co_return;
  if (!failure.isEmpty()) {
    _categoryFailure = errorSnackText(_state, failure);
    showSnackOn(messages, _categoryFailure);
    co_return;
  }
  // Without a returned id, neither the choices nor the selection change.
  if (!id) co_return;
  // The new category joins the choices so the drop-down can show it.
  if (!_p.categories.is_array()) _p.categories = Json::array();
  // The new category is appended as an {"id", "name"} row, and a non-array category list is first
  // replaced by an empty array.
  _p.categories.push_back(Json{{"id", *id}, {"name", name->toStdString()}});
  _p.form->categoryId = QString::number(*id);
  // The old dropdown is cleared and a new one is built from the extended options with the new id
  // selected.
  clearLayout(_categoryHost);
  _category = new MenuDropdown(QStringLiteral("mi-category"), menuRowOptions(_p.categories),
                               _state.bilingual(MenuItemText::selectCategory), _p.form->categoryId,
                               [this](const QString &value) {
                                 _p.form->categoryId = value;
                                 _changed();
                               });
  _categoryHost->addWidget(_category);
  _changed();
}

// ---- validation and redraw

QString MenuItemFormContent::_errorText(const MenuItemError &error) const {
  // Maps each fault to bilingual text. productCodeTaken appends the other item in parentheses. A
  // fault value outside these cases yields an empty message.
  switch (error.fault) {
  case MenuItemFault::nameRequired:
    return _state.bilingual(MenuText::itemName) + u' ' + _state.bilingual(MenuItemText::isRequired);
  case MenuItemFault::categoryMissing: return _state.bilingual(MenuItemText::pleaseSelectCategory);
  case MenuItemFault::productCodeTaken:
    return _state.bilingual(MenuItemText::productCodeTaken) + QStringLiteral(" (") +
           error.otherItem + u')';
  case MenuItemFault::priceRequired:
    return _state.bilingual(MenuItemText::regularPrice) + u' ' +
           _state.bilingual(MenuItemText::isRequired);
  case MenuItemFault::noVariation: return _state.bilingual(MenuItemText::addOneVariation);
  case MenuItemFault::noComboItem: return _state.bilingual(MenuItemText::addOneComboItem);
  case MenuItemFault::numberInvalid: return _state.bilingual(MenuItemText::amountsInvalid);
  }
  return QString();
}

// Keeps one message per field key; a later error for the same field overwrites an earlier one.
QMap<QString, QString> MenuItemFormContent::_errorsOf(const QList<MenuItemError> &errors) const {
  QMap<QString, QString> texts;
  for (const MenuItemError &error : errors) texts.insert(error.field, _errorText(error));
  return texts;
}

// Shows every current error and returns true only when there are none.
bool MenuItemFormContent::validate() {
  _errors = _errorsOf(menuItemErrors(*_p.form, _p.allItems, _p.itemId));
  _refresh();
  return _errors.isEmpty();
}

// Once errors are shown, an edit only updates or removes them and never adds new ones. For
// example, if {name, categoryId} are shown, the user types a name, and the fresh errors are
// {categoryId, price}, then {categoryId} is kept. Price appears only on the next validate.
void MenuItemFormContent::_changed() {
  if (!_errors.isEmpty()) {
    const QMap<QString, QString> fresh =
        _errorsOf(menuItemErrors(*_p.form, _p.allItems, _p.itemId));
    QMap<QString, QString> kept;
    for (auto it = _errors.cbegin(); it != _errors.cend(); ++it)
      if (fresh.contains(it.key())) kept.insert(it.key(), fresh.value(it.key()));
    _errors = kept;
  }
  _refresh();
}

void MenuItemFormContent::_refresh() {
  const MenuItemFormState &f = *_p.form;
  // The chips are relabeled only when the list differs, which avoids rebuilding them on every
  // keystroke.
  const QStringList labels = dishChipLabels(f.name, _state.locale());
  if (labels != _chips->labels()) _chips->setLabels(labels);
  _slug->setPlaceholderText(f.name.isEmpty() ? _state.bilingual(MenuItemText::autoGenerated)
                                             : slugify(f.name));

  _pricing->setVisible(!f.hasVariations);
  _variationsEditor->setVisible(f.hasVariations);
  _comboEditor->setVisible(f.isCombo);
  // The signal blocker stops syncing a checkbox to the state from firing its toggled handler,
  // which would write the state and re-enter _changed.
  if (_hasVariations->isChecked() != f.hasVariations) {
    const QSignalBlocker block(_hasVariations);
    _hasVariations->setChecked(f.hasVariations);
  }
  if (_isCombo->isChecked() != f.isCombo) {
    const QSignalBlocker block(_isCombo);
    _isCombo->setChecked(f.isCombo);
  }

  // A percentage discount shows a % prefix; any other type shows the taka sign.
  setMenuInputPrefix(_discount, f.discountType == QLatin1String("percentage")
                                    ? QStringLiteral("%")
                                    : QStringLiteral("৳"));
  const bool discounted = formDiscountShown(f.discountAmount);
  _finalPanel->setVisible(discounted);
  // The effective price is computed from a row built with hasVariations false, and falls back to 0
  // when effectivePrice yields nothing.
  if (discounted) {
    const Json row{{"regularPrice", menuDecimalOf(f.regularPrice)},
                   {"discountAmount", menuDecimalOf(f.discountAmount)},
                   {"discountType", f.discountType.toStdString()},
                   {"hasVariations", false}};
    _finalRegular->setText(formatMoney(menuDecimalOf(f.regularPrice)));
    _finalEffective->setText(formatMoney(effectivePrice(row).value_or(0)));
  }
  _start->setValue(f.discountStartAt);
  _end->setValue(f.discountEndAt);

  // Bounded by both sizes, so a mismatch between card and variation counts never indexes past
  // either list.
  for (int i = 0; i < _variationCards.size() && i < f.variations.size(); ++i) {
    const VariationForm &variation = f.variations[i];
    QLabel *finalPrice = _variationCards[i].finalPrice;
    const bool shown = formDiscountShown(variation.discount);
    finalPrice->setVisible(shown);
    if (shown) finalPrice->setText(formVariationFinal(variation));
  }

  // Each registered field gets its message, or a cleared error when its key is absent.
  for (auto it = _fields.cbegin(); it != _fields.cend(); ++it) {
    const QString &key = it.key();
    it.value()->setError(_errors.contains(key) ? std::optional<QString>(_errors.value(key))
                                               : std::nullopt);
  }
  formShowError(_variationsError, _errors, QStringLiteral("variations"));
  formShowError(_comboError, _errors, QStringLiteral("comboItems"));
}

// Any text locks the form: the sections are disabled or dimmed while _lock holds a value, and an
// empty optional unlocks them.
void MenuItemFormContent::setLockText(std::optional<QString> text) {
  _lock = std::move(text);
  const bool locked = _lock.has_value();
  setEnabledOrDimmed(_sections, !locked);
}

} // namespace kordal

#include "moc_menu_item_form.cpp"
