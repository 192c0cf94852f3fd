// The item form offscreen: the sections that follow the rows it is given, the dish chips, the
// variations and combo editors, the final prices, validation and revalidation, the date-time
// fields on the kit's pickers and the inline category dialog.
#include "features/menu/menu_image_field.h"
#include "features/menu/menu_item_form.h"
#include "features/menu/menu_item_form_parts.h"
#include "state/state_test_fixture.h"
#include "support/event_wait.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_messages.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace kordal {
namespace {

// Decodes UTF-8, so Bengali literals compare equal to the form's QString texts.
QString formText(const char *text) { return QString::fromUtf8(text); }
Json formJson(std::string_view text) { return Json::parse(text); }

// Category 1's name matches the Chicken Biryani preset's category, so the chip tests can see a
// category filled in.
const char *const kCategories =
    R"([{"id": 1, "name": "Kacchi Biryani"}, {"id": 2, "name": "Drinks"}])";
// These rows serve as all items, for product-code clashes, and as combo candidates.
const char *const kItems = R"([{"id": 101, "name": "Kacchi Plate", "productCode": "KP-1"},
                               {"id": 102, "name": "Borhani", "productCode": "BR-1"}])";

// Sets done when the pick returns, whether it was confirmed, cancelled or outlived its form, so a
// test can wait on it. The key is taken by value, so the suspended coroutine keeps its own copy.
QCoro::Task<> pickInto(MenuItemFormContent *form, QString key, bool *done) {
  co_await form->pickDateTime(std::move(key));
  *done = true;
}

class MenuItemFormTest : public StateTest {
protected:
  // Every form is parented to one window, and the lookups below search that window. Messages shown
  // in the window's message area are collected so tests can check the text.
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
    window = std::make_unique<QWidget>();
    window->resize(1100, 900);
    MessageArea *area = MessageArea::of(window.get());
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
  }
  void TearDown() override {
    // Deletes the window and with it any form a test left open, before the base fixture tears down
    // the app state the forms use.
    window.reset();
    StateTest::TearDown();
  }

  // Each call makes a new shared form state, so forms opened in one test never share edits unless
  // a test passes the same state.
  MenuItemFormContent::Params params(MenuItemFormState state = {}) {
    MenuItemFormContent::Params p;
    p.appState = this->state.get();
    p.form = std::make_shared<MenuItemFormState>(std::move(state));
    p.categories = formJson(kCategories);
    p.allItems = formJson(kItems);
    p.comboCandidates = formJson(kItems);
    return p;
  }

  MenuItemFormContent *open(MenuItemFormContent::Params p) {
    // The window owns the form, and the test may delete it sooner. It is shown and events are
    // processed so its layout and visibility are settled before any check.
    auto *form = new MenuItemFormContent(std::move(p), window.get());
    form->resize(window->size());
    window->show();
    form->show();
    QCoreApplication::processEvents();
    return form;
  }

  // Deletions due are done first: a closed dialog or a rebuilt row waits for its deletion.
  template <typename T = QWidget> T *find(const QString &key) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window->findChild<T *>(key);
  }
  // Converts the key and goes through the lookup above, so posted deletions are flushed first here
  // too.
  template <typename T = QWidget> T *find(const char *key) const {
    return find<T>(QString::fromLatin1(key));
  }
  bool present(const char *key) const { return find(key) != nullptr; }
  // A shown one: layers and rows taken away are hidden before they are deleted.
  template <typename T = QWidget> T *shown(const char *key) const {
    for (T *widget : window->findChildren<T *>(QString::fromLatin1(key)))
      if (widget->isVisible()) return widget;
    return nullptr;
  }

  // Selecting all and inserting replaces the whole text in one edit, the way typed text arrives,
  // so the input's character rules apply. An empty text clears the field.
  static void type(QLineEdit *input, const QString &text) {
    input->setFocus();
    input->selectAll();
    input->insert(text);
  }

  std::unique_ptr<QWidget> window;
  // Texts shown in the window's message area, in the order they appeared.
  QStringList messages;
};

