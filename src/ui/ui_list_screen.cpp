/*
 * Runs a generic admin list screen on top of ListPage. It loads rows through _read and holds them
 * as a shared, immutable JSON array. The header, strips, table and floating button are each
 * rebuilt only when a JSON snapshot of that part's inputs changes. Permissions are derived from a
 * stem as .create, .edit and .delete, and write blocks disable, explain or lock the add, edit and
 * delete controls. Deletes, bulk deletes and row updates report through a messenger taken before
 * any wait and reload afterwards, and load generations drop stale replies.
 */
#include "ui/ui_list_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/decode_worker.h"
#include "data/export_files.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_danger_button.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include "ui/ui_card_surface.h"
#include "ui/ui_divider.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>
#include <utility>

namespace kordal {

namespace {

// The confirmation's action: the delete, its outcome kept for the caller.
QCoro::Task<> listScreenRunDelete(QPointer<ListScreen> screen, Json row,
                                  std::shared_ptr<bool> deleted) {
  // The screen may be gone by the time the dialog runs its action; deleted then stays false.
  if (!screen) co_return;
  *deleted = co_await screen->_delete(std::move(row));
}

QCoro::Task<> listScreenRunBulkDelete(QPointer<ListScreen> screen, QList<Json> rows,
                                      std::shared_ptr<bool> deleted) {
  if (!screen) co_return;
  *deleted = co_await screen->_runBulkDelete(std::move(rows));
}

} // namespace

QWidget *listCell(QWidget *content, bool end) {
  auto *box = new QWidget;
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  // The stretch on the opposite side pushes the content to the end (right) or to the start.
  if (end) line->addStretch(1);
  line->addWidget(content, 0, (end ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  if (!end) line->addStretch(1);
  return box;
}

KitLabel *listTextLine(const QString &text, TextRole role, ColorRole ink, QWidget *parent) {
  auto *label = new KitLabel(text, role, parent);
  setInk(label, ink);
  // A fixed vertical policy keeps a text line from stretching inside a card.
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

void ListRowCard::paintEvent(QPaintEvent *) { paintCardSurface(this); }

RowCardParts rowCardParts() {
  auto *card = new ListRowCard;
  auto *column = new QVBoxLayout(card);
  // The top row is returned unattached, so the caller decides where it goes in the column.
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  return {card, column, top};
}

void addCardActions(QVBoxLayout *column, QWidget *card, const QList<QWidget *> &actions) {
  // A card without actions gets neither the divider nor the action row.
  if (actions.isEmpty()) return;
  column->addWidget(new Divider(Qt::Horizontal, card));
  auto *line = new QHBoxLayout;
  line->addStretch(1);
  for (QWidget *action : actions) line->addWidget(action);
  column->addLayout(line);
}

ListScreen::ListScreen(AppState &state, Fields fields, QWidget *parent)
    : QWidget(parent), _state(state), _f(std::move(fields)) {
  QPointer<ListScreen> self(this);
  const QString loadName = _f.listName + QStringLiteral(" load");
  // The frame's load, used by F5 and by the error panel's retry, runs through a QPointer, so it
  // stops once the screen is destroyed.
  _frame = new ListPage(
      state,
      [self, loadName] {
        if (self) fireAndForget(self->_load(), loadName);
      },
      this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_frame);
}

ListScreen::~ListScreen() = default;

void ListScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  _update();
  // The load starts here only once _start has run (the slice exists) and deferred the load with
  // loadOnShow. _loadStarted keeps later shows from loading again.
  if (_slice && !_loadStarted) {
    _loadStarted = true;
    fireAndForget(_load(), _f.listName + QStringLiteral(" load"));
  }
}

AdminDataTable *ListScreen::_makeTable(QWidget *parent) {
  _table = new AdminDataTable(_state, AdminDataTableFields{}, parent);
  _table->setObjectName(_f.listKey + QStringLiteral("-table"));
  return _table;
}

void ListScreen::_start(QWidget *body) {
  _frame->setBody(body);
  // The slice watches the locale, the online flag and the session, and calls _update when any of
  // them changes.
  _slice = std::make_unique<StateSlice<Watched>>(
      this, _state,
      [](const AppState &s) {
        return Watched{s.locale(), s.isOnline(), s.sessionHandle()};
      },
      [this](const Watched &) { _update(); });
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  _update();
  // With loadOnShow, the first load waits for showEvent.
  if (_f.loadOnShow) return;
  _loadStarted = true;
  fireAndForget(_load(), _f.listName + QStringLiteral(" load"));
}

std::optional<QString> ListScreen::_lockText() const {
  // The lock notice is shown only to users who may create. Others get no notice, just as they get
  // no add controls.
  if (!_mayCreate()) return std::nullopt;
  return _addBlock();
}

bool ListScreen::_may(const QString &permission) const {
  const auto &session = _state.sessionHandle();
  // Without a session, no permission is held.
  return session && session->can(permission);
}

QString ListScreen::_writePermission(const QString &stem, const QString &method) {
  // POST maps to .create, PUT to .edit, and every other method to .delete. E.g. the stem
  // "branches" with "PUT" gives "branches.edit".
  return stem + (method == u"POST"  ? QStringLiteral(".create")
                 : method == u"PUT" ? QStringLiteral(".edit")
                                    : QStringLiteral(".delete"));
}

std::optional<QString> ListScreen::_demoOrPermissionBlock(const QString &method,
                                                          const QString &path,
                                                          const std::optional<QString> &permission,
                                                          const BilingualText &demoText,
                                                          const BilingualText &noPermission) const {
  // The demo refusal is checked first and wins over a missing permission. The no-permission text
  // takes the permission's name as %1.
  if (!_state.demoMayWrite(method, path)) return _state.bilingual(demoText);
  if (permission && !_may(*permission)) return _state.bilingual(noPermission).arg(*permission);
  return std::nullopt;
}

QString ListScreen::_permissionStem() const {
  // An empty permissionKey falls back to listKey.
  return _f.permissionKey.isEmpty() ? _f.listKey : _f.permissionKey;
}

bool ListScreen::_mayCreate() const { return _may(_permissionStem() + QStringLiteral(".create")); }
bool ListScreen::_mayEdit() const { return _may(_permissionStem() + QStringLiteral(".edit")); }
bool ListScreen::_mayDelete() const { return _may(_permissionStem() + QStringLiteral(".delete")); }

void ListScreen::_take(Json reply) { _setRows(jsonRows(std::move(reply))); }

// By default there is no worker step, so _load calls _take on the GUI thread. A subclass that
// returns a function gets it run on the decode worker, and the Keep it returns is then run back
// here.
std::function<ListScreen::Keep()> ListScreen::_takeOnWorker(Json &) { return {}; }

void ListScreen::_setRows(Json rows) { _setRows(std::make_shared<const Json>(std::move(rows))); }

void ListScreen::_setRows(std::shared_ptr<const Json> rows) {
  // A null argument becomes an empty array, so _rows is never null; _update, _mayExport and
  // _tableBasics dereference it.
  if (!rows) rows = std::make_shared<const Json>(Json::array());
  DecodeWorker::shared().release(std::exchange(_rows, std::move(rows)));
}

void ListScreen::setSelected(QSet<RowId> selected) {
  // An equal set changes nothing. Otherwise the generation bump makes the table snapshot in
  // _update differ, and the table is rebuilt.
  if (selected == _selected) return;
  _selected = std::move(selected);
  ++_selectionGeneration;
  _update();
}

QCoro::Task<> ListScreen::_load() {
  QPointer<ListScreen> self(this);
  // Each load takes a new generation. A result whose generation is no longer current is dropped,
  // so only the latest load's rows and error are kept.
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  ListRead read = co_await _read();
  // The screen may have been destroyed during the read, so self is checked before any member is
  // touched.
  if (!self || generation != self->_loadGeneration) co_return;
  if (read.failure.isNull()) {
    if (std::function<Keep()> work = _takeOnWorker(read.reply)) {
      Keep keep = co_await DecodeWorker::shared().run(std::move(work));
      if (!self || generation != self->_loadGeneration) co_return;
      // An empty Keep changes nothing.
      if (keep) keep();
    } else {
      _take(std::move(read.reply));
    }
  } else if (read.takeOnFailure) {
    _take(std::move(read.reply));
  }
  // A successful load clears the error, so the panel hides after a good reload.
  if (read.failure.isNull())
    _error.reset();
  else
    _error = read.failure;
  _loading = false;
  // Only loads that were not superseded reach this point, so _loads counts those, failed ones
  // included.
  ++_loads;
  _update();
}

QString ListScreen::_addKeyOf(const QString &whole, const QString &suffix) const {
  // An explicit key wins. Otherwise the key is the add stem (or itemKey) plus the suffix, e.g.
  // itemKey "branch" with "-fab" gives "branch-fab".
  if (!whole.isEmpty()) return whole;
  return (_f.addStem.isEmpty() ? _f.itemKey : _f.addStem) + suffix;
}

QPushButton *ListScreen::_addButton(const QString &key, bool header) {
  QPointer<ListScreen> self(this);
  auto *button =
      new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary), _state.bilingual(_f.addText));
  button->setObjectName(key);
  setButtonKind(button, ButtonKind::primary);
  // The header button calls _headerAdd, and every other add button calls _add.
  connect(button, &QPushButton::clicked, this, [self, header] {
    if (!self) return;
    if (header)
      self->_headerAdd();
    else
      self->_add();
  });
  return button;
}

ListScreen::AddPlaces ListScreen::_addPlaces() const {
  AddPlaces places;
  places.lock = _lockText();
  if (!_mayCreate()) return places;
  const auto block = _addBlock();
  // The header button appears only when the screen asks for one and the window is at least the
  // addFrom size.
  places.header = _f.headerAdd && isAtLeast(this, _f.addFrom);
  places.headerEnabled = !block;
  // With addShowsBlock, the floating button is hidden while adding is blocked; otherwise it stays
  // visible but disabled.
  places.fab = !(_f.addShowsBlock && block);
  places.fabEnabled = !block;
  places.emptyTable = !block;
  return places;
}

// Export is refused only when the screen needs rows for it and none are loaded.
bool ListScreen::_mayExport() const { return !(_f.exportNeedsRows && _rows->empty()); }

std::function<void()> ListScreen::_backAction() {
  Navigator *navigator = Navigator::of(this);
  // A back action exists only while this screen is on a navigator's page stack. It pops the screen
  // only if the screen still exists and still has a navigator.
  if (!navigator || !navigator->pages().contains(this)) return {};
  QPointer<ListScreen> self(this);
  return [self] {
    if (!self) return;
    if (Navigator *n = Navigator::of(self)) n->popPage(self);
  };
}

QWidget *ListScreen::_buildHeader() {
  PageHeader::Fields fields = _headerTexts();
  QPointer<ListScreen> self(this);
  if (_offersExport()) {
    auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                         _state.bilingual(_f.exportText));
    exportButton->setObjectName(_f.exportKey.isEmpty() ? _f.itemKey + QStringLiteral("-export")
                                                       : _f.exportKey);
    setButtonKind(exportButton, ButtonKind::outlined);
    // The enabled state is fixed when the header is built. exporting and the export check are in
    // the header snapshot, so a change in either rebuilds the header.
    exportButton->setEnabled(!exporting() && _mayExport());
    const QString exportName = _f.listName + QStringLiteral(" export");
    connect(exportButton, &QPushButton::clicked, this, [self, exportName] {
      // Both conditions are checked again on click, because the header may not yet reflect the
      // latest state.
      if (self && !self->exporting() && self->_mayExport())
        fireAndForget(self->_export(), exportName);
    });
    fields.actions << exportButton;
  }
  fields.actions << _headerActions();
  const AddPlaces places = _addPlaces();
  if (places.header) {
    QPushButton *create = _addButton(_addKeyOf(_f.addKey, u'-' + _f.addWord), true);
    create->setEnabled(places.headerEnabled);
    // With addShowsBlock, the disabled button's tooltip explains the POST block.
    if (_f.addShowsBlock && !places.headerEnabled)
      create->setToolTip(writeBlock(QStringLiteral("POST")).value_or(QString()));
    fields.actions << create;
  }
  if (std::function<void()> back = _backAction()) fields.onBack = std::move(back);
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(_f.listKey + QStringLiteral("-header"));
  return header;
}

void ListScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto &session = _state.sessionHandle();
  // The session's address stands for its identity, so a new session changes the table snapshot and
  // rebuilds the table.
  const auto sessionId = reinterpret_cast<std::uintptr_t>(session.get());
  const auto createBlock = _addBlock();
  const Json blockJson = createBlock ? Json(createBlock->toStdString()) : Json();
  const AddPlaces places = _addPlaces();
  Navigator *navigator = Navigator::of(this);
  // Each part has a JSON snapshot of what its build reads, and the part is rebuilt only when the
  // snapshot differs from the last one shown. E.g. when exporting turns true, only the header is
  // rebuilt, with its Export button disabled.
  const Json header{{"locale", locale},
                    {"own", _headerInputs()},
                    {"exports", _offersExport()},
                    {"exporting", exporting()},
                    {"export", _mayExport()},
                    {"create", places.header},
                    {"createEnabled", places.headerEnabled},
                    {"block", blockJson},
                    {"back", navigator && navigator->pages().contains(this)}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }

  // With errorPanel off, nullopt is passed, so the panel stays hidden whatever the load's failure.
  _frame->showError(_f.errorPanel ? _error : std::nullopt);

  const std::optional<QString> &lock = places.lock;
  const Json own = _stripInputs();
  const Json strip{
      {"locale", locale}, {"lock", lock ? Json(lock->toStdString()) : Json()}, {"own", own}};
  if (strip != _stripShown) {
    // The is_object check avoids indexing a snapshot that was never set. The after-error strips
    // are set again when the screen has its own strip inputs now or had them last time, so turning
    // them off clears the strips.
    const bool hadOwn = _stripShown.is_object() && !_stripShown["own"].is_null();
    _stripShown = strip;
    QList<QWidget *> strips;
    if (lock) {
      QWidget *notice = lockNotice(*lock);
      notice->setObjectName(_f.lockKey.isEmpty() ? _f.listKey + QStringLiteral("-lock-notice")
                                                 : _f.lockKey);
      strips << notice;
    }
    // The lock notice goes first, followed by the screen's own before-error strips.
    strips << _strips(ListPage::StripPlace::beforeError);
    _frame->setStrips(strips, ListPage::StripPlace::beforeError);
    if (!own.is_null() || hadOwn) _frame->setStrips(_strips(ListPage::StripPlace::afterError));
  }

  // The rows by identity: a load replaces them, so a deep compare is never needed.
  const auto rowsId = reinterpret_cast<std::uintptr_t>(_rows.get());
  const Json table{{"locale", locale},
                   {"rows", rowsId},
                   {"own", _tableInputs()},
                   {"loading", _loading && _rows->empty()},
                   {"session", sessionId},
                   {"block", blockJson},
                   {"selection", _selectionGeneration},
                   {"bulk", _bulkDeleting}};
  if (table != _tableShown) {
    _tableShown = table;
    _setTableFields();
  }

  const Json fab{{"locale", locale}, {"create", places.fab}, {"enabled", places.fabEnabled}};
  if (fab != _fabShown) {
    _fabShown = fab;
    if (places.fab) {
      QPointer<ListScreen> self(this);
      _frame->setFab(_state.bilingual(_f.addText), _addKeyOf(_f.fabKey, QStringLiteral("-fab")),
                     [self] {
                       if (self) self->_add();
                     });
      // A new button is enabled or disabled right after it is created.
      if (Fab *button = _frame->fab()) button->setEnabled(places.fabEnabled);
    } else {
      _frame->clearFab();
    }
  }
  // _updateParts runs on every call, without a snapshot check.
  _updateParts();
}

