/*
 * Builds the sidebar's module rows and the navigation search hits from plain lists. sidebarRows
 * walks the modules in order. It emits a section header on each change of section number, folds
 * runs of modules with the same group id into one group row, and turns the "reports" module into a
 * group of reports. searchNav scores every page, module, report and settings entry against the
 * trimmed, lower-cased query. Then rankNavHits filters, orders and caps the hits. accountInitials
 * stands apart.
 */
#include "shell/shell_nav_model.h"

#include "shell/shell_texts.h"

#include <QRegularExpression>

#include <algorithm>

namespace kordal {

namespace {

// Only the exact string "bn" counts, so "bn-BD" gets the English titles.
bool bengali(const QString &locale) { return locale == QLatin1String("bn"); }

} // namespace

QList<NavRow> sidebarRows(const QList<NavModule> &modules, const QList<NavReportItem> &reports,
                          const QString &locale) {
  QList<NavRow> rows;
  std::optional<int> previousSection;
  const bool bn = bengali(locale);
  // i is advanced inside the body: by one for a single row, or past a whole group run.
  for (qsizetype i = 0; i < modules.size();) {
    const NavModule &module = modules[i];
    // A header is added whenever the section differs from the previous module's, so sections 1, 2,
    // 1 produce three headers.
    if (!previousSection || *previousSection != module.section) {
      rows.append(NavSectionRow{module.sectionLabel});
      previousSection = module.section;
    }
    const QString title = bn ? module.titleBn : module.title;
    if (!module.groupId) {
      // With no reports the "reports" module stays a plain module row.
      if (module.id == QLatin1String("reports") && !reports.isEmpty()) {
        NavGroupRow group{
            QStringLiteral("reports"), QStringLiteral("reports"), module.icon, title, {}};
        for (const NavReportItem &report : reports)
          group.entries.append(NavGroupEntry{QStringLiteral("report-") + report.id, report.icon,
                                             bn ? report.titleBn : report.title, true, report.id});
        rows.append(group);
      } else {
        rows.append(NavModuleRow{module.id, module.icon, title});
      }
      ++i;
      continue;
    }
    const QString groupId = *module.groupId;
    // The group's label and icon come from its first member. Only consecutive members are
    // gathered, so a group id that appears again after another module yields a second row with the
    // same id.
    NavGroupRow group{
        QStringLiteral("group-") + groupId, groupId, module.groupIcon, module.groupLabel, {}};
    // The run starts at i, which has this group id, so every group row has at least one entry.
    while (i < modules.size() && modules[i].groupId == groupId) {
      const NavModule &member = modules[i];
      group.entries.append(NavGroupEntry{member.id, member.icon, bn ? member.titleBn : member.title,
                                         false, member.id});
      ++i;
    }
    rows.append(group);
  }
  return rows;
}

// Only the label is lower-cased here. For "Stock / Transfers", "st" scores 0, "tran" scores 1
// through the word "transfers", "ock" scores 2 and "xyz" scores -1.
int navMatchScore(const QString &label, const QString &query) {
  const QString lower = label.toLower();
  if (lower.startsWith(query)) return 0;
  // Words split on whitespace, slash, ampersand, middle dot, em dash, en dash and hyphen; the
  // static pattern is compiled once.
  static const QRegularExpression separators(QStringLiteral("[\\s/&\u00B7\u2014\u2013-]+"),
                                             QRegularExpression::UseUnicodePropertiesOption);
  for (const QString &part : lower.split(separators))
    if (part.startsWith(query)) return 1;
  if (lower.contains(query)) return 2;
  return -1;
}

int bilingualMatchScore(const QString &en, const QString &bn, const QString &query) {
  const int e = navMatchScore(en, query);
  const int b = navMatchScore(bn, query);
  // English wins only with a strictly better score. For English 2 and Bengali 0 the result is 0,
  // and for English -1 it is Bengali's score, which may also be -1.
  if (e >= 0 && (b < 0 || e < b)) return e;
  return b;
}

QList<NavHit> rankNavHits(QList<NavHit> hits) {
  if (hits.isEmpty()) return hits;
  int best = hits.first().score;
  for (const NavHit &hit : hits) best = std::min(best, hit.score);
  // When any hit starts with the query or with one of its words, substring-only hits are dropped;
  // when the best score is 2, all hits stay.
  if (best == 0 || best == 1) hits.removeIf([](const NavHit &hit) { return hit.score == 2; });
  // Sorted through indices: the hits themselves are only copied once, in their new order.
  QList<qsizetype> order(hits.size());
  for (qsizetype i = 0; i < hits.size(); ++i) order[i] = i;
  // The sort is stable, so hits with the same score and label keep their source order: pages,
  // modules, reports, settings.
  std::stable_sort(order.begin(), order.end(), [&hits](qsizetype a, qsizetype b) {
    if (hits[a].score != hits[b].score) return hits[a].score < hits[b].score;
    return hits[a].label < hits[b].label; // UTF-16 code units
  });
  QList<NavHit> ranked;
  for (qsizetype i = 0; i < order.size() && i < 12; ++i) ranked.append(hits[order[i]]);
  return ranked;
}

QList<NavHit> searchNav(const QString &rawQuery, const QString &locale,
                        const QList<NavPageItem> &pages, const QList<NavModule> &modules,
                        const QList<NavReportItem> &reports,
                        const QList<NavSettingsItem> &settings) {
  // The query is normalised once; an empty or all-space query returns no hits before any scoring.
  const QString q = rawQuery.trimmed().toLower();
  if (q.isEmpty()) return {};
  const bool bn = bengali(locale);
  QList<NavHit> hits;
  for (const NavPageItem &page : pages) {
    const int score = navMatchScore(page.label, q);
    if (score < 0) continue;
    NavHit hit;
    hit.label = page.label;
    hit.score = score;
    hit.kind = NavHitKind::page;
    hit.page = page.index;
    hit.pageIcon = page.icon;
    hits.append(hit);
  }
  for (const NavModule &module : modules) {
    const int score = bilingualMatchScore(module.title, module.titleBn, q);
    if (score < 0) continue;
    NavHit hit;
    hit.label = bn ? module.titleBn : module.title;
    hit.score = score;
    // Only grouped modules carry a section, which is their group's label; report and settings hits
    // get fixed section texts below.
    if (module.groupId) hit.section = module.groupLabel;
    hit.key = module.id;
    hit.kind = NavHitKind::module;
    hit.targetId = module.id;
    hit.icon = module.icon;
    hits.append(hit);
  }
  for (const NavReportItem &report : reports) {
    const int score = bilingualMatchScore(report.title, report.titleBn, q);
    if (score < 0) continue;
    NavHit hit;
    hit.label = bn ? report.titleBn : report.title;
    hit.score = score;
    hit.section = bn ? ShellText::reports.bengali() : ShellText::reports.english();
    hit.key = QStringLiteral("report-") + report.id;
    hit.kind = NavHitKind::report;
    hit.targetId = report.id;
    hit.icon = report.icon;
    hits.append(hit);
  }
  for (const NavSettingsItem &entry : settings) {
    const int score = bilingualMatchScore(entry.title, entry.titleBn, q);
    if (score < 0) continue;
    NavHit hit;
    hit.label = bn ? entry.titleBn : entry.title;
    hit.score = score;
    hit.section = bn ? ShellText::settings.bengali() : ShellText::settings.english();
    hit.key = QStringLiteral("settings-") + entry.id;
    hit.kind = NavHitKind::settings;
    hit.targetId = entry.id;
    hit.icon = entry.icon;
    hits.append(hit);
  }
  return rankNavHits(std::move(hits));
}

QString accountInitials(const QString &name) {
  // Only an empty name falls back to "R"; a name of spaces alone gives no parts and so an empty
  // result.
  const QString source = name.isEmpty() ? QStringLiteral("R") : name;
  static const QRegularExpression spaces(QStringLiteral("\\s+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  const QStringList parts = source.split(spaces, Qt::SkipEmptyParts);
  QString initials;
  // The first code unit of each of the first two words is taken, so "north store team" becomes
  // "NS".
  for (qsizetype i = 0; i < parts.size() && i < 2; ++i) initials += parts[i].at(0);
  return initials.toUpper();
}

} // namespace kordal
