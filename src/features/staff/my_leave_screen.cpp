/*
 * Shows the signed-in user's own leave. One read of the "me" endpoint returns the leave types, the
 * balances and the applications; _take stores the first two and hands the applications to the base
 * list screen as rows. _updateParts rebuilds the no-types notice and the balance grid only when
 * their inputs change, comparing each against a stored Json snapshot. Pending applications get a
 * cancel button that opens a confirmation, whose action posts the cancel, reloads and shows a
 * message. Adding opens the apply sheet and reloads after a send, and the CSV export uses the same
 * columns as the table.
 */
#include "features/staff/my_leave_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/staff/leave_sheets.h"
#include "features/staff/leave_texts.h"
#include "features/staff/model/leave_model.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_fields.h"
#include "features/staff/staff_texts.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

const QString kMyLeavePath = QStringLiteral("/api/tenant/leaves/me");
const QString kMyLeaveApplyPath = QStringLiteral("/api/tenant/leaves/apply");

// Builds the path from the application's leave id; id 42 gives "/api/tenant/leaves/42/cancel".
QString myLeaveCancelPath(const Json &row) {
  return QStringLiteral("/api/tenant/leaves/") + QString::number(staff::leaveId(row)) +
         QStringLiteral("/cancel");
}

// An application without a note shows "-", both in the table cell and in the CSV value.
QString myLeaveNoteText(const Json &row) {
  return staff::myLeaveNote(row).value_or(QStringLiteral("-"));
}

// The cancel the confirmation runs: the request, the reload, then the message.
QCoro::Task<> cancelMyLeaveNow(AppState &state, QPointer<MyLeaveScreen> screen, Json row,
                               Messenger messenger, std::shared_ptr<bool> cancelled) {
  // Stays a null string when the request succeeds; the catch only records the text so the snack is
  // shown outside it.
  QString failure;
  try {
    co_await sendRowWrite(state, myLeaveCancelPath(row), Json::object(), QStringLiteral("POST"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // On failure only the error snack appears: no reload runs and the shared flag stays false, so
  // _cancel returns false.
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return;
  }
  *cancelled = true;
  // The QPointer turns null if the screen was destroyed while the request was pending; the reload
  // and the message are then skipped.
  if (!screen) co_return;
  co_await screen->_load();
  // Checked again because the screen can also be destroyed while the reload is awaited; the
  // messenger was captured before the dialog opened.
  if (screen) showSnackOn(messenger, state.bilingual(LeaveText::applicationCancelled));
}

} // namespace

// Each column gives a widget for the table and a Json value for the export, so both show the same
// text.
QList<AdminColumn> myLeaveColumns(const staff::StaffWords &w, const QMap<qint64, QString> &types) {
  QList<AdminColumn> columns;

  AdminColumn type;
  type.key = QStringLiteral("type");
  type.label = w(LeaveText::leaveType);
  // The types map is captured by value, so the lambdas stay valid after the caller's map is gone.
  type.cell = [types](const Json &row) -> QWidget * {
    return staff::textLine(staff::myLeaveTypeName(row, types), TextSize::bodyMedium, 600,
                           ColorRole::onSurface);
  };
  type.value = [types](const Json &row) {
    return Json(staff::myLeaveTypeName(row, types).toStdString());
  };
  type.flex = 2;
  columns << type;

  // The dates, days and status columns come from shared staff helpers rather than being built
  // here.
  columns << staff::leaveDatesColumn(w);
  columns << staff::leaveDaysColumn(w);

  columns << staff::leaveStatusColumn(w);

  AdminColumn note;
  note.key = QStringLiteral("note");
  note.label = w(LeaveText::note);
  note.cell = [](const Json &row) -> QWidget * {
    return staff::mutedCellText(myLeaveNoteText(row));
  };
  note.value = [](const Json &row) { return Json(myLeaveNoteText(row).toStdString()); };
  note.flex = 2;
  columns << note;
  return columns;
}

namespace {

// The row id is the leave id as text, so id 42 gives "42"; exportNeedsRows is set on the fields.
ListScreen::Fields myLeaveListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("my-leave");
  f.listKey = QStringLiteral("my-leave");
  f.listName = QStringLiteral("My leave");
  f.itemName = QStringLiteral("Leave apply");
  f.addText = LeaveText::applyForLeave;
  f.addWord = QStringLiteral("apply");
  f.exportText = StaffText::exportCsv;
  f.exportNeedsRows = true;
  f.rowId = [](const Json &row) { return QString::number(staff::leaveId(row)); };
  return f;
}

} // namespace

