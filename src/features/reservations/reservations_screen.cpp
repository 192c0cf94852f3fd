#include "features/reservations/reservations_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/report_export.h"
#include "data/export_files.h"
#include "features/branches/branches_icons.h"
#include "features/reservations/model/reservations_model.h"
#include "features/reservations/reservation_form_sheet.h"
#include "features/reservations/reservations_icons.h"
#include "features/reservations/reservations_texts.h"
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

const QString kReservationsPath = QStringLiteral("/api/tenant/reservations");

QString reservationRowPath(const Json &row) {
  return kReservationsPath + u'/' + QString::number(reservationId(row));
}

StatusTone reservationTone(const QString &status) {
  if (status == QLatin1String("pending")) return StatusTone::warning;
  if (status == QLatin1String("confirmed")) return StatusTone::success;
  if (status == QLatin1String("cancelled")) return StatusTone::danger;
  return StatusTone::muted;
}

QWidget *reservationTile(int side, QWidget *parent = nullptr) {
  auto *tile = new IconSquare(
      KitIcon::people, [] { return themeColor(ColorRole::primary); }, side, Radius::md, 0.12,
      side / 2, parent);
  tile->setFixedSize(side, side);
  return tile;
}

KitLabel *reservationLine(const QString &text, TextRole role, ColorRole ink,
                          QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, role, parent);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QWidget *reservationStatusBadge(const AppState &state, const Json &row, QWidget *parent = nullptr) {
  const QString status = reservationStatus(row);
  auto *badge = new StatusBadge(reservationStatusLabel(state, status), reservationTone(status),
                                BadgeSize::sm, true, parent);
  badge->setObjectName(QStringLiteral("reservation-status-badge"));
  return badge;
}

// A cell that holds one widget at its start.
QWidget *reservationCell(QWidget *content) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(content, 0, Qt::AlignLeft | Qt::AlignVCenter);
  row->addStretch(1);
  return box;
}

// Two lines: the first in the body's ink, the second small and muted when there is one.
QWidget *reservationTwoLines(KitLabel *first, const std::optional<QString> &second) {
  auto *box = new QWidget;
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xxs);
  first->setParent(box);
  column->addWidget(first);
  if (second)
    column->addWidget(reservationLine(*second, TextRole::caption, ColorRole::secondaryText, box));
  return box;
}

