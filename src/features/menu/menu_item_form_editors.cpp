/*
 * Builds the item form's pricing section, its variations editor and its combo editor, and handles
 * the list edits behind them. The switches and inputs write each change straight into the shared
 * MenuItemFormState and then call _changed. The variation and combo lists have no widget state of
 * their own: every add, delete or default change edits the form's list first and then rebuilds all
 * cards from it, so each card's index is its position in that list. The price input sits in a host
 * layout so _rebuildPriceBlock can swap it without touching the field around it.
 */
#include "features/menu/menu_item_form.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/menu/menu_item_form_parts.h"
#include "features/menu/menu_item_texts.h"
#include "features/menu/menu_texts.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The item form's pricing block, its variations editor and its combo editor.

namespace kordal {

namespace {

// Fixed width of each combo line's quantity field, so the item dropdown takes the rest of the row.
constexpr int kQuantityWidth = 96;

using EditorMark = MenuItemField::Mark;

// Field keys of the two discount bounds; they name the error slots and are also the values
// pickDateTime expects.
const QString kEditorStartKey = QStringLiteral("discountStartAt");
const QString kEditorEndKey = QStringLiteral("discountEndAt");

} // namespace

// Adds to the column, in this order: the variations switch, the pricing block (price, discount
// type and amount, final-price panel, discount window) and the variations editor. Everything
// starts from the current form values.
void MenuItemFormContent::_buildPricing(QVBoxLayout *column) {
  MenuItemFormState &f = *_p.form;
  // The switch's checked state starts from the form; toggling it goes through _setHasVariations,
  // which may also add a first variation.
  _hasVariations = new QCheckBox(_sections);
  _hasVariations->setObjectName(QStringLiteral("mi-has-variations"));
  _hasVariations->setChecked(f.hasVariations);
  connect(_hasVariations, &QCheckBox::toggled, this, [this](bool on) { _setHasVariations(on); });
  column->addWidget(menuSwitchTile(_state.bilingual(MenuItemText::variations),
                                   _state.bilingual(MenuItemText::variationsSubtitle),
                                   _hasVariations, _sections));

  // Pricing block.
  _pricing = new QWidget(_sections);
  // The pricing block is one widget, so the whole price and discount group can be treated as a
  // unit apart from the variations editor.
  auto *pricing = new QVBoxLayout(_pricing);
  pricing->setContentsMargins(0, 0, 0, 0);
  pricing->setSpacing(Spacing::md);
  // The price field's control is an empty host; _rebuildPriceBlock fills _priceHost with the
  // actual input, now and on every later rebuild.
  QWidget *priceControl = menuFormHost(&_priceHost, _pricing);
  pricing->addWidget(_field(QStringLiteral("regularPrice"),
                            _state.bilingual(MenuItemText::regularPrice), int(EditorMark::required),
                            priceControl));
  _rebuildPriceBlock();

  // Each option pairs a shown label with the value stored in discountType: "fixed" or
  // "percentage".
  const MenuDropdown::Options types{
      qMakePair(_state.bilingual(MenuItemText::fixedAmount), QStringLiteral("fixed")),
      qMakePair(_state.bilingual(MenuItemText::percentage), QStringLiteral("percentage"))};
  auto *type = new MenuDropdown(QStringLiteral("mi-discount-type"), types, QString(),
                                f.discountType, [this](const QString &value) {
                                  // An empty choice is stored as "fixed", so discountType is never
                                  // left blank by this dropdown.
                                  _p.form->discountType =
                                      value.isEmpty() ? QStringLiteral("fixed") : value;
                                  _changed();
                                });
  // The amount input takes only what the positive-decimal rules allow; the value is kept as text
  // exactly as typed.
  _discount = menuRuledInput(posDecimalFormatters(), QStringLiteral("mi-discount"),
                             QStringLiteral("0"), _pricing);
  _discount->setText(f.discountAmount);
  // textEdited fires only on user typing, so the setText just above does not write back into the
  // form.
  connect(_discount, &QLineEdit::textEdited, this, [this](const QString &value) {
    _p.form->discountAmount = value;
    _changed();
  });
  pricing->addWidget(fieldPair(
      this,
      _field(QStringLiteral("discountType"), _state.bilingual(MenuItemText::discountType),
             int(EditorMark::none), type),
      _field(QStringLiteral("discountAmount"), _state.bilingual(MenuItemText::discountAmount),
             int(EditorMark::none), _discount)));

  // The final-price panel: a title, then a struck-through regular price and the bold effective
  // price. Both price labels start empty here.
  _finalPanel = new MenuCardFrame(_pricing);
  _finalPanel->setObjectName(QStringLiteral("mi-final-price"));
  auto *panel = new QHBoxLayout(_finalPanel);
  panel->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
  panel->setSpacing(Spacing::sm);
  auto *finalTitle =
      new KitLabel(_state.bilingual(MenuItemText::finalPrice), TextRole::body, _finalPanel);
  setInk(finalTitle, ColorRole::secondaryText);
  _finalRegular = new QLabel(_finalPanel);
  _finalRegular->setObjectName(QStringLiteral("mi-final-price-regular"));
  _finalRegular->setTextFormat(Qt::PlainText);
  // Strike-out is set on a copy of the label's font; the regular price reads as replaced by the
  // effective one.
  QFont struck = _finalRegular->font();
  struck.setStrikeOut(true);
  _finalRegular->setFont(struck);
  setInk(_finalRegular, ColorRole::secondaryText);
  _finalEffective = new QLabel(_finalPanel);
  _finalEffective->setObjectName(QStringLiteral("mi-final-price-effective"));
  _finalEffective->setTextFormat(Qt::PlainText);
  setKitFont(_finalEffective, TextSize::bodyLarge, 700);
  setInk(_finalEffective, ColorRole::primary);
  panel->addWidget(finalTitle);
  panel->addStretch(1);
  panel->addWidget(_finalRegular);
  panel->addWidget(_finalEffective);
  pricing->addWidget(_finalPanel);

  // Picking starts the pickDateTime coroutine without awaiting it, so the click returns at once;
  // clearing empties the stored start time and runs the usual change path.
  _start = new MenuDateTimeField(
      _state, QStringLiteral("mi-discount-start"),
      [this] { fireAndForget(pickDateTime(kEditorStartKey), "menu item discount start"); },
      [this] {
        _p.form->discountStartAt.clear();
        _changed();
      },
      _pricing);
  // Same as the start field, for the end of the discount window.
  _end = new MenuDateTimeField(
      _state, QStringLiteral("mi-discount-end"),
      [this] { fireAndForget(pickDateTime(kEditorEndKey), "menu item discount end"); },
      [this] {
        _p.form->discountEndAt.clear();
        _changed();
      },
      _pricing);
  // The fields are registered under the two bound keys, so errors for either bound land on its own
  // field.
  pricing->addWidget(
      fieldPair(this,
                _field(kEditorStartKey, _state.bilingual(MenuItemText::discountStarts),
                       int(EditorMark::none), _start),
                _field(kEditorEndKey, _state.bilingual(MenuItemText::discountEnds),
                       int(EditorMark::none), _end)));
  pricing->addWidget(menuFormCaption(_state.bilingual(MenuItemText::discountTimeHelp), _pricing));
  column->addWidget(_pricing);

  // Variations editor.
  _variationsEditor = new QWidget(_sections);
  // The variations editor holds the card list, one error line for the list as a whole, and an add
  // button under it.
  auto *editor = new QVBoxLayout(_variationsEditor);
  editor->setContentsMargins(0, 0, 0, 0);
  editor->setSpacing(Spacing::md);
  auto *list = new QWidget(_variationsEditor);
  _variationList = new QVBoxLayout(list);
  _variationList->setContentsMargins(0, 0, 0, 0);
  _variationList->setSpacing(Spacing::md);
  editor->addWidget(list);
  // Starts hidden; it shows errors that belong to the list rather than to one card.
  _variationsError = menuFormErrorLabel(QStringLiteral("mi-variations-error"), _variationsEditor);
  editor->addWidget(_variationsError);
  auto *add = new QPushButton(kitIcon(KitIcon::add, ColorRole::primary),
                              _state.bilingual(MenuItemText::addVariation), _variationsEditor);
  add->setObjectName(QStringLiteral("mi-add-variation"));
  connect(add, &QPushButton::clicked, this, [this] { _addVariation(); });
  editor->addWidget(add, 0, Qt::AlignLeft);
  column->addWidget(_variationsEditor);
  // Fills the list from the form's current variations, or with the empty placeholder.
  _rebuildVariations();
}

// Replaces the price input with a new one built from the form's regularPrice, so a rebuild always
// shows the stored value.
void MenuItemFormContent::_rebuildPriceBlock() {
  // Clears the old block out of the host before the new one goes in, leaving at most one price
  // block.
  clearLayout(_priceHost);
  _priceBlock = new QWidget(_priceHost->parentWidget());
  // The object name carries _fieldVersion, so each rebuilt block has a name apart from the one it
  // replaced, e.g. "mi-price-3" after three version steps.
  _priceBlock->setObjectName(QStringLiteral("mi-price-") + QString::number(_fieldVersion));
  auto *layout = new QVBoxLayout(_priceBlock);
  layout->setContentsMargins(0, 0, 0, 0);
  _price = menuRuledInput(posDecimalFormatters(), QStringLiteral("mi-price"),
                          QStringLiteral("0.00"), _priceBlock);
  setMenuInputPrefix(_price, QStringLiteral("৳"));
  // Set before the textEdited connection, and textEdited ignores programmatic changes, so loading
  // the value does not count as an edit.
  _price->setText(_p.form->regularPrice);
  connect(_price, &QLineEdit::textEdited, this, [this](const QString &value) {
    _p.form->regularPrice = value;
    _changed();
  });
  layout->addWidget(_price);
  _priceHost->addWidget(_priceBlock);
}

// Rebuilds every variation card from _p.form->variations and records each card's final-price label
// in _variationCards, in list order.
void MenuItemFormContent::_rebuildVariations() {
  // Old cards are cleared and the card records dropped first, so _variationCards only ever points
  // at cards of the current build.
  clearLayout(_variationList);
  _variationCards.clear();
  QWidget *list = _variationList->parentWidget();
  const QList<VariationForm> &variations = _p.form->variations;
  // With no variations, one centred caption card stands in and _variationCards stays empty.
  if (variations.isEmpty()) {
    auto *empty = new MenuCardFrame(list);
    empty->setObjectName(QStringLiteral("mi-variations-empty"));
    auto *layout = new QVBoxLayout(empty);
    layout->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
    layout->addWidget(menuFormCaption(_state.bilingual(MenuItemText::noVariations), empty), 0,
                      Qt::AlignCenter);
    _variationList->addWidget(empty);
    return;
  }
  for (int i = 0; i < variations.size(); ++i) {
    const VariationForm &variation = variations[i];
    // The index n suffixes every object name and input key in the card, e.g. "v-price-2" for the
    // third variation, so errors map to a card by position.
    const QString n = QString::number(i);
    auto *card = new MenuCardFrame(list);
    card->setObjectName(QStringLiteral("mi-variation-") + n);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::md);
    layout->setSpacing(Spacing::sm);

    auto *header = new QHBoxLayout;
    // The header counts from one: index 0 is shown as "Variation 1".
    header->addWidget(
        new KitLabel(_state.bilingual(MenuItemText::variation) + u' ' + QString::number(i + 1),
                     TextRole::section, card),
        1);
    // Delete removes by the index captured at build time; _deleteVariation rebuilds afterwards, so
    // the remaining cards get renumbered.
    header->addWidget(rowActionButton(
        kitIcon(KitIcon::bin, ColorRole::error), QStringLiteral("mi-variation-delete-") + n,
        _state.bilingual(UiText::deleteText), [this, i] { _deleteVariation(i); }, std::nullopt,
        card));
    layout->addLayout(header);

    // Variation fields are small, unmarked MenuItemFields parented to the card.
    const auto smallField = [this, card](const QString &key, const QString &label,
                                         QWidget *control) {
      return new MenuItemField(
          _state, MenuItemField::Fields{key, label, EditorMark::none, {}, true}, control, card);
    };
    auto *name = new QLineEdit(variation.name, card);
    name->setObjectName(QStringLiteral("v-name-") + n);
    name->setPlaceholderText(_state.bilingual(MenuItemText::variationPlaceholder));
    // Each input writes into its variation by index; the bounds check skips the write when the
    // list has become shorter than the captured index.
    connect(name, &QLineEdit::textEdited, this, [this, i](const QString &value) {
      if (i < _p.form->variations.size()) _p.form->variations[i].name = value;
      _changed();
    });
    auto *price = menuRuledInput(posDecimalFormatters(), QStringLiteral("v-price-") + n,
                                 QStringLiteral("0.00"), card);
    setMenuInputPrefix(price, QStringLiteral("৳"));
    price->setText(variation.price);
    connect(price, &QLineEdit::textEdited, this, [this, i](const QString &value) {
      if (i < _p.form->variations.size()) _p.form->variations[i].price = value;
      _changed();
    });
    layout->addWidget(fieldPair(
        this, smallField(QStringLiteral("v-name-") + n, _state.bilingual(MenuItemText::name), name),
        smallField(QStringLiteral("v-price-") + n, _state.bilingual(MenuItemText::price), price)));

    // The discount is a fixed amount per variation with the same currency prefix as the price.
    auto *discount = menuRuledInput(posDecimalFormatters(), QStringLiteral("v-discount-") + n,
                                    QStringLiteral("0.00"), card);
    setMenuInputPrefix(discount, QStringLiteral("৳"));
    discount->setText(variation.discount);
    connect(discount, &QLineEdit::textEdited, this, [this, i](const QString &value) {
      if (i < _p.form->variations.size()) _p.form->variations[i].discount = value;
      _changed();
    });
    auto *defaults = new QWidget(card);
    auto *defaultsRow = new QHBoxLayout(defaults);
    defaultsRow->setContentsMargins(0, 0, 0, 0);
    defaultsRow->setSpacing(Spacing::sm);
    // The chip is checked and its star filled only for the default variation; clicking any chip,
    // even the checked one, makes that variation the sole default and rebuilds the list.
    auto *chip = new QPushButton(menuStarIcon(variation.isDefault),
                                 _state.bilingual(MenuItemText::defaultText), defaults);
    chip->setObjectName(QStringLiteral("mi-variation-default-") + n);
    chip->setCheckable(true);
    chip->setChecked(variation.isDefault);
    connect(chip, &QPushButton::clicked, this, [this, i] { _makeDefault(i); });
    // Starts empty; it is reachable later through the VariationCard record kept below.
    auto *finalPrice = new QLabel(defaults);
    finalPrice->setObjectName(QStringLiteral("mi-variation-final-") + n);
    finalPrice->setTextFormat(Qt::PlainText);
    setKitFont(finalPrice, TextSize::bodyMedium, 700);
    setInk(finalPrice, ColorRole::primary);
    defaultsRow->addWidget(chip);
    defaultsRow->addWidget(finalPrice);
    defaultsRow->addStretch(1);
    layout->addWidget(fieldPair(this,
                                smallField(QStringLiteral("v-discount-") + n,
                                           _state.bilingual(MenuItemText::discount), discount),
                                defaults));
    _variationList->addWidget(card);
    _variationCards << VariationCard{card, finalPrice};
  }
}

