/*
 * Shows a restaurant's floors as cards grouped by branch, with an optional branch filter, CSV
 * export and the floor form for create and edit. _read fetches floors, branches and tables
 * together. _take turns that reply into rows, the branch list and per-floor table counts.
 * _setTableFields rebuilds the whole body through _buildBody, which groups the filtered floors and
 * builds one card per floor. The branch filter, either "all" or a branch id as a decimal string,
 * is shared by the view, the export and the form's preset branch. A floor counts as deletable only
 * when it is not the default, the table counts were read and it holds no tables.
 */
#include "features/branches/floors_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/report_export.h"
#include "features/branches/branches_icons.h"
#include "features/branches/branches_texts.h"
#include "features/branches/floor_form_sheet.h"
#include "features/branches/floors_texts.h"
#include "features/branches/model/branches_model.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_step_grid.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace kordal {

namespace {

// Base path for the floors read, each row's path and the page's write guard.
const QString kFloorsPath = QStringLiteral("/api/tenant/floors");
// Spacing between floor cards and between skeleton tiles.
constexpr int kFloorGap = 12;

// For example, a floor whose displayId is 12 gives "/api/tenant/floors/12".
QString floorRowPath(const Json &row) {
  return kFloorsPath + u'/' + QString::number(displayId(row));
}

// The outlined card of a floor; a click runs onClick when one is set.
class FloorCard : public ListRowCard {
public:
  using ListRowCard::ListRowCard;
  std::function<void()> onClick;

protected:
  // onClick runs only for a left-button release inside the card, so pressing and dragging out of
  // the card does not trigger it.
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (onClick && event->button() == Qt::LeftButton && rect().contains(event->pos())) onClick();
    QWidget::mouseReleaseEvent(event);
  }
};

QLabel *layersTile(int side, QWidget *parent = nullptr) {
  auto *tile = new QLabel(parent);
  tile->setFixedSize(side, side);
  tile->setAlignment(Qt::AlignCenter);
  // The icon is drawn at half the tile side plus 2: side 40 gives 22 px, side 56 gives 30 px.
  tile->setPixmap(branchesIcon(BranchesIcon::layers, ColorRole::primary)
                      .pixmap(QSize(side / 2 + 2, side / 2 + 2)));
  return tile;
}

} // namespace

namespace {

// These fields tell the shared list machinery how to name, address and guard floor rows.
ListScreen::Fields floorsListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("floor");
  f.listKey = QStringLiteral("floors");
  f.listName = QStringLiteral("Floors");
  f.itemName = QStringLiteral("Floor");
  // A refused create says why when pressed.
  f.blockedAdd = ListScreen::Fields::BlockedAdd::explained;
  f.addText = FloorsText::addFloor;
  f.exportText = BranchesText::exportCsv;
  f.deleteTitle = BranchesText::areYouSure;
  f.deleteMessage = FloorsText::deleteWarning;
  f.rowPath = &floorRowPath;
  f.rowName = &floorName;
  // Ids are decimal strings, the same form the branch filter and the card object names use.
  f.rowId = [](const Json &row) { return QString::number(displayId(row)); };
  // Floors are the tables' rooms: "tables.create" and so on.
  f.permissionKey = QStringLiteral("tables");
  f.addWord = QStringLiteral("create");
  f.exportKey = QStringLiteral("floors-export");
  // The floor sheet reports its own save, so the page adds no second message.
  f.sheetReports = true;
  f.formDeleteAsks = true;
  return f;
}

} // namespace

// The guard covers kFloorsPath under the "tables" permission, with the demo and no-permission
// texts as its refusals.
FloorsScreen::FloorsScreen(AppState &state, QWidget *parent)
    : GuardedListScreen(state, floorsListFields(),
                        {kFloorsPath, QStringLiteral("tables"), FloorsText::demoCannotChangeFloors,
                         BranchesText::noPermission},
                        parent) {
  setObjectName(QStringLiteral("floors-screen"));
  // The body is built by _setTableFields.
  _start(nullptr);
}

FloorsScreen::~FloorsScreen() = default;

// Any string is accepted as the filter; _update then redraws the page with it.
void FloorsScreen::setBranchFilter(const QString &filter) {
  _branchFilter = filter;
  _update();
}

