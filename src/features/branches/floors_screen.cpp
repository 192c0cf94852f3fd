#include "features/branches/floors_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/report_export.h"
#include "data/export_files.h"
#include "features/branches/branches_icons.h"
#include "features/branches/branches_texts.h"
#include "features/branches/floor_form_sheet.h"
#include "features/branches/floors_texts.h"
#include "features/branches/model/branches_model.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kordal {

namespace {

const QString kFloorsPath = QStringLiteral("/api/tenant/floors");
constexpr int kFloorGap = 12;

QString floorRowPath(const Json &row) {
  return kFloorsPath + u'/' + QString::number(displayId(row));
}

// The outlined card of a floor; a click runs onClick when one is set.
class FloorCard : public QWidget {
public:
  using QWidget::QWidget;
  std::function<void()> onClick;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::lg, Radius::lg);
    painter.fillPath(path, themeColor(ColorRole::surface));
    painter.setPen(QPen(themeColor(ColorRole::divider), 1));
    painter.drawPath(path);
  }
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (onClick && event->button() == Qt::LeftButton && rect().contains(event->pos())) onClick();
    QWidget::mouseReleaseEvent(event);
  }
};

QLabel *layersTile(int side, QWidget *parent = nullptr) {
  auto *tile = new QLabel(parent);
  tile->setFixedSize(side, side);
  tile->setAlignment(Qt::AlignCenter);
  tile->setPixmap(branchesIcon(BranchesIcon::layers, ColorRole::primary)
                      .pixmap(QSize(side / 2 + 2, side / 2 + 2)));
  return tile;
}

KitLabel *floorLine(const QString &text, TextRole role, ColorRole ink, QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, role, parent);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QCoro::Task<> deleteFloorNow(AppState &state, QPointer<FloorsScreen> screen, Json row,
                             Messenger messenger, std::shared_ptr<bool> deleted) {
  std::function<QCoro::Task<>()> reload = [screen] { return screen->_load(); };
  *deleted = co_await deleteRowNow(state, screen, floorRowPath(row), floorName(row), messenger,
                                   std::move(reload));
}

} // namespace

namespace detail {

FloorGrid::FloorGrid(QList<QWidget *> cards, QWidget *parent)
    : QWidget(parent), _cards(std::move(cards)) {
  _grid = new QGridLayout(this);
  _grid->setContentsMargins(0, 0, 0, 0);
  _grid->setHorizontalSpacing(kFloorGap);
  _grid->setVerticalSpacing(kFloorGap);
  for (QWidget *card : _cards) card->setParent(this);
  _place(1);
}

int FloorGrid::columnsFor(int width) { return width >= 900 ? 3 : (width >= 560 ? 2 : 1); }

void FloorGrid::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  const int columns = columnsFor(event->size().width());
  if (columns != _columns) _place(columns);
}

void FloorGrid::_place(int columns) {
  _columns = columns;
  for (QWidget *card : _cards) _grid->removeWidget(card);
  for (int i = 0; i < 3; ++i) _grid->setColumnStretch(i, i < columns ? 1 : 0);
  for (int i = 0; i < _cards.size(); ++i)
    _grid->addWidget(_cards[i], int(i / columns), int(i % columns));
}

} // namespace detail

FloorsScreen::FloorsScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("floors-screen"));
  QPointer<FloorsScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("Floors load"));
      },
      this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_frame);
  _slice = std::make_unique<StateSlice<Watched>>(
      this, state,
      [](const AppState &s) {
        return Watched{s.locale(), s.isOnline(), s.sessionHandle()};
      },
      [this](const Watched &) { _update(); });
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  _update();
  fireAndForget(_load(), QStringLiteral("Floors load"));
}

FloorsScreen::~FloorsScreen() = default;

bool FloorsScreen::_can(const char *permission) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

std::optional<QString>
FloorsScreen::floorsWriteBlock(const QString &method, const QString &path,
                               const std::optional<QString> &permission) const {
  if (!_state.demoMayWrite(method, path))
    return _state.bilingual(FloorsText::demoCannotChangeFloors);
  const auto &session = _state.sessionHandle();
  if (permission && !(session && session->can(*permission)))
    return _state.bilingual(BranchesText::noPermission).arg(*permission);
  return std::nullopt;
}

void FloorsScreen::setBranchFilter(const QString &filter) {
  _branchFilter = filter;
  _update();
}

