/*
 * Lists the tenant's reservations on a guarded list screen with columns, cards, a status filter,
 * row actions and CSV export. _read fetches the reservations, tables and branches, and _take keeps
 * the tables and branches for table labels and the form. The status filter narrows visibleRows,
 * which feeds the table, the export and the export's filter text. Row actions confirm or cancel a
 * booking through a confirm dialog and a PUT of its status, open the form sheet for edits, or
 * delete. Each write button is first checked with guardedWriteBlock and shows the refusal text
 * when blocked.
 */
#include "features/reservations/reservations_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/report_export.h"
#include "features/branches/branches_icons.h"
#include "features/reservations/model/reservations_model.h"
#include "features/reservations/reservation_form_sheet.h"
#include "features/reservations/reservations_icons.h"
#include "features/reservations/reservations_texts.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icon_tile.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kordal {

namespace {

const QString kReservationsPath = QStringLiteral("/api/tenant/reservations");

// The row's own path, so id 7 gives "/api/tenant/reservations/7". It serves the PUT and DELETE and
// their guards.
QString reservationRowPath(const Json &row) {
  return kReservationsPath + u'/' + QString::number(reservationId(row));
}

// The three known statuses get fixed tones, compared exactly; any other text is muted.
StatusTone reservationTone(const QString &status) {
  if (status == QLatin1String("pending")) return StatusTone::warning;
  if (status == QLatin1String("confirmed")) return StatusTone::success;
  if (status == QLatin1String("cancelled")) return StatusTone::danger;
  return StatusTone::muted;
}

// The badge shows the status label in the app's language with its tone; the card passes itself as
// the parent.
QWidget *reservationStatusBadge(const AppState &state, const Json &row, QWidget *parent = nullptr) {
  const QString status = reservationStatus(row);
  auto *badge = new StatusBadge(reservationStatusLabel(state, status), reservationTone(status),
                                BadgeSize::sm, true, parent);
  badge->setObjectName(QStringLiteral("reservation-status-badge"));
  return badge;
}

// Two lines: the first in the body's ink, the second small and muted when there is one.
QWidget *reservationTwoLines(KitLabel *first, const std::optional<QString> &second) {
  auto *box = new QWidget;
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xxs);
  // The label is reparented into the box, so the box owns the label passed in.
  first->setParent(box);
  column->addWidget(first);
  // The second line is added only when present, so a row without an e-mail, phone or time shows a
  // single line.
  if (second)
    column->addWidget(listTextLine(*second, TextRole::caption, ColorRole::secondaryText, box));
  return box;
}

} // namespace

QString reservationStatusLabel(const AppState &state, const QString &status) {
  const ReservationText text = reservationStatusText(status);
  return state.bilingual(text.en, text.bn);
}

