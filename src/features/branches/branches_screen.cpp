#include "features/branches/branches_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/report_export.h"
#include "data/export_files.h"
#include "features/branches/branch_form_sheet.h"
#include "features/branches/branches_icons.h"
#include "features/branches/branches_texts.h"
#include "features/branches/model/branches_model.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

const QString kBranchesPath = QStringLiteral("/api/tenant/branches");

QString branchRowPath(const Json &row) {
  return kBranchesPath + u'/' + QString::number(branchId(row));
}

QColor branchAccent() { return toneColor(StatusTone::warning); }

QWidget *branchTile(QWidget *parent = nullptr) {
  auto *tile = new IconSquare(
      KitIcon::building, [] { return themeColor(ColorRole::primary); }, 40, Radius::md, 0.12, 20,
      parent);
  tile->setFixedSize(40, 40);
  return tile;
}

QWidget *mainMarker(QWidget *parent = nullptr) {
  auto *marker = new QLabel(parent);
  marker->setObjectName(QStringLiteral("branch-main-marker"));
  marker->setPixmap(branchesIcon(BranchesIcon::star, branchAccent()).pixmap(QSize(14, 14)));
  return marker;
}

KitLabel *branchLine(const QString &text, TextRole role, ColorRole ink, QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, role, parent);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

// The name with the main marker, and the location below when there is one.
QWidget *branchNameBlock(const Json &row, int weight, QWidget *parent = nullptr) {
  auto *box = new QWidget(parent);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xxs);
  auto *line = new QHBoxLayout;
  line->setSpacing(Spacing::xs);
  KitLabel *name = branchLine(branchName(row), TextRole::body, ColorRole::onSurface, box);
  setKitFont(name, TextSize::bodyMedium, weight);
  name->setObjectName(QStringLiteral("branch-name-text"));
  line->addWidget(name);
  if (branchIsMain(row)) line->addWidget(mainMarker(box));
  line->addStretch(1);
  column->addLayout(line);
  if (const auto location = branchLocation(row))
    column->addWidget(branchLine(*location, TextRole::caption, ColorRole::secondaryText, box));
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

// A cell that holds one widget at its start.
QWidget *branchCell(QWidget *content) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(content, 0, Qt::AlignLeft | Qt::AlignVCenter);
  row->addStretch(1);
  return box;
}

// A text or "N/A", for the cells and the export.
QString branchOrNa(AppState &state, const std::optional<QString> &text) {
  return text.value_or(state.bilingual(UiText::notAvailable));
}

// The outlined card of a branch on narrow windows.
class BranchCard : public QWidget {
public:
  using QWidget::QWidget;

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
};