// "all" returns the list unchanged. Any other value keeps the floors whose branch id, printed in
// decimal, equals it exactly. So floors with no branch show only under "all", and a filter naming
// no branch gives an empty array.
Json floorsForBranchFilter(const Json &floors, const QString &branchFilter) {
  if (branchFilter == QLatin1String("all")) return floors;
  Json shown = Json::array();
  for (const Json &floor : floors) {
    const auto branch = branchIdOf(floor);
    if (branch && QString::number(*branch) == branchFilter) shown.push_back(floor);
  }
  return shown;
}

// This is a linear search of the branches. A missing id and an id not among the branches both give
// the unassigned text.
QString floorBranchName(const Json &branches, std::optional<qint64> id, const QString &unassigned) {
  if (id)
    for (const Json &branch : branches)
      if (branchId(branch) == *id) return branchName(branch);
  return unassigned;
}

// Builds six columns in a fixed order, each taking its label by index from inputs.columns;
// QList::value gives an empty label when an index is missing. A floor missing from tableCounts
// exports 0 tables. Rows are written in the order given. The filter text goes to sheetCsv together
// with the summary label.
QString floorsCsv(const FloorsCsvInputs &inputs, const Json &floors, const QString &filter) {
  ReportSheet sheet;
  sheet.title = inputs.title;
  const QStringList &label = inputs.columns;
  auto column = [&label](int index, std::function<QString(const Json &)> value) {
    return ReportColumn{label.value(index), std::move(value), false};
  };
  sheet.columns.push_back(column(0, &floorName));
  sheet.columns.push_back(column(1, [&inputs](const Json &row) {
    return floorBranchName(inputs.branches, branchIdOf(row), inputs.unassigned);
  }));
  sheet.columns.push_back(
      column(2, [](const Json &row) { return QString::number(floorNumberOf(row)); }));
  sheet.columns.push_back(column(3, [&inputs](const Json &row) {
    return QString::number(inputs.tableCounts.value(displayId(row), 0));
  }));
  sheet.columns.push_back(column(
      4, [&inputs](const Json &row) { return floorIsDefault(row) ? inputs.yes : inputs.no; }));
  sheet.columns.push_back(column(5, [&inputs](const Json &row) {
    return branchIsActive(row) ? inputs.active : inputs.inactive;
  }));
  for (const Json &row : jsonListRef(floors)) sheet.rows.push_back(row);
  return sheetCsv(std::move(sheet), inputs.summary, filter);
}

Json FloorsScreen::_filteredFloors() const { return floorsForBranchFilter(rows(), _branchFilter); }

// Groups appear in the order their branch is first met in the filtered rows. Floors with no branch
// share one group whose branchId is empty.
QList<FloorGroup> FloorsScreen::_branchGroups() const {
  QList<FloorGroup> groups;
  for (const Json &floor : _filteredFloors()) {
    const auto branch = branchIdOf(floor);
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const FloorGroup &g) { return g.branchId == branch; });
    if (group == groups.end()) {
      groups.append(FloorGroup{branch, Json::array()});
      group = groups.end() - 1;
    }
    group->floors.push_back(floor);
  }
  for (FloorGroup &group : groups) {
    // The Json array is copied into a vector for std::stable_sort and written back as a new array.
    std::vector<Json> rows(group.floors.begin(), group.floors.end());
    // Floors are ordered by sort order, then floor number, then name compared case-sensitively;
    // the stable sort keeps read order on full ties. For example, (sort 0, no. 2, "B"), (sort 1,
    // no. 0) and (sort 0, no. 1, "A") come out as A, B, then the sort-1 floor.
    std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
      if (sortOrderOf(a) != sortOrderOf(b)) return sortOrderOf(a) < sortOrderOf(b);
      if (floorNumberOf(a) != floorNumberOf(b)) return floorNumberOf(a) < floorNumberOf(b);
      return floorName(a).compare(floorName(b), Qt::CaseSensitive) < 0;
    });
    group.floors = Json(rows);
  }
  return groups;
}

// A floor with no counted tables gives 0, which also happens when the counts are unknown.
int FloorsScreen::tableCountOf(const Json &floor) const {
  return _tableCounts.value(displayId(floor), 0);
}

// Unknown counts make every floor undeletable, matching the refusal in _confirmDelete.
bool FloorsScreen::_floorDeletable(const Json &floor) const {
  return !floorIsDefault(floor) && _tableCountsKnown && tableCountOf(floor) == 0;
}