// Each column pairs a cell widget with a value lambda that gives the same content as a plain Json
// text or number. The phone and table values use the same fallback texts as their cells.
QList<AdminColumn> reservationColumns(AppState &state, const QMap<qint64, QString> &tableLabels) {
  // The lambdas keep a raw pointer to the state, so the state has to outlive the columns.
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn name;
  name.key = QStringLiteral("customerName");
  name.label = state.bilingual(ReservationsText::customerName);
  name.cell = [](const Json &row) -> QWidget * {
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::sm);
    line->addWidget(primaryIconTile(KitIcon::people, 36, box), 0, Qt::AlignVCenter);
    KitLabel *text =
        listTextLine(reservationCustomerName(row), TextRole::body, ColorRole::onSurface);
    setKitFont(text, TextSize::bodyMedium, 600);
    line->addWidget(reservationTwoLines(text, reservationCustomerEmail(row)), 1);
    return box;
  };
  // The name value is the trimmed customer name, "" when missing.
  name.value = [](const Json &row) { return Json(reservationCustomerName(row).toStdString()); };
  name.sortable = true;
  name.flex = 2;
  columns << name;

  auto phoneText = [s](const Json &row) {
    // A missing phone shows the not-available text, both in the cell and in the value.
    return reservationCustomerPhone(row).value_or(s->bilingual(UiText::notAvailable));
  };
  AdminColumn phone;
  phone.key = QStringLiteral("customerPhone");
  phone.label = state.bilingual(ReservationsText::phoneNumber);
  phone.cell = [phoneText](const Json &row) -> QWidget * {
    return listCell(listTextLine(phoneText(row), TextRole::body, ColorRole::secondaryText));
  };
  phone.value = [phoneText](const Json &row) { return Json(phoneText(row).toStdString()); };
  columns << phone;

  AdminColumn party;
  party.key = QStringLiteral("partySize");
  party.label = state.bilingual(ReservationsText::partySize);
  party.cell = [](const Json &row) -> QWidget * {
    return listCell(metaLine(kitIcon(KitIcon::people, ColorRole::secondaryText),
                             QString::number(reservationPartySize(row))));
  };
  // The party value stays a number, 0 for rows without a size.
  party.value = [](const Json &row) { return Json(reservationPartySize(row)); };
  party.sortable = true;
  columns << party;

  AdminColumn when;
  when.key = QStringLiteral("reservationDate");
  when.label = state.bilingual(ReservationsText::dateTime);
  when.cell = [](const Json &row) -> QWidget * {
    return reservationTwoLines(listTextLine(reservationDayText(reservationDate(row)),
                                            TextRole::body, ColorRole::onSurface),
                               reservationTime(row));
  };
  // The value is the stored date, a space and the time. Rows with ISO dates therefore compare by
  // day when compared as text.
  when.value = [](const Json &row) { return Json(reservationWhen(row).toStdString()); };
  when.sortable = true;
  columns << when;

  // The labels map is captured by value, so the lambdas keep working after the caller's map is
  // gone.
  auto tableText = [s, tableLabels](const Json &row) {
    return tableDisplay(row, tableLabels, s->bilingual(ReservationsText::table))
        .value_or(s->bilingual(ReservationsText::notAssigned));
  };
  AdminColumn table;
  table.key = QStringLiteral("tableId");
  table.label = state.bilingual(ReservationsText::table);
  table.cell = [s, tableLabels](const Json &row) -> QWidget * {
    // A table shows as a neutral badge; a row without one shows muted not-assigned text.
    if (const auto shown = tableDisplay(row, tableLabels, s->bilingual(ReservationsText::table)))
      return listCell(new StatusBadge(*shown, StatusTone::neutral, BadgeSize::sm, false));
    return listCell(listTextLine(s->bilingual(ReservationsText::notAssigned), TextRole::caption,
                                 ColorRole::secondaryText));
  };
  table.value = [tableText](const Json &row) { return Json(tableText(row).toStdString()); };
  columns << table;

  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state.bilingual(ReservationsText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return listCell(reservationStatusBadge(*s, row));
  };
  status.value = [s](const Json &row) {
    // The status value is the translated label, not the raw status.
    return Json(reservationStatusLabel(*s, reservationStatus(row)).toStdString());
  };
  columns << status;
  return columns;
}

// Every language-dependent text is gathered up front, so the CSV can later be built from plain
// values, as _export does off the UI thread.
ReservationsCsvTexts reservationsCsvTexts(const AppState &state) {
  ReservationsCsvTexts texts;
  texts.title = state.bilingual(ReservationsText::reservations);
  texts.summary = state.bilingual(ReservationsText::summary);
  texts.columns = {state.bilingual(ReservationsText::customerName),
                   state.bilingual(ReservationsText::phoneNumber),
                   state.bilingual(ReservationsText::partySize),
                   state.bilingual(ReservationsText::dateTime),
                   state.bilingual(ReservationsText::table),
                   state.bilingual(ReservationsText::status)};
  texts.notAvailable = state.bilingual(UiText::notAvailable);
  texts.notAssigned = state.bilingual(ReservationsText::notAssigned);
  texts.tableWord = state.bilingual(ReservationsText::table);
  // Only the "bn" locale picks the bn status texts; any other locale gives English.
  texts.bengali = state.locale() == QLatin1String("bn");
  return texts;
}