// The delete the confirmation runs: one request, then the list again and the message. A
// delete of the selected branch selects all branches, so later requests stop naming it.
QCoro::Task<> deleteBranchNow(AppState &state, QPointer<BranchesScreen> screen, Json row,
                              Messenger messenger, std::shared_ptr<bool> deleted) {
  const qint64 id = branchId(row);
  QString failure;
  try {
    co_await sendRowWrite(state, branchRowPath(row), std::nullopt, QStringLiteral("DELETE"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    if (screen) showSnackOn(messenger, errorSnackText(state, failure));
    co_return;
  }
  *deleted = true;
  if (state.branchId() == QString::number(id)) co_await state.selectBranch(std::nullopt);
  if (screen) co_await screen->_load();
  showSnackOn(messenger,
              state.bilingual(UiText::deleteText) + QStringLiteral(" · ") + branchName(row));
}

// A PUT of one change of the row, then the list again and the message; a failure shows in a bar.
QCoro::Task<> putBranchChange(AppState &state, QPointer<BranchesScreen> screen, Json row,
                              Json change, QString doneText) {
  const Messenger messenger = messengerOf(screen);
  QString failure;
  try {
    co_await sendRowWrite(state, branchRowPath(row), change, QStringLiteral("PUT"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    if (screen) showSnackOn(messenger, errorSnackText(state, failure));
    co_return;
  }
  if (!screen) co_return;
  co_await screen->_load();
  showSnackOn(messenger, doneText + QStringLiteral(" · ") + branchName(row));
}

} // namespace

QList<AdminColumn> branchColumns(AppState &state) {
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(BranchesText::name);
  name.cell = [](const Json &row) -> QWidget * {
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::sm);
    line->addWidget(branchTile(box), 0, Qt::AlignVCenter);
    line->addWidget(branchNameBlock(row, 600, box), 1);
    return box;
  };
  name.value = [](const Json &row) { return Json(branchName(row).toStdString()); };
  name.sortable = true;
  name.flex = 2;
  columns << name;

  auto mutedText = [s](const char *key, const BilingualText &label,
                       std::optional<QString> (*read)(const Json &)) {
    AdminColumn column;
    column.key = QString::fromLatin1(key);
    column.label = s->bilingual(label);
    column.cell = [s, read](const Json &row) -> QWidget * {
      return branchCell(
          branchLine(branchOrNa(*s, read(row)), TextRole::body, ColorRole::secondaryText));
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
    if (!managerName)
      return branchCell(
          branchLine(s->bilingual(UiText::notAvailable), TextRole::body, ColorRole::secondaryText));
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xxs);
    column->addWidget(branchLine(*managerName, TextRole::body, ColorRole::onSurface, box));
    if (const auto phone = branchManagerPhone(row))
      column->addWidget(branchLine(*phone, TextRole::caption, ColorRole::secondaryText, box));
    return box;
  };
  manager.value = [s](const Json &row) {
    return Json(branchOrNa(*s, branchManagerName(row)).toStdString());
  };
  columns << manager;

  AdminColumn main;
  main.key = QStringLiteral("isMain");
  main.label = state.bilingual(BranchesText::main);
  main.cell = [s](const Json &row) -> QWidget * {
    if (branchIsMain(row)) return branchCell(branchMainBadge(*s));
    return branchCell(branchLine(QStringLiteral("—"), TextRole::body, ColorRole::secondaryText));
  };
  main.value = [](const Json &row) { return Json(branchIsMain(row)); };
  columns << main;

  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = state.bilingual(BranchesText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return branchCell(branchStatusBadge(*s, row));
  };
  status.value = [](const Json &row) { return Json(branchIsActive(row)); };
  columns << status;
  return columns;
}

QString branchesCsv(AppState &state, const Json &rows) {
  const QString title = state.bilingual(BranchesText::branches);
  ReportContent content;
  content.sheets.push_back(columnsSheet(title, branchColumns(state), rows));
  ReportCsvOptions options;
  options.filter = QString();
  return reportCsv(content, QString(), state.bilingual(BranchesText::summary), title, options);
}

BranchesScreen::BranchesScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("branches-screen"));
  QPointer<BranchesScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("Branches load"));
      },
      this);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("branches-table"));
  _frame->setBody(_table);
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
  fireAndForget(_load(), QStringLiteral("Branches load"));
}

BranchesScreen::~BranchesScreen() = default;

bool BranchesScreen::_can(const char *permission) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

std::optional<QString>
BranchesScreen::branchesWriteBlock(const QString &method, const QString &path,
                                   const std::optional<QString> &permission) const {
  if (!_state.demoMayWrite(method, path))
    return _state.bilingual(BranchesText::demoCannotChangeBranches);
  const auto &session = _state.sessionHandle();
  if (permission && !(session && session->can(*permission)))
    return _state.bilingual(BranchesText::noPermission).arg(*permission);
  return std::nullopt;
}

void BranchesScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The back action depends on whether the page was opened over another one.
  _update();
}

