/*
 * Runs the tables page on the shared list screen. It reads tables, floors and branches together,
 * keeps branch, floor and status filters, and shows the filtered tables either as a board or in
 * the data table. Each filter or view setter stores its value and calls _update. _setTableFields
 * rebuilds the filter bar, the board or the list fields only when a JSON snapshot of their inputs
 * differs from the last one shown. A separate subdomain read gates every QR action, and when it
 * fails a notice with a retry appears. CSV export filters the rows and builds the columns on a
 * worker, from values captured on the GUI thread.
 */
#include "features/tables/tables_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/report_export.h"
#include "features/branches/branches_icons.h"
#include "features/branches/branches_texts.h"
#include "features/branches/floors_texts.h"
#include "features/orders/model/orders_model.h"
#include "features/tables/table_form_sheet.h"
#include "features/tables/table_qr.h"
#include "features/tables/table_qr_sheet.h"
#include "features/tables/tables_columns.h"
#include "features/tables/tables_icons.h"
#include "features/tables/tables_screen_parts.h"
#include "features/tables/tables_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_icon_tile.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

const QString kTablesPath = QStringLiteral("/api/tenant/tables");

// Turns the "all" sentinel into no value, so the form sheet gets no preselected branch or floor.
// Any other filter value passes through unchanged.
std::optional<QString> filterOrNone(const QString &filter) {
  return filter == QLatin1String("all") ? std::nullopt : std::optional<QString>(filter);
}

} // namespace

// Builds a row's path under the tables endpoint; for example, id 12 gives /api/tenant/tables/12.
QString tableRowPath(const Json &row) {
  return kTablesPath + u'/' + QString::number(tableRowId(row));
}

KitLabel *tablesLine(const QString &text, TextRole role, ColorRole ink, QWidget *parent) {
  return listTextLine(text, role, ink, parent);
}

namespace {

// Sets the fields the shared list screen is built from: the JSON keys and names of one table and
// of the list, the add, export and delete texts, and how to get a row's path, name and id.
ListScreen::Fields tablesListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("table");
  f.listKey = QStringLiteral("tables");
  f.listName = QStringLiteral("Tables");
  f.itemName = QStringLiteral("Table");
  f.addText = TablesText::addTable;
  f.exportText = BranchesText::exportCsv;
  f.deleteTitle = BranchesText::areYouSure;
  f.deleteMessage = TablesText::deleteWarning;
  f.rowPath = &tableRowPath;
  f.rowName = [](const Json &row) { return rowName(row); };
  f.rowId = [](const Json &row) { return QString::number(tableRowId(row)); };
  f.addWord = QStringLiteral("create");
  f.exportKey = QStringLiteral("tables-export");
  f.sheetReports = true;
  f.formDeleteAsks = true;
  return f;
}

} // namespace

// Lays out the body as a column: the filter-bar slot, the board slot, then the data table. Later
// redraws can then swap widgets inside their slots without rebuilding the column. The address
// notice goes into the frame's strip area and stays hidden until a subdomain read fails.
TablesScreen::TablesScreen(AppState &state, QWidget *parent)
    : ListScreen(state, tablesListFields(), parent) {
  setObjectName(QStringLiteral("tables-screen"));
  // Callbacks and coroutines below check this guarded pointer, which turns null once the screen is
  // destroyed.
  QPointer<TablesScreen> self(this);
  _body = new QWidget;
  _body->setObjectName(QStringLiteral("tables-body"));
  auto *column = new QVBoxLayout(_body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  _filterSlot = new QVBoxLayout;
  _boardSlot = new QVBoxLayout;
  _boardSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_filterSlot);
  column->addLayout(_boardSlot);
  column->addWidget(_makeTable());
  column->addStretch(1);
  _qrNotice = new QWidget;
  _qrNotice->setObjectName(QStringLiteral("tables-qr-notice"));
  auto *noticeRow = new QHBoxLayout(_qrNotice);
  noticeRow->setContentsMargins(0, 0, 0, 0);
  _qrNoticeText = new QLabel(_qrNotice);
  _qrNoticeText->setObjectName(QStringLiteral("tables-qr-notice-text"));
  _qrNoticeText->setTextFormat(Qt::PlainText);
  _qrNoticeText->setWordWrap(true);
  setTextRole(_qrNoticeText, TextRole::caption);
  setInk(_qrNoticeText, ColorRole::secondaryText);
  auto *retry = new QPushButton(buttonText(state.bilingual(UiText::retry)), _qrNotice);
  retry->setObjectName(QStringLiteral("tables-qr-retry"));
  setButtonKind(retry, ButtonKind::text);
  // Retry reruns the same subdomain read as construction, and its result rewrites the notice and
  // the QR flags.
  connect(retry, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->_loadSubdomain(), QStringLiteral("Tables subdomain"));
  });
  noticeRow->addWidget(_qrNoticeText, 1);
  noticeRow->addWidget(retry);
  _qrNotice->hide();
  frame()->setStrips({_qrNotice});
  // Hands the body to the base screen, then starts the subdomain read without awaiting it. QR
  // actions wait on that read's result.
  _start(_body);
  fireAndForget(_loadSubdomain(), QStringLiteral("Tables subdomain"));
}

