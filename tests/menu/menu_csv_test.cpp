/*
 * Checks the menu CSV helpers from literal text to exact expected values. They cover the English
 * and Bengali templates, the writer and reader pair, header matching, and the per-row parse for
 * items and categories. Price cleanup and strict price reading, length cuts, and the reporting of
 * dropped rows are also checked. Templates and written CSV start with kBom and end rows with CRLF.
 * The parsers return headerDetected, the kept rows, and the skipped and notText rows. Those rows
 * are numbered from 1 over the header and every non-blank row, so blank lines take no number.
 */
#include "features/menu/model/menu_csv.h"

#include <gtest/gtest.h>

#include <optional>

namespace kordal {
namespace {

// The literals are UTF-8, so the Bengali text in them converts intact.
QString csvText(const char *text) { return QString::fromUtf8(text); }

// U+FEFF, the byte-order mark the templates and written CSV begin with.
const QString kBom(QChar(0xFEFF));

TEST(MenuCsv, EnglishItemTemplateByteForByte) {
  const QByteArray bytes = menuItemCsvTemplate(QStringLiteral("en")).toUtf8();
  // Compared as UTF-8 bytes, so the mark, the CRLF endings and the empty description and code
  // cells of the last two rows are all checked exactly.
  EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF"
                              "name,price,category,description,code\r\n"
                              "Chicken Burger,180,Burger,Grilled chicken patty with cheese,B-01\r\n"
                              "Chicken Fried Rice,220,Fried Rice,,\r\n"
                              "Borhani,50,Drinks,,\r\n"));
}

TEST(MenuCsv, TemplatesKeepEnglishHeadersAndQuoteCommas) {
  const QString categories = categoryCsvTemplate(QStringLiteral("en"));
  // The sample description contains commas, so it must be quoted as one cell.
  EXPECT_TRUE(categories.startsWith(kBom + csvText("name,description\r\nBiryani & Rice,"
                                                   "\"Kacchi, tehari, morog polao\"\r\n")))
      << categories.toStdString();
  // The Bengali template keeps the English header names; only the sample rows are in Bengali.
  const QString bengali = menuItemCsvTemplate(QStringLiteral("bn"));
  EXPECT_TRUE(bengali.startsWith(
      kBom + csvText("name,price,category,description,code\r\n"
                     "চিকেন বার্গার,180,বার্গার,গ্রিলড চিকেন প্যাটি ও চিজ,B-01\r\n")));
  // The Bengali category template parses back to three rows with its header detected, and the
  // quoted commas stay inside the description.
  const auto parsed = parseCategoryCsv(categoryCsvTemplate(QStringLiteral("bn")));
  EXPECT_TRUE(parsed.headerDetected);
  ASSERT_EQ(parsed.rows.size(), 3);
  EXPECT_EQ(parsed.rows[0].description, csvText("কাচ্চি, তেহারি, মোরগ পোলাও"));
}

TEST(MenuCsv, CellsRoundTripAndFormulasAreGuarded) {
  const QList<QStringList> rows{
      {csvText("say \"hi\""), csvText("a,b"), csvText("line\r\nbreak"), csvText("plain")},
      {csvText("=1+2"), csvText("-"), csvText("@sum"), csvText("-12")},
      {csvText("+880 1711"), csvText(""), csvText("১২০"), csvText("\"")},
  };
  const QString csv = writeMenuCsv(rows);
  // Cells with quotes, commas or line breaks are quoted, with inner quotes doubled. Cells starting
  // with "=" or "@" gain a leading apostrophe. A lone "-", "-12" and "+880 1711" are written as
  // they are.
  EXPECT_TRUE(csv.startsWith(kBom + csvText("\"say \"\"hi\"\"\",\"a,b\",\"line\r\nbreak\",plain\r\n"
                                            "'=1+2,-,'@sum,-12\r\n")))
      << csv.toStdString();
  // A cell holding one quote is written as four: the doubled quote inside the wrapping pair.
  EXPECT_TRUE(csv.endsWith(csvText("\"\"\"\"\r\n")));
  QList<QStringList> expected = rows;
  expected[1][0] = csvText("'=1+2");
  expected[1][2] = csvText("'@sum");
  // Reading returns the rows unchanged except the two guarded cells, which keep their apostrophe.
  EXPECT_EQ(readMenuCsvRows(csv), expected);
}

