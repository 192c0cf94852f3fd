#pragma once
// The branding playbook and its six channel guides: the brand kit read from the settings and the
// domains answer, the placeholder fill, the two kinds of ticked lists kept on this PC and the
// guides' constant content. Nothing here throws.

#include "core/bilingual_text.h"
#include "core/json.h"
#include "features/settings/model/settings_model.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <span>

namespace kordal {

// The five keys of the brand kit, in the order of its copy rows.
inline const QStringList kBrandKitKeys = {QStringLiteral("name"), QStringLiteral("website"),
                                          QStringLiteral("phone"), QStringLiteral("address"),
                                          QStringLiteral("email")};
using BrandKit = QMap<QString, QString>;

// The storefront's web address: the primary (else first) active domain with one "https://",
// else the answer's "subdomainUrl", else the tenant's subdomain on the storefront domain, else
// empty.
QString storefrontAddress(const Json &domainsAnswer, const QString &tenantId,
                          const QString &storefrontDomain);
// Exactly the five keys, none absent.
BrandKit brandKitValues(const SettingsMap &settings, const Json &domainsAnswer,
                        const QString &tenantId, const QString &storefrontDomain);
// The share of the five values that are not empty (blanks count as filled), 0–100.
int brandKitCompleteness(const BrandKit &values);
// done × 100 / total rounded half away from zero; 0 when total is 0.
int checklistProgress(qsizetype done, qsizetype total);

// "unknown-tenant" stands for an empty tenant id in both keys.
QString brandingChecklistKey(const QString &tenantId);
QString brandingChannelKey(const QString &tenantId, const QString &guideId);

// The ticked positions of a stored list, in its order: texts that are whole decimal numbers,
// each once; other texts are skipped.
QList<int> readTickedPositions(const QStringList &stored);
// Unticks the position when present, else adds it at the end.
QList<int> toggledPosition(QList<int> ticked, int position);
QStringList storedTickedPositions(const QList<int> &ticked);

// Each "{name}", "{website}", "{phone}", "{address}", "{email}" replaced by its kit value (an
// absent one by nothing); any other word in braces stays.
QString fillBrandPlaceholders(const QString &text, const BrandKit &values);

// A text pair left out has both sides null.
inline bool hasText(const BilingualText &text) { return text.en != nullptr; }

struct BrandingStep {
  BilingualText title;
  BilingualText body;
};

struct BrandingFieldGuide {
  BilingualText label;
  const char *valueKey;     // a brand kit key, or null for the fixed value
  BilingualText fixedValue; // used when valueKey is null
  BilingualText note;       // shown as the row's hint
};

struct BrandingGuide {
  const char *id;
  BilingualText title;
  BilingualText subtitle;
  BilingualText why;
  BilingualText ctaLabel;
  BilingualText description;
  const char *link;
  std::span<const BrandingStep> steps;
  std::span<const BrandingFieldGuide> fields;
  std::span<const BilingualText> tips;
  QString idText() const { return QString::fromLatin1(id); }
};

struct BrandingTask {
  BilingualText title;
  BilingualText text;
};
// The six launch tasks; a task is known by its position.
std::span<const BrandingTask> brandingChecklistTasks();

struct BrandingRhythmDay {
  BilingualText day;
  BilingualText title;
  BilingualText text;
};
// Sunday, Tuesday, Thursday, Saturday.
std::span<const BrandingRhythmDay> brandingWeeklyRhythm();

// Google Business Profile, Google Maps, Facebook, Instagram, WhatsApp Business, LinkedIn.
std::span<const BrandingGuide> brandingGuides();
// The kit value of the row's key (empty when absent), else its fixed value in the language.
QString brandingFieldValue(const BrandingFieldGuide &field, const BrandKit &values, bool bengali);
// The three photo lines for a guide id (the same in both languages).
QStringList photoReadinessLines(const QString &guideId);

} // namespace kordal