// The apply path is passed to the base as the write path, the same path writeBlock and _openApply
// check.
MyLeaveScreen::MyLeaveScreen(AppState &state, QWidget *parent)
    : StaffListScreen(state, myLeaveListFields(), QString(), kMyLeaveApplyPath, parent) {
  setObjectName(QStringLiteral("my-leave-screen"));
  // The notice of no leave types stands above the balances.
  QWidget *body = _staffBody(_makeTable());
  _noticeSlot = new QVBoxLayout;
  _noticeSlot->setContentsMargins(0, 0, 0, 0);
  static_cast<QVBoxLayout *>(body->layout())->insertLayout(0, _noticeSlot);
  _start(body);
}

MyLeaveScreen::~MyLeaveScreen() = default;

// The key includes the user id, so cached reads are kept apart per user; user 7 gives
// "leaves-me~7", and with no session the key is "leaves-me~0".
QString MyLeaveScreen::cacheKey() const {
  const auto &session = _state.sessionHandle();
  return QStringLiteral("leaves-me~") + QString::number(session ? session->user.id : 0);
}

std::optional<QString> MyLeaveScreen::writeBlock(const QString &method) const {
  return staff::staffWriteBlock(_state, method, kMyLeaveApplyPath);
}

// With no leave types, the floating button and the empty-table button are hidden. On expanded
// windows the header button is still shown but stays disabled until loading ends with at least one
// type.
ListScreen::AddPlaces MyLeaveScreen::_addPlaces() const {
  // Everyone may apply: the header's button waits for the types, the others need them.
  AddPlaces places;
  places.header = isAtLeast(this, WindowSize::expanded);
  places.headerEnabled = !loading() && !_types.empty();
  places.fab = !_types.empty();
  places.fabEnabled = true;
  places.emptyTable = !_types.empty();
  return places;
}

void MyLeaveScreen::_headerAdd() { _add(); }

PageHeader::Fields MyLeaveScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(LeaveText::myLeaveTitle);
  fields.subtitle = _state.bilingual(LeaveText::myLeaveSubtitle);
  fields.icon = KitIcon::dateRange;
  return fields;
}

// The only input given is the loading flag, which the header button's enabled state reads.
Json MyLeaveScreen::_headerInputs() const { return Json(loading()); }

// Builds one card per balance. Used 3 of 10 allowed gives "3 / 10" plus the days unit; an allowed
// value of 0 or less shows "∞". The hint is the remaining days, or the no-limit text when there is
// none, followed by paid or unpaid. Cards are named my-leave-balance-0, -1, and so on.
QWidget *MyLeaveScreen::_buildGrid() {
  QList<StatCard *> cards;
  int index = 0;
  for (const Json &balance : jsonListRef(_balances)) {
    const double allowed = looseDouble(jsonAt(balance, "allowed"));
    const auto remaining = staff::leaveBalanceRemaining(balance);
    StatCard::Fields fields;
    fields.label = staff::employeeNameOf(balance);
    fields.value = numberText(looseDouble(jsonAt(balance, "used"))) + QStringLiteral(" / ") +
                   (allowed > 0 ? numberText(allowed) : QStringLiteral("∞")) + u' ' +
                   _state.bilingual(LeaveText::daysUnit);
    fields.hint =
        (remaining ? numberText(*remaining) + u' ' + _state.bilingual(LeaveText::remainingUnit)
                   : _state.bilingual(LeaveText::noYearlyLimit)) +
        QStringLiteral(" · ") +
        _state.bilingual(staff::myBalancePaid(balance) ? LeaveText::paid : LeaveText::unpaid);
    fields.icon = KitIcon::dateRange;
    fields.tone = StatusTone::primary;
    auto *card = new StatCard(std::move(fields));
    card->setObjectName(QStringLiteral("my-leave-balance-%1").arg(index++));
    cards << card;
  }
  // The figure card carries an icon row above its value, so it keeps the figure grid's height.
  return new StaffStatGrid(std::move(cards), 4, 134, 240);
}