QString reservationsCsv(const ReservationsCsvTexts &texts, const Json &rows, const QString &filter,
                        const QMap<qint64, QString> &tableLabels) {
  // label.value gives "" for a missing index, so fewer than six headers leave the later columns
  // untitled instead of failing.
  const QStringList &label = texts.columns;
  std::vector<ReportColumn> columns{
      {label.value(0), &reservationCustomerName, false},
      {label.value(1),
       [na = texts.notAvailable](const Json &row) {
         return reservationCustomerPhone(row).value_or(na);
       },
       false},
      {label.value(2), [](const Json &row) { return jsonText(Json(reservationPartySize(row))); },
       false},
      {label.value(3), &reservationWhen, false},
      {label.value(4),
       [texts, tableLabels](const Json &row) {
         return tableDisplay(row, tableLabels, texts.tableWord).value_or(texts.notAssigned);
       },
       false},
      {label.value(5),
       [bengali = texts.bengali](const Json &row) {
         const ReservationText text = reservationStatusText(reservationStatus(row));
         return bengali ? text.bn : text.en;
       },
       false}};
  ReportSheet sheet;
  sheet.title = texts.title;
  sheet.columns = std::move(columns);
  // Rows are added in the given order; the caller passes the filtered rows.
  for (const Json &row : jsonListRef(rows)) sheet.rows.push_back(row);
  return sheetCsv(std::move(sheet), texts.summary, filter);
}

QString reservationsCsv(AppState &state, const Json &rows, const QString &filter,
                        const QMap<qint64, QString> &tableLabels) {
  return reservationsCsv(reservationsCsvTexts(state), rows, filter, tableLabels);
}

namespace {

// The keys, names and texts the shared list screen uses for this feature. A refused add still
// opens the form, and the form's delete asks first.
ListScreen::Fields reservationsListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("reservation");
  f.listKey = QStringLiteral("reservations");
  f.listName = QStringLiteral("Reservations");
  f.itemName = QStringLiteral("Reservation");
  // A refused create opens the form, which shows the refusal.
  f.blockedAdd = ListScreen::Fields::BlockedAdd::lockedForm;
  f.addText = ReservationsText::newReservation;
  f.exportText = ReservationsText::exportCsv;
  f.deleteTitle = ReservationsText::areYouSure;
  f.deleteMessage = ReservationsText::deleteWarning;
  f.rowPath = &reservationRowPath;
  f.rowName = &reservationCustomerName;
  f.rowId = [](const Json &row) { return QString::number(reservationId(row)); };
  f.addWord = QStringLiteral("create");
  f.exportKey = QStringLiteral("reservations-export");
  f.sheetReports = true;
  f.formDeleteAsks = true;
  return f;
}

} // namespace

// The guard takes the collection path, the key, and the texts for a demo account and for a missing
// permission.
ReservationsScreen::ReservationsScreen(AppState &state, QWidget *parent)
    : GuardedListScreen(state, reservationsListFields(),
                        {kReservationsPath, QStringLiteral("reservations"),
                         ReservationsText::demoCannotChange, ReservationsText::noPermission},
                        parent) {
  setObjectName(QStringLiteral("reservations-screen"));
  // The table made by _makeTable is handed to _start.
  _start(_makeTable());
}

ReservationsScreen::~ReservationsScreen() = default;

void ReservationsScreen::setStatusFilter(const QString &filter) {
  // The filter is "all" or one exact status; _update redraws with it.
  _statusFilter = filter;
  _update();
}

Json ReservationsScreen::visibleRows() const {
  // Under "all" every loaded row is shown. Otherwise only exact status matches are shown, so a
  // status outside the three appears only under "all".
  if (_statusFilter == QLatin1String("all")) return rows();
  Json shown = Json::array();
  for (const Json &row : rows())
    if (reservationStatus(row) == _statusFilter) shown.push_back(row);
  return shown;
}

