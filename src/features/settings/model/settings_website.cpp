/*
 * Holds the storefront's constant data and its content conversions. Five themes and six templates
 * live in tables in the unnamed namespace. The themes are served straight from their array, while
 * the templates are built from UTF-8 literals on the first call of websiteTemplates and kept for
 * the program's life. readWebsiteContent turns the stored JSON text into a WebsiteContent and
 * tolerates missing or mistyped fields; websiteContentJson goes the other way, trimming texts and
 * dropping blank entries. websiteSettingsWrites packages theme id, accent and the serialised
 * content as the three settings entries a save writes.
 */
#include "features/settings/model/settings_website.h"

#include <QRegularExpression>

#include <array>

namespace kordal {

namespace {

// Theme table in tile order. Each row holds the id that themeMetaFor matches, the display name, a
// two-language description, and the default accent and companion colour as opaque ARGB values.
// Template rows name these ids as text, so renaming an id here makes every such template fall back
// to the first row.
const std::array<WebsiteThemeMeta, 5> kWebsiteThemes{{
    {"aurora",
     "Aurora",
     {"Violet & Fuchsia · dark, bold", "ভায়োলেট ও ফুশিয়া · গাঢ়, সাহসী"},
     0xFF7C3AED,
     0xFFD946EF},
    {"sunset",
     "Sunset",
     {"Warm Orange · warm, cozy", "উষ্ণ কমলা · উষ্ণ, আরামদায়ক"},
     0xFFEA580C,
     0xFFF59E0B},
    {"emerald",
     "Emerald",
     {"Fresh Green · fresh, clean", "সবুজ · সতেজ, পরিচ্ছন্ন"},
     0xFF059669,
     0xFF10B981},
    {"midnight",
     "Midnight",
     {"Deep Blue · dark, premium", "গাঢ় নীল · গাঢ়, প্রিমিয়াম"},
     0xFF2563EB,
     0xFF0EA5E9},
    {"rose",
     "Rose",
     {"Rose & Pink · soft, elegant", "রোজ ও গোলাপি · কোমল, মার্জিত"},
     0xFFE11D48,
     0xFFFB7185},
}};

// The template literals contain non-ASCII text such as long dashes and a currency sign, so they
// are read as UTF-8; a Latin-1 read would garble them.
QString websiteUtf8(const char *text) { return QString::fromUtf8(text); }

// Turns literal pairs and triples into the list row types, each text through websiteUtf8, which
// keeps the template table below compact.
WebsiteFeature websiteFeature(const char *title, const char *description) {
  return {websiteUtf8(title), websiteUtf8(description)};
}
WebsiteTestimonial websiteTestimonial(const char *name, const char *role, const char *quote) {
  return {websiteUtf8(name), websiteUtf8(role), websiteUtf8(quote)};
}
WebsiteHour websiteHour(const char *day, const char *time) {
  return {websiteUtf8(day), websiteUtf8(time)};
}

// Builds the six templates in card order. Each gives an id, a name, a card description, a theme id
// that must match a row of kWebsiteThemes, and an accent in "#rrggbb" form. It then gives the
// sample content in WebsiteTemplateContent order: hero title, subtitle and button text, about
// title and body, announcement, then three features, two testimonials and two hour rows. The
// samples carry no images or gallery, since that struct has no such fields.
QList<WebsiteTemplate> makeWebsiteTemplates() {
  QList<WebsiteTemplate> templates;
  templates.append(WebsiteTemplate{
      "biryani-kebab",
      "Biryani & Kebab House",
      "Warm, spice-forward look for a classic Bangladeshi biryani & kebab house.",
      "sunset",
      "#c2410c",
      {"Slow-Cooked Biryani, Charcoal Kebabs",
       "Fragrant basmati, tender mutton, and flame-grilled kebabs — cooked the way Dhaka has "
       "loved for generations.",
       "Order Biryani",
       "Our Story",
       "For over twenty years our degs have simmered from dawn, layering aged basmati with "
       "hand-ground spices and slow-cooked meat. Every plate of kacchi carries the smoke of the "
       "coal and the patience of dum. Come for the biryani, stay for the borhani.",
       "Friday special: Kacchi Biryani with borhani — ৳100 off every platter!",
       {websiteFeature("Authentic Kacchi", "Aged basmati and marinated mutton sealed and "
                                           "slow-cooked on dum for that classic Old Dhaka aroma."),
        websiteFeature("Charcoal-Grilled Kebabs",
                       "Seekh, jali, and chicken tikka grilled over real coal — never a griddle."),
        websiteFeature("Family Platters", "Generous sharing platters with rice, kebab, salad, "
                                          "and borhani — built for the whole table.")},
       {websiteTestimonial("Farhana Rahman", "Regular since 2015",
                           "The kacchi here tastes like my grandmother's — smoky, rich, and never "
                           "oily. Nothing in Dhaka comes close."),
        websiteTestimonial("Tanvir Ahmed", "Food blogger",
                           "That first spoon of biryani with a sip of cold borhani is pure Dhaka "
                           "comfort. My go-to for every family dawat.")},
       {websiteHour("Sat–Thu", "12:00 PM – 11:00 PM"),
        websiteHour("Friday", "1:00 PM – 11:30 PM")}}});
  templates.append(WebsiteTemplate{
      "modern-cafe",
      "Modern Café",
      "Fresh, minimal look for a specialty coffee shop and all-day café.",
      "emerald",
      "#0d9488",
      {"Freshly Brewed, Every Single Cup",
       "Single-origin coffee, homemade pastries, and a calm corner to work, meet, or simply slow "
       "down.",
       "See the Menu",
       "Made Fresh, Served Slow",
       "We roast in small batches, pull every shot to order, and bake our croissants before "
       "sunrise. Whether you need a quiet desk for the afternoon or a flat white with friends, "
       "our café was built to feel like your second living room.",
       "New seasonal menu is here — try our cardamom cold brew this week.",
       {websiteFeature("Specialty Coffee", "Single-origin beans, roasted in small batches and "
                                           "brewed by trained baristas."),
        websiteFeature("Fresh-Baked Daily",
                       "Croissants, cakes, and sandwiches made in-house every single morning."),
        websiteFeature("Free Wi-Fi & Plugs", "Fast internet and plenty of sockets — perfect for "
                                             "remote work or a study session.")},
       {websiteTestimonial("Nusrat Jahan", "Freelance designer",
                           "My favourite place to work in the city. Great coffee, a calm "
                           "playlist, and the staff remember my order."),
        websiteTestimonial("Arif Hossain", "Café regular",
                           "The cold brew and almond croissant combo is unbeatable. It has "
                           "become my Saturday morning ritual.")},
       {websiteHour("Mon–Fri", "8:00 AM – 10:00 PM"),
        websiteHour("Sat–Sun", "9:00 AM – 11:00 PM")}}});
  // This template and the cloud-kitchen one share the aurora theme but keep different accent
  // literals.
  templates.append(WebsiteTemplate{
      "fast-food-burgers",
      "Fast Food & Burgers",
      "Bold, high-energy look for burgers, fried chicken, and fast bites.",
      "aurora",
      "#c026d3",
      {"Big Burgers. Bold Flavour.",
       "Juicy smash patties, crispy fried chicken, and loaded fries — hot, fast, and made to "
       "order.",
       "Order Now",
       "Cooked Fresh, Served Fast",
       "No heat lamps, no shortcuts. We smash our patties on the grill, hand-bread our chicken, "
       "and toast every bun to order. Fast food that actually tastes fresh — that's the whole "
       "idea.",
       "Combo deal: any burger + fries + drink for ৳299. This week only!",
       {websiteFeature("Smash Burgers", "100% beef patties smashed on a screaming-hot grill for "
                                        "crispy edges and a juicy centre."),
        websiteFeature("Crispy Fried Chicken",
                       "Hand-breaded, double-fried, and dangerously crunchy every single time."),
        websiteFeature("Ready in Minutes", "Made to order and out the door fast — with no "
                                           "compromise on freshness.")},
       {websiteTestimonial("Rakib Hasan", "Burger fan",
                           "The double smash is unreal — crispy edges, melty cheese, and the "
                           "sauce is next level. Best burger in town."),
        websiteTestimonial("Sadia Islam", "Weekend regular",
                           "Fast, hot, and huge portions. The loaded fries alone are worth the "
                           "trip.")},
       {websiteHour("Sun–Thu", "11:00 AM – 12:00 AM"),
        websiteHour("Fri–Sat", "11:00 AM – 2:00 AM")}}});
  templates.append(WebsiteTemplate{
      "fine-dining",
      "Fine Dining",
      "Refined, premium look for an upscale restaurant and tasting menu.",
      "midnight",
      "#4338ca",
      {"An Evening to Remember",
       "Seasonal tasting menus, curated wines, and impeccable service in an intimate setting.",
       "Reserve a Table",
       "The Experience",
       "Our chefs compose each menu around the season's finest produce, plated with precision "
       "and served with quiet care. From the first amuse-bouche to the final course, every "
       "detail is designed to make your evening effortless and unforgettable.",
       "Now accepting reservations for our winter tasting menu.",
       {websiteFeature("Seasonal Tasting Menu", "A multi-course journey that changes with the "
                                                "harvest, crafted by our head chef."),
        websiteFeature("Curated Wine Pairings",
                       "Hand-selected wines matched to each course by our in-house sommelier."),
        websiteFeature("Private Dining", "Elegant private rooms for celebrations, business "
                                         "dinners, and special occasions.")},
       {websiteTestimonial("Dr. Kamrul Haque", "Guest",
                           "From the amuse-bouche to dessert, every course was flawless. The "
                           "service was warm yet invisible — a truly special evening."),
        websiteTestimonial("Mehnaz Chowdhury", "Anniversary dinner",
                           "We celebrated our anniversary here and it exceeded every "
                           "expectation. Impeccable food, and the sommelier's pairings were "
                           "perfect.")},
       {websiteHour("Tue–Sun", "6:00 PM – 11:00 PM"), websiteHour("Monday", "Closed")}}});
  templates.append(WebsiteTemplate{
      "sweets-bakery",
      "Sweets & Bakery",
      "Soft, elegant look for a mishti shop, bakery, and cake studio.",
      "rose",
      "#db2777",
      {"Sweetness, Freshly Made",
       "Traditional mishti, buttery pastries, and custom celebration cakes — handmade fresh "
       "every day.",
       "Order a Cake",
       "Baked with Love",
       "From classic roshogolla to towering birthday cakes, everything leaves our kitchen fresh "
       "the same day. We use real butter, pure milk, and family recipes passed down through "
       "generations — because the sweetest moments deserve the real thing.",
       "Custom cakes for every occasion — order 24 hours ahead and save 10%.",
       {websiteFeature("Traditional Mishti", "Roshogolla, chomchom, and sandesh made fresh daily "
                                             "with pure chhana and milk."),
        websiteFeature("Custom Cakes",
                       "Birthdays, weddings, or just because — designed and baked to your taste."),
        websiteFeature("Fresh Every Morning",
                       "Breads, pastries, and sweets baked at dawn and never held overnight.")},
       {websiteTestimonial("Shirin Akter", "Cake customer",
                           "They made my daughter's birthday cake exactly as I imagined — "
                           "beautiful and delicious. The whole family was impressed."),
        websiteTestimonial("Mahmudul Karim", "Regular customer",
                           "Their roshomalai is the best I've had outside my mother's kitchen. "
                           "Fresh, soft, and never too sweet.")},
       {websiteHour("Sat–Thu", "9:00 AM – 10:00 PM"),
        websiteHour("Friday", "3:00 PM – 10:00 PM")}}});
  templates.append(WebsiteTemplate{
      "cloud-kitchen",
      "Cloud Kitchen / Delivery",
      "Delivery-first look for a cloud kitchen with no dine-in.",
      "aurora",
      "#6d28d9",
      {"Your Favourite Meals, Delivered Hot",
       "A delivery-only kitchen built for speed — freshly cooked, sealed, and at your door in 30 "
       "minutes.",
       "Order for Delivery",
       "Kitchen-to-Doorstep",
       "We're a delivery-first kitchen with no dine-in and no distractions — just a team "
       "obsessed with getting hot, fresh food to your door fast. Every order is cooked when you "
       "place it, sealed for freshness, and tracked from our stove to your table.",
       "Free delivery on your first order — use code FRESH at checkout.",
       {websiteFeature("30-Minute Delivery", "Cooked to order and dispatched fast, so your food "
                                             "arrives hot and fresh."),
        websiteFeature("Sealed for Freshness", "Tamper-proof, spill-safe packaging that keeps "
                                               "every meal hot on the way."),
        websiteFeature("Live Order Tracking",
                       "Follow your order from our kitchen to your doorstep in real time.")},
       {websiteTestimonial("Imran Kabir", "Weekly customer",
                           "Consistently fast and always hot. I order lunch here three times a "
                           "week — never once been let down."),
        websiteTestimonial("Lamia Sultana", "Busy parent",
                           "Dinner sorted in half an hour, packed neatly and still steaming. It "
                           "has saved so many hectic weeknights.")},
       {websiteHour("Every day", "10:00 AM – 11:00 PM"),
        websiteHour("Last delivery", "10:30 PM daily")}}});
  // Returned by value into the static in websiteTemplates, so the table is built once per process.
  return templates;
}

// Any value that is not a JSON string yields an empty QString, so {"heroTitle": 5} reads as an
// empty title instead of failing.
QString websiteString(const Json &object, const char *key) {
  const Json &value = jsonAt(object, key);
  return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// Returns a reference so the range-for loops in readWebsiteContent do not copy the arrays. The
// fallback must be a static, because a reference to a local empty array would dangle once this
// returns; a non-array value therefore reads as an empty list.
const Json &websiteArray(const Json &object, const char *key) {
  static const Json empty = Json::array();
  const Json &value = jsonAt(object, key);
  return value.is_array() ? value : empty;
}

// Trims and converts to the std::string that the Json type stores; an empty text becomes "" rather
// than null, so each text key is still written.
Json websiteTrimmed(const QString &text) { return text.trimmed().toStdString(); }

} // namespace

// The span views the static array, so it stays valid for the whole program and keeps tile order.
std::span<const WebsiteThemeMeta> websiteThemes() { return kWebsiteThemes; }

// Linear search over five rows, case-sensitive and untrimmed: "Sunset", " sunset" and an empty id
// all miss and get the first row, the aurora theme.
const WebsiteThemeMeta &themeMetaFor(const QString &id) {
  for (const WebsiteThemeMeta &theme : kWebsiteThemes)
    if (id == QLatin1String(theme.id)) return theme;
  return kWebsiteThemes.front();
}

// Example: " #AbC " trims to "#AbC", and the capture "AbC" widens character by character to
// "AAbbCC". "FFAAbbCC" then parses as an opaque ARGB value. Four or five digits, other letters or
// inner blanks fail the anchored pattern and give none. The pattern is a static, so it is compiled
// once.
std::optional<QColor> parseHexColor(const QString &text) {
  static const QRegularExpression pattern(QStringLiteral("^#?([0-9a-fA-F]{3}|[0-9a-fA-F]{6})$"));
  const QRegularExpressionMatch match = pattern.match(text.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  QString digits = match.captured(1);
  if (digits.size() == 3) {
    QString wide;
    for (const QChar c : digits) wide += QString(2, c);
    digits = wide;
  }
  bool ok = false;
  // Prefixing "FF" fills the alpha byte, so the colour is opaque whatever digits were given.
  const uint argb = QString(QStringLiteral("FF") + digits).toUInt(&ok, 16);
  if (!ok) return std::nullopt;
  return QColor::fromRgba(argb);
}

// The accent literal is tried first; the theme's first colour is used only when that literal does
// not pass parseHexColor.
QColor WebsiteTemplate::accentColor() const {
  return parseHexColor(QString::fromLatin1(accent)).value_or(QColor::fromRgba(theme().first));
}

// A function-local static is initialised on the first call, once even with concurrent callers, and
// the returned reference stays valid until exit.
const QList<WebsiteTemplate> &websiteTemplates() {
  static const QList<WebsiteTemplate> templates = makeWebsiteTemplates();
  return templates;
}

// Blank text and a parse result that is not an object both return the default, fully empty
// content. Field reads never fail: a text field of another type is empty, and gallery items that
// are not strings are skipped. Rows of the other lists read their members through websiteString,
// so a row whose members are missing or not strings becomes a row of empty texts rather than being
// dropped.
WebsiteContent readWebsiteContent(const QString &text) {
  WebsiteContent content;
  if (text.trimmed().isEmpty()) return content;
  const Json document = parseJson(text.toUtf8());
  if (!document.is_object()) return content;
  content.heroTitle = websiteString(document, "heroTitle");
  content.heroSubtitle = websiteString(document, "heroSubtitle");
  content.heroImage = websiteString(document, "heroImage");
  content.heroCtaText = websiteString(document, "heroCtaText");
  content.aboutTitle = websiteString(document, "aboutTitle");
  content.aboutBody = websiteString(document, "aboutBody");
  content.aboutImage = websiteString(document, "aboutImage");
  content.announcement = websiteString(document, "announcement");
  // Only the gallery filters its items by type; the three row lists below append an entry for
  // every array item.
  for (const Json &item : websiteArray(document, "gallery"))
    if (item.is_string()) content.gallery.append(QString::fromStdString(item.get<std::string>()));
  for (const Json &item : websiteArray(document, "features"))
    content.features.append({websiteString(item, "title"), websiteString(item, "description")});
  for (const Json &item : websiteArray(document, "hours"))
    content.hours.append({websiteString(item, "day"), websiteString(item, "time")});
  for (const Json &item : websiteArray(document, "testimonials"))
    content.testimonials.append(
        {websiteString(item, "name"), websiteString(item, "role"), websiteString(item, "quote")});
  return content;
}

// Mirrors readWebsiteContent with cleanup: every text is trimmed, blank gallery addresses are
// dropped, and a list row is dropped only when all its texts are blank. Example: the feature {"
// ", "Fresh"} is kept as {"title":"","description":"Fresh"}, while {" ", ""} disappears.
Json websiteContentJson(const WebsiteContent &content) {
  Json gallery = Json::array();
  for (const QString &url : content.gallery)
    if (!url.trimmed().isEmpty()) gallery.push_back(websiteTrimmed(url));
  Json features = Json::array();
  for (const WebsiteFeature &feature : content.features) {
    if (feature.title.trimmed().isEmpty() && feature.description.trimmed().isEmpty()) continue;
    features.push_back(Json{{"title", websiteTrimmed(feature.title)},
                            {"description", websiteTrimmed(feature.description)}});
  }
  Json hours = Json::array();
  for (const WebsiteHour &hour : content.hours) {
    if (hour.day.trimmed().isEmpty() && hour.time.trimmed().isEmpty()) continue;
    hours.push_back(Json{{"day", websiteTrimmed(hour.day)}, {"time", websiteTrimmed(hour.time)}});
  }
  Json testimonials = Json::array();
  for (const WebsiteTestimonial &t : content.testimonials) {
    // A testimonial is kept if any of its three texts has content, so a quote without a name is
    // saved with an empty name.
    if (t.name.trimmed().isEmpty() && t.quote.trimmed().isEmpty() && t.role.trimmed().isEmpty())
      continue;
    testimonials.push_back(Json{{"name", websiteTrimmed(t.name)},
                                {"role", websiteTrimmed(t.role)},
                                {"quote", websiteTrimmed(t.quote)}});
  }
  // Every scalar key is written even when its text is empty, so the document always carries all
  // twelve keys.
  Json document = Json::object();
  document["heroTitle"] = websiteTrimmed(content.heroTitle);
  document["heroSubtitle"] = websiteTrimmed(content.heroSubtitle);
  document["heroImage"] = websiteTrimmed(content.heroImage);
  document["heroCtaText"] = websiteTrimmed(content.heroCtaText);
  document["aboutTitle"] = websiteTrimmed(content.aboutTitle);
  document["aboutBody"] = websiteTrimmed(content.aboutBody);
  document["aboutImage"] = websiteTrimmed(content.aboutImage);
  document["gallery"] = std::move(gallery);
  document["features"] = std::move(features);
  document["hours"] = std::move(hours);
  document["testimonials"] = std::move(testimonials);
  document["announcement"] = websiteTrimmed(content.announcement);
  return document;
}

// Neither the theme id nor the accent is checked or trimmed here. The content goes through
// websiteContentJson and dumpJson into a single text value, the form that readWebsiteContent reads
// back. themeMetaFor maps an unknown theme id to aurora.
SettingsWrites websiteSettingsWrites(const QString &themeId, const QString &accent,
                                     const WebsiteContent &content) {
  return {{kStorefrontThemeKey, themeId},
          {kStorefrontPrimaryKey, accent},
          {kStorefrontContentKey, QString::fromStdString(dumpJson(websiteContentJson(content)))}};
}

} // namespace kordal