// The outlined card of a booking on narrow windows.
class ReservationCard : public QWidget {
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

QCoro::Task<> putReservationStatus(AppState &state, QPointer<ReservationsScreen> screen, Json row,
                                   QString status, Messenger messenger) {
  Json change = Json::object();
  change["status"] = status.toStdString();
  QString failure;
  try {
    co_await sendRowWrite(state, reservationRowPath(row), change, QStringLiteral("PUT"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    if (screen) showSnackOn(messenger, errorSnackText(state, failure));
    co_return;
  }
  if (screen) co_await screen->_load();
  showSnackOn(messenger, state.bilingual(ReservationsText::statusUpdated) + QStringLiteral(" · ") +
                             reservationCustomerName(row) + QStringLiteral(" · ") +
                             reservationStatusLabel(state, status));
}

QCoro::Task<> deleteReservationNow(AppState &state, QPointer<ReservationsScreen> screen, Json row,
                                   Messenger messenger, std::shared_ptr<bool> deleted) {
  std::function<QCoro::Task<>()> reload = [screen] { return screen->_load(); };
  *deleted = co_await deleteRowNow(state, screen, reservationRowPath(row),
                                   reservationCustomerName(row), messenger, std::move(reload));
}

} // namespace

QString reservationStatusLabel(const AppState &state, const QString &status) {
  const ReservationText text = reservationStatusText(status);
  return state.bilingual(text.en, text.bn);
}

QList<AdminColumn> reservationColumns(AppState &state, const QMap<qint64, QString> &tableLabels) {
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
    line->addWidget(reservationTile(36, box), 0, Qt::AlignVCenter);
    KitLabel *text =
        reservationLine(reservationCustomerName(row), TextRole::body, ColorRole::onSurface);
    setKitFont(text, TextSize::bodyMedium, 600);
    line->addWidget(reservationTwoLines(text, reservationCustomerEmail(row)), 1);
    return box;
  };
  name.value = [](const Json &row) { return Json(reservationCustomerName(row).toStdString()); };
  name.sortable = true;
  name.flex = 2;
  columns << name;

  auto phoneText = [s](const Json &row) {
    return reservationCustomerPhone(row).value_or(s->bilingual(UiText::notAvailable));
  };
  AdminColumn phone;
  phone.key = QStringLiteral("customerPhone");
  phone.label = state.bilingual(ReservationsText::phoneNumber);
  phone.cell = [phoneText](const Json &row) -> QWidget * {
    return reservationCell(
        reservationLine(phoneText(row), TextRole::body, ColorRole::secondaryText));
  };
  phone.value = [phoneText](const Json &row) { return Json(phoneText(row).toStdString()); };
  columns << phone;

  AdminColumn party;
  party.key = QStringLiteral("partySize");
  party.label = state.bilingual(ReservationsText::partySize);
  party.cell = [](const Json &row) -> QWidget * {
    return reservationCell(metaLine(kitIcon(KitIcon::people, ColorRole::secondaryText),
                                    QString::number(reservationPartySize(row))));
  };
  party.value = [](const Json &row) { return Json(reservationPartySize(row)); };
  party.sortable = true;
  columns << party;

  AdminColumn when;
  when.key = QStringLiteral("reservationDate");
  when.label = state.bilingual(ReservationsText::dateTime);
  when.cell = [](const Json &row) -> QWidget * {
    return reservationTwoLines(reservationLine(reservationDayText(reservationDate(row)),
                                               TextRole::body, ColorRole::onSurface),
                               reservationTime(row));
  };
  when.value = [](const Json &row) { return Json(reservationWhen(row).toStdString()); };
  when.sortable = true;
  columns << when;

  auto tableText = [s, tableLabels](const Json &row) {
    return tableDisplay(row, tableLabels, s->bilingual(ReservationsText::table))
        .value_or(s->bilingual(ReservationsText::notAssigned));
  };
  AdminColumn table;
  table.key = QStringLiteral("tableId");
  table.label = state.bilingual(ReservationsText::table);
  table.cell = [s, tableLabels](const Json &row) -> QWidget * {
    if (const auto shown = tableDisplay(row, tableLabels, s->bilingual(ReservationsText::table)))
      return reservationCell(new StatusBadge(*shown, StatusTone::neutral, BadgeSize::sm, false));
    return reservationCell(reservationLine(s->bilingual(ReservationsText::notAssigned),
                                           TextRole::caption, ColorRole::secondaryText));
  };
  table.value = [tableText](const Json &row) { return Json(tableText(row).toStdString()); };
  columns << table;

  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state.bilingual(ReservationsText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return reservationCell(reservationStatusBadge(*s, row));
  };
  status.value = [s](const Json &row) {
    return Json(reservationStatusLabel(*s, reservationStatus(row)).toStdString());
  };
  columns << status;
  return columns;
}

QString reservationsCsv(AppState &state, const Json &rows, const QString &filter,
                        const QMap<qint64, QString> &tableLabels) {
  const QString title = state.bilingual(ReservationsText::reservations);
  ReportContent content;
  content.sheets.push_back(columnsSheet(title, reservationColumns(state, tableLabels), rows));
  ReportCsvOptions options;
  options.filter = filter;
  return reportCsv(content, QString(), state.bilingual(ReservationsText::summary), title, options);
}

ReservationsScreen::ReservationsScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("reservations-screen"));
  QPointer<ReservationsScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("Reservations load"));
      },
      this);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("reservations-table"));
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
  fireAndForget(_load(), QStringLiteral("Reservations load"));
}

ReservationsScreen::~ReservationsScreen() = default;

bool ReservationsScreen::_can(const char *permission) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