TablesScreen::~TablesScreen() = default;

bool TablesScreen::_can(const char *permission) const {
  return _may(QString::fromLatin1(permission));
}

// Both writeBlock and the row delete buttons go through here, so a demo session and a missing
// permission give the same texts. A returned value means the write is refused and holds the reason
// to show.
std::optional<QString>
TablesScreen::tablesWriteBlock(const QString &method, const QString &path,
                               const std::optional<QString> &permission) const {
  return _demoOrPermissionBlock(method, path, permission, TablesText::demoCannotChangeTables,
                                BranchesText::noPermission);
}

std::optional<QString> TablesScreen::writeBlock(const QString &method) const {
  return tablesWriteBlock(method, kTablesPath, _writePermission(QStringLiteral("tables"), method));
}

// Returns no block, so the base lets Add through. addTable checks the POST block itself and shows
// it as a snack.
std::optional<QString> TablesScreen::_addBlock() const { return std::nullopt; }

void TablesScreen::_add() { addTable(); }

void TablesScreen::setBoardView(bool board) {
  _boardView = board;
  _update();
}

// A new branch resets the floor filter, because the floor drop-down then lists only that branch's
// floors and the old choice may not be among them.
void TablesScreen::setBranchFilter(const QString &value) {
  _branchFilter = value;
  _floorFilter = QStringLiteral("all");
  _update();
}

void TablesScreen::setFloorFilter(const QString &value) {
  _floorFilter = value;
  _update();
}

void TablesScreen::setStatusFilter(const QString &value) {
  _statusFilter = value;
  _update();
}

void TablesScreen::resetFilters() {
  _branchFilter = _floorFilter = _statusFilter = QStringLiteral("all");
  _update();
}

Json TablesScreen::_visibleTables() const {
  return visibleTables(rows(), _branchFilter, _floorFilter, _statusFilter);
}

bool TablesScreen::filtersActive() const {
  const QLatin1String all("all");
  return _branchFilter != all || _floorFilter != all || _statusFilter != all;
}

QList<TableFloorGroup> TablesScreen::_floorGroups() const {
  return tableFloorGroups(_visibleTables(), _floors);
}

QMap<qint64, QString> TablesScreen::_floorNames() const { return namesById(_floors); }

// Joins the readable names of the active filters with " · ". For example, branch "3" named Main
// plus a floor id not among the loaded floors gives "Main · " followed by the unassigned-floor
// text. An unknown or unparsable branch adds an empty string, which removeAll then drops.
QString TablesScreen::filterText() const {
  QStringList parts;
  const QLatin1String all("all");
  if (_branchFilter != all) {
    bool ok = false;
    const qint64 id = _branchFilter.toLongLong(&ok);
    parts << (ok ? namesById(_branches).value(id) : QString());
  }
  if (_floorFilter != all) {
    bool ok = false;
    const qint64 id = _floorFilter.toLongLong(&ok);
    const QMap<qint64, QString> names = _floorNames();
    parts << (ok && names.contains(id) ? names.value(id)
                                       : _state.bilingual(TablesText::unassignedFloor));
  }
  if (_statusFilter != all) parts << tableStatusLabel(_state, _statusFilter);
  parts.removeAll(QString());
  return parts.join(QStringLiteral(" · "));
}