// The notice is rebuilt when the locale or its shown flag changes; a locale switch while it is
// shown rebuilds it in the new language. The grid is rebuilt when the locale or the balances
// change, and it is removed when there are no balances.
void MyLeaveScreen::_updateParts() {
  const std::string locale = _state.locale().toStdString();
  const bool noTypes = !loading() && _types.empty();
  const Json notice{{"locale", locale}, {"shown", noTypes}};
  if (notice != _noticeShown) {
    _noticeShown = notice;
    // Deleting a null pointer does nothing, so the first pass and the no-notice case need no extra
    // check.
    delete _notice;
    _notice = nullptr;
    if (noTypes) {
      _notice = noticeStrip(kitIcon(KitIcon::infoOutline, ColorRole::onSurface),
                            _state.bilingual(LeaveText::noTypesConfigured));
      _notice->setObjectName(QStringLiteral("my-leave-no-types"));
      _noticeSlot->addWidget(_notice);
    }
  }

  const Json grid{{"locale", locale}, {"balances", _balances}};
  if (grid != _gridShown) {
    _gridShown = grid;
    _setFigures(_balances.empty() ? nullptr : _buildGrid());
  }
}

// The row-action lambda holds a QPointer, so a table that calls it after the screen is gone gets
// an empty list.
void MyLeaveScreen::_setTableFields() {
  QPointer<MyLeaveScreen> self(this);
  AdminDataTableFields fields = _tableBasics();
  fields.columns = myLeaveColumns(staff::StaffWords::of(_state), staff::idNameMap(_types));
  fields.rowActions = [self](const Json &row) {
    return self ? self->_rowActions(row) : QList<QWidget *>{};
  };
  fields.searchable = false;
  _showTable(std::move(fields), LeaveText::noApplicationsYet, LeaveText::noApplicationsYetMessage);
}

// Only pending applications get a cancel button. When a write block applies, the button gets no
// action and shows the block text in place of the cancel label.
QList<QWidget *> MyLeaveScreen::_rowActions(const Json &row) {
  if (staff::leaveStatusOf(row) != u"pending") return {};
  QPointer<MyLeaveScreen> self(this);
  const auto block = staff::staffWriteBlock(_state, QStringLiteral("POST"), myLeaveCancelPath(row));
  std::function<void()> cancel;
  if (!block)
    cancel = [self, row] {
      if (self) fireAndForget(self->_cancel(row), QStringLiteral("Leave cancel"));
    };
  QToolButton *button =
      rowActionButton(kitIcon(KitIcon::close, ColorRole::error),
                      QStringLiteral("my-leave-cancel-") + QString::number(staff::leaveId(row)),
                      block.value_or(_state.bilingual(LeaveText::cancelApplication)),
                      std::move(cancel), themeColor(ColorRole::error));
  return {button};
}