TEST(MenuCsv, ReaderWalksQuotesAndDropsBlankRows) {
  // Traced: "a,b" is a row, and the empty line and the "  , " line are dropped as blank. Quotes
  // inside the unquoted c"d"e vanish to give "cde", and "f""" reads as f". The quoted newline in
  // "x\ny" stays, and the last row is read without a trailing line break.
  EXPECT_EQ(readMenuCsvRows(csvText("a,b\n\n  , \r\nc\"d\"e,\"f\"\"\"\n\"x\ny\",z")),
            (QList<QStringList>{{csvText("a"), csvText("b")},
                                {csvText("cde"), csvText("f\"")},
                                {csvText("x\ny"), csvText("z")}}));
  // A leading mark, a whitespace-only line and a line of only commas leave no rows at all.
  EXPECT_TRUE(readMenuCsvRows(kBom + csvText(" \r\n,,\n")).isEmpty());
  // The reader does not trim cells; trimming is the row parsers' job.
  EXPECT_EQ(readMenuCsvRows(csvText(" a ,b")),
            (QList<QStringList>{{csvText(" a "), csvText("b")}}));
}

TEST(MenuCsv, ItemHeadersInBengaliAndAnyOrder) {
  // Bengali headers in another order still map the columns. "৳১২০" becomes "120", " পানীয় " is
  // trimmed, and the absent description and code are empty.
  const auto result = parseMenuItemCsv(csvText("দাম,নাম,ক্যাটাগরি\n৳১২০,চা, পানীয় \n"));
  EXPECT_TRUE(result.headerDetected);
  ASSERT_EQ(result.rows.size(), 1);
  EXPECT_EQ(result.rows[0], (MenuItemCsvRow{csvText("চা"), csvText("120"), csvText("পানীয়"),
                                            csvText(""), csvText("")}));

  // Headings are matched by synonyms after trimming: "Item Name" to name, "SKU" to code, "Rate" to
  // price and "note" to description.
  const auto columns = matchItemCsvHeader(
      {csvText(" Item Name "), csvText("SKU"), csvText("Rate"), csvText("note")});
  ASSERT_TRUE(columns.has_value());
  EXPECT_EQ(*columns, (QHash<QString, int>{{csvText("name"), 0},
                                           {csvText("code"), 1},
                                           {csvText("price"), 2},
                                           {csvText("description"), 3}}));
}

TEST(MenuCsv, FirstRowWithoutANameHeadingIsData) {
  // The first row has no name heading, so it is data read by position: "price" becomes the name
  // and "category" falls in the price column. That row gets notAnAmount, and "Singara", which has
  // no price cell, gets missing.
  const auto result = parseMenuItemCsv(csvText("price,category\nSingara\n"));
  EXPECT_FALSE(result.headerDetected);
  ASSERT_EQ(result.rows.size(), 2);
  EXPECT_EQ(result.rows[0],
            (MenuItemCsvRow{csvText("price"), csvText(""), csvText(""), csvText(""), csvText(""),
                            CsvPriceProblem::notAnAmount})); // "category" read as the price
  EXPECT_EQ(result.rows[1], (MenuItemCsvRow{csvText("Singara"), csvText(""), csvText(""),
                                            csvText(""), csvText(""), CsvPriceProblem::missing}));
}