QCoro::Task<ListRead> ReservationsScreen::_read() {
  AppState &state = _state;
  QCoro::Task<PageRead> reservationsTask =
      readForPage(state, QStringLiteral("reservations"), kReservationsPath);
  QCoro::Task<PageRead> tablesTask =
      readForPage(state, QStringLiteral("tables"), QStringLiteral("/api/tenant/tables"));
  QCoro::Task<PageRead> branchesTask =
      readForPage(state, QStringLiteral("branches"), QStringLiteral("/api/tenant/branches"));
  const PageRead reservations = co_await reservationsTask;
  const PageRead tables = co_await tablesTask;
  const PageRead branches = co_await branchesTask;
  ListRead read;
  // Only a failed reservations read fails the page; the tables and branches reads are checked
  // separately.
  if (reservations.failure) {
    read.failure = *reservations.failure;
    co_return read;
  }
  // A failed side read leaves its list empty.
  read.reply = Json{{"reservations", reservations.reply},
                    {"tables", tables.failure ? Json() : tables.reply},
                    {"branches", branches.failure ? Json() : branches.reply}};
  co_return read;
}

void ReservationsScreen::_take(Json reply) {
  // The reply is the object built in _read, keyed "reservations", "tables" and "branches".
  _setRows(jsonRows(std::move(reply["reservations"])));
  _tables = jsonRows(reply["tables"]);
  _branches = jsonRows(reply["branches"]);
}

PageHeader::Fields ReservationsScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(ReservationsText::reservations);
  fields.icon = KitIcon::people;
  // The count is hidden only while a load runs with no rows yet. A reload over existing rows keeps
  // it.
  if (!(loading() && rows().empty()))
    fields.subtitle = QString::number(rows().size()) + u' ' +
                      _state.bilingual(ReservationsText::reservationsWord);
  return fields;
}

// The online flag is the only input the strips use.
Json ReservationsScreen::_stripInputs() const { return Json{{"online", _state.isOnline()}}; }

QList<QWidget *> ReservationsScreen::_strips(ListPage::StripPlace place) {
  // A strip appears only at the after-error place, and only while offline.
  if (place != ListPage::StripPlace::afterError) return {};
  if (_state.isOnline()) return {};
  QWidget *offline = noticeStrip(kitIcon(KitIcon::wifiOff, toneColor(StatusTone::warning)),
                                 _state.bilingual(ReservationsText::offline));
  offline->setObjectName(QStringLiteral("reservations-offline-strip"));
  return {offline};
}

Json ReservationsScreen::_tableInputs() const {
  // The tables change the table labels and the filter changes the visible rows, so both are the
  // table's inputs.
  return Json{{"tables", _tables}, {"filter", _statusFilter.toStdString()}};
}