QString FloorsScreen::_branchNameOf(std::optional<qint64> id) const {
  return floorBranchName(_branches, id, _state.bilingual(FloorsText::unassigned));
}

// The texts are read here into plain values, so floorsCsv can later build the CSV away from the
// state.
FloorsCsvInputs FloorsScreen::floorsCsvInputs() const {
  const AppState &state = _state;
  FloorsCsvInputs inputs;
  inputs.title = state.bilingual(FloorsText::floors);
  inputs.summary = state.bilingual(BranchesText::summary);
  inputs.columns = {
      state.bilingual(BranchesText::name),       state.bilingual(FloorsText::branch),
      state.bilingual(FloorsText::floorNumber),  state.bilingual(FloorsText::tables),
      state.bilingual(FloorsText::defaultFloor), state.bilingual(BranchesText::status)};
  inputs.yes = state.bilingual(FloorsText::yes);
  inputs.no = state.bilingual(FloorsText::no);
  inputs.active = state.bilingual(BranchesText::active);
  inputs.inactive = state.bilingual(BranchesText::inactive);
  inputs.unassigned = state.bilingual(FloorsText::unassigned);
  inputs.branches = _branches;
  inputs.tableCounts = _tableCounts;
  return inputs;
}

QString FloorsScreen::floorsCsv(const Json &rows, const QString &filter) const {
  return kordal::floorsCsv(floorsCsvInputs(), rows, filter);
}

PageHeader::Fields FloorsScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(FloorsText::floors);
  fields.icon = KitIcon::building;
  // The count is left out only while the first load is still empty, so "0 floors" never flashes.
  // It counts all rows, not just the filtered ones.
  if (!(loading() && rows().empty()))
    fields.subtitle =
        QString::number(rows().size()) + u' ' + _state.bilingual(FloorsText::floorsWord);
  return fields;
}

