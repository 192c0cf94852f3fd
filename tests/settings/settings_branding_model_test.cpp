// The brand kit, its completeness, the ticked lists and the channel guides' content.
#include "features/settings/model/settings_branding.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <set>

using namespace kordal;

namespace {

const QString kDomain = QStringLiteral("kordal.store");

TEST(BrandingKit, StorefrontAddressPrefersActiveDomainsThenSubdomainThenTenant) {
  const struct {
    const char *what;
    const char *answer; // JSON text, or "" for none
    const char *tenant;
    const char *expected;
  } cases[] = {
      {"primary active wins",
       R"({"domains":[{"status":"active","domain":"a.com"},)"
       R"({"status":"active","isPrimary":true,"domain":"b.com"}],"subdomainUrl":"https://s"})",
       "t1", "https://b.com"},
      {"two active, neither primary: the first",
       R"({"domains":[{"status":"pending","isPrimary":true,"domain":"p.com"},)"
       R"({"status":"active","domain":"first.com"},{"status":"active","domain":"second.com"}]})",
       "t1", "https://first.com"},
      {"one scheme only", R"({"domains":[{"status":"active","domain":"https://shop.bd"}]})", "t1",
       "https://shop.bd"},
      {"http replaced", R"({"domains":[{"status":"active","domain":"http://shop.bd"}]})", "t1",
       "https://shop.bd"},
      {"upper-case scheme kept", R"({"domains":[{"status":"active","domain":"HTTPS://shop.bd"}]})",
       "t1", "https://HTTPS://shop.bd"},
      {"isPrimary as text",
       R"({"domains":[{"status":"active","domain":"a.com"},)"
       R"({"status":"active","isPrimary":"TRUE","domain":"b.com"}]})",
       "t1", "https://b.com"},
      {"empty active domain: subdomain",
       R"({"domains":[{"status":"active","domain":""}],"subdomainUrl":"https://x.kordal.store"})",
       "t1", "https://x.kordal.store"},
      {"status must be exactly active",
       R"({"domains":[{"status":"Active","domain":"a.com"},"junk",7],"subdomainUrl":"sub"})", "t1",
       "sub"},
      {"no active, no subdomain: tenant", R"({"domains":[],"subdomainUrl":""})", "demo",
       "https://demo.kordal.store"},
      {"domains not a list", R"({"domains":{"status":"active","domain":"a.com"}})", "demo",
       "https://demo.kordal.store"},
      {"no answer", "", "demo", "https://demo.kordal.store"},
      {"nothing at all", "", "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // An empty answer string stands for "no answer": a default Json is used instead of parsing
    // empty text.
    const Json answer = *c.answer ? parseJson(QByteArray(c.answer)) : Json();
    EXPECT_EQ(storefrontAddress(answer, QString::fromUtf8(c.tenant), kDomain),
              QString::fromUtf8(c.expected));
  }
}

TEST(BrandingKit, ValuesAndCompleteness) {
  // The "website_name" setting fills the kit's "name". A setting called "name" is not read, and
  // the phone of two spaces is kept as it is.
  const SettingsMap settings = {{QStringLiteral("website_name"), QStringLiteral("Dhaba")},
                                {QStringLiteral("phone"), QStringLiteral("  ")},
                                {QStringLiteral("name"), QStringLiteral("ignored")}};
  const BrandKit kit = brandKitValues(settings, Json(), QStringLiteral("demo"), kDomain);
  EXPECT_EQ(kit, (BrandKit{{QStringLiteral("name"), QStringLiteral("Dhaba")},
                           {QStringLiteral("website"), QStringLiteral("https://demo.kordal.store")},
                           {QStringLiteral("phone"), QStringLiteral("  ")},
                           {QStringLiteral("address"), QString()},
                           {QStringLiteral("email"), QString()}}));
  // Blanks count as filled.
  EXPECT_EQ(brandKitCompleteness(kit), 60);
  const BrandKit empty = brandKitValues({}, Json(), QString(), kDomain);
  // The kit holds all five keys even when every input is empty, listed in sorted key order.
  EXPECT_EQ(empty.keys(),
            (QStringList{QStringLiteral("address"), QStringLiteral("email"), QStringLiteral("name"),
                         QStringLiteral("phone"), QStringLiteral("website")}));
  // With no tenant, the website is empty too, so nothing counts as filled.
  EXPECT_EQ(brandKitCompleteness(empty), 0);
  BrandKit full = kit;
  full[QStringLiteral("address")] = QStringLiteral("Road 1");
  full[QStringLiteral("email")] = QStringLiteral("a@b.c");
  // Filling address and email on top of the three filled values gives 5 of 5.
  EXPECT_EQ(brandKitCompleteness(full), 100);
}

TEST(BrandingChecklist, ProgressRoundsHalvesAwayFromZero) {
  const struct {
    qsizetype done, total;
    int expected;
  } cases[] = {{0, 6, 0},  {1, 6, 17},  {2, 6, 33}, {3, 6, 50}, {4, 6, 67},
               {5, 6, 83}, {6, 6, 100}, {1, 8, 13}, {3, 8, 38}, {0, 0, 0}};
  for (const auto &c : cases)
    EXPECT_EQ(checklistProgress(c.done, c.total), c.expected) << c.done << "/" << c.total;
}

TEST(BrandingChecklist, StoredListsReadTickAndUntickInOrder) {
  // Only whole numbers of zero or more are kept: "x", "-1", "2.0" and "" are dropped. A repeated
  // "5" is kept once, at its first place, so the order of first appearance is preserved.
  EXPECT_EQ(readTickedPositions({QStringLiteral("0"), QStringLiteral("x"), QStringLiteral("3")}),
            (QList<int>{0, 3}));
  EXPECT_EQ(readTickedPositions({QStringLiteral("5"), QStringLiteral("-1"), QStringLiteral("2.0"),
                                 QStringLiteral(""), QStringLiteral("5"), QStringLiteral("1")}),
            (QList<int>{5, 1}));
  // toggledPosition adds a position that is absent and removes one that is present.
  // storedTickedPositions writes the list as decimal strings in the same order.
  QList<int> ticked = toggledPosition({}, 4);
  ticked = toggledPosition(ticked, 1);
  EXPECT_EQ(storedTickedPositions(ticked), (QStringList{QStringLiteral("4"), QStringLiteral("1")}));
  ticked = toggledPosition(ticked, 4);
  EXPECT_EQ(storedTickedPositions(ticked), (QStringList{QStringLiteral("1")}));
  // Two valid positions out of the six playbook tasks gives 33.
  EXPECT_EQ(checklistProgress(
                readTickedPositions({QStringLiteral("0"), QStringLiteral("x"), QStringLiteral("3")})
                    .size(),
                brandingChecklistTasks().size()),
            33);
}

TEST(BrandingChecklist, KeysPerTenantAndChannel) {
  // An empty tenant id becomes "unknown-tenant" in both kinds of key.
  EXPECT_EQ(brandingChecklistKey(QString()),
            QStringLiteral("kordal_branding_checklist_unknown-tenant"));
  EXPECT_EQ(brandingChecklistKey(QStringLiteral("demo")),
            QStringLiteral("kordal_branding_checklist_demo"));
  EXPECT_EQ(brandingChannelKey(QString(), QStringLiteral("facebook")),
            QStringLiteral("kordal_branding_channel_unknown-tenant_facebook"));
  // One playbook key plus one channel key for each of the six guides must give seven distinct
  // keys, so no guide id collides with the playbook key.
  std::set<QString> keys = {brandingChecklistKey(QStringLiteral("demo"))};
  for (const BrandingGuide &guide : brandingGuides())
    keys.insert(brandingChannelKey(QStringLiteral("demo"), guide.idText()));
  EXPECT_EQ(keys.size(), 7u);
}

TEST(BrandingPlaceholders, FillsTheFiveKeysOnly) {
  // The kit has no "address" key and an empty "phone": a missing key and an empty value both fill
  // as empty text.
  const BrandKit kit = {{QStringLiteral("name"), QStringLiteral("Dhaba")},
                        {QStringLiteral("website"), QStringLiteral("https://d.bd")},
                        {QStringLiteral("phone"), QString()},
                        {QStringLiteral("email"), QStringLiteral("hi@d.bd")}};
  const struct {
    const char *text;
    const char *expected;
  } cases[] = {
      {"{name} at {website}", "Dhaba at https://d.bd"},
      {"Mail {email}", "Mail hi@d.bd"},
      {"Call {phone}.", "Call ."},
      {"Visit {address}!", "Visit !"},
      {"{Name} {menu} {name }{{name}}", "{Name} {menu} {name }{Dhaba}"},
      {"{name}{name}", "DhabaDhaba"},
      {"no braces", "no braces"},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(fillBrandPlaceholders(QString::fromUtf8(c.text), kit), QString::fromUtf8(c.expected))
        << c.text;
  // A value holding a placeholder is not filled again.
  EXPECT_EQ(fillBrandPlaceholders(QStringLiteral("{name}"),
                                  {{QStringLiteral("name"), QStringLiteral("{phone}")}}),
            QStringLiteral("{phone}"));
}

// The rows are in the order of brandingGuides(). The loop compares by index, so reordering either
// side fails the test.
TEST(BrandingGuides, SixChannelsWithTheirCountsAndLinks) {
  const struct {
    const char *id;
    const char *title;
    const char *cta;
    size_t steps, fields, tips;
  } expected[] = {
      {"google-business", "Google Business Profile", "Create your Google Business Profile", 6, 5,
       4},
      {"google-maps", "Google Maps & Reviews", "Manage your Maps listing", 5, 2, 2},
      {"facebook", "Facebook Page", "Create your Facebook Page", 5, 5, 3},
      {"instagram", "Instagram", "Create an Instagram account", 5, 3, 2},
      {"whatsapp", "WhatsApp Business", "Get WhatsApp Business", 5, 4, 2},
      {"linkedin", "LinkedIn Page", "Create a LinkedIn Page", 5, 3, 1},
  };
  const auto guides = brandingGuides();
  ASSERT_EQ(guides.size(), std::size(expected));
  size_t steps = 0, fields = 0, tips = 0;
  for (size_t i = 0; i < guides.size(); ++i) {
    const BrandingGuide &g = guides[i];
    SCOPED_TRACE(g.id);
    EXPECT_STREQ(g.id, expected[i].id);
    EXPECT_STREQ(g.title.en, expected[i].title);
    EXPECT_STREQ(g.ctaLabel.en, expected[i].cta);
    EXPECT_EQ(g.steps.size(), expected[i].steps);
    EXPECT_EQ(g.fields.size(), expected[i].fields);
    EXPECT_EQ(g.tips.size(), expected[i].tips);
    // Every channel link must use https.
    EXPECT_TRUE(QString::fromLatin1(g.link).startsWith(QStringLiteral("https://")));
    // Each of these bilingual texts must have both languages, and the Bengali must differ from the
    // English.
    for (const BilingualText *t : {&g.title, &g.subtitle, &g.why, &g.ctaLabel, &g.description}) {
      ASSERT_TRUE(t->en && t->bn);
      EXPECT_NE(QString::fromUtf8(t->en), QString::fromUtf8(t->bn));
    }
    for (const BrandingStep &s : g.steps) ASSERT_TRUE(s.title.bn && s.body.en && s.body.bn);
    for (const BilingualText &t : g.tips) ASSERT_TRUE(t.en && t.bn);
    for (const BrandingFieldGuide &f : g.fields)
      EXPECT_NE(f.valueKey == nullptr, !hasText(f.fixedValue)) << f.label.en;
    steps += g.steps.size();
    fields += g.fields.size();
    tips += g.tips.size();
  }
  // The totals over all guides: 6 + 5 × 5 = 31 steps, 22 fields and 14 tips.
  EXPECT_EQ(steps, 31u);
  EXPECT_EQ(fields, 22u);
  EXPECT_EQ(tips, 14u);
}

// Each step body holds exactly the placeholders listed for it, in both languages.
TEST(BrandingGuides, StepBodiesHoldTheirPlaceholders) {
  // The outer index is the guide, in brandingGuides() order, and the inner index is the step. Each
  // set names the placeholders that the step's body must contain.
  const std::vector<std::vector<std::set<QString>>> expected = {
      {{}, {"name"}, {}, {"phone", "website"}, {}, {"website"}},
      {{}, {}, {}, {}, {}},
      {{"name"}, {}, {"address", "phone", "website"}, {"website"}, {}},
      {{}, {"website"}, {}, {}, {"name"}},
      {{"phone"}, {"name", "address", "website"}, {}, {"website"}, {}},
      {{"name"}, {"website"}, {}, {"name"}, {}},
  };
  // Counts only lower-case letters between braces, the same tokens that fillBrandPlaceholders
  // replaces.
  const QRegularExpression placeholder(QStringLiteral("\\{([a-z]+)\\}"));
  const auto found = [&](const char *text) {
    std::set<QString> out;
    for (auto it = placeholder.globalMatch(QString::fromUtf8(text)); it.hasNext();)
      out.insert(it.next().captured(1));
    return out;
  };
  const auto guides = brandingGuides();
  for (size_t g = 0; g < guides.size(); ++g) {
    for (size_t s = 0; s < guides[g].steps.size(); ++s) {
      SCOPED_TRACE(std::string(guides[g].id) + " step " + std::to_string(s));
      EXPECT_EQ(found(guides[g].steps[s].body.en), expected[g][s]);
      EXPECT_EQ(found(guides[g].steps[s].body.bn), expected[g][s]);
    }
  }
  // Guide 4, step 4 is the WhatsApp guide's fifth step.
  const BrandingStep &share = guides[4].steps[4];
  EXPECT_STREQ(share.title.en, "Share your wa.me link everywhere");
  EXPECT_TRUE(QString::fromUtf8(share.body.en).contains(QStringLiteral("wa.me/")));
}

TEST(BrandingGuides, FieldValuesTakeTheKitOrTheFixedText) {
  const BrandKit kit = {{QStringLiteral("name"), QStringLiteral("Dhaba")},
                        {QStringLiteral("website"), QString()}};
  const BrandingGuide &business = brandingGuides()[0];
  // The third argument picks Bengali. Field 0 takes the kit's name, and its note is checked in
  // English.
  EXPECT_EQ(brandingFieldValue(business.fields[0], kit, false), QStringLiteral("Dhaba"));
  EXPECT_STREQ(business.fields[0].note.en, "Exactly as on your signboard — no extra keywords");
  // Field 1 is fixed text: its English and Bengali values differ, and the kit does not change
  // either one.
  EXPECT_EQ(brandingFieldValue(business.fields[1], kit, false),
            QStringLiteral("Restaurant (or Bangladeshi restaurant / Cafe / Fast food restaurant)"));
  EXPECT_EQ(
      brandingFieldValue(business.fields[1], kit, true),
      QString::fromUtf8("Restaurant (অথবা Bangladeshi restaurant / Cafe / Fast food restaurant)"));
  // Fields 2 and 3 read kit keys that are empty or absent in this kit, so they give empty text in
  // either language.
  EXPECT_EQ(brandingFieldValue(business.fields[2], kit, false), QString());
  EXPECT_EQ(brandingFieldValue(business.fields[3], kit, true), QString());
  const BrandingGuide &linkedin = brandingGuides()[5];
  // The LinkedIn category is fixed text that is the same in both languages.
  EXPECT_EQ(brandingFieldValue(linkedin.fields[1], kit, true), QStringLiteral("Restaurants"));
}

TEST(BrandingGuides, DescriptionsFillAndEmptyValuesVanish) {
  const BrandKit kit = {{QStringLiteral("name"), QStringLiteral("Dhaba")},
                        {QStringLiteral("website"), QStringLiteral("https://d.bd")},
                        {QStringLiteral("phone"), QString()},
                        {QStringLiteral("address"), QStringLiteral("Road 1")},
                        {QStringLiteral("email"), QString()}};
  // The Instagram description is filled line by line with the name, address and website.
  EXPECT_EQ(fillBrandPlaceholders(QString::fromUtf8(brandingGuides()[3].description.en), kit),
            QString::fromUtf8(
                "Dhaba 🍽️ Fresh food, made to order\n📍 Road 1\n🛵 Order online 👇\n"
                "https://d.bd"));
  // The phone is empty, so a double space is left after "Call/WhatsApp:". The text around an empty
  // value is kept.
  EXPECT_EQ(fillBrandPlaceholders(QString::fromUtf8(brandingGuides()[2].description.en), kit),
            QString::fromUtf8("Fresh, made-to-order food at Dhaba. See the full menu and order "
                              "online: https://d.bd • Call/WhatsApp:  • Road 1"));
  // Every guide's Bengali description must name the restaurant and keep no brace after filling.
  for (const BrandingGuide &g : brandingGuides()) {
    const QString bn = fillBrandPlaceholders(QString::fromUtf8(g.description.bn), kit);
    EXPECT_TRUE(bn.contains(QStringLiteral("Dhaba"))) << g.id;
    EXPECT_FALSE(bn.contains(QLatin1Char('{'))) << g.id;
  }
}

TEST(BrandingGuides, PhotoLinesByChannel) {
  const QStringList general = {QStringLiteral("Square logo"),
                               QStringLiteral("Storefront & entrance"),
                               QString::fromUtf8("8–10 dish photos")};
  // Instagram has its own size lines. Facebook and LinkedIn share the social list.
  EXPECT_EQ(
      photoReadinessLines(QStringLiteral("instagram")),
      (QStringList{QString::fromUtf8("1080 × 1350 feed"), QString::fromUtf8("1080 × 1920 story"),
                   QStringLiteral("Square profile logo")}));
  const QStringList social = {QStringLiteral("Square profile logo"),
                              QStringLiteral("Wide cover photo"),
                              QString::fromUtf8("6–10 food photos")};
  EXPECT_EQ(photoReadinessLines(QStringLiteral("facebook")), social);
  EXPECT_EQ(photoReadinessLines(QStringLiteral("linkedin")), social);
  // The other channels and an empty id all fall back to the general list.
  for (const char *id : {"google-business", "google-maps", "whatsapp", ""})
    EXPECT_EQ(photoReadinessLines(QString::fromLatin1(id)), general) << id;
}

TEST(BrandingPlaybook, TasksAndRhythm) {
  // The playbook has six tasks; the Bengali title of the last task is checked as written.
  ASSERT_EQ(brandingChecklistTasks().size(), 6u);
  EXPECT_STREQ(brandingChecklistTasks()[5].title.bn, "সপ্তাহে ১৫ মিনিটের ব্র্যান্ড রিভিউ করুন");
  std::vector<std::string> days;
  // The weekly rhythm is read through its English day labels, in order.
  for (const BrandingRhythmDay &d : brandingWeeklyRhythm()) days.push_back(d.day.en);
  EXPECT_EQ(days, (std::vector<std::string>{"SUN", "TUE", "THU", "SAT"}));
}

} // namespace