void ReservationsScreen::_setTableFields() {
  QPointer<ReservationsScreen> self(this);
  // Under "all" the base rows are used; otherwise the filtered rows are passed in.
  AdminDataTableFields fields =
      _statusFilter == QLatin1String("all") ? _tableBasics() : _tableBasics(visibleRows());
  fields.columns = reservationColumns(
      _state, tableLabelsById(_tables, _state.bilingual(ReservationsText::table)));
  fields.searchHint = _state.bilingual(ReservationsText::searchHint);
  DataTableFilter filter;
  filter.key = QStringLiteral("status");
  filter.label = _state.bilingual(ReservationsText::allStatuses);
  filter.value = _statusFilter;
  // The filter callback holds a QPointer, so a change after the screen is gone does nothing.
  filter.onChanged = [self](const QString &value) {
    if (self) self->setStatusFilter(value);
  };
  filter.options.push_back(
      {_state.bilingual(ReservationsText::allStatuses), QStringLiteral("all")});
  for (const QString &status : reservationStatuses())
    filter.options.push_back({reservationStatusLabel(_state, status), status});
  fields.filters = {filter};
  fields.emptyTitle = _state.bilingual(ReservationsText::noReservationsYet);
  fields.emptyMessage = _state.bilingual(ReservationsText::newBookingsAppear);
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

QList<QWidget *> ReservationsScreen::_rowActions(const Json &row) {
  QPointer<ReservationsScreen> self(this);
  const QString id = QString::number(reservationId(row));
  const QString path = reservationRowPath(row);
  // A refused write still gets its button. The refusal text becomes the button's text and its
  // action is empty, so the reason is visible instead of the write running.
  const auto putBlock = guardedWriteBlock(QStringLiteral("PUT"), path);
  const auto deleteBlock = guardedWriteBlock(QStringLiteral("DELETE"), path);
  const QString status = reservationStatus(row);
  // change builds one closure per target status; each runs _changeStatus only while the screen
  // exists.
  auto change = [self, row](const QString &next) {
    return std::function<void()>([self, row, next] {
      if (self) fireAndForget(self->_changeStatus(row, next), QStringLiteral("Reservation status"));
    });
  };
  QList<QWidget *> actions;
  if (_mayEdit()) {
    const QString confirmed = QStringLiteral("confirmed");
    const QString cancelled = QStringLiteral("cancelled");
    // A confirmed row offers no Confirm and a cancelled row no Cancel; a pending row gets both.
    if (status != confirmed) {
      const QColor green = toneColor(StatusTone::success);
      actions << rowActionButton(kitIcon(KitIcon::check, green),
                                 QStringLiteral("reservation-confirm-") + id,
                                 putBlock.value_or(reservationStatusLabel(_state, confirmed)),
                                 putBlock ? std::function<void()>{} : change(confirmed), green);
    }
    if (status != cancelled) {
      const QColor red = themeColor(ColorRole::error);
      actions << rowActionButton(kitIcon(KitIcon::close, red),
                                 QStringLiteral("reservation-cancel-") + id,
                                 putBlock.value_or(reservationStatusLabel(_state, cancelled)),
                                 putBlock ? std::function<void()>{} : change(cancelled), red);
    }
    // Edit stays enabled under a refusal: the form shows it.
    actions << rowEditButton(
        _state, QStringLiteral("reservation-edit-") + id, std::nullopt, [self, row] {
          if (self) fireAndForget(self->_openForm(row), QStringLiteral("Reservation form"));
        });
  }
  // Delete has its own permission and guard, separate from the edit ones.
  if (_mayDelete())
    actions << rowDeleteButton(
        _state, QStringLiteral("reservation-delete-") + id, deleteBlock, [self, row] {
          if (self) fireAndForget(self->_confirmDelete(row), QStringLiteral("Reservation delete"));
        });
  return actions;
}

QWidget *ReservationsScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  // The card's top line holds the icon, the name over the phone, and the badge; the meta line sits
  // below it.
  auto [card, column, top] = rowCardParts();
  top->addWidget(primaryIconTile(KitIcon::people, 40, card), 0, Qt::AlignTop);
  KitLabel *name = listTextLine(reservationCustomerName(row), TextRole::body, ColorRole::onSurface);
  setKitFont(name, TextSize::bodyMedium, 800);
  top->addWidget(reservationTwoLines(name, reservationCustomerPhone(row)), 1);
  top->addWidget(reservationStatusBadge(_state, row, card), 0, Qt::AlignTop);
  column->addLayout(top);

  const QColor muted = themeColor(ColorRole::secondaryText);
  auto *metaBox = new QWidget(card);
  auto *flow = new FlowLayout(metaBox, Spacing::md, Spacing::xs);
  flow->setContentsMargins(0, 0, 0, 0);
  // Each meta item appears only when the row has it, except the party size, which always shows and
  // reads 0 when missing.
  if (const auto date = reservationDate(row))
    flow->addWidget(metaLine(kitIcon(KitIcon::dateRange, muted), reservationDayText(date)));
  if (const auto time = reservationTime(row))
    flow->addWidget(metaLine(branchesIcon(BranchesIcon::clock, muted), *time));
  flow->addWidget(
      metaLine(kitIcon(KitIcon::people, muted), QString::number(reservationPartySize(row))));
  // Table labels are rebuilt for each card from the loaded tables; a row whose table is not loaded
  // shows the table word and its id.
  if (const auto table =
          tableDisplay(row, tableLabelsById(_tables, _state.bilingual(ReservationsText::table)),
                       _state.bilingual(ReservationsText::table)))
    flow->addWidget(metaLine(reservationsIcon(ReservationsIcon::table, muted), *table));
  column->addWidget(metaBox);
  addCardActions(column, card, actions);
  return card;
}