std::optional<QString>
ReservationsScreen::reservationWriteBlock(const QString &method, const QString &path,
                                          const std::optional<QString> &permission) const {
  if (!_state.demoMayWrite(method, path))
    return _state.bilingual(ReservationsText::demoCannotChange);
  const auto &session = _state.sessionHandle();
  if (permission && !(session && session->can(*permission)))
    return _state.bilingual(ReservationsText::noPermission).arg(*permission);
  return std::nullopt;
}

void ReservationsScreen::setStatusFilter(const QString &filter) {
  _statusFilter = filter;
  _update();
}

Json ReservationsScreen::visibleRows() const {
  if (_statusFilter == QLatin1String("all")) return _reservations;
  Json rows = Json::array();
  for (const Json &row : _reservations)
    if (reservationStatus(row) == _statusFilter) rows.push_back(row);
  return rows;
}

void ReservationsScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The back action depends on whether the page was opened over another one.
  _update();
}

QWidget *ReservationsScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(ReservationsText::reservations);
  fields.icon = KitIcon::people;
  if (!(_loading && _reservations.empty()))
    fields.subtitle = QString::number(_reservations.size()) + u' ' +
                      _state.bilingual(ReservationsText::reservationsWord);
  QPointer<ReservationsScreen> self(this);
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       _state.bilingual(ReservationsText::exportCsv));
  exportButton->setObjectName(QStringLiteral("reservations-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!exporting());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting())
      fireAndForget(self->_export(), QStringLiteral("Reservations export"));
  });
  fields.actions << exportButton;
  if (_can("reservations.create") && isAtLeast(this, WindowSize::expanded)) {
    auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(ReservationsText::newReservation));
    create->setObjectName(QStringLiteral("reservation-create"));
    setButtonKind(create, ButtonKind::primary);
    connect(create, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->_openForm(std::nullopt), QStringLiteral("Reservation form"));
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
  header->setObjectName(QStringLiteral("reservations-header"));
  return header;
}

void ReservationsScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto &session = _state.sessionHandle();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(session.get());
  Navigator *navigator = Navigator::of(this);
  const Json header{
      {"locale", locale},
      {"count", _reservations.size()},
      {"loading", _loading && _reservations.empty()},
      {"exporting", exporting()},
      {"create", _can("reservations.create") && isAtLeast(this, WindowSize::expanded)},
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
      QWidget *offline = noticeStrip(kitIcon(KitIcon::wifiOff, toneColor(StatusTone::warning)),
                                     _state.bilingual(ReservationsText::offline));
      offline->setObjectName(QStringLiteral("reservations-offline-strip"));
      strips << offline;
    }
    _frame->setStrips(strips);
  }

  const Json table{{"locale", locale},
                   {"rows", _reservations},
                   {"tables", _tables},
                   {"filter", _statusFilter.toStdString()},
                   {"loading", _loading && _reservations.empty()},
                   {"session", sessionId}};
  if (table != _tableShown) {
    _tableShown = table;
    _setTableFields();
  }

  const bool mayCreate = _can("reservations.create");
  const Json fab{{"locale", locale}, {"create", mayCreate}};
  if (fab != _fabShown) {
    _fabShown = fab;
    if (mayCreate) {
      QPointer<ReservationsScreen> self(this);
      _frame->setFab(_state.bilingual(ReservationsText::newReservation),
                     QStringLiteral("reservation-fab"), [self] {
                       if (self)
                         fireAndForget(self->_openForm(std::nullopt),
                                       QStringLiteral("Reservation form"));
                     });
    } else {
      _frame->clearFab();
    }
  }
}