// The kitchen field appears only when kitchen rows are given. The revenue-owner field appears only
// with outlet rows. The branch availability switches appear only with more than one branch, so a
// single branch gives none. The create-category button stays absent because no creation callback
// is given.
TEST_F(MenuItemFormTest, SectionsFollowTheRowsGiven) {
  struct Case {
    const char *what;
    const char *kitchens;
    const char *outlets;
    const char *branches;
    bool kitchen;
    bool owner;
    bool availability;
  };
  const Case cases[] = {
      {"nothing", "[]", "[]", R"([{"id": 1, "name": "Gulshan"}])", false, false, false},
      {"everything", R"([{"id": 1, "name": "Main kitchen"}])", R"([{"id": 3, "name": "Bar"}])",
       R"([{"id": 1, "name": "Gulshan"}, {"id": 2, "name": "Dhanmondi"}])", true, true, true},
      {"no branches", R"([{"id": 1, "name": "Main kitchen"}])", "[]", "[]", true, false, false},
  };
  for (const Case &c : cases) {
    MenuItemFormContent::Params p = params();
    p.kitchens = formJson(c.kitchens);
    p.outlets = formJson(c.outlets);
    p.branches = formJson(c.branches);
    // Each case opens its own form and deletes it at the end, so lookups in the next case cannot
    // find an earlier one.
    MenuItemFormContent *form = open(std::move(p));
    EXPECT_EQ(present("mi-field-kitchen"), c.kitchen) << c.what;
    EXPECT_EQ(present("mi-kitchen"), c.kitchen) << c.what;
    EXPECT_EQ(present("mi-field-revenueOwner"), c.owner) << c.what;
    EXPECT_EQ(present("mi-branch-row-1"), c.availability) << c.what;
    EXPECT_EQ(present("mi-branch-2"), c.availability) << c.what;
    EXPECT_FALSE(present("mi-create-category")) << c.what;
    delete form;
  }
}

TEST_F(MenuItemFormTest, RevenueOwnerAndBranchSwitchesWriteTheForm) {
  MenuItemFormState loaded;
  loaded.revenueOwnerBranchId = formText("3");
  loaded.unavailableBranchIds = {2};
  MenuItemFormContent::Params p = params(loaded);
  p.kitchens = formJson(R"([{"id": 1, "name": "Main kitchen"}])");
  p.outlets = formJson(R"([{"id": 3, "name": "Bar"}])");
  // Branch 2 has no name and still gets a switch.
  p.branches = formJson(R"([{"id": 1, "name": "Gulshan"}, {"id": 2}])");
  MenuItemFormContent *form = open(std::move(p));

  auto *owner = find<QComboBox>("mi-revenue-owner");
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->itemText(0), formText("Follow the kitchen's outlet"));
  EXPECT_EQ(owner->currentText(), formText("Bar"));
  // The dropdown wrapper's object name carries the chosen value after "dropdown-", which lets the
  // tests read the value. Choosing the empty value, the "follow the kitchen" entry, writes an
  // empty id into the form.
  EXPECT_EQ(owner->parentWidget()->objectName(), formText("dropdown-3"));
  static_cast<MenuDropdown *>(owner->parentWidget())->choose(QString());
  EXPECT_EQ(form->form().revenueOwnerBranchId, QString());
  EXPECT_EQ(owner->parentWidget()->objectName(), formText("dropdown-"));

  // An unknown kitchen id shows the placeholder.
  EXPECT_EQ(find<QComboBox>("mi-kitchen")->currentIndex(), -1);
  // With no kitchen value the wrapper is named with "null".
  EXPECT_EQ(find<QComboBox>("mi-kitchen")->parentWidget()->objectName(), formText("dropdown-null"));

  auto *gulshan = find<QCheckBox>("mi-branch-1");
  auto *second = find<QCheckBox>("mi-branch-2");
  ASSERT_TRUE(gulshan && second);
  // A checked switch means the branch is available. Branch 2 was loaded as unavailable, so it
  // starts unchecked. The two clicks swap them, leaving only branch 1 unavailable.
  EXPECT_TRUE(gulshan->isChecked());
  EXPECT_FALSE(second->isChecked());
  gulshan->click();
  second->click();
  EXPECT_EQ(form->form().unavailableBranchIds, (QSet<qint64>{1}));
}

