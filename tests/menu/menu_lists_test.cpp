// The categories and add-ons lists without a window: form values, request bodies, counts, the
// delete destinations and outcome, the status filter and the CSV bytes.
#include "features/menu/model/menu_lists.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

QString listText(const char *text) { return QString::fromUtf8(text); }
Json listJson(const char *text) { return Json::parse(text); }

// Each case turns a form into a request body and compares the dumped JSON, so a sort order sent as
// text instead of a number would fail. A blank slug is built from the trimmed name: "Hot & Cold
// Drinks" loses the ampersand and its spaces collapse into single hyphens, giving
// "hot-cold-drinks". Any sort order that is not a whole number, such as "abc" or "1.5", is sent as
// 0, and an empty description becomes null.
TEST(MenuListsTest, CategoryPayloadFromTheFormTable) {
  struct Case {
    const char *what;
    CategoryForm form;
    const char *body;
  };
  CategoryForm drinks;
  drinks.name = listText("  Hot & Cold Drinks ");
  CategoryForm typed;
  typed.name = listText("Snacks");
  typed.slug = listText(" my-slug ");
  typed.description = listText("  Crisp things ");
  typed.active = false;
  typed.sortOrder = listText(" 7 ");
  typed.imageId = 12;
  typed.imageUrl = listText("/storage/media/12-a.png");
  CategoryForm letters;
  letters.name = listText("Tea");
  letters.sortOrder = listText("abc");
  CategoryForm fraction;
  fraction.name = listText("Tea");
  fraction.sortOrder = listText("1.5");
  CategoryForm blank;
  blank.name = listText("Tea");
  // A null string, not just an empty one, must also fall back to a sort order of 0.
  blank.sortOrder = QString();
  const Case cases[] = {
      {"empty slug from the name", drinks,
       R"({"name":"Hot & Cold Drinks","slug":"hot-cold-drinks","description":null,)"
       R"("isActive":true,"sortOrder":0,"imageId":null,"image":null})"},
      {"typed values trimmed", typed,
       R"({"name":"Snacks","slug":"my-slug","description":"Crisp things","isActive":false,)"
       R"("sortOrder":7,"imageId":12,"image":"/storage/media/12-a.png"})"},
      {"letters as sort order", letters,
       R"({"name":"Tea","slug":"tea","description":null,"isActive":true,"sortOrder":0,)"
       R"("imageId":null,"image":null})"},
      {"a fraction as sort order", fraction,
       R"({"name":"Tea","slug":"tea","description":null,"isActive":true,"sortOrder":0,)"
       R"("imageId":null,"image":null})"},
      {"empty sort order", blank,
       R"({"name":"Tea","slug":"tea","description":null,"isActive":true,"sortOrder":0,)"
       R"("imageId":null,"image":null})"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(categoryPayload(c.form).dump(), listJson(c.body).dump());
  }
}

// fromRow copies a row back into form text, so the numeric sortOrder 4 becomes "4". The bare row
// shows the defaults for missing or null keys: an empty slug and description, active true, sort
// order "0", and no image id or URL.
TEST(MenuListsTest, CategoryFormFromARow) {
  const CategoryForm full = CategoryForm::fromRow(
      listJson(R"({"id":3,"name":"Drinks","slug":"drinks","description":"Cold","isActive":false,)"
               R"("sortOrder":4,"imageId":9,"image":"/storage/x.png"})"));
  EXPECT_EQ(full.name, listText("Drinks"));
  EXPECT_EQ(full.slug, listText("drinks"));
  EXPECT_EQ(full.description, listText("Cold"));
  EXPECT_FALSE(full.active);
  EXPECT_EQ(full.sortOrder, listText("4"));
  EXPECT_EQ(full.imageId, 9);
  EXPECT_EQ(full.imageUrl, listText("/storage/x.png"));
  const CategoryForm bare = CategoryForm::fromRow(
      listJson(R"({"id":3,"name":"Drinks","slug":null,"imageId":null,"image":null})"));
  EXPECT_EQ(bare.slug, QString());
  EXPECT_EQ(bare.description, QString());
  EXPECT_TRUE(bare.active);
  EXPECT_EQ(bare.sortOrder, listText("0"));
  EXPECT_EQ(bare.imageId, std::nullopt);
  EXPECT_EQ(bare.imageUrl, std::nullopt);
}

// Items are counted per category id, and the string "1" counts with the number 1, giving 2. A null
// or absent categoryId is skipped rather than counted under 0; the value(0) and size checks prove
// this, since QHash::value returns 0 for a missing key. An answer that is not an array yields an
// empty hash.
TEST(MenuListsTest, ItemCountsSkipItemsWithoutACategory) {
  const QHash<qint64, int> counts = categoryItemCounts(
      listJson(R"([{"categoryId":1},{"categoryId":"1"},{"categoryId":2},{"categoryId":null},{}])"));
  EXPECT_EQ(counts.value(1), 2);
  EXPECT_EQ(counts.value(2), 1);
  EXPECT_EQ(counts.value(0), 0);
  EXPECT_EQ(counts.size(), 2);
  EXPECT_TRUE(categoryItemCounts(listJson(R"({"data":"x"})")).isEmpty());
}

// The deleted category's own id is left out. So is any name that equals Uncategorized after
// trimming and ignoring case, while "Uncategorized food" stays. Each destination pairs the display
// name, which is empty when the row has none, with the id as text, in list order.
TEST(MenuListsTest, DeleteDestinationsLeaveOutTheCategoryAndUncategorized) {
  const Json categories =
      listJson(R"([{"id":1,"name":"Burgers"},{"id":2,"name":" Uncategorized "},)"
               R"({"id":3,"name":"Snacks"},{"id":4},{"id":5,"name":"UNCATEGORIZED"},)"
               R"({"id":6,"name":"Uncategorized food"}])");
  const QList<CategoryDestination> expected{{listText("Snacks"), listText("3")},
                                            {QString(), listText("4")},
                                            {listText("Uncategorized food"), listText("6")}};
  EXPECT_EQ(categoryDeleteDestinations(categories, 1), expected);
  // Deleting category 3 instead keeps Burgers first, so only the id passed in is excluded.
  EXPECT_EQ(categoryDeleteDestinations(categories, 3).first(),
            (CategoryDestination{listText("Burgers"), listText("1")}));
}

// moved is read only from a JSON number and truncated, so 2.9 gives 2 and the string "3" gives 0.
// The name comes from movedTo.name only when movedTo is an object. A null or numeric movedTo, a
// missing key, or an answer that is not an object all give an empty name.
TEST(MenuListsTest, DeleteOutcomeReadsMovedItemsAndTheTargetName) {
  struct Case {
    const char *answer;
    qint64 moved;
    const char *name;
  };
  const Case cases[] = {
      {R"({"movedItems":3,"movedTo":{"id":4,"name":"Snacks"}})", 3, "Snacks"},
      {R"({"movedItems":2.9,"movedTo":{"name":"Tea"}})", 2, "Tea"},
      {R"({"movedItems":"3","movedTo":{"name":"Snacks"}})", 0, "Snacks"},
      {R"({"movedItems":0,"movedTo":null})", 0, ""},
      {R"({"movedItems":1,"movedTo":7})", 1, ""},
      {R"({"message":"Deleted."})", 0, ""},
      {R"("ok")", 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.answer);
    const CategoryDeleteOutcome outcome = categoryDeleteOutcome(listJson(c.answer));
    EXPECT_EQ(outcome.moved, c.moved);
    EXPECT_EQ(outcome.movedTo, listText(c.name));
  }
}

TEST(MenuListsTest, CategoriesCsvBytes) {
  const Json rows =
      listJson(R"([{"id":1,"name":"Burgers","slug":"burgers","sortOrder":2,)"
               R"("isActive":true,"image":"/storage/b.png"},)"
               R"({"id":2,"name":"=cmd","sortOrder":1,"isActive":false,"image":null},)"
               R"({"id":3,"name":"Tea, hot"}])");
  const QHash<qint64, int> counts{{1, 3}};
  const CategoryCsvTexts texts{{listText("Image"), listText("Name"), listText("Slug"),
                                listText("Menu Items"), listText("Sort order"), listText("Status")},
                               listText("Categories"),
                               listText("Summary")};
  // The export starts with a byte order mark character and uses CRLF line ends, with none after
  // the last row. Missing text fields print as "-", a missing sortOrder as 0 and a missing
  // isActive as true. The item count comes from counts and is 0 for ids not in it. A leading "="
  // gets an apostrophe so spreadsheets do not read it as a formula, and a value holding a comma is
  // quoted.
  const QString expected =
      QString(QChar(0xFEFF)) + listText("Categories\r\n"
                                        "\r\n"
                                        "\r\n"
                                        "Categories\r\n"
                                        "Image,Name,Slug,Menu Items,Sort order,Status\r\n"
                                        "/storage/b.png,Burgers,burgers,3,2,true\r\n"
                                        "-,'=cmd,-,0,1,false\r\n"
                                        "-,\"Tea, hot\",-,0,0,true");
  EXPECT_EQ(categoriesCsv(rows, counts, texts), expected);
}

// addonPriceText drops a zero fraction, so 120 prints as "120" and 12.5 as "12.5". addonPriceOf
// trims the text and accepts only a finite, non-negative number that spans the whole text. A minus
// sign, trailing letters, empty text, nan, either infinity and the overflowing 1e999 all give no
// price.
TEST(MenuListsTest, AddonPriceTextAndParsing) {
  EXPECT_EQ(addonPriceText(120), listText("120"));
  EXPECT_EQ(addonPriceText(12.5), listText("12.5"));
  EXPECT_EQ(addonPriceText(0), listText("0"));
  struct Case {
    const char *text;
    std::optional<double> price;
  };
  const Case cases[] = {
      {"120", 120},
      {" 12.5 ", 12.5},
      {"0", 0},
      {"-5", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"-inf", std::nullopt},
      {"1e999", std::nullopt},
      {"12abc", std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(addonPriceOf(listText(c.text)), c.price);
  }
}

TEST(MenuListsTest, AddonPayloadAndFormFromARow) {
  AddonForm form;
  form.name = listText(" Extra cheese ");
  form.description = listText("  ");
  form.price = listText("120");
  form.sortOrder = QString();
  // The payload sends the price as text with two decimals, so "120" becomes "120.00". A
  // whitespace-only description is sent as null, an empty sort order as 0, and a default form is
  // active.
  EXPECT_EQ(
      addonPayload(form).dump(),
      listJson(R"({"name":"Extra cheese","description":null,"price":"120.00","isActive":true,)"
               R"("sortOrder":0})")
          .dump());
  form.price = listText("12.5");
  form.description = listText(" Melted ");
  form.active = false;
  form.sortOrder = listText("3");
  EXPECT_EQ(
      addonPayload(form).dump(),
      listJson(R"({"name":"Extra cheese","description":"Melted","price":"12.50","isActive":false,)"
               R"("sortOrder":3})")
          .dump());

  // Reading a row back, the price text "12.50" shows as "12.5" and the number 120.0 as "120", the
  // same form addonPriceText gives. A missing isActive reads as active.
  const AddonForm read = AddonForm::fromRow(
      listJson(R"({"id":1,"name":"Cheese","description":"x","price":"12.50","sortOrder":2})"));
  EXPECT_EQ(read.price, listText("12.5"));
  EXPECT_EQ(read.sortOrder, listText("2"));
  EXPECT_TRUE(read.active);
  EXPECT_EQ(AddonForm::fromRow(listJson(R"({"price":120.0,"isActive":false})")).price,
            listText("120"));
}

// A row counts as active when isActive is true or absent; any other value, including 0, counts as
// inactive. Each filter keeps the rows in their input order.
TEST(MenuListsTest, StatusFilterCountsARowWithoutIsActiveAsActive) {
  const Json rows = listJson(R"([{"id":1,"isActive":true},{"id":2,"isActive":false},{"id":3},)"
                             R"({"id":4,"isActive":0}])");
  struct Case {
    const char *status;
    const char *ids;
  };
  const Case cases[] = {{"all", "[1,2,3,4]"}, {"active", "[1,3]"}, {"inactive", "[2,4]"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.status);
    Json ids = Json::array();
    for (const Json &row : visibleAddons(rows, listText(c.status))) ids.push_back(row["id"]);
    EXPECT_EQ(ids.dump(), listJson(c.ids).dump());
  }
}

TEST(MenuListsTest, AddonsCsvBytesWithTheFilterLine) {
  const Json rows =
      listJson(R"([{"id":1,"name":"Cheese","description":"Melted","price":"120.00",)"
               R"("isActive":false},{"id":2,"name":"@sum","price":12.5,"isActive":false}])");
  AddonCsvTexts texts{
      {listText("Name"), listText("Description"), listText("Price"), listText("Status")},
      listText("Addons"),
      listText("Summary"),
      listText("Inactive")};
  // The filter text sits on its own line between the title and the section heading. Prices print
  // with at least one decimal, so "120.00" becomes "120.0" and 12.5 stays "12.5". A missing
  // description prints as "-", and a leading "@" gets an apostrophe, as "=" does in the categories
  // export.
  EXPECT_EQ(addonsCsv(rows, texts),
            QString(QChar(0xFEFF)) + listText("Addons\r\n"
                                              "\r\n"
                                              "Inactive\r\n"
                                              "\r\n"
                                              "Addons\r\n"
                                              "Name,Description,Price,Status\r\n"
                                              "Cheese,Melted,120.0,false\r\n"
                                              "'@sum,-,12.5,false"));
  // With no filter only the filter line drops out, leaving the two blank lines the categories
  // export has. An empty row list still writes the headings.
  texts.filter = std::nullopt;
  EXPECT_TRUE(addonsCsv(Json::array(), texts)
                  .startsWith(QString(QChar(0xFEFF)) + listText("Addons\r\n\r\n\r\nAddons\r\n")));
}

} // namespace
} // namespace kordal