void ReservationsScreen::_setTableFields() {
  QPointer<ReservationsScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = reservationColumns(
      _state, tableLabelsById(_tables, _state.bilingual(ReservationsText::table)));
  fields.rows = visibleRows();
  fields.loading = _loading && _reservations.empty();
  fields.rowId = [](const Json &row) { return QString::number(reservationId(row)); };
  if (_can("reservations.edit") || _can("reservations.delete"))
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  if (_can("reservations.edit"))
    fields.onRowTap = [self](const Json &row) {
      if (self) fireAndForget(self->_openForm(row), QStringLiteral("Reservation form"));
    };
  fields.searchable = true;
  fields.searchHint = _state.bilingual(ReservationsText::searchHint);
  DataTableFilter filter;
  filter.key = QStringLiteral("status");
  filter.label = _state.bilingual(ReservationsText::allStatuses);
  filter.value = _statusFilter;
  filter.onChanged = [self](const QString &value) {
    if (self) self->setStatusFilter(value);
  };
  filter.options.push_back(
      {_state.bilingual(ReservationsText::allStatuses), QStringLiteral("all")});
  for (const QString &status : reservationStatuses())
    filter.options.push_back({reservationStatusLabel(_state, status), status});
  fields.filters = {filter};
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_reservationCard(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(ReservationsText::noReservationsYet);
  fields.emptyMessage = _state.bilingual(ReservationsText::newBookingsAppear);
  if (_can("reservations.create")) {
    AppState *state = &_state;
    fields.emptyAction = [self, state]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     state->bilingual(ReservationsText::newReservation));
      button->setObjectName(QStringLiteral("reservation-empty-create"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) fireAndForget(self->_openForm(std::nullopt), QStringLiteral("Reservation form"));
      });
      return button;
    };
  }
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

QList<QWidget *> ReservationsScreen::_rowActions(const Json &row) {
  QPointer<ReservationsScreen> self(this);
  const QString id = QString::number(reservationId(row));
  const QString path = reservationRowPath(row);
  const auto putBlock = reservationWriteBlock(QStringLiteral("PUT"), path);
  const auto deleteBlock = reservationWriteBlock(QStringLiteral("DELETE"), path);
  const QString status = reservationStatus(row);
  auto change = [self, row](const QString &next) {
    return std::function<void()>([self, row, next] {
      if (self) fireAndForget(self->_changeStatus(row, next), QStringLiteral("Reservation status"));
    });
  };
  QList<QWidget *> actions;
  if (_can("reservations.edit")) {
    const QString confirmed = QStringLiteral("confirmed");
    const QString cancelled = QStringLiteral("cancelled");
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
  if (_can("reservations.delete"))
    actions << rowDeleteButton(
        _state, QStringLiteral("reservation-delete-") + id, deleteBlock, [self, row] {
          if (self) fireAndForget(self->_delete(row), QStringLiteral("Reservation delete"));
        });
  return actions;
}

QWidget *ReservationsScreen::_reservationCard(const Json &row, const QList<QWidget *> &actions) {
  auto *card = new ReservationCard;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  top->addWidget(reservationTile(40, card), 0, Qt::AlignTop);
  KitLabel *name =
      reservationLine(reservationCustomerName(row), TextRole::body, ColorRole::onSurface);
  setKitFont(name, TextSize::bodyMedium, 800);
  top->addWidget(reservationTwoLines(name, reservationCustomerPhone(row)), 1);
  top->addWidget(reservationStatusBadge(_state, row, card), 0, Qt::AlignTop);
  column->addLayout(top);

  const QColor muted = themeColor(ColorRole::secondaryText);
  auto *metaBox = new QWidget(card);
  auto *flow = new FlowLayout(metaBox, Spacing::md, Spacing::xs);
  flow->setContentsMargins(0, 0, 0, 0);
  if (const auto date = reservationDate(row))
    flow->addWidget(metaLine(kitIcon(KitIcon::dateRange, muted), reservationDayText(date)));
  if (const auto time = reservationTime(row))
    flow->addWidget(metaLine(branchesIcon(BranchesIcon::clock, muted), *time));
  flow->addWidget(
      metaLine(kitIcon(KitIcon::people, muted), QString::number(reservationPartySize(row))));
  if (const auto table =
          tableDisplay(row, tableLabelsById(_tables, _state.bilingual(ReservationsText::table)),
                       _state.bilingual(ReservationsText::table)))
    flow->addWidget(metaLine(reservationsIcon(ReservationsIcon::table, muted), *table));
  column->addWidget(metaBox);

  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal, card));
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    for (QWidget *action : actions) line->addWidget(action);
    column->addLayout(line);
  }
  return card;
}