// The name's suggestion chips keep their room while the name narrows them down, so the fields
// below stay where the pointer is heading.
TEST_F(MenuItemFormTest, FewerNameChipsMoveNothingBelowThem) {
  MenuItemFormContent *form = open(params());
  // Tall enough that no field is squeezed, as in the sheet's scroll area.
  window->resize(window->width(), 3000);
  form->resize(window->size());
  QWidget *below = find("mi-field-productCode");
  ASSERT_TRUE(below);
  // Layout requests are flushed several times so nested layouts settle before the field's position
  // in the window is read.
  const auto top = [&] {
    for (int i = 0; i < 5; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return below->mapTo(window.get(), QPoint(0, 0)).y();
  };
  // An empty name offers all 6 chips.
  ASSERT_EQ(form->chipLabels().size(), 6);
  const int before = top();
  type(find<QLineEdit>("mi-name"), formText("chicken bir"));
  ASSERT_LT(form->chipLabels().size(), 6);
  EXPECT_EQ(top(), before);
  type(find<QLineEdit>("mi-name"), formText("zzzz"));
  ASSERT_TRUE(form->chipLabels().isEmpty());
  EXPECT_EQ(top(), before);
}

TEST_F(MenuItemFormTest, ChipFillsOnlyEmptyFieldsAndAlwaysReplacesTheName) {
  MenuItemFormContent *form = open(params());
  EXPECT_EQ(form->chipLabels().size(), 6);
  type(find<QLineEdit>("mi-name"), formText("chicken bir"));
  ASSERT_FALSE(form->chipLabels().isEmpty());
  EXPECT_EQ(form->chipLabels().first(), formText("Chicken Biryani"));
  // The slug placeholder follows the typed name, "chicken-bir", before any slug is typed.
  EXPECT_EQ(find<QLineEdit>("mi-slug")->placeholderText(), formText("chicken-bir"));

  // A typed price and a chosen category stay.
  type(find<QLineEdit>("mi-price"), formText("199"));
  static_cast<MenuDropdown *>(find<QComboBox>("mi-category")->parentWidget())
      ->choose(formText("2"));
  // The chip button's object name is "preset-" followed by its label.
  find<QPushButton>("preset-Chicken Biryani")->click();
  // Applying a chip rebuilds the field rows once. The rebuilt rows carry the version as a suffix,
  // as in "mi-name-1", and the new name input shows the preset name.
  EXPECT_EQ(form->fieldVersion(), 1);
  EXPECT_EQ(form->form().name, formText("Chicken Biryani"));
  EXPECT_EQ(form->form().regularPrice, formText("199"));
  EXPECT_EQ(form->form().categoryId, formText("2"));
  ASSERT_TRUE(present("mi-name-1") && present("mi-price-1"));
  EXPECT_EQ(find("mi-name-1")->findChild<QLineEdit *>(formText("mi-name"))->text(),
            formText("Chicken Biryani"));

  // Empty ones are filled: the dish's price and the category of its name.
  MenuItemFormContent *fresh = open(params());
  // The lower-case label still matches. The empty price takes 220, and the empty category takes id
  // 1 by name, with the dropdown showing its text.
  fresh->applyChip(formText("chicken biryani"));
  EXPECT_EQ(fresh->form().regularPrice, formText("220"));
  EXPECT_EQ(fresh->form().categoryId, formText("1"));
  EXPECT_EQ(fresh->findChild<QComboBox *>(formText("mi-category"))->currentText(),
            formText("Kacchi Biryani"));
}

TEST_F(MenuItemFormTest, VariationDefaultsFollowAddAndDelete) {
  MenuItemFormContent *form = open(params());
  EXPECT_TRUE(find("mi-field-regularPrice")->isVisible());
  find<QCheckBox>("mi-has-variations")->click();
  // Turning variations on with none adds one row and makes it the default. The single price field
  // is hidden at the same time.
  ASSERT_EQ(form->form().variations.size(), 1);
  EXPECT_TRUE(form->form().variations[0].isDefault);
  EXPECT_FALSE(find("mi-field-regularPrice")->isVisible());
  EXPECT_TRUE(find("v-name-0")->isVisible());

  find<QPushButton>("mi-add-variation")->click();
  find<QPushButton>("mi-add-variation")->click();
  // This is a reference to the form's list itself, not a copy, so later checks see each edit the
  // clicks make.
  const QList<VariationForm> &v = form->form().variations;
  ASSERT_EQ(v.size(), 3);
  EXPECT_FALSE(v[1].isDefault || v[2].isDefault);
  // Added rows are not default, take their index as sort order, and start with a discount of "0".
  EXPECT_EQ(v[2].sortOrder, 2);
  EXPECT_EQ(v[2].discount, formText("0"));
  type(find<QLineEdit>("v-name-1"), formText("Large"));
  EXPECT_EQ(v[1].name, formText("Large"));

  find<QPushButton>("mi-variation-default-1")->click();
  EXPECT_FALSE(v[0].isDefault);
  EXPECT_TRUE(v[1].isDefault);
  // Clicking the current default again keeps it; it does not turn it off.
  find<QPushButton>("mi-variation-default-1")->click();
  EXPECT_TRUE(v[1].isDefault);

  // Deleting the default makes the first left the default.
  find<QToolButton>("mi-variation-delete-1")->click();
  ASSERT_EQ(v.size(), 2);
  EXPECT_TRUE(v[0].isDefault);
  EXPECT_FALSE(v[1].isDefault);
  // Two deletes at index 0 empty the list, and an empty-list note is shown in place of the rows.
  find<QToolButton>("mi-variation-delete-0")->click();
  find<QToolButton>("mi-variation-delete-0")->click();
  EXPECT_TRUE(v.isEmpty());
  EXPECT_TRUE(present("mi-variations-empty"));

  // Off keeps the list; on again with an empty list adds one.
  find<QCheckBox>("mi-has-variations")->click();
  EXPECT_TRUE(find("mi-field-regularPrice")->isVisible());
  find<QCheckBox>("mi-has-variations")->click();
  EXPECT_EQ(v.size(), 1);
}

TEST_F(MenuItemFormTest, FinalPricesShowOnlyWithADiscount) {
  struct Case {
    const char *price;
    const char *discount;
    const char *type;
    const char *effective; // nullptr: no panel
  };
  // Worked cases. A 150% discount on 200 is clamped to ৳0.00. 10% of 200 leaves ৳180.00. A fixed
  // 25.5 off 1200 leaves ৳1,174.50, with grouping. A discount of 0 or empty hides the panel.
  const Case cases[] = {
      {"200", "150", "percentage", "৳0.00"},  {"200", "10", "percentage", "৳180.00"},
      {"1200", "25.5", "fixed", "৳1,174.50"}, {"200", "0", "fixed", nullptr},
      {"200", "", "fixed", nullptr},
  };
  for (const Case &c : cases) {
    MenuItemFormState state;
    state.regularPrice = formText(c.price);
    state.discountAmount = formText(c.discount);
    state.discountType = formText(c.type);
    MenuItemFormContent *form = open(params(state));
    EXPECT_EQ(find("mi-final-price")->isVisible(), c.effective != nullptr) << c.discount;
    if (c.effective) {
      EXPECT_EQ(find<QLabel>("mi-final-price-effective")->text(), formText(c.effective));
      EXPECT_TRUE(find<QLabel>("mi-final-price-regular")->font().strikeOut());
    }
    // The discount input's prefix follows the discount type: "%" for percentage and "৳" for fixed.
    EXPECT_EQ(find<QLineEdit>("mi-discount")->property("kordalPrefix").toString(),
              formText(QLatin1String(c.type) == QLatin1String("percentage") ? "%" : "৳"));
    delete form;
  }

  MenuItemFormState withVariations;
  withVariations.hasVariations = true;
  // Here the variation discounts are taken off as amounts: 580 − 30.5 = ৳549.50, and 120 − 150 is
  // clamped to ৳0.00. A zero discount hides that row's final price.
  withVariations.variations = {VariationForm{std::nullopt, formText("Half"), formText("120"),
                                             formText("150"), true, true, 0},
                               VariationForm{std::nullopt, formText("Full"), formText("580"),
                                             formText("30.5"), false, true, 1},
                               VariationForm{std::nullopt, formText("Plate"), formText("90"),
                                             formText("0"), false, true, 2}};
  open(params(withVariations));
  EXPECT_EQ(find<QLabel>("mi-variation-final-0")->text(), formText("৳0.00"));
  EXPECT_EQ(find<QLabel>("mi-variation-final-1")->text(), formText("৳549.50"));
  EXPECT_FALSE(find<QLabel>("mi-variation-final-2")->isVisible());
}

TEST_F(MenuItemFormTest, ComboOnAddsALine) {
  MenuItemFormContent::Params p = params();
  p.comboCandidates = Json::array();
  MenuItemFormContent *form = open(std::move(p));
  // The add-line button stays hidden until combo is on. Turning it on adds one empty line.
  EXPECT_FALSE(find("mi-add-combo-item")->isVisible());
  find<QCheckBox>("mi-is-combo")->click();
  ASSERT_EQ(form->form().comboItems.size(), 1);
  EXPECT_EQ(form->form().comboItems[0], ComboItemForm{});
  find<QPushButton>("mi-add-combo-item")->click();
  ASSERT_EQ(form->form().comboItems.size(), 2);
  const auto notes = [&] {
    int count = 0;
    for (QLabel *label : window->findChildren<QLabel *>())
      if (label->isVisible() && label->text() == formText("No other items available")) ++count;
    return count;
  };
  // With no candidates, each of the two lines shows the note, so the test polls until both are
  // visible.
  EXPECT_TRUE(waitUntil([&] { return notes() == 2; })) << notes();

  MenuItemFormState combo;
  combo.isCombo = true;
  combo.comboItems = {ComboItemForm{5, formText("102"), formText("2")}};
  MenuItemFormContent *edited = open(params(combo));
  auto *item = edited->findChild<QComboBox *>(formText("combo-item"));
  ASSERT_TRUE(item);
  // A loaded line with item id "102" shows that item's name. Typed quantity keeps digits only, so
  // "3x" becomes "3".
  EXPECT_EQ(item->currentText(), formText("Borhani"));
  auto *qty = edited->findChild<QLineEdit *>(formText("combo-qty"));
  type(qty, formText("3x"));
  EXPECT_EQ(edited->form().comboItems[0].quantity, formText("3"));
  edited->findChild<QToolButton *>(formText("mi-combo-delete-0"))->click();
  // Deleting the last line leaves the list empty; no line is added back.
  EXPECT_TRUE(edited->form().comboItems.isEmpty());
}

TEST_F(MenuItemFormTest, ValidateThenRevalidateDropsFixedErrorsOnly) {
  MenuItemFormState state;
  state.regularPrice = formText("1.2.3");
  state.productCode = formText(" br-1 ");
  MenuItemFormContent::Params p = params(state);
  p.itemId = 101;
  MenuItemFormContent *form = open(std::move(p));
  // No errors show before the first validate, even though the form is invalid.
  EXPECT_TRUE(form->errors().isEmpty());
  EXPECT_FALSE(find("mi-field-name-error")->isVisible());

  EXPECT_FALSE(form->validate());
  // Product code " br-1 " clashes with item 102 even though the form edits item 101. The message
  // names the item in brackets.
  const QMap<QString, QString> expected{
      {formText("name"), formText("Item name is required")},
      {formText("categoryId"), formText("Please select a category.")},
      {formText("productCode"),
       formText("That product code is already used by another item. (Borhani)")},
      {formText("regularPrice"), formText("Regular price is required")}};
  EXPECT_EQ(form->errors(), expected);
  EXPECT_EQ(find<QLabel>("mi-field-name-error")->text(), formText("Item name is required"));
  EXPECT_TRUE(find("mi-field-name-error")->isVisible());

  type(find<QLineEdit>("mi-name"), formText("Tehari"));
  // After a validate, each edit drops the errors it fixes and leaves the others.
  EXPECT_FALSE(form->errors().contains(formText("name")));
  EXPECT_EQ(form->errors().size(), 3);
  EXPECT_FALSE(find("mi-field-name-error")->isVisible());
  type(find<QLineEdit>("mi-price"), formText("0"));
  static_cast<MenuDropdown *>(find<QComboBox>("mi-category")->parentWidget())
      ->choose(formText("1"));
  // Price "0" is valid. "KP-1" is item 101's own code, and this form edits 101, so it raises no
  // clash.
  type(find<QLineEdit>("mi-product-code"), formText("KP-1"));
  EXPECT_TRUE(form->errors().isEmpty());

  // A field that starts failing now shows nothing until the next save.
  type(find<QLineEdit>("mi-name"), QString());
  EXPECT_TRUE(form->errors().isEmpty());
  EXPECT_FALSE(form->validate());
  EXPECT_EQ(form->errors().keys(), QStringList{formText("name")});
}

TEST_F(MenuItemFormTest, ErrorsAndLabelsInBengali) {
  // The locale is switched before the form is opened, so its labels and errors are built in
  // Bengali.
  await(state->toggleLocale());
  MenuItemFormState state;
  state.hasVariations = true;
  state.isCombo = true;
  state.variations = {VariationForm{}};
  state.comboItems = {ComboItemForm{}};
  MenuItemFormContent *form = open(params(state));
  EXPECT_FALSE(form->validate());
  EXPECT_EQ(form->errors().value(formText("name")), formText("আইটেমের নাম আবশ্যক"));
  EXPECT_EQ(form->errors().value(formText("variations")), formText("অন্তত একটি ভেরিয়েশন যোগ করুন।"));
  EXPECT_EQ(find<QLabel>("mi-variations-error")->text(), formText("অন্তত একটি ভেরিয়েশন যোগ করুন।"));
  EXPECT_EQ(find<QLabel>("mi-combo-error")->text(), formText("কম্বোতে অন্তত একটি আইটেম যোগ করুন।"));
  // Required fields end with a star, and optional ones carry a suffix.
  EXPECT_EQ(static_cast<MenuItemField *>(find("mi-field-name"))->labelText(),
            formText("আইটেমের নাম *"));
  EXPECT_EQ(static_cast<MenuItemField *>(find("mi-field-productCode"))->labelText(),
            formText("প্রোডাক্ট কোড (ঐচ্ছিক)"));
}

TEST_F(MenuItemFormTest, InputsKeepToTheirCharacters) {
  MenuItemFormContent *form = open(params());
  // The preparation input keeps digits only, so "2a0" becomes "20".
  type(find<QLineEdit>("mi-prep"), formText("2a0"));
  // Grouping commas stay for the save to read whole; letters never enter.
  type(find<QLineEdit>("mi-price"), formText("1,250.5x"));
  // The product code is cut to 64 characters.
  type(find<QLineEdit>("mi-product-code"), QString(70, QLatin1Char('K')));
  EXPECT_EQ(form->form().preparationTime, formText("20"));
  EXPECT_EQ(form->form().regularPrice, formText("1,250.5"));
  EXPECT_EQ(form->form().productCode.size(), 64);
  EXPECT_EQ(find<QLineEdit>("mi-product-code")->placeholderText(), formText("auto"));
  EXPECT_EQ(find<QLineEdit>("mi-slug")->placeholderText(), formText("auto-generated"));
  EXPECT_EQ(find<QLineEdit>("mi-sort")->text(), formText("0"));
  EXPECT_EQ(find<QLineEdit>("mi-prep")->placeholderText(), formText("15"));
}

TEST_F(MenuItemFormTest, DiscountTimesOnThePickers) {
  // Now is fixed at 2025-06-01 12:00, so the picker on an empty field starts on that day.
  Clock::setOverride([] { return QDateTime(QDate(2025, 6, 1), QTime(12, 0)); });
  MenuItemFormState loaded =
      MenuItemFormState::fromRow(formJson(R"({"discountStartAt": "2025-03-07T09:05:00.000Z"})"));
  MenuItemFormContent *form = open(params(loaded));
  auto *start = static_cast<MenuDateTimeField *>(find("mi-discount-start")->parentWidget());
  auto *end = static_cast<MenuDateTimeField *>(find("mi-discount-end")->parentWidget());
  EXPECT_EQ(start->shownText(), formText("2025-03-07 09:05"));
  // An empty field shows "—" and offers a calendar button. A filled one offers a clear button.
  EXPECT_EQ(end->shownText(), formText("—"));
  EXPECT_TRUE(start->clearButton()->isVisible());
  EXPECT_EQ(start->clearButton()->toolTip(), formText("Clear"));
  EXPECT_TRUE(end->calendarButton()->isVisible());

  // A cancelled pick changes nothing.
  bool done = false;
  // The pick is started and left to run on its own. The flag is reset first, so each wait sees
  // only this pick's end.
  const auto run = [&](QString key) {
    done = false;
    fireAndForget(pickInto(form, key, &done), formText("test"));
  };
  run(formText("discountStartAt"));
  ASSERT_TRUE(waitUntil([&] { return shown<QCalendarWidget>("picker-calendar") != nullptr; }));
  EXPECT_EQ(shown<QCalendarWidget>("picker-calendar")->selectedDate(), QDate(2025, 3, 7));
  shown<QPushButton>("picker-cancel")->click();
  ASSERT_TRUE(waitUntil([&] { return done; }));
  // Cancel leaves the field holding the minute text the row was read into.
  EXPECT_EQ(form->form().discountStartAt, formText("2025-03-07T09:05"));

  run(formText("discountStartAt"));
  ASSERT_TRUE(waitUntil([&] { return shown<QCalendarWidget>("picker-calendar") != nullptr; }));
  shown<QCalendarWidget>("picker-calendar")->setSelectedDate(QDate(2025, 3, 8));
  shown<QPushButton>("picker-ok")->click();
  ASSERT_TRUE(waitUntil([&] { return shown<QTimeEdit>("time-picker-edit") != nullptr; }));
  auto *time = shown<QTimeEdit>("time-picker-edit");
  // The time step starts from the stored time, 09:05. Only the day was changed.
  EXPECT_EQ(time->time(), QTime(9, 5));
  time->setTime(QTime(10, 30));
  shown<QPushButton>("picker-ok")->click();
  ASSERT_TRUE(waitUntil([&] { return done; }));
  EXPECT_EQ(form->form().discountStartAt, formText("2025-03-08T10:30"));
  EXPECT_EQ(start->shownText(), formText("2025-03-08 10:30"));
  EXPECT_EQ(itemPayload(form->form())["discountStartAt"], "2025-03-08T10:30");

  // An empty field starts at now; a form gone before the pick ends changes nothing.
  run(formText("discountEndAt"));
  ASSERT_TRUE(waitUntil([&] { return shown<QCalendarWidget>("picker-calendar") != nullptr; }));
  EXPECT_EQ(shown<QCalendarWidget>("picker-calendar")->selectedDate(), QDate(2025, 6, 1));
  // The form is deleted while the picker is open. Confirming afterwards must still let the pick
  // finish without writing to the deleted form.
  delete form;
  shown<QPushButton>("picker-ok")->click();
  ASSERT_TRUE(waitUntil([&] { return done; }));

  MenuItemFormContent *again = open(params(loaded));
  // The clear button empties the field, and the payload then sends null.
  again->findChild<QToolButton *>(formText("mi-discount-start-clear"))->click();
  EXPECT_EQ(again->form().discountStartAt, QString());
  EXPECT_TRUE(itemPayload(again->form())["discountStartAt"].is_null());
  // Restores the real clock for later tests.
  Clock::setOverride({});
}

TEST_F(MenuItemFormTest, PickerStartsAtTheNearestAllowedDay) {
  Clock::setOverride([] { return QDateTime(QDate(2025, 6, 1), QTime(12, 0)); });
  struct Case {
    const char *stored;
    QDate day;
  };
  // From 2025-06-01 the picker allows 2024-01-01 to 2030-01-01. A stored day before that range
  // starts on the first allowed day, and one after it starts on the last. The stored time of 08:00
  // is kept either way.
  const Case cases[] = {{"2010-05-01T08:00", QDate(2024, 1, 1)},
                        {"2031-02-01T08:00", QDate(2030, 1, 1)},
                        {"2030-01-01T08:00", QDate(2030, 1, 1)}};
  for (const Case &c : cases) {
    MenuItemFormState state;
    state.discountEndAt = formText(c.stored);
    MenuItemFormContent *form = open(params(state));
    bool done = false;
    // The task is kept in a local, not detached. The test still waits on the done flag.
    QCoro::Task<> picking = pickInto(form, formText("discountEndAt"), &done);
    ASSERT_TRUE(waitUntil([&] { return shown<QCalendarWidget>("picker-calendar") != nullptr; }));
    auto *calendar = shown<QCalendarWidget>("picker-calendar");
    EXPECT_EQ(calendar->selectedDate(), c.day) << c.stored;
    EXPECT_EQ(calendar->minimumDate(), QDate(2024, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2030, 1, 1));
    shown<QPushButton>("picker-ok")->click();
    ASSERT_TRUE(waitUntil([&] { return shown<QTimeEdit>("time-picker-edit") != nullptr; }));
    EXPECT_EQ(shown<QTimeEdit>("time-picker-edit")->time(), QTime(8, 0)) << c.stored;
    shown<QPushButton>("picker-ok")->click();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // Confirming writes the clamped day with the stored time, for example "2024-01-01T08:00" for
    // the 2010 value.
    EXPECT_EQ(form->form().discountEndAt,
              c.day.toString(formText("yyyy-MM-dd")) + formText("T08:00"));
    delete form;
  }
  Clock::setOverride({});
}

// Records the name it was given, then fails or returns id 7. As a coroutine it carries the throw
// inside the task to whoever awaits it, and the form turns that into its failure text.
QCoro::Task<std::optional<qint64>> createdCategory(QString name, QStringList *names, bool fail) {
  *names << name;
  if (fail) throw std::runtime_error("Slug taken");
  co_return 7;
}

TEST_F(MenuItemFormTest, InlineCategoryDialog) {
  QStringList names;
  bool fail = true;
  MenuItemFormContent::Params p = params();
  p.form->categoryId = formText("2");
  p.onCreateCategory = [&names, &fail](QString name) {
    return createdCategory(std::move(name), &names, fail);
  };
  MenuItemFormContent *form = open(std::move(p));
  auto *button = find<QToolButton>("mi-create-category");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->toolTip(), formText("Create category…"));

  // A failure keeps the category and shows the error.
  button->click();
  ASSERT_TRUE(waitUntil([&] { return shown<QLineEdit>("mi-new-category") != nullptr; }));
  EXPECT_EQ(shown<QLineEdit>("mi-new-category")->placeholderText(), formText("e.g. Set Menu"));
  // The name is trimmed before it is sent, so the recorded name is "Set Menu".
  shown<QLineEdit>("mi-new-category")->setText(formText("  Set Menu "));
  shown<QPushButton>("mi-new-category-save")->click();
  ASSERT_TRUE(waitUntil([&] { return !form->categoryFailure().isEmpty(); }));
  EXPECT_EQ(names, QStringList{formText("Set Menu")});
  // The failure text joins a general message and the exception's text with " · ", and the same
  // text appears in the message area.
  EXPECT_EQ(form->categoryFailure(), formText("Something went wrong · Slug taken"));
  EXPECT_TRUE(waitUntil([&] { return messages.contains(form->categoryFailure()); }));
  EXPECT_EQ(form->form().categoryId, formText("2"));

  // Cancel sends nothing; a blank name sends nothing.
  button->click();
  ASSERT_TRUE(waitUntil([&] { return shown<QLineEdit>("mi-new-category") != nullptr; }));
  shown<QPushButton>("mi-new-category-cancel")->click();
  ASSERT_TRUE(waitUntil([&] { return shown<QLineEdit>("mi-new-category") == nullptr; }));
  EXPECT_EQ(names.size(), 1);

  // A success chooses the new category.
  fail = false;
  button->click();
  ASSERT_TRUE(waitUntil([&] { return shown<QLineEdit>("mi-new-category") != nullptr; }));
  shown<QLineEdit>("mi-new-category")->setText(formText("Set Menu"));
  // Pressing Enter in the name field submits it, the same as the save button.
  Q_EMIT shown<QLineEdit>("mi-new-category")->returnPressed();
  ASSERT_TRUE(waitUntil([&] { return form->form().categoryId == formText("7"); }));
  EXPECT_EQ(find<QComboBox>("mi-category")->currentText(), formText("Set Menu"));
  // The new category's id is chosen, and it joins the dropdown as "dropdown-7".
  EXPECT_TRUE(present("dropdown-7"));

  // The form closing while the dialog is open changes nothing.
  button->click();
  ASSERT_TRUE(waitUntil([&] { return shown<QLineEdit>("mi-new-category") != nullptr; }));
  shown<QLineEdit>("mi-new-category")->setText(formText("Late"));
  delete form;
  // Save after the form is gone still calls the callback, as names reaching 2 shows.
  shown<QPushButton>("mi-new-category-save")->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(names.size(), 2);
}