// The card's callbacks capture a QPointer to the screen, so a click after the screen is gone does
// nothing.
QWidget *FloorsScreen::_floorCard(const Json &floor) {
  QPointer<FloorsScreen> self(this);
  const QString id = QString::number(displayId(floor));
  const QString path = floorRowPath(floor);
  auto *card = new FloorCard;
  card->setObjectName(QStringLiteral("floor-card-") + id);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);

  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  top->addWidget(layersTile(40, card), 0, Qt::AlignTop);
  auto *names = new QVBoxLayout;
  names->setSpacing(Spacing::xxs);
  auto *nameLine = new QHBoxLayout;
  nameLine->setSpacing(Spacing::xs);
  KitLabel *name = listTextLine(floorName(floor), TextRole::body, ColorRole::onSurface, card);
  setKitFont(name, TextSize::bodyMedium, 700);
  name->setObjectName(QStringLiteral("floor-name-text"));
  nameLine->addWidget(name);
  if (floorIsDefault(floor)) {
    auto *star = new QLabel(card);
    star->setObjectName(QStringLiteral("floor-default-marker"));
    star->setPixmap(
        branchesIcon(BranchesIcon::star, toneColor(StatusTone::warning)).pixmap(QSize(14, 14)));
    nameLine->addWidget(star);
  }
  nameLine->addStretch(1);
  names->addLayout(nameLine);
  names->addWidget(listTextLine(_state.bilingual(FloorsText::floor) + QStringLiteral(" #") +
                                    QString::number(floorNumberOf(floor)),
                                TextRole::caption, ColorRole::secondaryText, card));
  top->addLayout(names, 1);
  const bool active = branchIsActive(floor);
  top->addWidget(
      new StatusBadge(_state.bilingual(active ? BranchesText::active : BranchesText::inactive),
                      active ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true, card),
      0, Qt::AlignTop);
  column->addLayout(top);

  if (const auto description = floorDescription(floor)) {
    auto *text = new QLabel(*description, card);
    text->setObjectName(QStringLiteral("floor-description-text"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    // Long descriptions are cut to about two lines of text.
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 2);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, themeColor(ColorRole::secondaryText));
    text->setPalette(palette);
    column->addWidget(text);
  }
  column->addWidget(new Divider(Qt::Horizontal, card));

  auto *bottom = new QHBoxLayout;
  bottom->setSpacing(Spacing::xs);
  KitLabel *count = listTextLine(QString::number(tableCountOf(floor)), TextRole::body,
                                 ColorRole::onSurface, card);
  setKitFont(count, TextSize::bodyMedium, 700);
  count->setObjectName(QStringLiteral("floor-table-count"));
  bottom->addWidget(count);
  bottom->addWidget(listTextLine(_state.bilingual(FloorsText::tables), TextRole::body,
                                 ColorRole::secondaryText, card));
  bottom->addStretch(1);

  // A blocked PUT yields a reason text. The power button then gets no action, is disabled and
  // carries that reason in place of the activate or deactivate text. The edit button and the card
  // click are not checked against this block.
  if (_mayEdit()) {
    const auto putBlock = floorsWriteBlock(QStringLiteral("PUT"), path);
    const QColor power =
        active ? toneColor(StatusTone::success) : themeColor(ColorRole::secondaryText);
    std::function<void()> toggle;
    if (!putBlock)
      toggle = [self, floor] {
        if (self) fireAndForget(self->_toggleActive(floor), QStringLiteral("Floor toggle"));
      };
    QWidget *toggleButton = rowActionButton(
        branchesIcon(BranchesIcon::power, power), QStringLiteral("floor-toggle-active-") + id,
        putBlock.value_or(
            _state.bilingual(active ? BranchesText::deactivate : BranchesText::activate)),
        toggle, power, card);
    toggleButton->setEnabled(!putBlock);
    bottom->addWidget(toggleButton);
    bottom->addWidget(rowActionButton(
        kitIcon(KitIcon::pencil, ColorRole::onSurface), QStringLiteral("floor-edit-") + id,
        _state.bilingual(UiText::edit),
        [self, floor] {
          if (self) fireAndForget(self->_openForm(floor), QStringLiteral("Floor form"));
        },
        std::nullopt, card));
    // A click anywhere on the card opens the same edit form as the pencil button.
    card->onClick = [self, floor] {
      if (self) fireAndForget(self->_openForm(floor), QStringLiteral("Floor form"));
    };
    card->setCursor(Qt::PointingHandCursor);
  }
  if (_mayDelete()) {
    const auto deleteBlock = floorsWriteBlock(QStringLiteral("DELETE"), path);
    std::function<void()> remove;
    if (!deleteBlock)
      remove = [self, floor] {
        if (self) fireAndForget(self->_confirmDelete(floor), QStringLiteral("Floor delete"));
      };
    QWidget *deleteButton = rowActionButton(
        kitIcon(KitIcon::bin, ColorRole::error), QStringLiteral("floor-delete-") + id,
        deleteBlock.value_or(_state.bilingual(UiText::deleteText)), remove,
        themeColor(ColorRole::error), card);
    // Delete stays disabled when the DELETE is blocked or the floor is not deletable;
    // _confirmDelete repeats the checks and says why.
    deleteButton->setEnabled(!deleteBlock && _floorDeletable(floor));
    bottom->addWidget(deleteButton);
  }
  column->addLayout(bottom);
  return card;
}

