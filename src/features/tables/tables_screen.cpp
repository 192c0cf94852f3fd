#include "features/tables/tables_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/report_export.h"
#include "data/export_files.h"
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
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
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
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

const QString kTablesPath = QStringLiteral("/api/tenant/tables");

// The outlined card of a table on narrow windows.
class TableCardFrame : public QWidget {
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

QCoro::Task<> deleteTableNow(AppState &state, QPointer<TablesScreen> screen, Json row,
                             Messenger messenger, std::shared_ptr<bool> deleted) {
  std::function<QCoro::Task<>()> reload = [screen] { return screen->_load(); };
  *deleted = co_await deleteRowNow(state, screen, tableRowPath(row), rowName(row), messenger,
                                   std::move(reload));
}

std::optional<QString> filterOrNone(const QString &filter) {
  return filter == QLatin1String("all") ? std::nullopt : std::optional<QString>(filter);
}

} // namespace

QString tableRowPath(const Json &row) {
  return kTablesPath + u'/' + QString::number(tableRowId(row));
}

KitLabel *tablesLine(const QString &text, TextRole role, ColorRole ink, QWidget *parent) {
  auto *label = new KitLabel(text, role, parent);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

TablesScreen::TablesScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("tables-screen"));
  QPointer<TablesScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("Tables load"));
      },
      this);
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
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("tables-table"));
  column->addWidget(_table);
  column->addStretch(1);
  _frame->setBody(_body);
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
  connect(retry, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->_loadSubdomain(), QStringLiteral("Tables subdomain"));
  });
  noticeRow->addWidget(_qrNoticeText, 1);
  noticeRow->addWidget(retry);
  _qrNotice->hide();
  _frame->setStrips({_qrNotice});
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
  fireAndForget(_load(), QStringLiteral("Tables load"));
  fireAndForget(_loadSubdomain(), QStringLiteral("Tables subdomain"));
}

TablesScreen::~TablesScreen() = default;

bool TablesScreen::_can(const char *permission) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

std::optional<QString>
TablesScreen::tablesWriteBlock(const QString &method, const QString &path,
                               const std::optional<QString> &permission) const {
  if (!_state.demoMayWrite(method, path))
    return _state.bilingual(TablesText::demoCannotChangeTables);
  const auto &session = _state.sessionHandle();
  if (permission && !(session && session->can(*permission)))
    return _state.bilingual(BranchesText::noPermission).arg(*permission);
  return std::nullopt;
}

void TablesScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The back action depends on whether the page was opened over another one.
  _update();
}

void TablesScreen::setBoardView(bool board) {
  _boardView = board;
  _update();
}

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
  return visibleTables(_tables, _branchFilter, _floorFilter, _statusFilter);
}

bool TablesScreen::filtersActive() const {
  const QLatin1String all("all");
  return _branchFilter != all || _floorFilter != all || _statusFilter != all;
}

QList<TableFloorGroup> TablesScreen::_floorGroups() const {
  return tableFloorGroups(_visibleTables(), _floors);
}

QMap<qint64, QString> TablesScreen::_floorNames() const { return namesById(_floors); }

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

QString TablesScreen::tablesCsv(const Json &rows, const QString &filter) {
  const QString title = _state.bilingual(FloorsText::tables);
  ReportContent content;
  content.sheets.push_back(
      columnsSheet(title, tableColumns(_state, currentTheme(), _floorNames()), rows));
  ReportCsvOptions options;
  options.filter = filter;
  return reportCsv(content, QString(), _state.bilingual(BranchesText::summary), title, options);
}