// Awaits the task and raises the flag, so a test can poll for the moment it settles.
QCoro::Task<> settleInto(QCoro::Task<> task, bool *done) {
  co_await std::move(task);
  *done = true;
}

TEST_F(MenuItemFormTest, SaveWaitsForTheImageUpload) {
  QTemporaryDir files;
  const QString path = files.filePath(formText("biryani.png"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The file only needs to exist with these bytes, so the stubbed picker has something to hand to
  // the upload.
  file.write(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8"
                                    "BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
  file.close();
  // The file picker is replaced to return this path at once, and the previous one is restored at
  // the end.
  const FilePicker previous = setFilePickerForTests(
      [path](const FilePickRequest &) -> std::optional<QString> { return path; });

  // A loaded image goes back as it was.
  MenuItemFormContent *form = open(params(MenuItemFormState::fromRow(
      formJson(R"({"name": "Kacchi", "imageId": 4, "image": "/storage/media/4-old.png"})"))));
  // A loaded image goes into the payload with its id unchanged.
  EXPECT_EQ(form->imageField()->collection(), formText("menu-item-images"));
  EXPECT_EQ(form->imageField()->value().imageId, 4);
  EXPECT_EQ(itemPayload(form->form())["imageId"], 4);

  // While this store flag is set the fake server holds the media upload. That keeps the field
  // uploading, so the test can see settleImage wait.
  server.withStore([](Json &store) { store["mediaHeld"] = true; });
  find<QPushButton>("menu-image-pick")->click();
  ASSERT_TRUE(waitUntil([&] { return form->imageField()->uploading(); }));
  ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("POST", "/api/tenant/media").empty(); }));
  const auto parts = server.requestsTo("POST", "/api/tenant/media")[0].formParts;
  const auto collection = std::find_if(
      parts.begin(), parts.end(), [](const fake::FormPart &p) { return p.name == "collection"; });
  ASSERT_NE(collection, parts.end());
  // The upload posts its collection name as a form part.
  EXPECT_EQ(collection->content, "menu-item-images");
  bool settled = false;
  QCoro::Task<> waiting = settleInto(form->settleImage(), &settled);
  QCoreApplication::processEvents();
  EXPECT_FALSE(settled);
  server.withStore([](Json &store) { store["mediaHeld"] = false; });
  ASSERT_TRUE(waitUntil([&] { return settled; }));
  // Once the upload is released, the form's image takes the new id and path, and the payload sends
  // that path.
  EXPECT_EQ(form->form().image, (MenuItemImage{1, formText("/storage/media/1-biryani.png")}));
  EXPECT_EQ(itemPayload(form->form())["image"], "/storage/media/1-biryani.png");

  // Idle: at once.
  settled = false;
  // With no upload running, settling finishes right away.
  QCoro::Task<> idle = settleInto(form->settleImage(), &settled);
  ASSERT_TRUE(waitUntil([&] { return settled; }));

  // Remove empties the image, and imageId goes out as null.
  find<QPushButton>("menu-image-remove")->click();
  EXPECT_EQ(form->form().image, MenuItemImage{});
  EXPECT_TRUE(itemPayload(form->form())["imageId"].is_null());
  setFilePickerForTests(previous);
}