// Reads everything the export needs from the state up front: the title, the summary, and whether
// the locale is "bn". tablesCsv can then run off the GUI thread without touching the state.
TablesCsvTexts tablesCsvTexts(const AppState &state) {
  return {state.bilingual(FloorsText::tables), state.bilingual(BranchesText::summary),
          state.locale() == QLatin1String("bn")};
}

// Makes a sheet titled texts.title from the columns in the chosen language over the given rows. It
// is rendered as CSV with the summary and the readable filter line.
QString tablesCsv(const TablesCsvTexts &texts, const Json &rows,
                  const QMap<qint64, QString> &floorNames, const QString &filter) {
  return sheetCsv(columnsSheet(texts.title, tableColumnsIn(texts.bengali, floorNames), rows),
                  texts.summary, filter);
}

PageHeader::Fields TablesScreen::_headerTexts() {
  QPointer<TablesScreen> self(this);
  PageHeader::Fields fields;
  fields.title = _state.bilingual(FloorsText::tables);
  // The subtitle counts the visible rows and those whose status is "available"; for example, 8
  // visible with 3 available reads "8 <tables> · 3 <available>". It stays empty while the first
  // load has no rows yet, so no false zero shows.
  if (!(loading() && rows().empty())) {
    const Json visible = _visibleTables();
    qint64 available = 0;
    for (const Json &row : visible)
      if (tableStatus(row) == QLatin1String("available")) ++available;
    fields.subtitle = QString::number(visible.size()) + u' ' +
                      _state.bilingual(TablesText::tablesWord) + QStringLiteral(" · ") +
                      QString::number(available) + u' ' +
                      _state.bilingual(TablesText::availableWord);
  }

  auto *toggle = new QWidget;
  toggle->setObjectName(QStringLiteral("tables-view-toggle"));
  auto *segments = new QHBoxLayout(toggle);
  segments->setContentsMargins(0, 0, 0, 0);
  segments->setSpacing(0);
  // Each segment starts checked when its view matches the current one. A click queues setBoardView
  // rather than calling it, so the redraw runs after the button's clicked signal returns. This
  // matters because _headerInputs includes the board flag, so a switch can replace this toggle.
  auto segment = [&](TablesIcon icon, const BilingualText &tip, const char *key, bool board) {
    auto *button = new QToolButton(toggle);
    button->setObjectName(QString::fromLatin1(key));
    button->setIcon(tablesIcon(icon, ColorRole::onSurface));
    button->setToolTip(_state.bilingual(tip));
    button->setAccessibleName(_state.bilingual(tip));
    button->setCheckable(true);
    button->setChecked(_boardView == board);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, [self, board] {
      if (self)
        QMetaObject::invokeMethod(
            self,
            [self, board] {
              if (self) self->setBoardView(board);
            },
            Qt::QueuedConnection);
    });
    segments->addWidget(button);
  };
  segment(TablesIcon::grid, TablesText::boardView, "tables-view-board", true);
  segment(TablesIcon::list, TablesText::listView, "tables-view-list", false);
  fields.actions << toggle;
  // The long label is used only from the large window size up. The button is enabled only once the
  // address has loaded, no print is running, and at least one table is visible. A failed address
  // read adds a tooltip giving the reason.
  auto *printAll = new QPushButton(tablesIcon(TablesIcon::qrCode, ColorRole::onSurface),
                                   _state.bilingual(isAtLeast(this, WindowSize::large)
                                                        ? TablesText::downloadAllQr
                                                        : TablesText::qrCode));
  printAll->setObjectName(QStringLiteral("tables-print-all-qr"));
  setButtonKind(printAll, ButtonKind::outlined);
  printAll->setEnabled(_subdomainLoaded && !_printing && !_visibleTables().empty());
  if (!_subdomainFailure.isNull())
    printAll->setToolTip(_state.bilingual(TablesText::qrNeedsAddress));
  connect(printAll, &QPushButton::clicked, this, [self] {
    // printing() is checked again at click time, so a second click before the disabled state is
    // redrawn starts no second job.
    if (self && !self->printing())
      fireAndForget(self->_printAllQrs(), QStringLiteral("Tables QR print"));
  });
  fields.actions << printAll;

  return fields;
}

