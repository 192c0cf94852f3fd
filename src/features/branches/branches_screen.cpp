/*
 * Runs the Branches list page on GuardedListScreen. _read fetches the cached branch list, and the
 * rows drive the header counts, the table columns from branchColumns and the mobile cards from
 * _card. Row actions set the main branch, toggle active, edit and delete; each starts a member
 * coroutine through fireAndForget after checking the screen is still alive. Writes go through the
 * row path, then report with a snack. CSV export builds its text from captured copies of the texts
 * and rows.
 */
#include "features/branches/branches_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/report_export.h"
#include "features/branches/branch_form_sheet.h"
#include "features/branches/branches_icons.h"
#include "features/branches/branches_texts.h"
#include "features/branches/model/branches_model.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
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

// A row's path appends the id to this base; for example, id 12 gives "/api/tenant/branches/12".
const QString kBranchesPath = QStringLiteral("/api/tenant/branches");

QString branchRowPath(const Json &row) {
  return kBranchesPath + u'/' + QString::number(branchId(row));
}

// The warning tone is shared by the main star marker, the set-main button and the main badge.
QColor branchAccent() { return toneColor(StatusTone::warning); }

QWidget *mainMarker(QWidget *parent = nullptr) {
  auto *marker = new QLabel(parent);
  marker->setObjectName(QStringLiteral("branch-main-marker"));
  marker->setPixmap(branchesIcon(BranchesIcon::star, branchAccent()).pixmap(QSize(14, 14)));
  return marker;
}

// The name with the main marker, and the location below when there is one.
QWidget *branchNameBlock(const Json &row, int weight, QWidget *parent = nullptr) {
  // The table passes weight 600 and the card passes 800 for the name.
  auto *box = new QWidget(parent);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xxs);
  auto *line = new QHBoxLayout;
  line->setSpacing(Spacing::xs);
  KitLabel *name = listTextLine(branchName(row), TextRole::body, ColorRole::onSurface, box);
  setKitFont(name, TextSize::bodyMedium, weight);
  name->setObjectName(QStringLiteral("branch-name-text"));
  line->addWidget(name);
  // The star marker appears only for the main branch.
  if (branchIsMain(row)) line->addWidget(mainMarker(box));
  line->addStretch(1);
  column->addLayout(line);
  if (const auto location = branchLocation(row))
    column->addWidget(listTextLine(*location, TextRole::caption, ColorRole::secondaryText, box));
  return box;
}

QWidget *branchStatusBadge(AppState &state, const Json &row, QWidget *parent = nullptr) {
  const bool active = branchIsActive(row);
  return new StatusBadge(state.bilingual(active ? BranchesText::active : BranchesText::inactive),
                         active ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true,
                         parent);
}

QWidget *branchMainBadge(AppState &state, QWidget *parent = nullptr) {
  return new StatusBadge(state.bilingual(BranchesText::main), StatusTone::warning, BadgeSize::sm,
                         true, parent);
}

// A text or "N/A", for the cells and the export.
QString branchOrNa(AppState &state, const std::optional<QString> &text) {
  // A missing text becomes the localized not-available word, both in cells and in the export.
  return text.value_or(state.bilingual(UiText::notAvailable));
}

} // namespace