QWidget *BranchesScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(BranchesText::branches);
  fields.icon = KitIcon::building;
  if (!(_loading && _rows.empty())) {
    qint64 active = 0;
    for (const Json &row : _rows)
      if (branchIsActive(row)) ++active;
    fields.subtitle = QString::number(_rows.size()) + u' ' +
                      _state.bilingual(BranchesText::branchesWord) + QStringLiteral(" · ") +
                      QString::number(active) + u' ' + _state.bilingual(BranchesText::activeWord);
  }
  QPointer<BranchesScreen> self(this);
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       _state.bilingual(BranchesText::exportCsv));
  exportButton->setObjectName(QStringLiteral("branches-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!exporting());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting())
      fireAndForget(self->_export(), QStringLiteral("Branches export"));
  });
  fields.actions << exportButton;
  if (_can("branches.create") && isAtLeast(this, WindowSize::expanded)) {
    auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(BranchesText::addBranch));
    create->setObjectName(QStringLiteral("branch-create"));
    setButtonKind(create, ButtonKind::primary);
    connect(create, &QPushButton::clicked, this, [self] {
      if (self) self->addBranch();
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
  header->setObjectName(QStringLiteral("branches-header"));
  return header;
}

void BranchesScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto &session = _state.sessionHandle();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(session.get());
  qint64 active = 0;
  for (const Json &row : _rows)
    if (branchIsActive(row)) ++active;
  Navigator *navigator = Navigator::of(this);
  const Json header{{"locale", locale},
                    {"count", _rows.size()},
                    {"active", active},
                    {"loading", _loading && _rows.empty()},
                    {"exporting", exporting()},
                    {"create", _can("branches.create") && isAtLeast(this, WindowSize::expanded)},
                    {"back", navigator && navigator->pages().contains(this)}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }

  _frame->showError(_error);

  const Json strip{{"locale", locale}, {"online", _state.isOnline()}};
  if (strip != _stripShown) {
    _stripShown = strip;
    QList<QWidget *> strips;
    if (!_state.isOnline()) {
      QWidget *offline = noticeStrip(kitIcon(KitIcon::wifiOff, ColorRole::onSurface),
                                     _state.bilingual(BranchesText::offline));
      offline->setObjectName(QStringLiteral("branches-offline-strip"));
      strips << offline;
    }
    _frame->setStrips(strips);
  }

  const Json table{{"locale", locale},
                   {"rows", _rows},
                   {"loading", _loading && _rows.empty()},
                   {"session", sessionId}};
  if (table != _tableShown) {
    _tableShown = table;
    _setTableFields();
  }

  const bool mayCreate = _can("branches.create");
  const Json fab{{"locale", locale}, {"create", mayCreate}};
  if (fab != _fabShown) {
    _fabShown = fab;
    if (mayCreate) {
      QPointer<BranchesScreen> self(this);
      _frame->setFab(_state.bilingual(BranchesText::addBranch), QStringLiteral("branch-fab"),
                     [self] {
                       if (self) self->addBranch();
                     });
    } else {
      _frame->clearFab();
    }
  }
}

void BranchesScreen::_setTableFields() {
  QPointer<BranchesScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = branchColumns(_state);
  fields.rows = _rows;
  fields.loading = _loading && _rows.empty();
  fields.rowId = [](const Json &row) { return QString::number(branchId(row)); };
  if (_can("branches.edit") || _can("branches.delete"))
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  if (_can("branches.edit"))
    fields.onRowTap = [self](const Json &row) {
      if (self) fireAndForget(self->_openForm(row), QStringLiteral("Branch form"));
    };
  fields.searchable = true;
  fields.searchHint = _state.bilingual(BranchesText::searchBranches);
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_branchCard(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(BranchesText::noBranchesYet);
  fields.emptyMessage = _state.bilingual(BranchesText::addYourFirstBranch);
  if (_can("branches.create")) {
    AppState *state = &_state;
    fields.emptyAction = [self, state]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     state->bilingual(BranchesText::addBranch));
      button->setObjectName(QStringLiteral("branch-empty-create"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) self->addBranch();
      });
      return button;
    };
  }
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

QList<QWidget *> BranchesScreen::_rowActions(const Json &row) {
  QPointer<BranchesScreen> self(this);
  const QString id = QString::number(branchId(row));
  const QString path = branchRowPath(row);
  const auto putBlock = branchesWriteBlock(QStringLiteral("PUT"), path);
  const auto deleteBlock = branchesWriteBlock(QStringLiteral("DELETE"), path);
  auto run = [self, row](QCoro::Task<> (BranchesScreen::*action)(Json), const char *tag) {
    return std::function<void()>([self, row, action, tag] {
      if (self) fireAndForget((self->*action)(row), QString::fromLatin1(tag));
    });
  };
  QList<QWidget *> actions;
  if (_can("branches.edit")) {
    if (!branchIsMain(row))
      actions << rowActionButton(branchesIcon(BranchesIcon::starOutline, branchAccent()),
                                 QStringLiteral("branch-set-main-") + id,
                                 putBlock.value_or(_state.bilingual(BranchesText::setAsMain)),
                                 putBlock ? std::function<void()>{}
                                          : run(&BranchesScreen::_setMain, "Branch set main"),
                                 branchAccent());
    const bool active = branchIsActive(row);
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
  if (_can("branches.delete"))
    actions << rowDeleteButton(
        _state, QStringLiteral("branch-delete-") + id, deleteBlock, [self, row] {
          if (self) fireAndForget(self->_confirmDelete(row), QStringLiteral("Branch delete"));
        });
  return actions;
}

QWidget *BranchesScreen::_branchCard(const Json &row, const QList<QWidget *> &actions) {
  auto *card = new BranchCard;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  top->addWidget(branchTile(card), 0, Qt::AlignTop);
  top->addWidget(branchNameBlock(row, 800, card), 1);
  column->addLayout(top);

  const QColor muted = themeColor(ColorRole::secondaryText);
  if (const auto phone = branchPhone(row))
    column->addWidget(metaLine(branchesIcon(BranchesIcon::phone, muted), *phone, card));
  if (const auto manager = branchManagerName(row))
    column->addWidget(metaLine(branchesIcon(BranchesIcon::person, muted), *manager, card));
  const auto opening = branchOpeningTime(row);
  const auto closing = branchClosingTime(row);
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

  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal, card));
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    for (QWidget *action : actions) line->addWidget(action);
    column->addLayout(line);
  }
  return card;
}