// Collects the values the header's texts and buttons read into one comparable JSON value.
Json TablesScreen::_headerInputs() const {
  return Json{{"visible", _visibleTables()},
              {"skeleton", loading() && rows().empty()},
              {"board", _boardView},
              {"qr", _subdomainLoaded},
              {"qrFailure", _subdomainFailure.toStdString()},
              {"printing", _printing}};
}

QWidget *TablesScreen::_buildFilterBar() {
  QPointer<TablesScreen> self(this);
  auto *bar = new QWidget;
  bar->setObjectName(QStringLiteral("tables-filter-bar"));
  auto *flow = new FlowLayout(bar, Spacing::md, Spacing::sm);
  flow->setContentsMargins(0, 0, 0, 0);
  // A choice redraws the bar, so it runs after the drop-down's own signal.
  auto later = [self](void (TablesScreen::*set)(const QString &)) {
    return [self, set](const QString &value) {
      if (self)
        QMetaObject::invokeMethod(
            self,
            [self, set, value] {
              if (self) (self->*set)(value);
            },
            Qt::QueuedConnection);
    };
  };
  // Every drop-down is held between 200 and 280 pixels wide before it goes into the flow layout.
  auto add = [&](FormSelect *select) {
    select->setMinimumWidth(200);
    select->setMaximumWidth(280);
    flow->addWidget(select);
  };
  // The branch drop-down appears only with more than one branch. Option values are branch ids as
  // text, which is the form setBranchFilter stores and filterText parses.
  if (_branches.size() > 1) {
    QList<FormSelectOption> options{{_state.bilingual(FloorsText::allBranches), "all"}};
    for (const Json &branch : _branches)
      options << FormSelectOption{branchName(branch), QString::number(branchId(branch))};
    add(new FormSelect(_branchFilter, std::nullopt, options, later(&TablesScreen::setBranchFilter),
                       QStringLiteral("tables-branch-filter")));
  }
  QList<FormSelectOption> floors{{_state.bilingual(TablesText::allFloors), "all"}};
  // With "all", floorsOfBranch is asked with an empty branch; otherwise with the chosen branch id.
  // The floor options therefore follow the branch filter.
  const QString branch = _branchFilter == QLatin1String("all") ? QString() : _branchFilter;
  for (const Json &floor : floorsOfBranch(_floors, branch))
    floors << FormSelectOption{floorName(floor), QString::number(displayId(floor))};
  add(new FormSelect(_floorFilter, std::nullopt, floors, later(&TablesScreen::setFloorFilter),
                     QStringLiteral("tables-floor-filter")));
  QList<FormSelectOption> statuses{{_state.bilingual(TablesText::allStatuses), "all"}};
  for (const QString &code : tables::tableStatuses())
    statuses << FormSelectOption{tableStatusLabel(_state, code), code};
  add(new FormSelect(_statusFilter, std::nullopt, statuses, later(&TablesScreen::setStatusFilter),
                     QStringLiteral("tables-status-filter")));
  return bar;
}

// The QR button is always present but gets no action until the address has loaded. Edit and delete
// appear only when allowed. Delete is given the DELETE block for this row's own path, so a demo
// session or missing permission reaches the button.
QList<QWidget *> TablesScreen::_rowActions(const Json &row) {
  QPointer<TablesScreen> self(this);
  const QString id = QString::number(tableRowId(row));
  QList<QWidget *> actions;
  std::function<void()> openQr;
  if (_subdomainLoaded)
    openQr = [self, row] {
      if (self) self->_openQr(row);
    };
  actions << rowActionButton(tablesIcon(TablesIcon::qrCode, ColorRole::onSurface),
                             QStringLiteral("table-qr-") + id, _state.bilingual(TablesText::qrCode),
                             openQr);
  if (_mayEdit())
    actions << rowEditButton(_state, QStringLiteral("table-edit-") + id, std::nullopt, [self, row] {
      if (self) self->_openLater(row);
    });
  if (_mayDelete())
    actions << rowDeleteButton(
        _state, QStringLiteral("table-delete-") + id,
        tablesWriteBlock(QStringLiteral("DELETE"), tableRowPath(row)), [self, row] {
          if (self) fireAndForget(self->_confirmDelete(row), QStringLiteral("Table delete"));
        });
  return actions;
}