Json FloorsScreen::_filteredFloors() const {
  if (_branchFilter == QLatin1String("all")) return _floors;
  Json rows = Json::array();
  for (const Json &floor : _floors) {
    const auto branch = branchIdOf(floor);
    if (branch && QString::number(*branch) == _branchFilter) rows.push_back(floor);
  }
  return rows;
}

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
    std::vector<Json> rows(group.floors.begin(), group.floors.end());
    std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
      if (sortOrderOf(a) != sortOrderOf(b)) return sortOrderOf(a) < sortOrderOf(b);
      if (floorNumberOf(a) != floorNumberOf(b)) return floorNumberOf(a) < floorNumberOf(b);
      return floorName(a).compare(floorName(b), Qt::CaseSensitive) < 0;
    });
    group.floors = Json(rows);
  }
  return groups;
}

int FloorsScreen::tableCountOf(const Json &floor) const {
  return _tableCounts.value(displayId(floor), 0);
}

bool FloorsScreen::_floorDeletable(const Json &floor) const {
  return !floorIsDefault(floor) && _tableCountsKnown && tableCountOf(floor) == 0;
}

QString FloorsScreen::_branchNameOf(std::optional<qint64> id) const {
  if (id)
    for (const Json &branch : _branches)
      if (branchId(branch) == *id) return branchName(branch);
  return _state.bilingual(FloorsText::unassigned);
}

QString FloorsScreen::floorsCsv(const Json &rows, const QString &filter) const {
  const AppState &state = _state;
  const FloorsScreen *self = this;
  const QString title = state.bilingual(FloorsText::floors);
  ReportSheet sheet;
  sheet.title = title;
  auto column = [](const QString &label, std::function<QString(const Json &)> value) {
    return ReportColumn{label, std::move(value), false};
  };
  sheet.columns.push_back(column(state.bilingual(BranchesText::name), &floorName));
  sheet.columns.push_back(column(state.bilingual(FloorsText::branch), [self](const Json &row) {
    return self->_branchNameOf(branchIdOf(row));
  }));
  sheet.columns.push_back(column(state.bilingual(FloorsText::floorNumber), [](const Json &row) {
    return QString::number(floorNumberOf(row));
  }));
  sheet.columns.push_back(column(state.bilingual(FloorsText::tables), [self](const Json &row) {
    return QString::number(self->tableCountOf(row));
  }));
  sheet.columns.push_back(
      column(state.bilingual(FloorsText::defaultFloor), [&state](const Json &row) {
        return state.bilingual(floorIsDefault(row) ? FloorsText::yes : FloorsText::no);
      }));
  sheet.columns.push_back(column(state.bilingual(BranchesText::status), [&state](const Json &row) {
    return state.bilingual(branchIsActive(row) ? BranchesText::active : BranchesText::inactive);
  }));
  for (const Json &row : jsonListRef(rows)) sheet.rows.push_back(row);
  ReportContent content;
  content.sheets.push_back(std::move(sheet));
  ReportCsvOptions options;
  options.filter = filter;
  return reportCsv(content, QString(), state.bilingual(BranchesText::summary), title, options);
}

