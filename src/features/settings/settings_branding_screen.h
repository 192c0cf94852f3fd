#pragma once
// "Branding playbook": the brand kit to copy onto every outside service, a search-result preview
// of the storefront, the launch checklist kept on this PC for each tenant, the six channel
// guides and a weekly posting rhythm. It writes nothing to the server.

#include "app_state/app_state.h"
#include "features/settings/model/settings_branding.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace kordal {

class BrandingProgressRow;
class BrandingTickRow;
class SettingsScaffold;

class BrandingSettingsScreen : public QWidget {
  Q_OBJECT
public:
  explicit BrandingSettingsScreen(AppState &state, QWidget *parent = nullptr);
  static QWidget *route(AppState &state);

  // Reads the settings, the domains answer (a failure is none) and the stored checklist.
  QCoro::Task<> load();
  // Ticks or unticks one task at once, then stores the list; a failed write is logged.
  void toggleChecklistTask(int position);

  bool loading() const { return _loading; }
  const std::optional<QString> &error() const { return _error; }
  BrandKit brandKit() const;
  const QList<int> &doneTasks() const { return _done; }
  QString checklistKey() const;
  SettingsScaffold *frame() const { return _frame; }

private:
  QWidget *_kitCard(const BrandKit &kit);
  QWidget *_websiteCard(const BrandKit &kit);
  QWidget *_checklistCard();
  QWidget *_guidesCard();
  QWidget *_rhythmCard();
  void _rebuildKit();
  void _updateChecklist();
  void _update();
  QCoro::Task<> _openGuide(int index);

  AppState &_state;
  SettingsScaffold *_frame = nullptr;
  QWidget *_skeleton = nullptr;
  QWidget *_content = nullptr;
  QVBoxLayout *_kitHolder = nullptr;
  QPointer<QWidget> _kitCards;
  BrandingProgressRow *_progress = nullptr;
  QList<BrandingTickRow *> _taskRows;

  SettingsMap _settings;
  Json _domains;
  QList<int> _done;
  bool _loading = true;
  std::optional<QString> _error;
  int _loadGeneration = 0;
};

} // namespace kordal