QCoro::Task<> ReservationsScreen::_load() {
  QPointer<ReservationsScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QCoro::Task<PageRead> reservationsTask =
      readForPage(state, QStringLiteral("reservations"), kReservationsPath);
  QCoro::Task<PageRead> tablesTask =
      readForPage(state, QStringLiteral("tables"), QStringLiteral("/api/tenant/tables"));
  QCoro::Task<PageRead> branchesTask =
      readForPage(state, QStringLiteral("branches"), QStringLiteral("/api/tenant/branches"));
  const PageRead reservations = co_await reservationsTask;
  const PageRead tables = co_await tablesTask;
  const PageRead branches = co_await branchesTask;
  if (!self || generation != _loadGeneration) co_return;
  if (reservations.failure) {
    _error = reservations.failure;
  } else {
    _reservations = jsonRows(reservations.reply);
    _tables = tables.failure ? Json::array() : jsonRows(tables.reply);
    _branches = branches.failure ? Json::array() : jsonRows(branches.reply);
    _error.reset();
  }
  _loading = false;
  _update();
}

QCoro::Task<> ReservationsScreen::_export() {
  QPointer<ReservationsScreen> self(this);
  AppState &state = _state;
  const Json rows = visibleRows();
  const QString filter = _statusFilter == QLatin1String("all")
                             ? QString()
                             : reservationStatusLabel(state, _statusFilter);
  const QMap<qint64, QString> labels =
      tableLabelsById(_tables, _state.bilingual(ReservationsText::table));
  std::function<QString()> text = [&state, rows, filter, labels] {
    return reservationsCsv(state, rows, filter, labels);
  };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const QString fileName = exportFileName(QStringLiteral("reservations"), Clock::now().date());
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

QCoro::Task<bool> ReservationsScreen::_openForm(std::optional<Json> editing) {
  QPointer<ReservationsScreen> self(this);
  AppState &state = _state;
  const QString path = editing ? reservationRowPath(*editing) : kReservationsPath;
  const std::optional<QString> locked = reservationWriteBlock(
      editing ? QStringLiteral("PUT") : QStringLiteral("POST"), path,
      editing ? QStringLiteral("reservations.edit") : QStringLiteral("reservations.create"));
  FormDeleteButton::OnDelete onDelete;
  if (editing && _can("reservations.delete") &&
      !reservationWriteBlock(QStringLiteral("DELETE"), path)) {
    const Json row = *editing;
    onDelete = [self, row] { return self ? self->_delete(row) : nothingDone(); };
  }
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Reservations load"));
  };
  const bool saved =
      co_await ReservationFormSheet(this, state, _branches, _tables, std::move(editing), locked,
                                    std::move(onDelete), std::move(onLateSuccess));
  if (saved && self) co_await self->_load();
  co_return saved;
}

QCoro::Task<> ReservationsScreen::_changeStatus(Json row, QString status) {
  const Messenger messenger = messengerOf(this);
  QPointer<ReservationsScreen> self(this);
  AppState &state = _state;
  const bool toConfirmed = status == QLatin1String("confirmed");
  ConfirmDialog::Action action = [&state, self, row, status, messenger] {
    return putReservationStatus(state, self, row, status, messenger);
  };
  ConfirmOptions options;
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
  Q_UNUSED(confirmed);
}

QCoro::Task<bool> ReservationsScreen::_delete(Json row) {
  const Messenger messenger = messengerOf(this);
  QPointer<ReservationsScreen> self(this);
  AppState &state = _state;
  auto deleted = std::make_shared<bool>(false);
  ConfirmDialog::Action action = [&state, self, row, messenger, deleted] {
    return deleteReservationNow(state, self, row, messenger, deleted);
  };
  const bool confirmed =
      co_await showConfirmDialog(this, state, state.bilingual(ReservationsText::areYouSure),
                                 state.bilingual(ReservationsText::deleteWarning),
                                 state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  const bool result = *deleted;
  co_return result;
}

} // namespace kordal