AdminDataTableFields ListScreen::_tableBasics() {
  AdminDataTableFields fields = _tableBasics(Json::array());
  // The rows go in as the shared pointer, while the rows field stays an empty array.
  fields.sharedRows = _rows;
  return fields;
}

AdminDataTableFields ListScreen::_tableBasics(const Json &rows) {
  QPointer<ListScreen> self(this);
  AdminDataTableFields fields;
  fields.rows = rows;
  fields.loading = _loading && _rows->empty();
  fields.rowId = _f.rowId;
  // Row actions are offered only to users who may edit or delete.
  if (_mayEdit() || _mayDelete())
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  // Tapping a row opens the edit form, unless a PUT block exists and blockedEditDisabled is set.
  if (_mayEdit() && !(_f.blockedEditDisabled && writeBlock(QStringLiteral("PUT")))) {
    const QString formName = _f.itemName + QStringLiteral(" form");
    fields.onRowTap = [self, formName](const Json &row) {
      if (self) fireAndForget(self->_openForm(row), formName);
    };
  }
  fields.searchable = true;
  // The table shows 15 rows per page.
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_card(row, actions) : nullptr;
  };
  // The empty table offers an add button only while adding is not blocked.
  if (_addPlaces().emptyTable) {
    const QString key = _addKeyOf(_f.emptyAddKey, QStringLiteral("-empty-") + _f.addWord);
    fields.emptyAction = [self, key]() -> QWidget * {
      return self ? self->_addButton(key) : nullptr;
    };
  }
  if (_bulkDelete()) {
    DataTableSelection selection;
    selection.selected = _selected;
    // The table shows its own ticks; only a change from outside rebuilds it.
    selection.onChanged = [self](const QSet<RowId> &selected) {
      // No _update is called here, because the table already shows the ticks and a generation bump
      // would rebuild it.
      if (self) self->_selected = selected;
    };
    selection.actions = [self](const QList<Json> &rows) {
      return self ? self->_selectionActions(rows) : QList<QWidget *>{};
    };
    fields.selection = std::move(selection);
  }
  return fields;
}