QWidget *FloorsScreen::_buildBody() {
  QPointer<FloorsScreen> self(this);
  auto *body = new QWidget;
  body->setObjectName(QStringLiteral("floors-body"));
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);

  // The branch filter is offered only when there is more than one branch; its first option, "all",
  // shows every floor.
  if (_branches.size() > 1) {
    QList<FormSelectOption> options{{_state.bilingual(FloorsText::allBranches), "all"}};
    for (const Json &branch : _branches)
      options << FormSelectOption{branchName(branch), QString::number(branchId(branch))};
    auto *filter = new FormSelect(
        _branchFilter, std::nullopt, options,
        [self](const QString &value) {
          if (self)
            QMetaObject::invokeMethod(
                self,
                [self, value] {
                  if (self) self->setBranchFilter(value);
                },
                Qt::QueuedConnection);
        },
        QStringLiteral("floor-branch-filter"));
    filter->setMaximumWidth(320);
    column->addWidget(filter);
  }

  const QList<FloorGroup> groups = _branchGroups();
  if (loading() && rows().empty()) {
    // The skeleton uses 3 columns on expanded windows, 2 on medium ones and 1 otherwise, each tile
    // 150 high, six tiles in all.
    const int columns = isAtLeast(this, WindowSize::expanded) ? 3
                        : isAtLeast(this, WindowSize::medium) ? 2
                                                              : 1;
    auto *skeleton = new SkeletonGrid(columns, 6, 150, kFloorGap);
    skeleton->setObjectName(QStringLiteral("floors-skeleton"));
    column->addWidget(skeleton);
  } else if (!groups.isEmpty()) {
    const bool manyBranches = _branches.size() > 1;
    for (const FloorGroup &group : groups) {
      // Headers appear when there are several branches, and always for the group of floors with no
      // branch. With a single branch its floors show without a header.
      if (manyBranches || !group.branchId) {
        auto *header = new QWidget;
        header->setObjectName(
            QStringLiteral("floor-group-") +
            (group.branchId ? QString::number(*group.branchId) : QStringLiteral("none")));
        auto *line = new QHBoxLayout(header);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(Spacing::sm);
        auto *icon = new QLabel(header);
        icon->setPixmap(kitIcon(KitIcon::building, ColorRole::secondaryText).pixmap(QSize(16, 16)));
        line->addWidget(icon);
        KitLabel *name = listTextLine(_branchNameOf(group.branchId), TextRole::body,
                                      ColorRole::onSurface, header);
        setKitFont(name, TextSize::bodyMedium, 600);
        name->setObjectName(QStringLiteral("floor-group-name"));
        line->addWidget(name);
        KitLabel *count =
            listTextLine(QStringLiteral("(") + QString::number(group.floors.size()) + u')',
                         TextRole::body, ColorRole::secondaryText, header);
        count->setObjectName(QStringLiteral("floor-group-count"));
        line->addWidget(count);
        line->addStretch(1);
        column->addWidget(header);
      }
      QList<QWidget *> cards;
      for (const Json &floor : group.floors) cards << _floorCard(floor);
      column->addWidget(new StepGrid(cards, {{900, 3}, {560, 2}}, 1, kFloorGap));
      column->addSpacing(Spacing::md);
    }
  } else {
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("floors-empty"));
    auto *lines = new QVBoxLayout(empty);
    lines->setSpacing(Spacing::sm);
    lines->addWidget(layersTile(56, empty), 0, Qt::AlignHCenter);
    KitLabel *title = listTextLine(_state.bilingual(FloorsText::noFloorsYet), TextRole::body,
                                   ColorRole::onSurface, empty);
    setKitFont(title, TextSize::bodyMedium, 700);
    lines->addWidget(title, 0, Qt::AlignHCenter);
    lines->addWidget(listTextLine(_state.bilingual(FloorsText::createFloorsHint), TextRole::body,
                                  ColorRole::secondaryText, empty),
                     0, Qt::AlignHCenter);
    if (_mayCreate()) {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     _state.bilingual(FloorsText::addFloor), empty);
      button->setObjectName(QStringLiteral("floor-empty-create"));
      setButtonKind(button, ButtonKind::primary);
      connect(button, &QPushButton::clicked, this, [self] {
        if (self) self->addFloor();
      });
      lines->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addWidget(empty);
  }
  column->addStretch(1);
  return body;
}

// Gathers the non-row inputs the body's drawing reads. Count keys become decimal strings because
// Json object keys are strings.
Json FloorsScreen::_tableInputs() const {
  Json counts = Json::object();
  for (auto it = _tableCounts.cbegin(); it != _tableCounts.cend(); ++it)
    counts[std::to_string(it.key())] = it.value();
  return Json{{"branches", _branches},           {"counts", counts},
              {"known", _tableCountsKnown},      {"filter", _branchFilter.toStdString()},
              {"size", int(windowSizeOf(this))}, {"online", _state.isOnline()}};
}

void FloorsScreen::_setTableFields() { frame()->setBody(_buildBody()); }