// Adds the combo switch and the combo editor (line list, list error, add button), then fills the
// list from the form's comboItems.
void MenuItemFormContent::_buildCombo(QVBoxLayout *column) {
  _isCombo = new QCheckBox(_sections);
  _isCombo->setObjectName(QStringLiteral("mi-is-combo"));
  _isCombo->setChecked(_p.form->isCombo);
  connect(_isCombo, &QCheckBox::toggled, this, [this](bool on) { _setCombo(on); });
  column->addWidget(menuSwitchTile(_state.bilingual(MenuItemText::combo),
                                   _state.bilingual(MenuItemText::comboSubtitle), _isCombo,
                                   _sections));
  _comboEditor = new QWidget(_sections);
  auto *editor = new QVBoxLayout(_comboEditor);
  editor->setContentsMargins(0, 0, 0, 0);
  editor->setSpacing(Spacing::md);
  auto *list = new QWidget(_comboEditor);
  _comboList = new QVBoxLayout(list);
  _comboList->setContentsMargins(0, 0, 0, 0);
  _comboList->setSpacing(Spacing::sm);
  editor->addWidget(list);
  _comboError = menuFormErrorLabel(QStringLiteral("mi-combo-error"), _comboEditor);
  editor->addWidget(_comboError);
  auto *add = new QPushButton(kitIcon(KitIcon::add, ColorRole::primary),
                              _state.bilingual(MenuText::addItem), _comboEditor);
  add->setObjectName(QStringLiteral("mi-add-combo-item"));
  connect(add, &QPushButton::clicked, this, [this] {
    // A new line is blank: no item chosen and no quantity. The list is rebuilt before _changed so
    // the new card exists when the form redraws.
    _p.form->comboItems << ComboItemForm{};
    _rebuildCombo();
    _changed();
  });
  editor->addWidget(add, 0, Qt::AlignLeft);
  column->addWidget(_comboEditor);
  _rebuildCombo();
}