QList<AdminColumn> branchColumns(AppState &state) {
  // The cell and value lambdas keep this raw pointer, so the AppState must outlive the columns.
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(BranchesText::name);
  // The name cell is a 40-pixel building tile beside the name block.
  name.cell = [](const Json &row) -> QWidget * {
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::sm);
    line->addWidget(primaryIconTile(KitIcon::building, 40, box), 0, Qt::AlignVCenter);
    line->addWidget(branchNameBlock(row, 600, box), 1);
    return box;
  };
  name.value = [](const Json &row) { return Json(branchName(row).toStdString()); };
  name.sortable = true;
  name.flex = 2;
  columns << name;

  // Builds a column whose cell and value both use the not-available fallback from the same reader
  // function. Shown cell text and column value therefore always agree.
  auto mutedText = [s](const char *key, const BilingualText &label,
                       std::optional<QString> (*read)(const Json &)) {
    AdminColumn column;
    column.key = QString::fromLatin1(key);
    column.label = s->bilingual(label);
    column.cell = [s, read](const Json &row) -> QWidget * {
      return listCell(
          listTextLine(branchOrNa(*s, read(row)), TextRole::body, ColorRole::secondaryText));
    };
    column.value = [s, read](const Json &row) {
      return Json(branchOrNa(*s, read(row)).toStdString());
    };
    return column;
  };
  columns << mutedText("location", BranchesText::location, &branchLocation);
  columns << mutedText("phone", BranchesText::phone, &branchPhone);

  AdminColumn manager;
  manager.key = QStringLiteral("managerName");
  manager.label = state.bilingual(BranchesText::manager);
  manager.cell = [s](const Json &row) -> QWidget * {
    const auto managerName = branchManagerName(row);
    // Without a manager name the cell shows only the not-available text, even if a manager phone
    // exists; the phone is shown only under a name.
    if (!managerName)
      return listCell(listTextLine(s->bilingual(UiText::notAvailable), TextRole::body,
                                   ColorRole::secondaryText));
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xxs);
    column->addWidget(listTextLine(*managerName, TextRole::body, ColorRole::onSurface, box));
    if (const auto phone = branchManagerPhone(row))
      column->addWidget(listTextLine(*phone, TextRole::caption, ColorRole::secondaryText, box));
    return box;
  };
  // The value uses only the manager's name, not the phone.
  manager.value = [s](const Json &row) {
    return Json(branchOrNa(*s, branchManagerName(row)).toStdString());
  };
  columns << manager;

  AdminColumn main;
  main.key = QStringLiteral("isMain");
  main.label = state.bilingual(BranchesText::main);
  main.cell = [s](const Json &row) -> QWidget * {
    // A non-main row shows a dash rather than an empty cell.
    if (branchIsMain(row)) return listCell(branchMainBadge(*s));
    return listCell(listTextLine(QStringLiteral("—"), TextRole::body, ColorRole::secondaryText));
  };
  main.value = [](const Json &row) { return Json(branchIsMain(row)); };
  columns << main;

  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = state.bilingual(BranchesText::status);
  status.cell = [s](const Json &row) -> QWidget * { return listCell(branchStatusBadge(*s, row)); };
  status.value = [](const Json &row) { return Json(branchIsActive(row)); };
  columns << status;
  return columns;
}

// BranchesCsvTexts is filled by position, so this order must match its fields: title, summary,
// not-available, then the six column headers.
BranchesCsvTexts branchesCsvTexts(const AppState &state) {
  return {state.bilingual(BranchesText::branches), state.bilingual(BranchesText::summary),
          state.bilingual(UiText::notAvailable),   state.bilingual(BranchesText::name),
          state.bilingual(BranchesText::location), state.bilingual(BranchesText::phone),
          state.bilingual(BranchesText::manager),  state.bilingual(BranchesText::main),
          state.bilingual(BranchesText::status)};
}

// Works only from the passed texts and rows, without an AppState, which lets _export build the CSV
// on a worker thread.
QString branchesCsv(const BranchesCsvTexts &texts, const Json &rows) {
  const QString na = texts.notAvailable;
  // orNa wraps an optional reader with the not-available fallback. flag turns a bool reader into
  // the text of a JSON bool.
  auto orNa = [na](std::optional<QString> (*read)(const Json &)) {
    return std::function<QString(const Json &)>(
        [na, read](const Json &row) { return read(row).value_or(na); });
  };
  auto flag = [](bool (*read)(const Json &)) {
    return std::function<QString(const Json &)>(
        [read](const Json &row) { return jsonText(Json(read(row))); });
  };
  ReportSheet sheet;
  sheet.title = texts.title;
  sheet.columns = {ReportColumn{texts.name, &branchName, false},
                   ReportColumn{texts.location, orNa(&branchLocation), false},
                   ReportColumn{texts.phone, orNa(&branchPhone), false},
                   ReportColumn{texts.manager, orNa(&branchManagerName), false},
                   ReportColumn{texts.main, flag(&branchIsMain), false},
                   ReportColumn{texts.status, flag(&branchIsActive), false}};
  // Rows are copied into the sheet in list order.
  for (const Json &row : jsonListRef(rows)) sheet.rows.push_back(row);
  return sheetCsv(std::move(sheet), texts.summary);
}