// The top line shows an icon tile, the table label in bold, and the floor name, or the unassigned
// text when the floor id is missing or not among the loaded floors. A status badge sits beside
// them. Below comes a facts line of seats and type, with the minimum charge only when it is above
// zero; for example, 4 seats with charge 500 reads "4 <seats> · <type> · <money 500>".
QWidget *TablesScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  auto [card, column, top] = rowCardParts();
  card->setObjectName(QStringLiteral("table-card-") + QString::number(tableRowId(row)));
  top->addWidget(primaryIconTile(KitIcon::storefront, 40, card), 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  KitLabel *label = tablesLine(tableLabel(row), TextRole::body, ColorRole::onSurface, card);
  setKitFont(label, TextSize::bodyMedium, 700);
  texts->addWidget(label);
  const auto floor = tableFloorId(row);
  const QMap<qint64, QString> names = _floorNames();
  texts->addWidget(tablesLine(floor && names.contains(*floor)
                                  ? names.value(*floor)
                                  : _state.bilingual(TablesText::unassignedFloor),
                              TextRole::caption, ColorRole::secondaryText, card));
  top->addLayout(texts, 1);
  const QString status = tableStatus(row);
  top->addWidget(new StatusBadge(tableStatusLabel(_state, status), tableStatusTone(status),
                                 BadgeSize::sm, true, card),
                 0, Qt::AlignTop);
  column->addLayout(top);
  QStringList facts{QString::number(tableCapacity(row)) + u' ' +
                        _state.bilingual(TablesText::seats),
                    tableTypeLabel(_state, tableType(row))};
  const double charge = tableMinCharge(row).value_or(0.0);
  if (charge > 0) facts << formatMoney(charge);
  auto *line = new QLabel(facts.join(QStringLiteral(" · ")), card);
  line->setObjectName(QStringLiteral("table-card-facts"));
  line->setTextFormat(Qt::PlainText);
  line->setWordWrap(true);
  column->addWidget(line);
  addCardActions(column, card, actions);
  return card;
}

void TablesScreen::_setListFields() {
  QPointer<TablesScreen> self(this);
  // With any filter active, the base fields are built over the visible rows only; otherwise over
  // all rows.
  AdminDataTableFields fields = filtersActive() ? _tableBasics(_visibleTables()) : _tableBasics();
  fields.columns = tableColumns(_state, currentTheme(), _floorNames());
  fields.searchHint = _state.bilingual(TablesText::searchTables);
  fields.emptyTitle = _state.bilingual(TablesText::noTablesYet);
  fields.emptyMessage = _state.bilingual(TablesText::noTablesHint);
  // The empty-state action is replaced only when the base supplied one, so where the base gives
  // none, no Add button appears.
  if (fields.emptyAction) {
    AppState *state = &_state;
    // The state is held by pointer, and the screen through the guarded pointer, because the button
    // outlives this call.
    fields.emptyAction = [self, state]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     state->bilingual(TablesText::addTable));
      button->setObjectName(QStringLiteral("table-list-empty-create"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) self->addTable();
      });
      return button;
    };
  }
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

// Gathers the values the filter bar, board and list read. The three filters go in as one array in
// branch, floor, status order.
Json TablesScreen::_tableInputs() const {
  return Json{
      {"visible", _visibleTables()},
      {"floors", _floors},
      {"branches", _branches},
      {"filters",
       {_branchFilter.toStdString(), _floorFilter.toStdString(), _statusFilter.toStdString()}},
      {"board", _boardView},
      {"size", int(windowSizeOf(this))},
      {"online", _state.isOnline()},
      {"qr", _subdomainLoaded}};
}