QWidget *FloorsScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(FloorsText::floors);
  fields.icon = KitIcon::building;
  if (!(_loading && _floors.empty()))
    fields.subtitle =
        QString::number(_floors.size()) + u' ' + _state.bilingual(FloorsText::floorsWord);
  QPointer<FloorsScreen> self(this);
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       _state.bilingual(BranchesText::exportCsv));
  exportButton->setObjectName(QStringLiteral("floors-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!exporting());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting()) fireAndForget(self->_export(), QStringLiteral("Floors export"));
  });
  fields.actions << exportButton;
  if (_can("tables.create") && isAtLeast(this, WindowSize::expanded)) {
    auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(FloorsText::addFloor));
    create->setObjectName(QStringLiteral("floor-create"));
    setButtonKind(create, ButtonKind::primary);
    connect(create, &QPushButton::clicked, this, [self] {
      if (self) self->addFloor();
    });
    fields.actions << create;
  }
  Navigator *navigator = Navigator::of(this);
  if (navigator && navigator->pages().contains(this)) {
    fields.onBack = [self] {
      if (!self) return;
      if (Navigator *n = Navigator::of(self)) n->popPage(self);
    };
  }
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("floors-header"));
  return header;
}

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
  KitLabel *name = floorLine(floorName(floor), TextRole::body, ColorRole::onSurface, card);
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
  names->addWidget(floorLine(_state.bilingual(FloorsText::floor) + QStringLiteral(" #") +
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
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 2);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, themeColor(ColorRole::secondaryText));
    text->setPalette(palette);
    column->addWidget(text);
  }
  column->addWidget(new Divider(Qt::Horizontal, card));

  auto *bottom = new QHBoxLayout;
  bottom->setSpacing(Spacing::xs);
  KitLabel *count =
      floorLine(QString::number(tableCountOf(floor)), TextRole::body, ColorRole::onSurface, card);
  setKitFont(count, TextSize::bodyMedium, 700);
  count->setObjectName(QStringLiteral("floor-table-count"));
  bottom->addWidget(count);
  bottom->addWidget(floorLine(_state.bilingual(FloorsText::tables), TextRole::body,
                              ColorRole::secondaryText, card));
  bottom->addStretch(1);

  if (_can("tables.edit")) {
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
    card->onClick = [self, floor] {
      if (self) fireAndForget(self->_openForm(floor), QStringLiteral("Floor form"));
    };
    card->setCursor(Qt::PointingHandCursor);
  }
  if (_can("tables.delete")) {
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
  if (_loading && _floors.empty()) {
    const int columns = isAtLeast(this, WindowSize::expanded) ? 3
                        : isAtLeast(this, WindowSize::medium) ? 2
                                                              : 1;
    auto *skeleton = new SkeletonGrid(columns, 6, 150, kFloorGap);
    skeleton->setObjectName(QStringLiteral("floors-skeleton"));
    column->addWidget(skeleton);
  } else if (!groups.isEmpty()) {
    const bool manyBranches = _branches.size() > 1;
    for (const FloorGroup &group : groups) {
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
        KitLabel *name =
            floorLine(_branchNameOf(group.branchId), TextRole::body, ColorRole::onSurface, header);
        setKitFont(name, TextSize::bodyMedium, 600);
        name->setObjectName(QStringLiteral("floor-group-name"));
        line->addWidget(name);
        KitLabel *count =
            floorLine(QStringLiteral("(") + QString::number(group.floors.size()) + u')',
                      TextRole::body, ColorRole::secondaryText, header);
        count->setObjectName(QStringLiteral("floor-group-count"));
        line->addWidget(count);
        line->addStretch(1);
        column->addWidget(header);
      }
      QList<QWidget *> cards;
      for (const Json &floor : group.floors) cards << _floorCard(floor);
      column->addWidget(new detail::FloorGrid(cards));
      column->addSpacing(Spacing::md);
    }
  } else {
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("floors-empty"));
    auto *lines = new QVBoxLayout(empty);
    lines->setSpacing(Spacing::sm);
    lines->addWidget(layersTile(56, empty), 0, Qt::AlignHCenter);
    KitLabel *title = floorLine(_state.bilingual(FloorsText::noFloorsYet), TextRole::body,
                                ColorRole::onSurface, empty);
    setKitFont(title, TextSize::bodyMedium, 700);
    lines->addWidget(title, 0, Qt::AlignHCenter);
    lines->addWidget(floorLine(_state.bilingual(FloorsText::createFloorsHint), TextRole::body,
                               ColorRole::secondaryText, empty),
                     0, Qt::AlignHCenter);
    if (_can("tables.create")) {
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

void FloorsScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(_state.sessionHandle().get());
  Navigator *navigator = Navigator::of(this);
  const bool skeleton = _loading && _floors.empty();
  const Json header{{"locale", locale},
                    {"count", _floors.size()},
                    {"skeleton", skeleton},
                    {"exporting", exporting()},
                    {"create", _can("tables.create") && isAtLeast(this, WindowSize::expanded)},
                    {"back", navigator && navigator->pages().contains(this)}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }
  if (!_errorSet || _error != _errorShown) {
    _errorSet = true;
    _errorShown = _error;
    _frame->setError(_error);
  }
  Json counts = Json::object();
  for (auto it = _tableCounts.cbegin(); it != _tableCounts.cend(); ++it)
    counts[std::to_string(it.key())] = it.value();
  const Json body{{"locale", locale},
                  {"floors", _floors},
                  {"branches", _branches},
                  {"counts", counts},
                  {"known", _tableCountsKnown},
                  {"filter", _branchFilter.toStdString()},
                  {"skeleton", skeleton},
                  {"size", int(windowSizeOf(this))},
                  {"online", _state.isOnline()},
                  {"session", sessionId}};
  if (body != _bodyShown) {
    _bodyShown = body;
    _frame->setBody(_buildBody());
  }
  const bool fab = _can("tables.create") && !isAtLeast(this, WindowSize::expanded);
  const Json fabShown{{"locale", locale}, {"fab", fab}};
  if (fabShown != _fabShown) {
    _fabShown = fabShown;
    if (fab) {
      QPointer<FloorsScreen> self(this);
      _frame->setFab(_state.bilingual(FloorsText::addFloor), QStringLiteral("floor-fab"), [self] {
        if (self) self->addFloor();
      });
    } else {
      _frame->clearFab();
    }
  }
}