QList<QWidget *> ListScreen::_selectionActions(const QList<Json> &rows) {
  const std::optional<BulkDelete> bulk = _bulkDelete();
  if (!bulk || !_mayDelete()) return {};
  QPointer<ListScreen> self(this);
  auto *button = new DangerButton;
  button->setIcon(kitIcon(KitIcon::bin, ColorRole::onPrimary));
  button->setText(bulk->buttonText(int(rows.size())));
  button->setObjectName(bulk->key);
  // The button is disabled with no rows selected, with a block, or while a bulk delete runs.
  button->setEnabled(!rows.isEmpty() && !bulk->block && !_bulkDeleting);
  if (bulk->block) button->setToolTip(*bulk->block);
  const QString name = _f.listName + QStringLiteral(" bulk delete");
  connect(button, &QPushButton::clicked, this, [self, rows, name] {
    if (self) fireAndForget(self->_deleteSelected(rows), name);
  });
  return {button};
}

QCoro::Task<> ListScreen::_deleteSelected(QList<Json> rows) {
  const std::optional<BulkDelete> bulk = _bulkDelete();
  if (!bulk || rows.isEmpty() || _bulkDeleting) co_return;
  QPointer<ListScreen> self(this);
  AppState &state = _state;
  // deleted is shared with the dialog's action, so it tells whether a delete succeeded once the
  // dialog returns; confirmed is not used.
  auto deleted = std::make_shared<bool>(false);
  ConfirmDialog::Action action = [self, rows, deleted] {
    return listScreenRunBulkDelete(self, rows, deleted);
  };
  const bool confirmed = co_await showConfirmDialog(this, state, state.bilingual(bulk->title),
                                                    state.bilingual(bulk->message).arg(rows.size()),
                                                    state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  if (!self) co_return;
  // The reload once the question is gone; the button stays off until it ends.
  if (*deleted) co_await _load();
  // This resets the busy flag that _runBulkDelete set, after either success or failure. The reload
  // comes first, so the button stays disabled until fresh rows are in.
  if (!self || !_bulkDeleting) co_return;
  _bulkDeleting = false;
  _update();
}

QCoro::Task<bool> ListScreen::_runBulkDelete(QList<Json> rows) {
  const std::optional<BulkDelete> bulk = _bulkDelete();
  if (!bulk || _bulkDeleting) co_return false;
  QPointer<ListScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  // The busy state is set and shown before the send; _deleteSelected clears it.
  _bulkDeleting = true;
  _update();
  std::optional<qint64> deleted;
  QString failure;
  try {
    deleted = co_await bulk->send(std::move(rows));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // A thrown error and an empty result both count as failure. The messenger was taken before the
  // wait, so the snack still reaches the screen's message area.
  if (!deleted) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return false;
  }
  // The selection is cleared only if the screen still exists, and the generation bump rebuilds the
  // table without ticks.
  if (self) {
    _selected.clear();
    ++_selectionGeneration;
  }
  showSnackOn(messenger, state.bilingual(bulk->doneText).arg(*deleted));
  co_return true;
}

QList<QWidget *> ListScreen::_rowActions(const Json &row) {
  QPointer<ListScreen> self(this);
  const QString id = _f.rowId(row);
  QList<QWidget *> actions;
  if (_mayEdit()) {
    const QString formName = _f.itemName + QStringLiteral(" form");
    const std::optional<QString> refusal =
        _f.blockedEditDisabled ? writeBlock(QStringLiteral("PUT")) : std::nullopt;
    std::function<void()> edit = [self, row, formName] {
      if (self) fireAndForget(self->_openForm(row), formName);
    };
    actions << rowActionButton(
        kitIcon(KitIcon::pencil, ColorRole::onSurface), _f.itemKey + QStringLiteral("-edit-") + id,
        refusal.value_or(_editTip(row)), refusal ? std::function<void()>{} : std::move(edit));
  }
  if (_mayDelete()) {
    const QString deleteName = _f.itemName + QStringLiteral(" delete");
    actions << rowDeleteButton(_state, _f.itemKey + QStringLiteral("-delete-") + id,
                               writeBlock(QStringLiteral("DELETE")), [self, row, deleteName] {
                                 if (self) fireAndForget(self->_confirmDelete(row), deleteName);
                               });
  }
  return actions;
}

QCoro::Task<bool> ListScreen::_delete(Json row) {
  QPointer<ListScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  std::function<QCoro::Task<>()> reload = [self] { return self->_load(); };
  const bool deleted = co_await deleteRowNow(state, self, _f.rowPath(row), _f.rowName(row),
                                             messenger, std::move(reload));
  co_return deleted;
}

QCoro::Task<bool> ListScreen::_putRowChange(Json row, Json change) {
  QPointer<ListScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  QString failure;
  try {
    co_await sendRowWrite(state, _f.rowPath(row), std::move(change), QStringLiteral("PUT"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // A screen destroyed during the send returns false and shows no snack, even on failure.
  if (!self) co_return false;
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return false;
  }
  // After a successful send, the rows are reloaded before true is returned.
  co_await self->_load();
  co_return true;
}

QString ListScreen::_deleteMessage(const Json &row) const {
  Q_UNUSED(row);
  return _state.bilingual(_f.deleteMessage);
}

QString ListScreen::_editTip(const Json &row) const {
  Q_UNUSED(row);
  return _state.bilingual(_f.editText);
}

QCoro::Task<bool> ListScreen::_confirmDelete(Json row) {
  QPointer<ListScreen> self(this);
  AppState &state = _state;
  auto deleted = std::make_shared<bool>(false);
  ConfirmDialog::Action action = [self, row, deleted] {
    return listScreenRunDelete(self, row, deleted);
  };
  const bool confirmed =
      co_await showConfirmDialog(this, state, state.bilingual(_f.deleteTitle), _deleteMessage(row),
                                 state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  // The result is true only when the confirmed action ran and the delete succeeded; a cancel
  // leaves it false.
  co_return *deleted;
}

void ListScreen::_add() {
  // On a POST block, the explained mode shows the block as a snack. Only the lockedForm mode goes
  // on to open the form; every other mode stops here.
  if (const auto block = writeBlock(QStringLiteral("POST"))) {
    if (_f.blockedAdd == Fields::BlockedAdd::explained) showSnack(this, *block);
    if (_f.blockedAdd != Fields::BlockedAdd::lockedForm) return;
  }
  fireAndForget(_openForm(std::nullopt), _f.itemName + QStringLiteral(" form"));
}

std::optional<QString> ListScreen::_addBlock() const {
  // Only the disabled mode turns a POST block into a disabled add; the other modes deal with the
  // block when add is pressed, in _add.
  if (_f.blockedAdd != Fields::BlockedAdd::disabled) return std::nullopt;
  return writeBlock(QStringLiteral("POST"));
}

void ListScreen::_saved(const QString &message) {
  showSnack(this, message);
  // The snack is shown first, and then a reload starts without waiting for it.
  fireAndForget(_load(), _f.listName + QStringLiteral(" load"));
}

QCoro::Task<> ListScreen::_exportCsv(QString stem, std::function<QString()> text,
                                     ExportTextOn textOn) {
  // The file name is made from the stem and the current date from Clock.
  co_await _exportCsvAs(exportFileName(stem, Clock::now().date()), std::move(text), textOn);
}

QCoro::Task<> ListScreen::_exportCsvAs(QString fileName, std::function<QString()> text,
                                       ExportTextOn textOn) {
  QPointer<ListScreen> self(this);
  // The flag itself is ignored, because _update reads exporting() on its own.
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, _state, fileName, std::move(text), std::move(busyChanged), textOn);
  Q_UNUSED(outcome);
}

ListScreen::FormParts ListScreen::_formParts(const std::optional<Json> &editing,
                                             const BilingualText &created,
                                             const BilingualText &updated) {
  QPointer<ListScreen> self(this);
  const bool edit = editing.has_value();
  FormParts parts;
  // An edit form is locked by a PUT block, a new item's form by a POST block.
  parts.locked = writeBlock(edit ? QStringLiteral("PUT") : QStringLiteral("POST"));
  if (edit && _mayDelete()) {
    const Json row = *editing;
    parts.deleteEnabled = !writeBlock(QStringLiteral("DELETE"));
    // Without formDeleteAsks, the form deletes at once. With it, the form asks first, and while
    // DELETE is blocked it offers delete only if formDeleteWhenRefused is set. A destroyed screen
    // gives nothingDone.
    if (!_f.formDeleteAsks)
      parts.onDelete = [self, row] { return self ? self->_delete(row) : nothingDone(); };
    else if (parts.deleteEnabled || _f.formDeleteWhenRefused)
      parts.onDelete = [self, row] { return self ? self->_confirmDelete(row) : nothingDone(); };
  }
  parts.done = _state.bilingual(edit ? updated : created);
  const QString done = parts.done;
  const bool reports = _f.sheetReports;
  const QString loadName = _f.listName + QStringLiteral(" load");
  // This handles a save that finishes after the form has closed. Screens whose sheet reports its
  // own result only reload; the others show "done · name" and reload.
  parts.onLateSuccess = [self, done, reports, loadName](const QString &name) {
    if (!self) return;
    if (reports)
      fireAndForget(self->_load(), loadName);
    else
      self->_saved(done + QStringLiteral(" · ") + name);
  };
  return parts;
}

void ListScreen::_formClosed(const FormParts &parts, const std::optional<QString> &name) {
  // Without a name, nothing was saved, so nothing is reported or reloaded.
  if (!name) return;
  if (_f.sheetReports)
    fireAndForget(_load(), _f.listName + QStringLiteral(" load"));
  else
    _saved(parts.done + QStringLiteral(" · ") + *name);
}

QCoro::Task<bool> ListScreen::_formSaved(FormParts parts, std::optional<QString> name) {
  if (!name) co_return false;
  // Unlike _formClosed, this waits for the reload to finish before returning true.
  if (!_f.sheetReports) showSnack(this, parts.done + QStringLiteral(" · ") + *name);
  co_await _load();
  co_return true;
}

QCoro::Task<> ListScreen::_formClosedReload(FormParts parts, std::optional<QString> name) {
  if (!name) co_return;
  // The snack is shown whatever sheetReports says, and the reload is awaited.
  showSnack(this, parts.done + QStringLiteral(" · ") + *name);
  co_await _load();
}

} // namespace kordal

#include "moc_ui_list_screen.cpp"
