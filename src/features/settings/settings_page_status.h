#pragma once
// What a settings page keeps of its load and its save: the newest-load generation, the loading
// and saving flags, whether the values came from the server, the failure, and the key every
// press of Save reuses until one succeeds; and the page itself over the kit's form frame.

#include "app_state/app_state.h"
#include "core/json.h"
#include "core/operation_key.h"
#include "features/settings/model/settings_model.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_theme.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace kordal {

class SettingsScaffold;

// The guard of a PUT of the settings map ("settings.edit").
std::optional<QString> settingsEditBlock(const AppState &state);

// The settings map for a page: the map and whether the server answered now, or the failure's
// text (never throws).
struct SettingsPageRead {
  std::optional<SettingsMap> map;
  bool fresh = false;
  std::optional<QString> failure;
};
QCoro::Task<SettingsPageRead> readSettingsForPage(AppState &state);

// One read of a page's own path: the answer (null when nothing answered, offline without a
// stored copy), whether the server gave it now, or the failure's text (never throws).
struct SettingsSourcedRead {
  Json body;
  bool fresh = false;
  std::optional<QString> failure;
};
QCoro::Task<SettingsSourcedRead> readSourcedForPage(AppState &state, QString cacheKey,
                                                    QString path);

struct SettingsPageStatus {
  bool loading = true;
  bool saving = false;
  // A load has read an answer: Save may send.
  bool loaded = false;
  // The values shown were read from the server, not the stored copy.
  bool fromServer = true;
  std::optional<QString> error;
  int loadGeneration = 0;
  OperationKey saveKey;

  // A new load: loading, and the generation its answer must still match.
  int beginLoad();
  // The load's outcome; a read that gave a map counts as loaded.
  void endLoad(const SettingsPageRead &read);
  // The same for any read: an answer without failure counts as loaded.
  void endLoad(const std::optional<QString> &failure, bool answered, bool fresh);
  // The frame's lock, flags, stored-copy notice and error panel.
  void showOn(SettingsScaffold &frame, const std::optional<QString> &lock) const;
  // Save may send: loaded from the server, nothing running, nothing locking it.
  bool maySave(const std::optional<QString> &lock) const;
};

// The PUT of the entries under the page's key (settled on success); then the saved text or the
// failure on host. True when the server took it.
QCoro::Task<bool> putSettingsForPage(AppState &state, Messenger host, SettingsWrites writes,
                                     OperationKey key, QString savedText);

// What the PUT of a save needs, taken before the save waits for anything (an upload), so the
// write still goes out with it when the page closes meanwhile.
struct SettingsPagePut {
  AppState &state;
  Messenger host;
  OperationKey key;
  QString savedText;
};

// A column of blocks without margins.
QWidget *settingsStack(const QList<QWidget *> &children, int spacing = Spacing::md);

// A one-line input, or a plain-text area as tall as lines lines that Tab leaves.
QWidget *settingsTextInput(int lines, const QString &text = {}, const QString &placeholder = {});
// The text of such an input (empty for any other widget).
QString settingsInputText(const QWidget *input);
// Puts the text unless it is there already, so the caret stays.
void setSettingsInputText(QWidget *input, const QString &text);
// Each edit of such an input calls onEdit with its text while context lives.
void onSettingsInputEdited(QWidget *input, QObject *context,
                           std::function<void(const QString &)> onEdit);

// A settings page: the form frame with its header, loading placeholder and body, the status of
// its load and save, Retry and Save wired to load() and save(). A page over the settings map
// gives _apply (the map into the form) and its save; other pages give their own load().
class SettingsPage : public QWidget {
  Q_OBJECT
public:
  // The newest load; the settings map by default.
  virtual QCoro::Task<> load();
  virtual QCoro::Task<> save();

  bool loading() const { return _status.loading; }
  bool saving() const { return _status.saving; }
  SettingsScaffold *frame() const { return _frame; }

protected:
  struct Head {
    KitIcon icon = KitIcon::settings;
    QString title = {};
    QString subtitle = {};
    // "<name> load" and "<name> save" in the task log.
    QString logName = {};
    bool saves = true;
    int skeletonCards = 1;
    QList<QWidget *> headerActions = {};
  };

  SettingsPage(AppState &state, const QString &key, QWidget *parent);
  // The frame and the loading placeholder, before the body is built.
  void _buildFrame(Head head);
  // The body under the frame, the updates on each state change, the first update and load.
  void _start(QWidget *body);

  // The loaded map into the form (a load of the settings map).
  virtual void _apply(const SettingsMap &map);
  virtual void _update() = 0;
  // Edits not saved yet: a returning connection does not reload over them.
  virtual bool _hasChanges() const { return false; }
  // The status on the frame; the placeholder while loading, else the body.
  void _showStatus(const std::optional<QString> &lock);
  // Saving on, the PUT of the settings map, then saving off while the page stays.
  QCoro::Task<bool> _putMap(SettingsWrites writes, QString savedText);
  // What _putMapAfterWait sends with: the state, the message area, the save key, savedText.
  SettingsPagePut _putTakenNow(QString savedText);
  // The PUT of a save that waited: _putMap while page stays, else the same write with put,
  // touching no page.
  static QCoro::Task<bool> _putMapAfterWait(QPointer<SettingsPage> page, SettingsPagePut put,
                                            SettingsWrites writes);
  // Saving on, the page's writes under the save key (settled once all went through), the saved
  // text and the reload or the failure, then saving off while the page stays.
  QCoro::Task<> _saveInSteps(QString savedText);
  // The writes of a save in steps; the first failure throws.
  virtual QCoro::Task<> _sendSave(OperationKey key);
  // The load after a save in steps went through.
  virtual QCoro::Task<> _reloadAfterSave() { return load(); }

  AppState &_state;
  SettingsScaffold *_frame = nullptr;
  QWidget *_skeleton = nullptr;
  QWidget *_body = nullptr;
  SettingsPageStatus _status;

private:
  QString _logName;
};

} // namespace kordal