QCoro::Task<ListRead> FloorsScreen::_read() {
  AppState &state = _state;
  // All three reads are created before any is awaited, so they are in flight together.
  QCoro::Task<PageRead> floorsTask = readForPage(state, QStringLiteral("floors"), kFloorsPath);
  QCoro::Task<PageRead> branchesTask =
      readForPage(state, QStringLiteral("branches"), QStringLiteral("/api/tenant/branches"));
  QCoro::Task<PageRead> tablesTask =
      readForPage(state, QStringLiteral("tables"), QStringLiteral("/api/tenant/tables"));
  const PageRead floors = co_await floorsTask;
  const PageRead branches = co_await branchesTask;
  const PageRead tables = co_await tablesTask;
  ListRead read;
  // Only a failed floors read fails the page; the branches and tables reads degrade as described
  // below.
  if (floors.failure) {
    read.failure = *floors.failure;
    co_return read;
  }
  // A failed side read leaves its part empty; the counts are known only from an answer.
  read.reply = Json{{"floors", floors.reply},
                    {"branches", branches.failure ? Json() : branches.reply},
                    {"tables", tables.failure ? Json() : tables.reply},
                    {"known", !tables.failure && !tables.reply.is_null()}};
  co_return read;
}

// Tables are counted per floorId or floor_id, and a table whose floor reads as 0 is skipped. For
// example, tables on floors 3, 3 and 5 give {3: 2, 5: 1}.
void FloorsScreen::_take(Json reply) {
  QMap<qint64, int> counts;
  for (const Json &table : rowsFrom(reply["tables"])) {
    const qint64 floor = jsonInt(jsonFirst(table, {"floorId", "floor_id"}));
    if (floor != 0) ++counts[floor];
  }
  _setRows(rowsFrom(reply["floors"]));
  _branches = rowsFrom(reply["branches"]);
  _tableCounts = counts;
  _tableCountsKnown = reply["known"].get<bool>();
}

QCoro::Task<> FloorsScreen::_export() {
  QString filter;
  // The export's filter text stays empty for "all" and is otherwise the branch's name. A
  // non-numeric filter gets the unassigned text.
  if (_branchFilter != QLatin1String("all")) {
    bool ok = false;
    const qint64 id = _branchFilter.toLongLong(&ok);
    filter = _branchNameOf(ok ? std::optional<qint64>(id) : std::nullopt);
  }
  // Built on a worker over the shared rows, with the texts and the filter taken first.
  std::function<QString()> text = [inputs = floorsCsvInputs(), rows = sharedRows(),
                                   branch = _branchFilter, filter] {
    return kordal::floorsCsv(inputs, floorsForBranchFilter(*rows, branch), filter);
  };
  co_await _exportCsv(QStringLiteral("floors"), std::move(text), ExportTextOn::worker);
}

QCoro::Task<bool> FloorsScreen::openForm(std::optional<Json> editing) {
  QPointer<FloorsScreen> self(this);
  std::optional<QString> preset;
  // A new floor starts in the filtered branch. Edits and the "all" filter pass no preset.
  if (!editing && _branchFilter != QLatin1String("all")) preset = _branchFilter;
  FormParts parts = _formParts(editing, FloorsText::floorCreated, FloorsText::floorUpdated);
  // Delete is offered in the sheet only when editing a deletable floor.
  const bool mayDelete = editing && _floorDeletable(*editing);
  const std::optional<QString> name =
      co_await FloorFormSheet(this, _branches, mayDelete, std::move(preset), std::move(editing),
                              parts.locked, parts.onDelete, _state, parts.onLateSuccess);
  // If the screen went away while the sheet was open, the call only answers whether a name was
  // saved and skips _formSaved.
  if (!self) co_return name.has_value();
  co_return co_await self->_formSaved(std::move(parts), name);
}

QCoro::Task<bool> FloorsScreen::_confirmDelete(Json floor) {
  const Messenger messenger = messengerOf(this);
  AppState &state = _state;
  // The default floor is refused first, and then floors with tables, before the shared
  // confirmation runs.
  if (floorIsDefault(floor)) {
    showSnackOn(messenger, state.bilingual(FloorsText::cannotDeleteDefault));
    co_return false;
  }
  // Unknown counts (the tables read failed) refuse as tables on the floor would.
  if (!_tableCountsKnown || tableCountOf(floor) > 0) {
    showSnackOn(messenger, state.bilingual(FloorsText::moveTablesFirst));
    co_return false;
  }
  co_return co_await ListScreen::_confirmDelete(std::move(floor));
}

// Sends a PUT of only isActive, flipped from the row's current state.
QCoro::Task<> FloorsScreen::_toggleActive(Json floor) {
  Json change = Json::object();
  change["isActive"] = !branchIsActive(floor);
  co_await _putRowChange(std::move(floor), std::move(change));
}

} // namespace kordal

#include "moc_floors_screen.cpp"