void TablesScreen::_setTableFields() {
  // Locale and session go into every snapshot. A language change, or a new session with equal
  // data, then still forces a rebuild; the session is compared by its handle's address.
  const std::string locale = _state.locale().toStdString();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(_state.sessionHandle().get());
  const bool skeleton = loading() && rows().empty();
  const Json inputs = _tableInputs();
  const Json filterBar{{"locale", locale},
                       {"floors", inputs["floors"]},
                       {"branches", inputs["branches"]},
                       {"filters", inputs["filters"]}};
  // The filter bar is rebuilt only when locale, floors, branches or filters change, not when the
  // rows change.
  if (filterBar != _filterShown) {
    _filterShown = filterBar;
    if (_filterBar) {
      // The old bar may hold the drop-down whose choice asked for this redraw.
      _filterSlot->removeWidget(_filterBar);
      _filterBar->hide();
      _filterBar->deleteLater();
    }
    _filterBar = _buildFilterBar();
    _filterSlot->addWidget(_filterBar);
  }
  if (_boardView) {
    const Json board{
        {"locale", locale}, {"inputs", inputs}, {"skeleton", skeleton}, {"session", sessionId}};
    // Also builds the board when none exists yet, whatever the snapshot says.
    if (board != _boardShown || !_board) {
      _boardShown = board;
      if (_board) {
        _boardSlot->removeWidget(_board);
        _board->hide();
        _board->deleteLater();
      }
      _board = _buildBoard();
      _boardSlot->addWidget(_board);
    }
  } else if (_board) {
    // Leaving the board view deletes it and clears its snapshot, so coming back builds a fresh
    // one.
    _boardSlot->removeWidget(_board);
    _board->hide();
    _board->deleteLater();
    _board = nullptr;
    _boardShown = Json();
  }
  // List fields are pushed only while the list is showing. _listShown is kept during board view,
  // so returning with unchanged data skips the reset.
  table()->setVisible(!_boardView);
  if (!_boardView) {
    const Json list{{"locale", locale},           {"visible", inputs["visible"]},
                    {"floors", inputs["floors"]}, {"skeleton", skeleton},
                    {"online", inputs["online"]}, {"session", sessionId},
                    {"qr", inputs["qr"]}};
    if (list != _listShown) {
      _listShown = list;
      _setListFields();
    }
  }
}

// Any exception from the read becomes failure text, and a null failure means success. The self
// check after the await stops the update on a screen destroyed meanwhile.
QCoro::Task<> TablesScreen::_loadSubdomain() {
  QPointer<TablesScreen> self(this);
  QString subdomain;
  QString failure;
  try {
    subdomain = co_await _state.subdomain();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self) co_return;
  // Cards, downloads and prints only with the server's address; otherwise the reason and a retry.
  _subdomainLoaded = failure.isNull();
  _subdomain = subdomain;
  _subdomainFailure = failure;
  _qrNotice->setVisible(!failure.isNull());
  // An empty but non-null failure still counts as failed. It shows the notice without the " · "
  // detail.
  _qrNoticeText->setText(_state.bilingual(TablesText::qrNeedsAddress) +
                         (failure.isEmpty() ? QString() : QStringLiteral(" · ") + failure));
  _update();
}

void TablesScreen::_openQr(const Json &row) {
  if (!_subdomainLoaded) return;
  fireAndForget(TableQrSheet(this, _state, _subdomain, row), QStringLiteral("Table QR"));
}

// Snapshots the visible rows, subdomain, caption and messenger before the first await, so later
// filter changes do not alter the job. _printing disables the button for the duration and is
// cleared only if the screen still exists. An error snack goes through the messenger taken up
// front.
QCoro::Task<> TablesScreen::_printAllQrs() {
  QPointer<TablesScreen> self(this);
  AppState &state = _state;
  const Json rows = _visibleTables();
  if (rows.empty()) {
    showSnack(this, state.bilingual(TablesText::noTablesYet));
    co_return;
  }
  _printing = true;
  _update();
  const QString subdomain = _subdomain;
  const QString caption = state.bilingual(TablesText::scanToOrder);
  const Messenger messenger = messengerOf(this);
  try {
    QList<QrCardText> cards;
    // Each card carries the table label, the scan caption and the ordering URL built from the
    // subdomain and that row.
    for (const Json &row : rows)
      cards.append(QrCardText{tableLabel(row), caption, tableOrderingUrl(subdomain, row)});
    QWidget *context = self.data();
    const QString documentName = QStringLiteral("table-qr-codes");
    co_await printQrCards(context, cards, documentName);
  } catch (...) {
    const QString text = errorSnackText(state, errorText(std::current_exception()));
    if (self) showSnackOn(messenger, text);
  }
  if (!self) co_return;
  _printing = false;
  _update();
}