QString branchesCsv(AppState &state, const Json &rows) {
  return branchesCsv(branchesCsvTexts(state), rows);
}

namespace {

ListScreen::Fields branchesListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("branch");
  f.listKey = QStringLiteral("branches");
  f.listName = QStringLiteral("Branches");
  f.itemName = QStringLiteral("Branch");
  // A refused create says why when pressed.
  f.blockedAdd = ListScreen::Fields::BlockedAdd::explained;
  f.addText = BranchesText::addBranch;
  f.exportText = BranchesText::exportCsv;
  f.deleteTitle = BranchesText::areYouSure;
  f.deleteMessage = BranchesText::deleteWarning;
  f.rowPath = &branchRowPath;
  f.rowName = &branchName;
  // The row id is the numeric branch id as a decimal string.
  f.rowId = [](const Json &row) { return QString::number(branchId(row)); };
  f.addWord = QStringLiteral("create");
  f.exportKey = QStringLiteral("branches-export");
  f.sheetReports = true;
  f.formDeleteAsks = true;
  return f;
}

qint64 activeBranchCount(const Json &rows) {
  qint64 active = 0;
  // Counts only rows whose active flag is set; header text and header inputs use the same count.
  for (const Json &row : rows)
    if (branchIsActive(row)) ++active;
  return active;
}

} // namespace

// The guard texts explain refused writes: one for the demo restaurant, one for missing permission.
BranchesScreen::BranchesScreen(AppState &state, QWidget *parent)
    : GuardedListScreen(state, branchesListFields(),
                        {kBranchesPath, QStringLiteral("branches"),
                         BranchesText::demoCannotChangeBranches, BranchesText::noPermission},
                        parent) {
  setObjectName(QStringLiteral("branches-screen"));
  _start(_makeTable());
}

BranchesScreen::~BranchesScreen() = default;