QCoro::Task<> FloorsScreen::_load() {
  QPointer<FloorsScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_generation;
  _loading = true;
  _update();
  QCoro::Task<PageRead> floorsTask = readForPage(state, QStringLiteral("floors"), kFloorsPath);
  QCoro::Task<PageRead> branchesTask =
      readForPage(state, QStringLiteral("branches"), QStringLiteral("/api/tenant/branches"));
  QCoro::Task<PageRead> tablesTask =
      readForPage(state, QStringLiteral("tables"), QStringLiteral("/api/tenant/tables"));
  const PageRead floors = co_await floorsTask;
  const PageRead branches = co_await branchesTask;
  const PageRead tables = co_await tablesTask;
  if (!self || generation != _generation) co_return;
  if (floors.failure) {
    _error = floors.failure;
  } else {
    QMap<qint64, int> counts;
    for (const Json &table : rowsFrom(tables.reply)) {
      const qint64 floor = jsonInt(jsonFirst(table, {"floorId", "floor_id"}));
      if (floor != 0) ++counts[floor];
    }
    _floors = rowsFrom(floors.reply);
    _branches = branches.failure ? Json::array() : rowsFrom(branches.reply);
    _tableCounts = tables.failure ? QMap<qint64, int>() : counts;
    _tableCountsKnown = !tables.failure && !tables.reply.is_null();
    _error.reset();
  }
  _loading = false;
  _update();
}

QCoro::Task<> FloorsScreen::_export() {
  QPointer<FloorsScreen> self(this);
  AppState &state = _state;
  const Json rows = _filteredFloors();
  QString filter;
  if (_branchFilter != QLatin1String("all")) {
    bool ok = false;
    const qint64 id = _branchFilter.toLongLong(&ok);
    filter = _branchNameOf(ok ? std::optional<qint64>(id) : std::nullopt);
  }
  const QString csv = floorsCsv(rows, filter);
  std::function<QString()> text = [csv] { return csv; };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) {
      self->_headerShown = Json();
      self->_update();
    }
  };
  const QString fileName = exportFileName(QStringLiteral("floors"), Clock::now().date());
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

void FloorsScreen::addFloor() {
  if (const auto block =
          floorsWriteBlock(QStringLiteral("POST"), kFloorsPath, QStringLiteral("tables.create"))) {
    showSnack(this, *block);
    return;
  }
  fireAndForget(_openForm(std::nullopt), QStringLiteral("Floor form"));
}

QCoro::Task<bool> FloorsScreen::_openForm(std::optional<Json> editing) {
  QPointer<FloorsScreen> self(this);
  AppState &state = _state;
  const QString path = editing ? floorRowPath(*editing) : kFloorsPath;
  const std::optional<QString> locked =
      floorsWriteBlock(editing ? QStringLiteral("PUT") : QStringLiteral("POST"), path,
                       editing ? QStringLiteral("tables.edit") : QStringLiteral("tables.create"));
  std::optional<QString> preset;
  if (!editing && _branchFilter != QLatin1String("all")) preset = _branchFilter;
  FormDeleteButton::OnDelete onDelete;
  bool mayDelete = false;
  if (editing && _can("tables.delete") && !floorsWriteBlock(QStringLiteral("DELETE"), path)) {
    const Json row = *editing;
    mayDelete = _floorDeletable(row);
    onDelete = [self, row] { return self ? self->_confirmDelete(row) : nothingDone(); };
  }
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Floors load"));
  };
  const bool saved =
      co_await FloorFormSheet(this, _branches, mayDelete, std::move(preset), std::move(editing),
                              locked, std::move(onDelete), state, std::move(onLateSuccess));
  if (saved && self) co_await self->_load();
  co_return saved;
}

QCoro::Task<bool> FloorsScreen::_confirmDelete(Json floor) {
  const Messenger messenger = messengerOf(this);
  QPointer<FloorsScreen> self(this);
  AppState &state = _state;
  if (floorIsDefault(floor)) {
    showSnackOn(messenger, state.bilingual(FloorsText::cannotDeleteDefault));
    co_return false;
  }
  // Unknown counts (the tables read failed) refuse as tables on the floor would.
  if (!_tableCountsKnown || tableCountOf(floor) > 0) {
    showSnackOn(messenger, state.bilingual(FloorsText::moveTablesFirst));
    co_return false;
  }
  auto deleted = std::make_shared<bool>(false);
  ConfirmDialog::Action action = [&state, self, floor, messenger, deleted] {
    return deleteFloorNow(state, self, floor, messenger, deleted);
  };
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(BranchesText::areYouSure),
      state.bilingual(FloorsText::deleteWarning), state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  const bool result = *deleted;
  co_return result;
}

QCoro::Task<> FloorsScreen::_toggleActive(Json floor) {
  QPointer<FloorsScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  Json change = Json::object();
  change["isActive"] = !branchIsActive(floor);
  QString failure;
  try {
    co_await sendRowWrite(state, floorRowPath(floor), change, QStringLiteral("PUT"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self) co_return;
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return;
  }
  co_await self->_load();
}

} // namespace kordal