// The card shows the type, then the dates and days, e.g. "· 1" with the singular unit or "· 3"
// with the plural, then the status badge. The note line is added only when the application has a
// note.
QWidget *MyLeaveScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  const auto [card, column, top, texts] =
      staff::leaveCardParts(staff::myLeaveTypeName(row, staff::idNameMap(_types)));
  texts->addWidget(
      staff::textLine(staff::leaveDatesText(row) + QStringLiteral(" · ") +
                          numberText(staff::leaveDays(row)) + u' ' +
                          _state.bilingual(pluralOf(staff::leaveDays(row), LeaveText::dayUnit,
                                                    LeaveText::daysUnit)),
                      TextSize::bodySmall, 400, ColorRole::secondaryText, card));
  top->addLayout(texts, 1);
  top->addWidget(staff::leaveStatusBadge(_state, row, card), 0, Qt::AlignTop);
  column->addLayout(top);
  if (const auto note = staff::myLeaveNote(row))
    column->addWidget(
        staff::textLine(*note, TextSize::bodySmall, 400, ColorRole::secondaryText, card));
  addCardActions(column, card, actions);
  return card;
}

// A failed read is not thrown to the caller; its error text is stored in read.failure.
QCoro::Task<ListRead> MyLeaveScreen::_read() {
  ListRead read;
  try {
    read.reply = co_await _state.cachedRead(cacheKey(), kMyLeavePath);
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

// The reply is read as a map, and the types, balances and applications each come from their own
// key.
void MyLeaveScreen::_take(Json reply) {
  const Json answer = jsonMap(reply);
  _types = staff::mapsAt(answer, "types");
  _balances = staff::mapsAt(answer, "balances");
  _setRows(staff::mapsAt(answer, "applications"));
}

// Copies the words and types and takes the shared rows when called, so the job can run later on a
// worker without touching the screen.
std::function<QString()> MyLeaveScreen::_exportJob() const {
  return [w = staff::StaffWords::of(_state), types = _types, rows = sharedRows()] {
    return staff::staffCsv(w, myLeaveColumns(w, staff::idNameMap(types)), *rows,
                           w(LeaveText::myLeave));
  };
}

// Runs the same job right away on the calling thread.
QString MyLeaveScreen::exportText() { return _exportJob()(); }

QCoro::Task<> MyLeaveScreen::_export() {
  // Made on a worker from the words and the rows taken now.
  std::function<QString()> text = _exportJob();
  co_await _exportCsv(QStringLiteral("my_leave"), std::move(text), ExportTextOn::worker);
}

// The editing row is ignored: the form here always makes a new application.
QCoro::Task<> MyLeaveScreen::_openForm(std::optional<Json> editing) {
  Q_UNUSED(editing);
  const bool sent = co_await _openApply();
  Q_UNUSED(sent);
}

// The write lock is checked before the sheet opens and passed into it. The screen is checked
// through the QPointer after the await, before it reloads on a send.
QCoro::Task<bool> MyLeaveScreen::_openApply() {
  QPointer<MyLeaveScreen> self(this);
  AppState &state = _state;
  const std::optional<QString> locked =
      staff::staffWriteBlock(state, QStringLiteral("POST"), kMyLeaveApplyPath);
  std::function<void()> onLateSuccess = _reloadLater();
  const bool sent = co_await LeaveApplySheet::open(this, _balances, locked, state, _types,
                                                   std::move(onLateSuccess));
  if (sent && self) co_await self->_load();
  co_return sent;
}

// The confirm action sets the shared flag only after the cancel request succeeds. The result
// ignores the dialog's own answer, so declining, a failed request or a closed dialog all return
// false.
QCoro::Task<bool> MyLeaveScreen::_cancel(Json row) {
  const Messenger messenger = messengerOf(this);
  QPointer<MyLeaveScreen> self(this);
  AppState &state = _state;
  auto cancelled = std::make_shared<bool>(false);
  ConfirmDialog::Action action = [&state, self, row, messenger, cancelled] {
    return cancelMyLeaveNow(state, self, row, messenger, cancelled);
  };
  const bool confirmed =
      co_await showConfirmDialog(this, state, state.bilingual(StaffText::areYouSure),
                                 state.bilingual(LeaveText::cancelConfirm),
                                 state.bilingual(LeaveText::cancelApplication), action);
  Q_UNUSED(confirmed);
  const bool result = *cancelled;
  co_return result;
}

} // namespace kordal

#include "moc_my_leave_screen.cpp"
