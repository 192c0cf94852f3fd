/*
 * Reads and writes a settings page's data without throwing, keeps its load and save status, builds
 * its text inputs, and runs the page over its frame. A page calls _buildFrame, then _start with
 * its body; _start ties every AppState change to _update and fires the first load(). Each load
 * takes a generation from beginLoad and drops its answer if a newer load began or the page is
 * gone; endLoad and showOn then carry the status onto the frame. Saves either PUT the whole map
 * through _putMap or run the page's own writes through _saveInSteps, and both turn saving on and
 * off around the wait.
 */
#include "features/settings/settings_page_status.h"

#include "core/async.h"
#include "data/error_text.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_store.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_form_page.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace kordal {

// Checks the PUT of kSettingsWritePath under the settings.edit permission; a returned value means
// the write is blocked and holds the text to show.
std::optional<QString> settingsEditBlock(const AppState &state) {
  return settingsWriteBlock(state, QStringLiteral("PUT"), kSettingsWritePath,
                            QStringLiteral("settings.edit"));
}

QCoro::Task<SettingsPageRead> readSettingsForPage(AppState &state) {
  SettingsPageRead read;
  // Any exception becomes failure text, so callers can co_await this without a try; map then stays
  // empty and fresh stays false.
  try {
    SourcedSettings settings = co_await readSourcedSettingsMap(state);
    read.map = std::move(settings.map);
    read.fresh = settings.fresh;
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

QCoro::Task<SettingsSourcedRead> readSourcedForPage(AppState &state, QString cacheKey,
                                                    QString path) {
  SettingsSourcedRead read;
  // Same catch-all shape as readSettingsForPage; on failure body keeps its default value and fresh
  // stays false.
  try {
    AppState::SourcedRead answer = co_await state.sourcedRead(cacheKey, path);
    read.body = std::move(answer.body);
    read.fresh = answer.fresh;
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

int SettingsPageStatus::beginLoad() {
  loading = true;
  // Pre-increment, so the first load gets 1 and each later load a larger number. load() compares
  // its number to loadGeneration after the wait, so if loads 1 and 2 overlap, only load 2's answer
  // is applied.
  return ++loadGeneration;
}

void SettingsPageStatus::endLoad(const SettingsPageRead &read) {
  endLoad(read.failure, read.map.has_value(), read.fresh);
}

void SettingsPageStatus::endLoad(const std::optional<QString> &failure, bool answered, bool fresh) {
  // A failed or empty read leaves loaded and fromServer as they were, so values from an earlier
  // good load stay saveable while the error panel shows.
  if (!failure && answered) {
    loaded = true;
    fromServer = fresh;
  }
  // Replaced on every outcome, so a good load clears an earlier error.
  error = failure;
  loading = false;
}

void SettingsPageStatus::showOn(SettingsScaffold &frame, const std::optional<QString> &lock) const {
  frame.setLockReason(lock);
  frame.setLoading(loading);
  frame.setSaving(saving);
  frame.setLoaded(loaded);
  frame.setFromServer(fromServer);
  frame.setError(error);
}

bool SettingsPageStatus::maySave(const std::optional<QString> &lock) const {
  // Values from the stored copy never get saved: an offline load gives loaded true but fromServer
  // false, so this returns false.
  return !lock && loaded && fromServer && !saving;
}

QCoro::Task<bool> putSettingsForPage(AppState &state, Messenger host, SettingsWrites writes,
                                     OperationKey key, QString savedText) {
  std::optional<QString> failure;
  try {
    co_await putSettings(state, std::move(writes), key);
    // Reached only when putSettings did not throw.
    key.settle();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // Messages go to host, which was taken before the wait, so they do not depend on a page that may
  // be gone.
  if (failure)
    showSettingsError(host, state, *failure);
  else
    showSnackOn(host, savedText);
  co_return !failure;
}

QWidget *settingsStack(const QList<QWidget *> &children, int spacing) {
  auto *box = new QWidget;
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  for (QWidget *child : children) column->addWidget(child);
  return box;
}

QWidget *settingsTextInput(int lines, const QString &text, const QString &placeholder) {
  if (lines > 1) {
    auto *area = new QPlainTextEdit(text);
    // Tab moves focus instead of inserting a tab character.
    area->setTabChangesFocus(true);
    area->setPlaceholderText(placeholder);
    area->setFixedHeight(area->fontMetrics().lineSpacing() * lines + 16);
    return area;
  }
  auto *line = new QLineEdit(text);
  line->setPlaceholderText(placeholder);
  return line;
}

QString settingsInputText(const QWidget *input) {
  // Handles both widget kinds settingsTextInput can return.
  if (auto *line = qobject_cast<const QLineEdit *>(input)) return line->text();
  if (auto *area = qobject_cast<const QPlainTextEdit *>(input)) return area->toPlainText();
  return QString();
}

void setSettingsInputText(QWidget *input, const QString &text) {
  if (auto *line = qobject_cast<QLineEdit *>(input)) {
    if (line->text() != text) line->setText(text);
  } else if (auto *area = qobject_cast<QPlainTextEdit *>(input)) {
    if (area->toPlainText() != text) area->setPlainText(text);
  }
}

void onSettingsInputEdited(QWidget *input, QObject *context,
                           std::function<void(const QString &)> onEdit) {
  if (auto *line = qobject_cast<QLineEdit *>(input)) {
    // QLineEdit::textChanged fires for typed and set text alike; the connection ends when context
    // is destroyed.
    QObject::connect(line, &QLineEdit::textChanged, context,
                     [onEdit](const QString &text) { onEdit(text); });
  } else if (auto *area = qobject_cast<QPlainTextEdit *>(input)) {
    QObject::connect(area, &QPlainTextEdit::textChanged, context,
                     [area, onEdit] { onEdit(area->toPlainText()); });
  }
}

// ---------------------------------------------------------------------------- page

SettingsPage::SettingsPage(AppState &state, const QString &key, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(key);
}

void SettingsPage::_buildFrame(Head head) {
  // Callbacks hold a QPointer, so Retry, Save or hasChanges after the page is destroyed do nothing
  // or report no changes.
  QPointer<SettingsPage> self(this);
  _logName = head.logName;
  const QString loadLog = head.logName + QStringLiteral(" load");
  const QString saveLog = head.logName + QStringLiteral(" save");
  SettingsScaffold::Fields fields;
  fields.appState = &_state;
  fields.icon = head.icon;
  fields.title = std::move(head.title);
  fields.subtitle = std::move(head.subtitle);
  fields.onRetry = [self, loadLog] {
    if (self) fireAndForget(self->load(), loadLog);
  };
  if (head.saves)
    fields.onSave = [self, saveLog] {
      if (self) fireAndForget(self->save(), saveLog);
    };
  fields.hasChanges = [self] { return self && self->_hasChanges(); };
  fields.headerActions = std::move(head.headerActions);
  _frame = new SettingsScaffold(std::move(fields));
  // Built here but only placed into the frame by _start.
  _skeleton = settingsFormSkeleton(head.skeletonCards);
}

void SettingsPage::_start(QWidget *body) {
  _body = body;
  // Skeleton and body both sit in the frame; _showStatus shows exactly one of them depending on
  // loading.
  _frame->addBody(_skeleton);
  _frame->addBody(_body);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(_frame);
  connect(&_state, &AppState::changed, this, [this] { _update(); });
  // Runs before load() so the frame first shows the initial loading state.
  _update();
  fireAndForget(load(), _logName + QStringLiteral(" load"));
}

void SettingsPage::_showStatus(const std::optional<QString> &lock) {
  _status.showOn(*_frame, lock);
  _skeleton->setVisible(_status.loading);
  _body->setVisible(!_status.loading);
}

// Does nothing by default; pages over the settings map override it.
void SettingsPage::_apply(const SettingsMap &) {}

QCoro::Task<> SettingsPage::load() {
  QPointer<SettingsPage> self(this);
  AppState &state = _state;
  const int generation = _status.beginLoad();
  _update();
  const SettingsPageRead read = co_await readSettingsForPage(state);
  // Drops the answer when the page was destroyed during the read or a newer load started; the
  // newer load finishes the status itself.
  if (!self || generation != _status.loadGeneration) co_return;
  // Only a good read reaches the form, so a failure leaves the current field values in place.
  if (read.map && !read.failure) _apply(*read.map);
  _status.endLoad(read);
  _update();
}

// Does nothing by default; pages that save override it.
QCoro::Task<> SettingsPage::save() { co_return; }

QCoro::Task<bool> SettingsPage::_putMap(SettingsWrites writes, QString savedText) {
  QPointer<SettingsPage> self(this);
  AppState &state = _state;
  // Messenger is taken before the wait so the result can be shown after the page is gone.
  const Messenger host = messengerOf(this);
  _status.saving = true;
  _update();
  const bool saved = co_await putSettingsForPage(state, host, std::move(writes), _status.saveKey,
                                                 std::move(savedText));
  // Page destroyed during the PUT: return the outcome without touching members.
  if (!self) co_return saved;
  _status.saving = false;
  _update();
  co_return saved;
}

SettingsPagePut SettingsPage::_putTakenNow(QString savedText) {
  // Everything the PUT needs is taken now; only AppState is held by reference.
  return {_state, messengerOf(this), _status.saveKey, std::move(savedText)};
}

QCoro::Task<bool> SettingsPage::_putMapAfterWait(QPointer<SettingsPage> page, SettingsPagePut put,
                                                 SettingsWrites writes) {
  bool saved = false;
  // While the page lives its own _putMap runs, which also turns its saving flag on and off;
  // otherwise the same write goes out with what was taken earlier.
  if (page)
    saved = co_await page->_putMap(std::move(writes), std::move(put.savedText));
  else
    saved = co_await putSettingsForPage(put.state, put.host, std::move(writes), put.key,
                                        std::move(put.savedText));
  co_return saved;
}

// Does nothing by default; pages that save in steps override it.
QCoro::Task<> SettingsPage::_sendSave(OperationKey) { co_return; }

QCoro::Task<> SettingsPage::_saveInSteps(QString savedText) {
  QPointer<SettingsPage> self(this);
  AppState &state = _state;
  const Messenger host = messengerOf(this);
  _status.saving = true;
  _update();
  std::optional<QString> failure;
  // A copy of the save key, settled only when every step of _sendSave returned without throwing.
  OperationKey key = _status.saveKey;
  try {
    co_await _sendSave(key);
    key.settle();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (failure) {
    showSettingsError(host, state, *failure);
  } else {
    showSnackOn(host, savedText);
    // Reload only on success and only while the page lives; saving stays on until the reload ends.
    if (self) co_await _reloadAfterSave();
  }
  // Page destroyed during the wait: leave its status alone.
  if (!self) co_return;
  _status.saving = false;
  _update();
}

} // namespace kordal

#include "moc_settings_page_status.cpp"