TEST(MenuCsv, SkippedLinesCountOnlyRowsLeft) {
  // After the blank line is dropped, the rows are numbered 1 header, 2 ",50", 3 "Tea,20" and 4
  // ",30". The two nameless rows are skipped as 2 and 4, and the " , " line is blank and takes no
  // number.
  const auto items = parseMenuItemCsv(csvText("name,price\n\n,50\nTea,20\n , \n,30\n"));
  EXPECT_EQ(items.skipped, (QList<int>{2, 4}));
  ASSERT_EQ(items.rows.size(), 1);
  EXPECT_EQ(items.rows[0].name, csvText("Tea"));

  const auto noHeader = parseMenuItemCsv(csvText(",10\nTea,20\n"));
  EXPECT_EQ(noHeader.skipped, (QList<int>{1}));

  // Without a header "Drinks" is row 1. The blank line takes no number, so " drinks " is row 3,
  // and it is skipped as the same name as "Drinks" once trimmed and compared without case.
  const auto categories = parseCategoryCsv(csvText("Drinks,Cold\nSnacks\n\n drinks ,again\n"));
  EXPECT_FALSE(categories.headerDetected);
  EXPECT_EQ(categories.skipped, (QList<int>{3}));
  EXPECT_EQ(categories.rows,
            (QList<CategoryCsvRow>{{csvText("Drinks"), csvText("Cold")}, {csvText("Snacks"), {}}}));
}