QCoro::Task<> ReservationsScreen::_export() {
  AppState &state = _state;
  // The export uses the filtered rows, so it matches what the table shows.
  const Json rows = visibleRows();
  // The filter text is empty under "all" and otherwise the translated status label.
  const QString filter = _statusFilter == QLatin1String("all")
                             ? QString()
                             : reservationStatusLabel(state, _statusFilter);
  const QMap<qint64, QString> labels =
      tableLabelsById(_tables, _state.bilingual(ReservationsText::table));
  // Everything the text needs is captured by value, so the CSV can be built on the worker without
  // touching the screen.
  std::function<QString()> text = [texts = reservationsCsvTexts(state), rows, filter, labels] {
    return reservationsCsv(texts, rows, filter, labels);
  };
  co_await _exportCsv(QStringLiteral("reservations"), std::move(text), ExportTextOn::worker);
}

QCoro::Task<bool> ReservationsScreen::openForm(std::optional<Json> editing) {
  QPointer<ReservationsScreen> self(this);
  FormParts parts = _formParts(editing, ReservationsText::reservationCreated,
                               ReservationsText::reservationUpdated);
  // The sheet answers the saved guest name, or none when it closed without a save.
  const std::optional<QString> name =
      co_await ReservationFormSheet(this, _state, _branches, _tables, std::move(editing),
                                    parts.locked, parts.onDelete, parts.onLateSuccess);
  // When the screen is gone the result is only reported; otherwise _formSaved takes the parts from
  // _formParts together with the name.
  if (!self) co_return name.has_value();
  co_return co_await self->_formSaved(std::move(parts), name);
}

QCoro::Task<> ReservationsScreen::_putStatus(Json row, QString status) {
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  // The success snack names the guest and the new status label.
  const QString done = state.bilingual(ReservationsText::statusUpdated) + QStringLiteral(" · ") +
                       reservationCustomerName(row) + QStringLiteral(" · ") +
                       reservationStatusLabel(state, status);
  Json change = Json::object();
  change["status"] = status.toStdString();
  // Only {"status": ...} is sent, and the snack appears only when _putRowChange reports success.
  if (co_await _putRowChange(std::move(row), std::move(change))) showSnackOn(messenger, done);
}

QCoro::Task<> ReservationsScreen::_changeStatus(Json row, QString status) {
  QPointer<ReservationsScreen> self(this);
  AppState &state = _state;
  const bool toConfirmed = status == QLatin1String("confirmed");
  // The dialog runs the PUT as its action through a QPointer; once the screen is gone the action
  // does nothing.
  ConfirmDialog::Action action = [self, row, status] {
    return self ? self->_putStatus(row, status) : withoutValue(nothingDone());
  };
  ConfirmOptions options;
  // Cancelling is marked destructive. Confirming is not, and gets a green check icon instead.
  options.destructive = !toConfirmed;
  // "Cancel" would read the same as the red button that cancels the booking.
  if (!toConfirmed) options.cancelLabel = state.bilingual(UiText::back);
  if (toConfirmed) options.icon = kitIcon(KitIcon::check, toneColor(StatusTone::success));
  const bool confirmed = co_await showConfirmDialog(
      this, state,
      state.bilingual(toConfirmed ? ReservationsText::confirmTitle : ReservationsText::cancelTitle),
      state.bilingual(toConfirmed ? ReservationsText::confirmMessage
                                  : ReservationsText::cancelMessage),
      reservationStatusLabel(state, status), action, options);
  // The dialog's own action does the work, so its answer is not needed here.
  Q_UNUSED(confirmed);
}

} // namespace kordal

#include "moc_reservations_screen.cpp"
