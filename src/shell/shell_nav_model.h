#pragma once
// What the sidebar lists and what the navigation search finds, computed from plain lists so
// the rules (sections, groups, the Reports group, match scores and ranking) are tested without
// widgets. The sidebar turns the rows and hits into its items.

#include "shell/shell_icons.h"
#include "ui/ui_icons.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace kordal {

// One visible module as the sidebar shows it (texts already in the current language where the
// sidebar shows only one).
struct NavModule {
  QString id;
  QString title;   // English
  QString titleBn; // Bengali
  KitIcon icon = KitIcon::storefront;
  int section = 0;      // sidebar order of the section
  QString sectionLabel; // in the current language
  std::optional<QString> groupId;
  QString groupLabel; // in the current language
  KitIcon groupIcon = KitIcon::storefront;
};

struct NavReportItem {
  QString id;
  QString title;
  QString titleBn;
  KitIcon icon = KitIcon::trendingUp;
};

struct NavSettingsItem {
  QString id;
  QString title;
  QString titleBn;
  KitIcon icon = KitIcon::lock;
};

// ---- sidebar rows (after the page items)

struct NavGroupEntry {
  QString key; // module id, or "report-" + report id
  KitIcon icon = KitIcon::storefront;
  QString label;
  bool isReport = false;
  QString targetId; // module id or report id
};

struct NavSectionRow {
  QString label;
};
struct NavModuleRow {
  QString moduleId;
  KitIcon icon = KitIcon::storefront;
  QString label;
};
struct NavGroupRow {
  QString id;       // "reports" or "group-" + group id
  QString toggleId; // the id kept in the open set: "reports" or the group id
  KitIcon icon = KitIcon::storefront;
  QString label;
  QList<NavGroupEntry> entries;
};
using NavRow = std::variant<NavSectionRow, NavModuleRow, NavGroupRow>;

// The module part of the navigation list. Titles in the locale's language ("bn" or else
// English). The "reports" module becomes a group of the reports while there are any.
QList<NavRow> sidebarRows(const QList<NavModule> &modules, const QList<NavReportItem> &reports,
                          const QString &locale);

// ---- search

enum class NavHitKind { page, module, report, settings };

struct NavHit {
  QString label;
  int score = -1;
  std::optional<QString> section;
  std::optional<QString> key; // none for pages
  NavHitKind kind = NavHitKind::page;
  int page = 0;     // for page hits
  QString targetId; // module, report or settings entry id
  std::optional<ShellIcon> pageIcon;
  KitIcon icon = KitIcon::storefront;
};

// 0: the label starts with the query; 1: a word of it does; 2: it contains it; -1: no match.
// The query is already trimmed and lower-cased.
int navMatchScore(const QString &label, const QString &query);
// The better of the two titles' scores (English on a tie); -1 when neither matches.
int bilingualMatchScore(const QString &en, const QString &bn, const QString &query);
// Drops substring-only hits when better ones exist, sorts by score then label (code units),
// keeps 12.
QList<NavHit> rankNavHits(QList<NavHit> hits);

struct NavPageItem {
  int index = 0;
  QString label;
  ShellIcon icon = ShellIcon::dashboard;
};

// The ranked hits of the raw query over the four sources; empty for a blank query.
QList<NavHit> searchNav(const QString &rawQuery, const QString &locale,
                        const QList<NavPageItem> &pages, const QList<NavModule> &modules,
                        const QList<NavReportItem> &reports,
                        const QList<NavSettingsItem> &settings);

// Up to two initials of the name in upper case ("R" for a blank name).
QString accountInitials(const QString &name);

} // namespace kordal