TEST_F(MenuItemFormTest, ImageUploadEndingAfterTheFormClosedReachesTheSave) {
  QTemporaryDir files;
  const QString path = files.filePath(formText("late.png"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8"
                                    "BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
  file.close();
  const FilePicker previous = setFilePickerForTests(
      [path](const FilePickRequest &) -> std::optional<QString> { return path; });
  MenuItemFormContent::Params p = params();
  // A second owner of the shared state outlives the form. The upload's result is read from it
  // after the form is deleted.
  const std::shared_ptr<MenuItemFormState> state = p.form;
  MenuItemFormContent *form = open(std::move(p));
  server.withStore([](Json &store) { store["mediaHeld"] = true; });
  find<QPushButton>("menu-image-pick")->click();
  ASSERT_TRUE(waitUntil([&] { return form->imageField()->uploading(); }));
  bool settled = false;
  QCoro::Task<> waiting = settleInto(form->settleImage(), &settled);
  // The form is deleted while the upload is held. The settle must still finish, and the result
  // must still reach the shared state.
  delete form;
  server.withStore([](Json &store) { store["mediaHeld"] = false; });
  ASSERT_TRUE(waitUntil([&] { return settled; }));
  EXPECT_EQ(state->image, (MenuItemImage{1, formText("/storage/media/1-late.png")}));
  setFilePickerForTests(previous);
}

TEST_F(MenuItemFormTest, LockTextDimsTheWholeForm) {
  MenuItemFormContent *form = open(params());
  EXPECT_TRUE(find("mi-name")->isEnabled());
  // A lock text disables every input, including the variations switch, and adds a graphics effect
  // to the form. A null optional turns both back.
  form->setLockText(formText("You do not have permission to make this change."));
  EXPECT_FALSE(find("mi-name")->isEnabled());
  EXPECT_FALSE(find("mi-has-variations")->isEnabled());
  EXPECT_NE(form->findChild<QGraphicsEffect *>(), nullptr);
  form->setLockText(std::nullopt);
  EXPECT_TRUE(find("mi-name")->isEnabled());
}

} // namespace
} // namespace kordal
