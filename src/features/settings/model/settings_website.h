#pragma once
// The web storefront: its five themes and six ready-made templates (constant data), the colour
// reader of the accent field, and the content document kept as JSON text in the tenant's
// settings. Nothing here throws.

#include "core/bilingual_text.h"
#include "core/json.h"
#include "features/settings/model/settings_model.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>
#include <span>

namespace kordal {

// The three settings entries of the storefront.
inline const QString kStorefrontThemeKey = QStringLiteral("storefront_theme");
inline const QString kStorefrontPrimaryKey = QStringLiteral("storefront_primary");
inline const QString kStorefrontContentKey = QStringLiteral("storefront_content");
inline const QString kDefaultStorefrontTheme = QStringLiteral("aurora");

struct WebsiteThemeMeta {
  const char *id;
  const char *name;
  BilingualText description;
  QRgb first;  // the theme's default accent
  QRgb second; // its companion colour
  QString idText() const { return QString::fromLatin1(id); }
  QString nameText() const { return QString::fromUtf8(name); }
};

// Aurora, Sunset, Emerald, Midnight, Rose: the order of the tiles.
std::span<const WebsiteThemeMeta> websiteThemes();
// The theme whose id equals the text exactly; Aurora for any other text.
const WebsiteThemeMeta &themeMetaFor(const QString &id);

// An opaque colour from "#" (optional) and exactly three or six hex digits, blanks around
// allowed; none otherwise.
std::optional<QColor> parseHexColor(const QString &text);

struct WebsiteFeature {
  QString title;
  QString description;
  bool operator==(const WebsiteFeature &) const = default;
};
struct WebsiteHour {
  QString day;
  QString time;
  bool operator==(const WebsiteHour &) const = default;
};
struct WebsiteTestimonial {
  QString name;
  QString role;
  QString quote;
  bool operator==(const WebsiteTestimonial &) const = default;
};

struct WebsiteTemplateContent {
  const char *heroTitle;
  const char *heroSubtitle;
  const char *heroCtaText;
  const char *aboutTitle;
  const char *aboutBody;
  const char *announcement;
  QList<WebsiteFeature> features;
  QList<WebsiteTestimonial> testimonials;
  QList<WebsiteHour> hours;
};

struct WebsiteTemplate {
  const char *id;
  const char *name;
  const char *description;
  const char *themeId;
  const char *accent; // "#" and six hex digits
  WebsiteTemplateContent content;
  QString idText() const { return QString::fromLatin1(id); }
  const WebsiteThemeMeta &theme() const { return themeMetaFor(QString::fromLatin1(themeId)); }
  // parseHexColor of the accent, else the theme's first colour.
  QColor accentColor() const;
};

// The six templates, in the order of the cards.
const QList<WebsiteTemplate> &websiteTemplates();

// The miniature storefront of the template preview: its fixed colours and the example address
// in its browser bar.
namespace WebsitePreviewColor {
inline constexpr QRgb browserBar = 0xFF262626;
inline constexpr QRgb hero = 0xFF0A0A0A;
inline constexpr QRgb red = 0xFFEF4444;
inline constexpr QRgb amber = 0xFFFBBF24;
inline constexpr QRgb green = 0xFF10B981;
inline constexpr QRgb ink = 0xFFFFFFFF;
} // namespace WebsitePreviewColor
inline constexpr char kWebsitePreviewAddress[] = "spice-garden.kordal.app";

// The storefront content document.
struct WebsiteContent {
  QString heroTitle;
  QString heroSubtitle;
  QString heroImage;
  QString heroCtaText;
  QString aboutTitle;
  QString aboutBody;
  QString aboutImage;
  QList<QString> gallery;
  QList<WebsiteFeature> features;
  QList<WebsiteHour> hours;
  QList<WebsiteTestimonial> testimonials;
  QString announcement;
  bool operator==(const WebsiteContent &) const = default;
};

// The stored text as a document: empty for blank text, bad JSON or a value that is no object;
// a text field that is not a string is empty; the gallery keeps its string items; a list row
// that is not an object is an empty row; a list that is not an array is empty.
WebsiteContent readWebsiteContent(const QString &text);
// The document in its key order, texts trimmed, empty gallery entries and empty rows dropped.
Json websiteContentJson(const WebsiteContent &content);
// The three entries of a save: theme, the accent as given, the document as JSON text.
SettingsWrites websiteSettingsWrites(const QString &themeId, const QString &accent,
                                     const WebsiteContent &content);

} // namespace kordal