// Rebuilds one card per combo line from _p.form->comboItems: an item chooser, a quantity and a
// delete button.
void MenuItemFormContent::_rebuildCombo() {
  clearLayout(_comboList);
  QWidget *list = _comboList->parentWidget();
  const QList<ComboItemForm> &lines = _p.form->comboItems;
  // An empty list shows a single placeholder caption card instead of lines.
  if (lines.isEmpty()) {
    auto *empty = new MenuCardFrame(list);
    empty->setObjectName(QStringLiteral("mi-combo-empty"));
    auto *layout = new QVBoxLayout(empty);
    layout->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
    layout->addWidget(menuFormCaption(_state.bilingual(MenuItemText::noComboItems), empty), 0,
                      Qt::AlignCenter);
    _comboList->addWidget(empty);
    return;
  }
  // Options are built once per rebuild from comboCandidates: each row's name as label and its id
  // as text, e.g. id 42 becomes "42".
  const MenuDropdown::Options candidates = menuRowOptions(_p.comboCandidates);
  for (int i = 0; i < lines.size(); ++i) {
    const ComboItemForm &line = lines[i];
    const QString n = QString::number(i);
    auto *card = new MenuCardFrame(list);
    card->setObjectName(QStringLiteral("mi-combo-") + n);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(Spacing::md, Spacing::sm, Spacing::sm, Spacing::sm);
    row->setSpacing(Spacing::sm);
    QWidget *item = nullptr;
    // Without candidates there is nothing to choose, so a caption replaces the dropdown on every
    // line.
    if (candidates.isEmpty()) {
      item = menuFormCaption(_state.bilingual(MenuItemText::noOtherItems), card);
    } else {
      item = new MenuDropdown(QStringLiteral("combo-item"), candidates,
                              _state.bilingual(MenuItemText::selectAnItem), line.menuItemId,
                              [this, i](const QString &value) {
                                // Stores the chosen id text on the line at the captured index, if
                                // the list still reaches that far.
                                if (i < _p.form->comboItems.size())
                                  _p.form->comboItems[i].menuItemId = value;
                                _changed();
                              });
    }
    // Every line's item field and quantity field use the same keys, so their object names repeat
    // from line to line.
    row->addWidget(new MenuItemField(_state,
                                     MenuItemField::Fields{QStringLiteral("combo-item"),
                                                           _state.bilingual(MenuItemText::item),
                                                           EditorMark::none,
                                                           {},
                                                           true},
                                     item, card),
                   1, Qt::AlignTop);
    // The quantity input keeps ASCII digits only, so the stored quantity is an unsigned digit
    // string or empty.
    auto *quantity =
        menuRuledInput(menuDigitFormatters(), QStringLiteral("combo-qty"), QString(), card);
    quantity->setText(line.quantity);
    connect(quantity, &QLineEdit::textEdited, this, [this, i](const QString &value) {
      if (i < _p.form->comboItems.size()) _p.form->comboItems[i].quantity = value;
      _changed();
    });
    auto *qtyField = new MenuItemField(_state,
                                       MenuItemField::Fields{QStringLiteral("combo-qty"),
                                                             _state.bilingual(MenuItemText::qty),
                                                             EditorMark::none,
                                                             {},
                                                             true},
                                       quantity, card);
    qtyField->setFixedWidth(kQuantityWidth);
    row->addWidget(qtyField, 0, Qt::AlignTop);
    row->addWidget(rowActionButton(
                       kitIcon(KitIcon::bin, ColorRole::error),
                       QStringLiteral("mi-combo-delete-") + n, _state.bilingual(UiText::deleteText),
                       [this, i] {
                         // Removes the line, rebuilds the cards so the remaining lines take their
                         // new indexes, then runs the change path.
                         if (i < _p.form->comboItems.size()) _p.form->comboItems.removeAt(i);
                         _rebuildCombo();
                         _changed();
                       },
                       std::nullopt, card),
                   0, Qt::AlignVCenter);
    _comboList->addWidget(card);
  }
}