// normalisePrice is lenient cleanup, not validation. Later dots are dropped ("12.5.7" to "12.57"),
// the dot of "Tk." survives (".99"), and decimals are cut to two. Compare menuCsvPrice below,
// which refuses such input.
TEST(MenuCsv, NormalisePrice) {
  struct Case {
    const char *text;
    const char *price;
  };
  const Case cases[] = {
      {"৳১,২৫০.৫০০", "1250.50"},
      {"180 taka", "180"},
      {"12.5.7", "12.57"},
      {"Tk. 99", ".99"},
      {"abc", ""},
      {"", ""},
      {"০.৫", "0.5"},
      {"1,000", "1000"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(normalisePrice(csvText(c.text)), csvText(c.price)) << c.text;
}

// Cuts count UTF-16 units and never split a surrogate pair. A name is cut to 255. A description of
// 499 units plus an emoji would be split at 500, so the emoji is dropped whole. A code is cut to
// 64, so 63 units plus an emoji stops at 63.
TEST(MenuCsv, CutsKeepWholeCharacters) {
  const QString longName(300, u'n');
  const QString code70(70, u'c');
  const QString description = QString(499, u'd') + csvText("😀") + csvText("tail");
  const auto categories = parseCategoryCsv(csvText("name,description\n") + longName +
                                           csvText(",\"") + description + csvText("\"\n"));
  ASSERT_EQ(categories.rows.size(), 1);
  EXPECT_EQ(categories.rows[0].name, QString(255, u'n'));
  EXPECT_EQ(categories.rows[0].description, QString(499, u'd'));

  const auto items = parseMenuItemCsv(csvText("name,code\nA,") + code70 + csvText("\nB,") +
                                      QString(63, u'c') + csvText("😀") + csvText("\n"));
  ASSERT_EQ(items.rows.size(), 2);
  EXPECT_EQ(items.rows[0].code, QString(64, u'c'));
  EXPECT_EQ(items.rows[1].code, QString(63, u'c'));
}

// menuCsvPrice returns the whole amount or nothing. Currency words and signs before or after are
// allowed. Grouping commas must group three digits ("1,50" is refused), and negatives, NaN,
// infinity and trailing words are refused. A third decimal is accepted only as the zero in
// "৳১,২৫০.৫০০", which becomes "1250.50", while "12.345" is refused.
TEST(MenuCsv, APriceIsReadWholeOrNotAtAll) {
  struct Case {
    const char *text;
    std::optional<const char *> price;
  };
  const Case cases[] = {
      {"180", "180"},
      {"1,500", "1500"},
      {"৳১,২৫০.৫০", "1250.50"},
      {"৳১,২৫০.৫০০", "1250.50"},
      {"Tk. 99", "99"},
      {"99 taka", "99"},
      {"BDT 12.5", "12.5"},
      {"০.৫", "0.5"},
      {"0", "0"},
      {"", std::nullopt},
      {"NaN", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"-5", std::nullopt},
      {"1e308", std::nullopt},
      {"12.345", std::nullopt},
      {"12.5.7", std::nullopt},
      {"1,50", std::nullopt},
      {"180 taka only", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<QString> price = menuCsvPrice(csvText(c.text));
    if (c.price)
      EXPECT_EQ(price, csvText(*c.price));
    else
      EXPECT_FALSE(price.has_value()) << price->toStdString();
  }
  // 310 digits read as a double are infinite.
  EXPECT_FALSE(menuCsvPrice(QString(310, u'9')).has_value());
}

// Headings count as price when they contain a price word as a whole word, so "Prices list" and
// "Pricey" do not. A header with one of them is detected, and its column supplies the row's price
// without a problem.
TEST(MenuCsv, PriceHeadingsAreFoundByTheirWords) {
  for (const char *heading :
       {"Price (Tk)", "Selling price", "MRP", "দাম (৳)", "মূল্য", "Unit rate"}) {
    SCOPED_TRACE(heading);
    EXPECT_TRUE(isPriceHeading(csvText(heading)));
    const auto result = parseMenuItemCsv(csvText("Item name,Category,") + csvText(heading) +
                                         csvText("\nTea,Drinks,20\n"));
    EXPECT_TRUE(result.headerDetected);
    ASSERT_EQ(result.rows.size(), 1);
    EXPECT_EQ(result.rows[0].price, csvText("20"));
    EXPECT_EQ(result.rows[0].priceProblem, CsvPriceProblem::none);
  }
  for (const char *heading : {"Prices list", "Pricey", "Category", "Code"})
    EXPECT_FALSE(isPriceHeading(csvText(heading))) << heading;
}

// Rows whose price is unusable stay in the result with a reason and an empty price. Rows with
// control characters such as NUL or ESC are left out and listed in both skipped and notText.
// Counting the header as 1, "Na\0n" is row 7 and "Soup" is row 8.
TEST(MenuCsv, RowsWithoutAUsablePriceSayWhyAndCellsThatAreNotTextLeaveTheirRowOut) {
  const QString text = csvText("name,price\nTea,20\nCake,NaN\nBun,-5\nPie,1e308\nRoll,\n") +
                       csvText("Na") + QChar(0) + csvText("n,30\nSoup,4") + QChar(0x1B) +
                       csvText("0\nRice,60\n");
  const auto result = parseMenuItemCsv(text);
  using P = CsvPriceProblem;
  QList<std::pair<QString, P>> rows;
  for (const MenuItemCsvRow &row : result.rows) rows.append({row.name, row.priceProblem});
  EXPECT_EQ(rows, (QList<std::pair<QString, P>>{{csvText("Tea"), P::none},
                                                {csvText("Cake"), P::notAnAmount},
                                                {csvText("Bun"), P::notAnAmount},
                                                {csvText("Pie"), P::notAnAmount},
                                                {csvText("Roll"), P::missing},
                                                {csvText("Rice"), P::none}}));
  for (const MenuItemCsvRow &row : result.rows)
    if (row.priceProblem != P::none) EXPECT_EQ(row.price, QString()) << row.name.toStdString();
  EXPECT_EQ(result.skipped, (QList<int>{7, 8}));
  EXPECT_EQ(result.notText, (QList<int>{7, 8}));

  const auto categories =
      parseCategoryCsv(csvText("name\nDrinks\nSn") + QChar(0) + csvText("acks\n"));
  // Counting the "name" header as 1, "Sn\0acks" is row 3 and is left out, so only "Drinks"
  // remains.
  EXPECT_EQ(categories.notText, (QList<int>{3}));
  ASSERT_EQ(categories.rows.size(), 1);
}

} // namespace
} // namespace kordal
