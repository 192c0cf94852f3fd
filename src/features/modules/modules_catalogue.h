#pragma once
// The module catalogue: every feature area beyond the shell's five main pages, in a fixed
// order (modules screen, sidebar and navigation search keep it), with who may see it, the API
// path of its data and the screen that opens it.
//
// Opening a screen
// ----------------
// Module pages are full pages pushed on the window's Navigator (ui/ui_navigator.h) above the
// shell: the root UI makes the shell the Navigator's root, and openModule(context, ...) pushes
// on Navigator::of(context), so any widget inside the shell (sidebar entry, search hit, module
// card, deep link handler) can open a module and await its closing. moduleRoute builds the page
// without pushing it, for callers that push themselves.
//
// Screens of their own
// --------------------
// The catalogue is constant; the screens live in their features, which this library does not
// link. Each feature's screen is registered under its module id with registerModuleScreen,
// once at start-up before the shell is shown (the app's start code does it for every feature
// it links). A module with no registered screen, or whose builder returns null, opens the
// generic module screen (modules_detail_screen.h). Keys other than module ids name other
// pages that screens here open through the same registry (menuAuthoringScreenKey).

#include "ui/ui_icons.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kordal {

class AppState;

// How the generic module screen renders a module's data.
enum class ModuleKind { list, attendance, rider, summary };

// Sidebar sections, in sidebar order.
enum class ModuleSection {
  operations,
  menuAndBranches,
  guests,
  staff,
  backOffice,
  marketing,
  system
};

// The seven sections in sidebar order.
const QList<ModuleSection> &allModuleSections();
// "OPERATIONS", "MENU & BRANCHES", ...
QString moduleSectionLabel(ModuleSection section);
QString moduleSectionLabelBn(ModuleSection section);
// The label in the state's language.
QString moduleSectionTitle(ModuleSection section, const AppState &state);

// A sidebar sub-group inside a section.
struct ModuleGroup {
  QString id;
  QString label;
  QString labelBn;
  KitIcon icon;
  bool operator==(const ModuleGroup &other) const { return id == other.id; }
};

// The five groups: menu-management, branch-management, team, inventory, expense-management.
const QList<ModuleGroup> &allModuleGroups();
// The group with the id; none for an unknown id.
std::optional<ModuleGroup> moduleGroupById(const QString &id);
// The label in the state's language.
QString moduleGroupTitle(const ModuleGroup &group, const AppState &state);

// One catalogue entry.
struct KordalModule {
  QString title;
  QString description;
  KitIcon icon;
  std::optional<QString> permission; // none: no permission needed
  QString id;
  QString endpoint;
  ModuleKind kind = ModuleKind::list;
  bool riderOnly = false;
  QString titleBn;
  QString descriptionBn;
  ModuleSection section = ModuleSection::operations;
  std::optional<ModuleGroup> group;
  // Replaces the permission test when set.
  std::function<bool(const AppState &)> visibleWhen;
};

// The 38 entries in catalogue order.
const QList<KordalModule> &allModules();
// The entry with the id (visible or not); none for an unknown id.
std::optional<KordalModule> findModule(const QString &id);

// The entries the state's session may see, in catalogue order.
QList<KordalModule> visibleModules(const AppState &state);
bool isModuleVisible(const AppState &state, const KordalModule &module);
// The Printers module's rule: settings.view, else orders.view, else a chef.
bool canSetUpPrinters(const AppState &state);

QString moduleTitle(const KordalModule &module, const AppState &state);
QString moduleDescription(const KordalModule &module, const AppState &state);

// ---- screen registry

// Builds a screen for the state (a new widget without a parent); may return null.
using ModuleScreenBuilder = std::function<QWidget *(AppState &)>;

// The key of the menu-authoring page that the generic screen of "menu" opens.
inline const QString menuAuthoringScreenKey = QStringLiteral("menu-authoring");

// Registers (or replaces, or with an empty builder removes) the screen of a key.
void registerModuleScreen(const QString &key, ModuleScreenBuilder builder);
bool hasModuleScreen(const QString &key);
// The registered screen of the key for the state; null when none is registered or the builder
// gives none.
QWidget *buildModuleScreen(const QString &key, AppState &state);

// The module's page: its registered screen, else a new generic module screen. The caller owns
// it (Navigator::push takes it over).
QWidget *moduleRoute(AppState &state, const KordalModule &module);

// Opens the visible module with the id on the Navigator that encloses context and completes
// when its page is closed. Completes at once, showing nothing, when the module is not visible
// to the session, the id is unknown, or no Navigator encloses the context.
QCoro::Task<> openModule(QWidget *context, AppState &state, QString id);

} // namespace kordal