QCoro::Task<ListRead> TablesScreen::_read() {
  AppState &state = _state;
  // QCoro tasks start when created, so the three reads run together and are then awaited in order.
  QCoro::Task<PageRead> tablesTask = readForPage(state, QStringLiteral("tables"), kTablesPath);
  QCoro::Task<PageRead> floorsTask =
      readForPage(state, QStringLiteral("floors"), QStringLiteral("/api/tenant/floors"));
  QCoro::Task<PageRead> branchesTask =
      readForPage(state, QStringLiteral("branches"), QStringLiteral("/api/tenant/branches"));
  const PageRead tables = co_await tablesTask;
  const PageRead floors = co_await floorsTask;
  const PageRead branches = co_await branchesTask;
  ListRead read;
  // Only a failed tables read fails the whole load. The floors and branches reads may fail on
  // their own.
  if (tables.failure) {
    read.failure = *tables.failure;
    co_return read;
  }
  // A failed side read leaves its list empty.
  read.reply = Json{{"tables", tables.reply},
                    {"floors", floors.failure ? Json() : floors.reply},
                    {"branches", branches.failure ? Json() : branches.reply}};
  co_return read;
}

void TablesScreen::_take(Json reply) {
  _setRows(rowsFrom(reply["tables"]));
  _floors = rowsFrom(reply["floors"]);
  _branches = rowsFrom(reply["branches"]);
}

QCoro::Task<> TablesScreen::_export() {
  // Built on a worker over the shared rows, with the filters and texts taken first.
  std::function<QString()> text = [texts = tablesCsvTexts(_state), rows = sharedRows(),
                                   branch = _branchFilter, floor = _floorFilter,
                                   status = _statusFilter, floorNames = _floorNames(),
                                   filter = filterText()] {
    return tablesCsv(texts, visibleTables(*rows, branch, floor, status), floorNames, filter);
  };
  co_await _exportCsv(QStringLiteral("tables"), std::move(text), ExportTextOn::worker);
}

void TablesScreen::addTable(std::optional<QString> prefillBranch,
                            std::optional<QString> prefillFloor) {
  // A POST block shows as a snack and no form opens. Otherwise the form opens without being
  // awaited, and its saved result is dropped.
  if (const auto block = writeBlock(QStringLiteral("POST"))) {
    showSnack(this, *block);
    return;
  }
  fireAndForget(
      withoutValue(openForm(std::nullopt, std::move(prefillBranch), std::move(prefillFloor))),
      QStringLiteral("Table form"));
}

QCoro::Task<> TablesScreen::_openForm(std::optional<Json> editing) {
  const bool saved = co_await openForm(std::move(editing));
  Q_UNUSED(saved);
}

// The sheet preselects the current branch and floor filters unless they are "all"; explicit
// prefills are passed separately. If the screen closed while the sheet was open, the result is
// just whether a name came back. Otherwise _formSaved handles the save and gives the result.
QCoro::Task<bool> TablesScreen::openForm(std::optional<Json> editing,
                                         std::optional<QString> prefillBranch,
                                         std::optional<QString> prefillFloor) {
  QPointer<TablesScreen> self(this);
  FormParts parts = _formParts(editing, TablesText::tableCreated, TablesText::tableUpdated);
  const std::optional<QString> name = co_await TableFormSheet(
      this, _branches, std::move(editing), filterOrNone(_branchFilter), filterOrNone(_floorFilter),
      _floors, parts.locked, parts.onDelete, std::move(prefillBranch), std::move(prefillFloor),
      _state, parts.onLateSuccess);
  if (!self) co_return name.has_value();
  co_return co_await self->_formSaved(std::move(parts), name);
}

// The success text is built before the await from the row label and the new status. The change
// sends only the status field. The messenger is taken before the await and used after it, with no
// check on this screen.
QCoro::Task<> TablesScreen::_setStatus(Json row, QString status) {
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  const QString done = state.bilingual(TablesText::statusUpdated) + QStringLiteral(" · ") +
                       tableLabel(row) + QStringLiteral(" · ") + tableStatusLabel(state, status);
  Json change = Json::object();
  change["status"] = status.toStdString();
  if (co_await _putRowChange(std::move(row), std::move(change))) showSnackOn(messenger, done);
}

} // namespace kordal

#include "moc_tables_screen.cpp"