QWidget *TablesScreen::_buildHeader() {
  QPointer<TablesScreen> self(this);
  PageHeader::Fields fields;
  fields.title = _state.bilingual(FloorsText::tables);
  if (!(_loading && _tables.empty())) {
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
    if (self && !self->printing())
      fireAndForget(self->_printAllQrs(), QStringLiteral("Tables QR print"));
  });
  fields.actions << printAll;

  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       _state.bilingual(BranchesText::exportCsv));
  exportButton->setObjectName(QStringLiteral("tables-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!exporting());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting()) fireAndForget(self->_export(), QStringLiteral("Tables export"));
  });
  fields.actions << exportButton;
  if (_can("tables.create") && isAtLeast(this, WindowSize::expanded)) {
    auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(TablesText::addTable));
    create->setObjectName(QStringLiteral("table-create"));
    setButtonKind(create, ButtonKind::primary);
    connect(create, &QPushButton::clicked, this, [self] {
      if (self) self->addTable();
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
  header->setObjectName(QStringLiteral("tables-header"));
  return header;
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
  auto add = [&](FormSelect *select) {
    select->setMinimumWidth(200);
    select->setMaximumWidth(280);
    flow->addWidget(select);
  };
  if (_branches.size() > 1) {
    QList<FormSelectOption> options{{_state.bilingual(FloorsText::allBranches), "all"}};
    for (const Json &branch : _branches)
      options << FormSelectOption{branchName(branch), QString::number(branchId(branch))};
    add(new FormSelect(_branchFilter, std::nullopt, options, later(&TablesScreen::setBranchFilter),
                       QStringLiteral("tables-branch-filter")));
  }
  QList<FormSelectOption> floors{{_state.bilingual(TablesText::allFloors), "all"}};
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
  if (_can("tables.edit"))
    actions << rowEditButton(_state, QStringLiteral("table-edit-") + id, std::nullopt, [self, row] {
      if (self) self->_openLater(row);
    });
  if (_can("tables.delete"))
    actions << rowDeleteButton(
        _state, QStringLiteral("table-delete-") + id,
        tablesWriteBlock(QStringLiteral("DELETE"), tableRowPath(row)), [self, row] {
          if (self) fireAndForget(self->_confirmDelete(row), QStringLiteral("Table delete"));
        });
  return actions;
}

QWidget *TablesScreen::_tableCard(const Json &row, const QList<QWidget *> &actions) {
  auto *card = new TableCardFrame;
  card->setObjectName(QStringLiteral("table-card-") + QString::number(tableRowId(row)));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  auto *tile = new IconSquare(
      KitIcon::storefront, [] { return themeColor(ColorRole::primary); }, 40, Radius::md, 0.12, 20,
      card);
  tile->setFixedSize(40, 40);
  top->addWidget(tile, 0, Qt::AlignTop);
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
  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal, card));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QWidget *action : actions) buttons->addWidget(action);
    column->addLayout(buttons);
  }
  return card;
}

void TablesScreen::_setTableFields() {
  QPointer<TablesScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = tableColumns(_state, currentTheme(), _floorNames());
  fields.rows = _visibleTables();
  fields.loading = _loading && _tables.empty();
  fields.rowId = [](const Json &row) { return QString::number(tableRowId(row)); };
  if (_can("tables.edit") || _can("tables.delete"))
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  if (_can("tables.edit"))
    fields.onRowTap = [self](const Json &row) {
      if (self) self->_openLater(row);
    };
  fields.searchable = true;
  fields.searchHint = _state.bilingual(TablesText::searchTables);
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_tableCard(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(TablesText::noTablesYet);
  fields.emptyMessage = _state.bilingual(TablesText::noTablesHint);
  if (_can("tables.create")) {
    AppState *state = &_state;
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
  _table->setFields(std::move(fields));
}

void TablesScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(_state.sessionHandle().get());
  Navigator *navigator = Navigator::of(this);
  const bool skeleton = _loading && _tables.empty();
  const Json visible = _visibleTables();
  const Json filters{_branchFilter.toStdString(), _floorFilter.toStdString(),
                     _statusFilter.toStdString()};
  const Json header{{"locale", locale},
                    {"visible", visible},
                    {"skeleton", skeleton},
                    {"board", _boardView},
                    {"exporting", exporting()},
                    {"qr", _subdomainLoaded},
                    {"qrFailure", _subdomainFailure.toStdString()},
                    {"printing", _printing},
                    {"create", _can("tables.create") && isAtLeast(this, WindowSize::expanded)},
                    {"back", navigator && navigator->pages().contains(this)}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }
  _frame->showError(_error);
  const Json filterBar{
      {"locale", locale}, {"floors", _floors}, {"branches", _branches}, {"filters", filters}};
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
    const Json board{{"locale", locale},
                     {"visible", visible},
                     {"floors", _floors},
                     {"branches", _branches},
                     {"filters", filters},
                     {"skeleton", skeleton},
                     {"size", int(windowSizeOf(this))},
                     {"online", _state.isOnline()},
                     {"session", sessionId}};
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
    _boardSlot->removeWidget(_board);
    _board->hide();
    _board->deleteLater();
    _board = nullptr;
    _boardShown = Json();
  }
  _table->setVisible(!_boardView);
  if (!_boardView) {
    const Json table{{"locale", locale},      {"visible", visible},          {"floors", _floors},
                     {"skeleton", skeleton},  {"online", _state.isOnline()}, {"session", sessionId},
                     {"qr", _subdomainLoaded}};
    if (table != _tableShown) {
      _tableShown = table;
      _setTableFields();
    }
  }
  const bool fab = _can("tables.create") && !isAtLeast(this, WindowSize::expanded);
  const Json fabShown{{"locale", locale}, {"fab", fab}};
  if (fabShown != _fabShown) {
    _fabShown = fabShown;
    if (fab) {
      QPointer<TablesScreen> self(this);
      _frame->setFab(_state.bilingual(TablesText::addTable), QStringLiteral("table-fab"), [self] {
        if (self) self->addTable();
      });
    } else {
      _frame->clearFab();
    }
  }
}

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
  _qrNoticeText->setText(_state.bilingual(TablesText::qrNeedsAddress) +
                         (failure.isEmpty() ? QString() : QStringLiteral(" · ") + failure));
  _update();
}