// ---- edits of the lists

void MenuItemFormContent::_setHasVariations(bool on) {
  // Switching variations on with an empty list adds a first variation, which already calls
  // _changed, so the early return avoids a second call. Switching off keeps the variations in the
  // form.
  _p.form->hasVariations = on;
  if (on && _p.form->variations.isEmpty()) {
    _addVariation();
    return;
  }
  _changed();
}

void MenuItemFormContent::_setCombo(bool on) {
  // Switching combo on with no lines adds one blank line and rebuilds; switching off keeps the
  // lines. Either way the change path runs exactly once.
  _p.form->isCombo = on;
  if (on && _p.form->comboItems.isEmpty()) {
    _p.form->comboItems << ComboItemForm{};
    _rebuildCombo();
  }
  _changed();
}

// Appends a new variation with a zero discount, active, and rebuilds the cards.
void MenuItemFormContent::_addVariation() {
  QList<VariationForm> &variations = _p.form->variations;
  VariationForm variation;
  variation.discount = QStringLiteral("0");
  // Only the first variation added to an empty list becomes the default; later ones start as
  // non-default.
  variation.isDefault = variations.isEmpty();
  variation.isActive = true;
  // sortOrder is the new variation's position: with two variations already there, the new one gets
  // 2.
  variation.sortOrder = variations.size();
  variations << variation;
  _rebuildVariations();
  _changed();
}

// Deletes one variation and keeps a default whenever any variation remains.
void MenuItemFormContent::_deleteVariation(int index) {
  QList<VariationForm> &variations = _p.form->variations;
  // An index outside the list does nothing, not even a redraw.
  if (index < 0 || index >= variations.size()) return;
  variations.removeAt(index);
  const bool anyDefault = std::any_of(variations.begin(), variations.end(),
                                      [](const VariationForm &v) { return v.isDefault; });
  // If the deleted variation was the default, the first remaining one takes over: deleting the
  // default at index 0 of [A, B] leaves [B] with B as default.
  if (!variations.isEmpty() && !anyDefault) variations.first().isDefault = true;
  _rebuildVariations();
  _changed();
}

// Marks only the variation at index as default and clears the flag on all others; an index outside
// the list leaves none marked.
void MenuItemFormContent::_makeDefault(int index) {
  QList<VariationForm> &variations = _p.form->variations;
  for (int i = 0; i < variations.size(); ++i) variations[i].isDefault = i == index;
  _rebuildVariations();
  _changed();
}

} // namespace kordal
