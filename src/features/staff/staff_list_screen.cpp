/*
 * Builds the shared staff list screen. staffReadAll starts several page reads together and merges
 * their rows into one reply. StaffListScreen turns a permission stem and a write path into the
 * create, edit and delete gates, the write refusals, and the record form's lock and Delete button.
 * The body puts a figure slot above the table; _staffBody must run before _setFigures puts widgets
 * into that slot. Forms open through _openForm into the overridable _openRecordForm, and deferred
 * work holds the screen through QPointer so it does nothing once the screen is gone.
 */
#include "features/staff/staff_list_screen.h"

#include "core/async.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_fields.h"
#include "ui/ui_data_table.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_theme.h"

#include <QVBoxLayout>

#include <vector>

namespace kordal {

QCoro::Task<ListRead> staffReadAll(AppState &state, QList<StaffRead> reads, bool firstDecides) {
  // Every read starts before the first is awaited.
  std::vector<QCoro::Task<PageRead>> tasks;
  for (const StaffRead &read : reads) tasks.push_back(readForPage(state, read.cacheKey, read.path));
  ListRead result;
  result.takeOnFailure = !firstDecides;
  result.reply = Json::object();
  for (qsizetype i = 0; i < reads.size(); ++i) {
    const PageRead page = co_await tasks[static_cast<std::size_t>(i)];
    // With firstDecides, only index 0 may set the failure and takeOnFailure is false; otherwise
    // any read may. Example, reads A and B where B fails: with firstDecides there is no failure
    // and B is []; without it, B's failure is named, B is [] and the reply is still taken.
    const bool counts = !firstDecides || i == 0;
    // isNull keeps the earliest counted failure in read order, not the first one to finish.
    if (page.failure && counts && result.failure.isNull()) result.failure = *page.failure;
    // A failed read still writes its name, as an empty array, so every requested name appears in
    // the reply; rows() only sees successful replies.
    result.reply[reads[i].name] = page.failure ? Json::array() : reads[i].rows(page.reply);
  }
  co_return result;
}

StaffListScreen::StaffListScreen(AppState &state, Fields fields, QString permissions,
                                 QString writePath, QWidget *parent)
    : ListScreen(state, fields, parent), _formName(fields.itemName + QStringLiteral(" form")),
      _loadName(fields.listName + QStringLiteral(" load")), _permissions(std::move(permissions)),
      _writePath(std::move(writePath)) {}

StaffListScreen::~StaffListScreen() = default;

// An empty stem denies each of the three actions without asking _may.
bool StaffListScreen::_mayCreate() const {
  return !_permissions.isEmpty() && _may(_permissions + QStringLiteral(".create"));
}
bool StaffListScreen::_mayEdit() const {
  return !_permissions.isEmpty() && _may(_permissions + QStringLiteral(".edit"));
}
bool StaffListScreen::_mayDelete() const {
  return !_permissions.isEmpty() && _may(_permissions + QStringLiteral(".delete"));
}

std::optional<QString> StaffListScreen::writeBlock(const QString &method) const {
  return _writeBlockAt(method, _writePath);
}

QCoro::Task<> StaffListScreen::_openForm(std::optional<Json> editing) {
  const bool saved = co_await _openRecordForm(std::move(editing));
  Q_UNUSED(saved);
}

QCoro::Task<bool> StaffListScreen::_openRecordForm(std::optional<Json> editing) {
  Q_UNUSED(editing);
  co_return false;
}

std::optional<QString> StaffListScreen::_writeBlockAt(const QString &method,
                                                      const QString &path) const {
  // Any method other than POST or PUT is checked against the .delete permission, whatever its
  // name.
  const QString action = method == u"POST"  ? QStringLiteral(".create")
                         : method == u"PUT" ? QStringLiteral(".edit")
                                            : QStringLiteral(".delete");
  return staff::staffWriteBlock(_state, method, path, _permissions + action);
}

StaffListScreen::RecordForm StaffListScreen::_recordForm(const std::optional<Json> &editing,
                                                         const QString &path, bool deletable) {
  RecordForm form;
  form.locked = _writeBlockAt(editing ? QStringLiteral("PUT") : QStringLiteral("POST"), path);
  if (editing && deletable) {
    // The callback can outlive the screen; when it has, it returns nothingDone() instead of
    // touching it. The row is copied, so the callback does not depend on editing staying alive.
    QPointer<StaffListScreen> self(this);
    const Json row = *editing;
    form.onDelete = [self, row] { return self ? self->_confirmDelete(row) : nothingDone(); };
    form.deleteBlock = _writeBlockAt(QStringLiteral("DELETE"), path);
  }
  return form;
}

std::function<void()> StaffListScreen::_reloadLater() {
  QPointer<StaffListScreen> self(this);
  // The name is copied into the closure, so it is not read through self.
  return [self, name = _loadName] {
    if (self) fireAndForget(self->_load(), name);
  };
}

void StaffListScreen::_showTable(AdminDataTableFields fields, const BilingualText &emptyTitle,
                                 const BilingualText &emptyMessage) {
  // The texts are resolved in the current language at the moment the table is filled.
  fields.emptyTitle = _state.bilingual(emptyTitle);
  fields.emptyMessage = _state.bilingual(emptyMessage);
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

QWidget *StaffListScreen::_staffBody(QWidget *table) {
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  _figureSlot = new QVBoxLayout;
  _figureSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_figureSlot);
  column->addWidget(table);
  return body;
}

void StaffListScreen::_setFigures(QWidget *figures) {
  // The previous widget is deleted before the slot takes the new one, so at most one figure widget
  // is shown. A non-null widget needs _figureSlot, which only _staffBody creates.
  delete _figureWidget;
  _figureWidget = figures;
  if (figures) _figureSlot->addWidget(figures);
}

ListScreen::AddPlaces StaffListScreen::_addPlaces() const {
  AddPlaces places;
  if (!_mayCreate()) return places;
  // Without create permission every place keeps its default. With it, the header button shows only
  // at expanded window size, and the floating and empty-table ones show at any size.
  places.header = isAtLeast(this, WindowSize::expanded);
  places.headerEnabled = true;
  places.fab = true;
  places.fabEnabled = true;
  places.emptyTable = true;
  return places;
}

void StaffListScreen::_add() { fireAndForget(_openForm(std::nullopt), _formName); }

void StaffListScreen::_headerAdd() {
  // Only the header path checks the refusal before opening; _add opens the form without checking.
  if (const auto block = writeBlock(QStringLiteral("POST"))) {
    showSnack(this, *block);
    return;
  }
  _add();
}

Json StaffListScreen::_stripInputs() const { return Json{{"online", _state.isOnline()}}; }

QList<QWidget *> StaffListScreen::_strips(ListPage::StripPlace place) {
  // The notice appears only below the error panel and only while offline, and a new widget is
  // built on each call.
  if (place != ListPage::StripPlace::afterError || _state.isOnline()) return {};
  return {new StaffOfflineNotice(_state)};
}

} // namespace kordal

#include "moc_staff_list_screen.cpp"
