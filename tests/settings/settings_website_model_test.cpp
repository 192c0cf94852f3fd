// The storefront catalogue, the colour reader and the content document's reading and writing.
#include "features/settings/model/settings_website.h"

#include <gtest/gtest.h>

#include <set>

using namespace kordal;

namespace {

// Accepts three or six hex digits in either letter case, with at most one leading '#' and
// surrounding spaces allowed. A three-digit form doubles each digit, so "abc" gives 0xFFAABBCC,
// and alpha is always opaque. Four, five or seven digits, a bare or doubled '#', empty text,
// colour names and non-hex letters give no colour.
TEST(WebsiteColours, ParseHexColor) {
  const struct {
    const char *text;
    std::optional<QRgb> expected;
  } cases[] = {
      {"#c2410c", 0xFFC2410C}, {"abc", 0xFFAABBCC},        {" #0D9488 ", 0xFF0D9488},
      {"#ABC ", 0xFFAABBCC},   {"0d9488", 0xFF0D9488},     {"#abcd", std::nullopt},
      {"abcde", std::nullopt}, {"#abcdef0", std::nullopt}, {"#", std::nullopt},
      {"", std::nullopt},      {"red", std::nullopt},      {"##abc", std::nullopt},
      {"#ggg", std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<QColor> colour = parseHexColor(QString::fromUtf8(c.text));
    // Presence is asserted first, so the value is read only when a colour came back.
    ASSERT_EQ(colour.has_value(), c.expected.has_value());
    if (colour) {
      EXPECT_EQ(colour->rgba(), *c.expected);
    }
  }
}

// Ids match exactly, letter case included. Anything else, such as empty text, a leading space or
// "Rose", falls back to aurora.
TEST(WebsiteCatalogue, ThemeLookupFallsBackToAurora) {
  const struct {
    const char *id;
    const char *expected;
  } cases[] = {{"rose", "rose"}, {"midnight", "midnight"}, {"Rose", "aurora"},
               {"", "aurora"},   {"ocean", "aurora"},      {" sunset", "aurora"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_STREQ(themeMetaFor(QString::fromUtf8(c.id)).id, c.expected);
  }
  const WebsiteThemeMeta &rose = themeMetaFor(QStringLiteral("rose"));
  EXPECT_EQ(rose.first, 0xFFE11D48u);
  EXPECT_EQ(rose.second, 0xFFFB7185u);
  EXPECT_STREQ(rose.description.en, "Rose & Pink · soft, elegant");
  // The catalogue order is fixed, with aurora first.
  std::vector<std::string> ids;
  for (const WebsiteThemeMeta &theme : websiteThemes()) ids.push_back(theme.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"aurora", "sunset", "emerald", "midnight", "rose"}));
}

// An unknown id falls back to aurora, so checking that theme().idText() equals themeId shows each
// template names a real theme. Each accent must also parse, equal accentColor() and differ from
// its theme's first colour.
TEST(WebsiteCatalogue, TemplatesAreCompleteAndTheirAccentsParse) {
  const QList<WebsiteTemplate> &templates = websiteTemplates();
  ASSERT_EQ(templates.size(), 6);
  const char *const ids[] = {"biryani-kebab", "modern-cafe",   "fast-food-burgers",
                             "fine-dining",   "sweets-bakery", "cloud-kitchen"};
  std::set<QString> names;
  int doctors = 0;
  for (int i = 0; i < templates.size(); ++i) {
    const WebsiteTemplate &t = templates[i];
    SCOPED_TRACE(t.id);
    EXPECT_STREQ(t.id, ids[i]);
    const std::optional<QColor> accent = parseHexColor(QString::fromLatin1(t.accent));
    ASSERT_TRUE(accent.has_value());
    EXPECT_EQ(t.accentColor(), *accent);
    EXPECT_NE(t.accentColor().rgba(), t.theme().first);
    EXPECT_EQ(QString::fromLatin1(t.themeId), t.theme().idText()); // a known theme
    // Every template fills three features, two testimonials and two hours rows.
    EXPECT_EQ(t.content.features.size(), 3);
    EXPECT_EQ(t.content.testimonials.size(), 2);
    EXPECT_EQ(t.content.hours.size(), 2);
    for (const WebsiteTestimonial &testimonial : t.content.testimonials) {
      EXPECT_FALSE(testimonial.name.trimmed().isEmpty());
      names.insert(testimonial.name);
      if (testimonial.name.startsWith(QStringLiteral("Dr. "))) ++doctors;
    }
  }
  // Six templates with two testimonials each give twelve names; twelve distinct names means none
  // repeats, and exactly one has the "Dr. " prefix.
  EXPECT_EQ(names.size(), 12u);
  EXPECT_EQ(doctors, 1);
  // By the id order above, index 3 is fine-dining.
  EXPECT_EQ(templates[3].content.hours[1], (WebsiteHour{"Monday", "Closed"}));
  EXPECT_EQ(
      QString::fromUtf8(templates[0].content.announcement),
      QStringLiteral("Friday special: Kacchi Biryani with borhani — ৳100 off every platter!"));

  // Same theme, different accents: the strips differ.
  const WebsiteTemplate &burgers = templates[2];
  const WebsiteTemplate &cloud = templates[5];
  EXPECT_STREQ(burgers.themeId, cloud.themeId);
  EXPECT_EQ(burgers.accentColor().rgba(), 0xFFC026D3u);
  EXPECT_EQ(cloud.accentColor().rgba(), 0xFF6D28D9u);
}

// Blank text, broken JSON and any top-level value that is not an object all give the default
// document rather than an error.
TEST(WebsiteContentReading, BadInputGivesTheEmptyDocument) {
  for (const char *text : {"", "   ", "{not json", "[1,2]", "\"text\"", "42", "null"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(readWebsiteContent(QString::fromUtf8(text)), WebsiteContent());
  }
}

// A field keeps its value only when the type is right. A numeric subtitle or a null body becomes
// empty. The gallery keeps strings, even an empty one, and drops everything else. A non-object
// feature or testimonial becomes an empty row, and a non-string member becomes an empty field.
// Hours given as an object yield no rows, and unknown keys are ignored.
TEST(WebsiteContentReading, KeepsOnlyWhatHasTheRightShape) {
  const WebsiteContent content = readWebsiteContent(QStringLiteral(R"({
    "heroTitle": "Hot biryani", "heroSubtitle": 12, "heroImage": "/storage/a.png",
    "aboutBody": null, "announcement": "Eid offer",
    "gallery": ["/storage/1.png", 7, null, {"url": "x"}, "", "https://cdn.test/2.png"],
    "features": ["plain", {"title": "Fast", "description": 3}, {"description": "Only text"}],
    "hours": {"day": "Mon"},
    "testimonials": [null, {"name": "Rina", "role": "Guest", "quote": "Great", "extra": 1}],
    "unknown": "ignored"})"));
  EXPECT_EQ(content.heroTitle, "Hot biryani");
  EXPECT_EQ(content.heroSubtitle, "");
  EXPECT_EQ(content.heroImage, "/storage/a.png");
  EXPECT_EQ(content.aboutBody, "");
  EXPECT_EQ(content.announcement, "Eid offer");
  EXPECT_EQ(content.gallery, (QList<QString>{"/storage/1.png", "", "https://cdn.test/2.png"}));
  EXPECT_EQ(content.features, (QList<WebsiteFeature>{{"", ""}, {"Fast", ""}, {"", "Only text"}}));
  EXPECT_TRUE(content.hours.isEmpty());
  EXPECT_EQ(content.testimonials,
            (QList<WebsiteTestimonial>{{"", "", ""}, {"Rina", "Guest", "Great"}}));
}

// Eight entries read back as eight; the reader trims no list to a limit. The same title-only
// objects also read as eight testimonials, with the title key ignored.
TEST(WebsiteContentReading, ListsAreNotCapped) {
  Json features = Json::array();
  for (int i = 0; i < 8; ++i) features.push_back(Json{{"title", "F" + std::to_string(i)}});
  const WebsiteContent content = readWebsiteContent(
      QString::fromStdString(dumpJson(Json{{"features", features}, {"testimonials", features}})));
  EXPECT_EQ(content.features.size(), 8);
  EXPECT_EQ(content.features[7].title, "F7");
  EXPECT_EQ(content.testimonials.size(), 8);
}

// All twelve keys are written in this fixed order even when empty, and the saved-body comparisons
// on the page rely on that order.
TEST(WebsiteContentWriting, EmptyDocumentInKeyOrder) {
  EXPECT_EQ(dumpJson(websiteContentJson(WebsiteContent())),
            R"({"heroTitle":"","heroSubtitle":"","heroImage":"","heroCtaText":"",)"
            R"("aboutTitle":"","aboutBody":"","aboutImage":"","gallery":[],"features":[],)"
            R"("hours":[],"testimonials":[],"announcement":""})");
}

// Strings are trimmed at both ends, and inner newlines are kept. Gallery entries that are blank
// after trimming are dropped. A row is dropped only when every field is blank, so a row with just
// a description or just a time stays, with its fields trimmed.
TEST(WebsiteContentWriting, TrimsAndDropsEmptyRows) {
  WebsiteContent content;
  content.heroTitle = QStringLiteral("  Big Burgers  ");
  content.aboutBody = QStringLiteral("Line one\nLine two\n");
  content.heroImage = QStringLiteral(" /storage/hero.png ");
  content.announcement = QStringLiteral("\tDeal ");
  content.gallery = {QStringLiteral("/storage/1.png"), QStringLiteral("  "), QString(),
                     QStringLiteral("/storage/2.png")};
  content.features = {{QStringLiteral("   "), QString()},
                      {QString(), QStringLiteral(" Only a description ")},
                      {QStringLiteral(" Fast "), QStringLiteral(" Hot ")}};
  content.hours = {{QStringLiteral(" "), QStringLiteral(" ")},
                   {QString(), QStringLiteral("Closed")},
                   {QStringLiteral("Mon"), QString()}};
  content.testimonials = {{QString(), QString(), QStringLiteral(" ")},
                          {QString(), QStringLiteral(" Guest "), QString()},
                          {QStringLiteral("Rina"), QString(), QStringLiteral(" Great ")}};
  EXPECT_EQ(dumpJson(websiteContentJson(content)),
            R"({"heroTitle":"Big Burgers","heroSubtitle":"","heroImage":"/storage/hero.png",)"
            R"("heroCtaText":"","aboutTitle":"","aboutBody":"Line one\nLine two","aboutImage":"",)"
            R"("gallery":["/storage/1.png","/storage/2.png"],)"
            R"("features":[{"title":"","description":"Only a description"},)"
            R"({"title":"Fast","description":"Hot"}],)"
            R"("hours":[{"day":"","time":"Closed"},{"day":"Mon","time":""}],)"
            R"("testimonials":[{"name":"","role":"Guest","quote":""},)"
            R"({"name":"Rina","role":"","quote":"Great"}],"announcement":"Deal"})");
}

// The three writes come in the order theme, accent, content, and the accent goes out as given, so
// "#ABC" is not expanded. The content, with non-ASCII text and quotes, reads back equal to what
// was written.
TEST(WebsiteContentWriting, SavedTextReadsBack) {
  WebsiteContent content;
  content.heroTitle = QStringLiteral("কাচ্চি \"special\"");
  content.gallery = {QStringLiteral("/storage/1.png")};
  content.features = {{QStringLiteral("Fast"), QStringLiteral("Hot")}};
  content.hours = {{QStringLiteral("Sat–Thu"), QStringLiteral("12:00 PM – 11:00 PM")}};
  content.testimonials = {{QStringLiteral("Rina"), QStringLiteral("Guest"), QStringLiteral("Yum")}};
  const SettingsWrites writes =
      websiteSettingsWrites(QStringLiteral("rose"), QStringLiteral("#ABC"), content);
  ASSERT_EQ(writes.size(), 3);
  EXPECT_EQ(writes[0], (std::pair{QStringLiteral("storefront_theme"), QStringLiteral("rose")}));
  EXPECT_EQ(writes[1], (std::pair{QStringLiteral("storefront_primary"), QStringLiteral("#ABC")}));
  EXPECT_EQ(writes[2].first, QStringLiteral("storefront_content"));
  EXPECT_EQ(readWebsiteContent(writes[2].second), content);
}

} // namespace