QCoro::Task<> BranchesScreen::_load() {
  QPointer<BranchesScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QString failure;
  Json reply;
  try {
    reply = co_await state.cachedRead(QStringLiteral("branches"), kBranchesPath);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self || generation != self->_loadGeneration) co_return;
  if (failure.isNull()) {
    _rows = rowsFrom(reply);
    _error.reset();
  } else {
    _error = failure;
  }
  _loading = false;
  _update();
}

QCoro::Task<> BranchesScreen::_export() {
  QPointer<BranchesScreen> self(this);
  AppState &state = _state;
  const Json rows = _rows;
  std::function<QString()> text = [&state, rows] { return branchesCsv(state, rows); };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const QString fileName = exportFileName(QStringLiteral("branches"), Clock::now().date());
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

void BranchesScreen::addBranch() {
  if (const auto block = branchesWriteBlock(QStringLiteral("POST"), kBranchesPath,
                                            QStringLiteral("branches.create"))) {
    showSnack(this, *block);
    return;
  }
  fireAndForget(_openForm(std::nullopt), QStringLiteral("Branch form"));
}

QCoro::Task<bool> BranchesScreen::_openForm(std::optional<Json> editing) {
  QPointer<BranchesScreen> self(this);
  AppState &state = _state;
  const QString path = editing ? branchRowPath(*editing) : kBranchesPath;
  const std::optional<QString> locked = branchesWriteBlock(
      editing ? QStringLiteral("PUT") : QStringLiteral("POST"), path,
      editing ? QStringLiteral("branches.edit") : QStringLiteral("branches.create"));
  FormDeleteButton::OnDelete onDelete;
  if (editing && _can("branches.delete") && !branchesWriteBlock(QStringLiteral("DELETE"), path)) {
    const Json row = *editing;
    onDelete = [self, row] { return self ? self->_confirmDelete(row) : nothingDone(); };
  }
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Branches load"));
  };
  const bool saved = co_await BranchFormSheet(this, std::move(editing), locked, std::move(onDelete),
                                              state, std::move(onLateSuccess));
  if (saved && self) co_await self->_load();
  co_return saved;
}

QCoro::Task<bool> BranchesScreen::_confirmDelete(Json row) {
  const Messenger messenger = messengerOf(this);
  QPointer<BranchesScreen> self(this);
  AppState &state = _state;
  auto deleted = std::make_shared<bool>(false);
  ConfirmDialog::Action action = [&state, self, row, messenger, deleted] {
    return deleteBranchNow(state, self, row, messenger, deleted);
  };
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(BranchesText::areYouSure),
      state.bilingual(BranchesText::deleteWarning), state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  const bool result = *deleted;
  co_return result;
}

QCoro::Task<> BranchesScreen::_toggleActive(Json row) {
  const bool next = !branchIsActive(row);
  const QString done = _state.bilingual(next ? BranchesText::activate : BranchesText::deactivate);
  Json change = Json::object();
  change["isActive"] = next;
  co_await putBranchChange(_state, QPointer<BranchesScreen>(this), row, change, done);
}

QCoro::Task<> BranchesScreen::_setMain(Json row) {
  Json change = Json::object();
  change["isMain"] = true;
  const QString done = _state.bilingual(BranchesText::setAsMainBranch);
  co_await putBranchChange(_state, QPointer<BranchesScreen>(this), row, change, done);
}

} // namespace kordal