// Any exception from the cached read becomes failure text in ListRead instead of escaping the
// coroutine.
QCoro::Task<ListRead> BranchesScreen::_read() {
  ListRead read;
  try {
    read.reply = co_await _state.cachedRead(QStringLiteral("branches"), kBranchesPath);
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

PageHeader::Fields BranchesScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(BranchesText::branches);
  fields.icon = KitIcon::building;
  // The subtitle is left out only while a load has no rows yet. For example, 5 rows with 3 active
  // read "5 <branches> · 3 <active>" in the chosen language.
  if (!(loading() && rows().empty()))
    fields.subtitle = QString::number(rows().size()) + u' ' +
                      _state.bilingual(BranchesText::branchesWord) + QStringLiteral(" · ") +
                      QString::number(activeBranchCount(rows())) + u' ' +
                      _state.bilingual(BranchesText::activeWord);
  return fields;
}

// These values mirror exactly what _headerTexts builds the subtitle from.
Json BranchesScreen::_headerInputs() const {
  return Json{{"count", rows().size()},
              {"active", activeBranchCount(rows())},
              {"loading", loading() && rows().empty()}};
}

// Strip content depends only on the online flag, so that flag is the only input here.
Json BranchesScreen::_stripInputs() const { return Json{{"online", _state.isOnline()}}; }

QList<QWidget *> BranchesScreen::_strips(ListPage::StripPlace place) {
  // The offline notice appears only in the after-error place and only while offline.
  if (place != ListPage::StripPlace::afterError) return {};
  if (_state.isOnline()) return {};
  QWidget *offline = noticeStrip(kitIcon(KitIcon::wifiOff, ColorRole::onSurface),
                                 _state.bilingual(BranchesText::offline));
  offline->setObjectName(QStringLiteral("branches-offline-strip"));
  return {offline};
}

void BranchesScreen::_setTableFields() {
  AdminDataTableFields fields = _tableBasics();
  fields.columns = branchColumns(_state);
  fields.searchHint = _state.bilingual(BranchesText::searchBranches);
  fields.emptyTitle = _state.bilingual(BranchesText::noBranchesYet);
  fields.emptyMessage = _state.bilingual(BranchesText::addYourFirstBranch);
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

QList<QWidget *> BranchesScreen::_rowActions(const Json &row) {
  QPointer<BranchesScreen> self(this);
  const QString id = QString::number(branchId(row));
  const QString path = branchRowPath(row);
  // A block holds the refusal text for that method on this row's path. When one is present it
  // replaces the button's tooltip text and the button gets no action.
  const auto putBlock = guardedWriteBlock(QStringLiteral("PUT"), path);
  const auto deleteBlock = guardedWriteBlock(QStringLiteral("DELETE"), path);
  // run binds a member coroutine to this row; self is checked at click time, so a click after the
  // screen is destroyed does nothing.
  auto run = [self, row](QCoro::Task<> (BranchesScreen::*action)(Json), const char *tag) {
    return std::function<void()>([self, row, action, tag] {
      if (self) fireAndForget((self->*action)(row), QString::fromLatin1(tag));
    });
  };
  QList<QWidget *> actions;
  if (_mayEdit()) {
    // Set-main is offered only for rows that are not already the main branch.
    if (!branchIsMain(row))
      actions << rowActionButton(branchesIcon(BranchesIcon::starOutline, branchAccent()),
                                 QStringLiteral("branch-set-main-") + id,
                                 putBlock.value_or(_state.bilingual(BranchesText::setAsMain)),
                                 putBlock ? std::function<void()>{}
                                          : run(&BranchesScreen::_setMain, "Branch set main"),
                                 branchAccent());
    const bool active = branchIsActive(row);
    // The power icon is green for an active branch and muted for an inactive one.
    const QColor power =
        active ? toneColor(StatusTone::success) : themeColor(ColorRole::secondaryText);
    actions << rowActionButton(
        branchesIcon(BranchesIcon::power, power), QStringLiteral("branch-toggle-active-") + id,
        putBlock.value_or(
            _state.bilingual(active ? BranchesText::deactivate : BranchesText::activate)),
        putBlock ? std::function<void()>{} : run(&BranchesScreen::_toggleActive, "Branch toggle"),
        power);
    // Edit stays enabled under a refusal: the form shows it.
    actions << rowEditButton(_state, QStringLiteral("branch-edit-") + id, std::nullopt,
                             [self, row] {
                               if (self)
                                 fireAndForget(self->_openForm(row), QStringLiteral("Branch form"));
                             });
  }
  // Delete depends on its own permission and its own DELETE refusal, separate from the edit
  // actions.
  if (_mayDelete())
    actions << rowDeleteButton(
        _state, QStringLiteral("branch-delete-") + id, deleteBlock, [self, row] {
          if (self) fireAndForget(self->_confirmDelete(row), QStringLiteral("Branch delete"));
        });
  return actions;
}

QWidget *BranchesScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  // rowCardParts returns the card, its column layout and a top row to fill.
  auto [card, column, top] = rowCardParts();
  top->addWidget(primaryIconTile(KitIcon::building, 40, card), 0, Qt::AlignTop);
  top->addWidget(branchNameBlock(row, 800, card), 1);
  column->addLayout(top);

  const QColor muted = themeColor(ColorRole::secondaryText);
  if (const auto phone = branchPhone(row))
    column->addWidget(metaLine(branchesIcon(BranchesIcon::phone, muted), *phone, card));
  if (const auto manager = branchManagerName(row))
    column->addWidget(metaLine(branchesIcon(BranchesIcon::person, muted), *manager, card));
  const auto opening = branchOpeningTime(row);
  const auto closing = branchClosingTime(row);
  // Hours show only when both times exist, as for example "08:00–21:00".
  if (opening && closing) {
    QWidget *hours = metaLine(branchesIcon(BranchesIcon::clock, muted),
                              *opening + QStringLiteral("–") + *closing, card);
    hours->setObjectName(QStringLiteral("branch-hours"));
    column->addWidget(hours);
  }
  auto *badges = new QHBoxLayout;
  badges->setSpacing(Spacing::sm);
  badges->addWidget(branchStatusBadge(_state, row, card));
  if (branchIsMain(row)) badges->addWidget(branchMainBadge(_state, card));
  badges->addStretch(1);
  column->addLayout(badges);
  addCardActions(column, card, actions);
  return card;
}

QCoro::Task<> BranchesScreen::_export() {
  // The texts and a shared handle to the rows are captured, so the worker never touches the screen
  // or AppState.
  std::function<QString()> text = [texts = branchesCsvTexts(_state), rows = sharedRows()] {
    return branchesCsv(texts, *rows);
  };
  co_await _exportCsv(QStringLiteral("branches"), std::move(text), ExportTextOn::worker);
}

QCoro::Task<bool> BranchesScreen::openForm(std::optional<Json> editing) {
  QPointer<BranchesScreen> self(this);
  FormParts parts = _formParts(editing, BranchesText::branchCreated, BranchesText::branchUpdated);
  const std::optional<QString> name = co_await BranchFormSheet(
      this, std::move(editing), parts.locked, parts.onDelete, _state, parts.onLateSuccess);
  // If the screen was destroyed during the sheet, the answer is only whether a name came back, and
  // _formSaved is skipped.
  if (!self) co_return name.has_value();
  co_return co_await self->_formSaved(std::move(parts), name);
}

QCoro::Task<bool> BranchesScreen::_delete(Json row) {
  QPointer<BranchesScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  const qint64 id = branchId(row);
  QString failure;
  // A failed DELETE is caught; it is reported with a snack only while the screen is alive and
  // answers false.
  try {
    co_await sendRowWrite(state, branchRowPath(row), std::nullopt, QStringLiteral("DELETE"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    if (self) showSnackOn(messenger, errorSnackText(state, failure));
    co_return false;
  }
  // If the deleted branch was the selected one, the selection is cleared before the reload. The
  // ids are compared as decimal strings.
  if (state.branchId() == QString::number(id)) co_await state.selectBranch(std::nullopt);
  // The reload needs the screen alive. The success snack goes through the messenger taken before
  // the request, so it is shown either way.
  if (self) co_await self->_load();
  showSnackOn(messenger,
              state.bilingual(UiText::deleteText) + QStringLiteral(" · ") + branchName(row));
  co_return true;
}

QCoro::Task<> BranchesScreen::_putAndReport(Json row, Json change, QString done) {
  const Messenger messenger = messengerOf(this);
  // The message is built before the row is moved into the PUT.
  const QString message = done + QStringLiteral(" · ") + branchName(row);
  if (co_await _putRowChange(std::move(row), std::move(change))) showSnackOn(messenger, message);
}

QCoro::Task<> BranchesScreen::_toggleActive(Json row) {
  // Only isActive is sent, set to the opposite of the row's current value.
  const bool next = !branchIsActive(row);
  const QString done = _state.bilingual(next ? BranchesText::activate : BranchesText::deactivate);
  Json change = Json::object();
  change["isActive"] = next;
  co_await _putAndReport(std::move(row), std::move(change), done);
}

QCoro::Task<> BranchesScreen::_setMain(Json row) {
  Json change = Json::object();
  // Only isMain=true is sent for this row; no other row is changed here.
  change["isMain"] = true;
  co_await _putAndReport(std::move(row), std::move(change),
                         _state.bilingual(BranchesText::setAsMainBranch));
}

} // namespace kordal

#include "moc_branches_screen.cpp"