void TablesScreen::_openQr(const Json &row) {
  if (!_subdomainLoaded) return;
  fireAndForget(TableQrSheet(this, _state, _subdomain, row), QStringLiteral("Table QR"));
}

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

QCoro::Task<> TablesScreen::_load() {
  QPointer<TablesScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_generation;
  _loading = true;
  _update();
  QCoro::Task<PageRead> tablesTask = readForPage(state, QStringLiteral("tables"), kTablesPath);
  QCoro::Task<PageRead> floorsTask =
      readForPage(state, QStringLiteral("floors"), QStringLiteral("/api/tenant/floors"));
  QCoro::Task<PageRead> branchesTask =
      readForPage(state, QStringLiteral("branches"), QStringLiteral("/api/tenant/branches"));
  const PageRead tables = co_await tablesTask;
  const PageRead floors = co_await floorsTask;
  const PageRead branches = co_await branchesTask;
  if (!self || generation != _generation) co_return;
  if (tables.failure) {
    _error = tables.failure;
  } else {
    _tables = rowsFrom(tables.reply);
    _floors = floors.failure ? Json::array() : rowsFrom(floors.reply);
    _branches = branches.failure ? Json::array() : rowsFrom(branches.reply);
    _error.reset();
  }
  _loading = false;
  _update();
}

QCoro::Task<> TablesScreen::_export() {
  QPointer<TablesScreen> self(this);
  AppState &state = _state;
  const QString csv = tablesCsv(_visibleTables(), filterText());
  std::function<QString()> text = [csv] { return csv; };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const QString fileName = exportFileName(QStringLiteral("tables"), Clock::now().date());
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

void TablesScreen::addTable(std::optional<QString> prefillBranch,
                            std::optional<QString> prefillFloor) {
  if (const auto block =
          tablesWriteBlock(QStringLiteral("POST"), kTablesPath, QStringLiteral("tables.create"))) {
    showSnack(this, *block);
    return;
  }
  fireAndForget(_openForm(std::nullopt, std::move(prefillBranch), std::move(prefillFloor)),
                QStringLiteral("Table form"));
}

QCoro::Task<bool> TablesScreen::_openForm(std::optional<Json> editing,
                                          std::optional<QString> prefillBranch,
                                          std::optional<QString> prefillFloor) {
  QPointer<TablesScreen> self(this);
  AppState &state = _state;
  const QString path = editing ? tableRowPath(*editing) : kTablesPath;
  const std::optional<QString> locked =
      tablesWriteBlock(editing ? QStringLiteral("PUT") : QStringLiteral("POST"), path,
                       editing ? QStringLiteral("tables.edit") : QStringLiteral("tables.create"));
  FormDeleteButton::OnDelete onDelete;
  if (editing && _can("tables.delete") && !tablesWriteBlock(QStringLiteral("DELETE"), path)) {
    const Json row = *editing;
    onDelete = [self, row] { return self ? self->_confirmDelete(row) : nothingDone(); };
  }
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Tables load"));
  };
  const bool saved = co_await TableFormSheet(
      this, _branches, std::move(editing), filterOrNone(_branchFilter), filterOrNone(_floorFilter),
      _floors, locked, std::move(onDelete), std::move(prefillBranch), std::move(prefillFloor),
      state, std::move(onLateSuccess));
  if (saved && self) co_await self->_load();
  co_return saved;
}

QCoro::Task<> TablesScreen::_setStatus(Json row, QString status) {
  QPointer<TablesScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  Json change = Json::object();
  change["status"] = status.toStdString();
  QString failure;
  try {
    co_await sendRowWrite(state, tableRowPath(row), change, QStringLiteral("PUT"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self) co_return;
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return;
  }
  co_await self->_load();
  showSnackOn(messenger, state.bilingual(TablesText::statusUpdated) + QStringLiteral(" · ") +
                             tableLabel(row) + QStringLiteral(" · ") +
                             tableStatusLabel(state, status));
}

QCoro::Task<bool> TablesScreen::_confirmDelete(Json row) {
  const Messenger messenger = messengerOf(this);
  QPointer<TablesScreen> self(this);
  AppState &state = _state;
  auto deleted = std::make_shared<bool>(false);
  ConfirmDialog::Action action = [&state, self, row, messenger, deleted] {
    return deleteTableNow(state, self, row, messenger, deleted);
  };
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(BranchesText::areYouSure),
      state.bilingual(TablesText::deleteWarning), state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  const bool result = *deleted;
  co_return result;
}

} // namespace kordal
