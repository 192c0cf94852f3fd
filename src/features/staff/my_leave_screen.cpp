#include "features/staff/my_leave_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "data/export_files.h"
#include "features/staff/leave_sheets.h"
#include "features/staff/leave_texts.h"
#include "features/staff/model/leave_model.h"
#include "features/staff/model/staff_model.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_fields.h"
#include "features/staff/staff_texts.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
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

const QString kMyLeavePath = QStringLiteral("/api/tenant/leaves/me");
const QString kMyLeaveApplyPath = QStringLiteral("/api/tenant/leaves/apply");

QString myLeaveCancelPath(const Json &row) {
  return QStringLiteral("/api/tenant/leaves/") + QString::number(staff::leaveId(row)) +
         QStringLiteral("/cancel");
}

KitLabel *myLeaveLine(const QString &text, double pixels, int weight, ColorRole ink,
                      QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, TextRole::body, parent);
  setKitFont(label, pixels, weight);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QString myLeaveDates(const Json &row) {
  return staff::dayText(staff::leaveStartDate(row)) + QStringLiteral(" → ") +
         staff::dayText(staff::leaveEndDate(row));
}

QString myLeaveNoteText(const Json &row) {
  return staff::myLeaveNote(row).value_or(QStringLiteral("-"));
}

StatusTone myLeaveTone(const Json &row) {
  return staff::staffTone(staff::toneOf(staff::leaveStatusTones(), staff::leaveStatusOf(row)));
}

// The outlined card of an application on narrow windows.
class MyLeaveCard : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, themeColor(ColorRole::surface));
    painter.setPen(QPen(themeColor(ColorRole::divider), 1));
    painter.drawPath(path);
  }
};

// The cancel the confirmation runs: the request, the reload, then the message.
QCoro::Task<> cancelMyLeaveNow(AppState &state, QPointer<MyLeaveScreen> screen, Json row,
                               Messenger messenger, std::shared_ptr<bool> cancelled) {
  QString failure;
  try {
    co_await sendRowWrite(state, myLeaveCancelPath(row), Json::object(), QStringLiteral("POST"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return;
  }
  *cancelled = true;
  if (!screen) co_return;
  co_await screen->_load();
  if (screen) showSnackOn(messenger, state.bilingual(LeaveText::applicationCancelled));
}

} // namespace

QList<AdminColumn> myLeaveColumns(AppState &state, const QMap<qint64, QString> &types) {
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn type;
  type.key = QStringLiteral("type");
  type.label = state.bilingual(LeaveText::leaveType);
  type.cell = [types](const Json &row) -> QWidget * {
    return myLeaveLine(staff::myLeaveTypeName(row, types), TextSize::bodyMedium, 600,
                       ColorRole::onSurface);
  };
  type.value = [types](const Json &row) {
    return Json(staff::myLeaveTypeName(row, types).toStdString());
  };
  type.flex = 2;
  columns << type;

  AdminColumn dates;
  dates.key = QStringLiteral("dates");
  dates.label = state.bilingual(LeaveText::dates);
  dates.cell = [](const Json &row) -> QWidget * {
    return myLeaveLine(myLeaveDates(row), TextSize::bodyMedium, 400, ColorRole::onSurface);
  };
  dates.value = [](const Json &row) { return Json(myLeaveDates(row).toStdString()); };
  dates.flex = 2;
  columns << dates;

  AdminColumn days;
  days.key = QStringLiteral("days");
  days.label = state.bilingual(LeaveText::days);
  days.cell = [](const Json &row) -> QWidget * {
    KitLabel *label = myLeaveLine(numberText(staff::leaveDays(row)), TextSize::bodyMedium, 600,
                                  ColorRole::onSurface);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
  };
  days.value = [](const Json &row) { return Json(staff::leaveDays(row)); };
  days.numeric = true;
  columns << days;

  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state.bilingual(StaffText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return staff::toneBadge(staff::leaveStatusLabel(*s, staff::leaveStatusOf(row)),
                            myLeaveTone(row));
  };
  status.value = [s](const Json &row) {
    return Json(staff::leaveStatusLabel(*s, staff::leaveStatusOf(row)).toStdString());
  };
  columns << status;

  AdminColumn note;
  note.key = QStringLiteral("note");
  note.label = state.bilingual(LeaveText::note);
  note.cell = [](const Json &row) -> QWidget * {
    return staff::mutedCellText(myLeaveNoteText(row));
  };
  note.value = [](const Json &row) { return Json(myLeaveNoteText(row).toStdString()); };
  note.flex = 2;
  columns << note;
  return columns;
}

MyLeaveScreen::MyLeaveScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("my-leave-screen"));
  QPointer<MyLeaveScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("My leave load"));
      },
      this);
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  _noticeSlot = new QVBoxLayout;
  _noticeSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_noticeSlot);
  _gridSlot = new QVBoxLayout;
  _gridSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_gridSlot);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("my-leave-table"));
  column->addWidget(_table);
  _frame->setBody(body);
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
  fireAndForget(_load(), QStringLiteral("My leave load"));
}

MyLeaveScreen::~MyLeaveScreen() = default;

QString MyLeaveScreen::cacheKey() const {
  const auto &session = _state.sessionHandle();
  return QStringLiteral("leaves-me~") + QString::number(session ? session->user.id : 0);
}

void MyLeaveScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The back action depends on whether the page was opened over another one.
  _update();
}

QWidget *MyLeaveScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(LeaveText::myLeaveTitle);
  fields.subtitle = _state.bilingual(LeaveText::myLeaveSubtitle);
  fields.icon = KitIcon::dateRange;
  QPointer<MyLeaveScreen> self(this);
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       _state.bilingual(StaffText::exportCsv));
  exportButton->setObjectName(QStringLiteral("my-leave-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!exporting() && !_applications.empty());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting() && !self->_applications.empty())
      fireAndForget(self->_export(), QStringLiteral("My leave export"));
  });
  fields.actions << exportButton;
  if (isAtLeast(this, WindowSize::expanded)) {
    auto *apply = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                  _state.bilingual(LeaveText::applyForLeave));
    apply->setObjectName(QStringLiteral("my-leave-apply"));
    setButtonKind(apply, ButtonKind::primary);
    apply->setEnabled(!_loading && !_types.empty());
    connect(apply, &QPushButton::clicked, this, [self] {
      if (self && !self->_loading && !self->_types.empty())
        fireAndForget(self->_openApply(), QStringLiteral("Leave apply"));
    });
    fields.actions << apply;
  }
  Navigator *navigator = Navigator::of(this);
  if (navigator && navigator->pages().contains(this)) {
    fields.onBack = [self] {
      if (!self) return;
      if (Navigator *n = Navigator::of(self)) n->popPage(self);
    };
  }
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("my-leave-header"));
  return header;
}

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

void MyLeaveScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  Navigator *navigator = Navigator::of(this);
  const Json header{{"locale", locale},
                    {"empty", _applications.empty()},
                    {"types", !_types.empty()},
                    {"loading", _loading},
                    {"exporting", exporting()},
                    {"apply", isAtLeast(this, WindowSize::expanded)},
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
    if (!_state.isOnline()) strips << new StaffOfflineNotice(_state);
    _frame->setStrips(strips);
  }

  const bool noTypes = !_loading && _types.empty();
  const Json notice{{"locale", locale}, {"shown", noTypes}};
  if (notice != _noticeShown) {
    _noticeShown = notice;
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
    delete _grid;
    _grid = nullptr;
    if (!_balances.empty()) {
      _grid = _buildGrid();
      _gridSlot->addWidget(_grid);
    }
  }

  const auto &session = _state.sessionHandle();
  const Json table{{"locale", locale},
                   {"rows", _applications},
                   {"types", _types},
                   {"loading", _loading && _applications.empty()},
                   {"session", reinterpret_cast<std::uintptr_t>(session.get())}};
  if (table != _tableShown) {
    _tableShown = table;
    _setTableFields();
  }

  const bool fabShown = !_types.empty();
  const Json fab{{"locale", locale}, {"shown", fabShown}};
  if (fab != _fabShown) {
    _fabShown = fab;
    if (fabShown) {
      QPointer<MyLeaveScreen> self(this);
      _frame->setFab(_state.bilingual(LeaveText::applyForLeave), QStringLiteral("my-leave-fab"),
                     [self] {
                       if (self) fireAndForget(self->_openApply(), QStringLiteral("Leave apply"));
                     });
    } else {
      _frame->clearFab();
    }
  }
}

void MyLeaveScreen::_setTableFields() {
  QPointer<MyLeaveScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = myLeaveColumns(_state, staff::idNameMap(_types));
  fields.rows = _applications;
  fields.loading = _loading && _applications.empty();
  fields.rowId = [](const Json &row) { return QString::number(staff::leaveId(row)); };
  fields.rowActions = [self](const Json &row) {
    return self ? self->_rowActions(row) : QList<QWidget *>{};
  };
  fields.searchable = false;
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_applicationCard(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(LeaveText::noApplicationsYet);
  fields.emptyMessage = _state.bilingual(LeaveText::noApplicationsYetMessage);
  if (!_types.empty()) {
    AppState *state = &_state;
    fields.emptyAction = [self, state]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     state->bilingual(LeaveText::applyForLeave));
      button->setObjectName(QStringLiteral("my-leave-empty-apply"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) fireAndForget(self->_openApply(), QStringLiteral("Leave apply"));
      });
      return button;
    };
  }
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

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

QWidget *MyLeaveScreen::_applicationCard(const Json &row, const QList<QWidget *> &actions) {
  auto *card = new MyLeaveCard;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::md);
  column->setSpacing(6);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  texts->addWidget(myLeaveLine(staff::myLeaveTypeName(row, staff::idNameMap(_types)),
                               TextSize::bodyLarge, 700, ColorRole::onSurface, card));
  texts->addWidget(myLeaveLine(
      myLeaveDates(row) + QStringLiteral(" · ") + numberText(staff::leaveDays(row)) + u' ' +
          _state.bilingual(
              pluralOf(staff::leaveDays(row), LeaveText::dayUnit, LeaveText::daysUnit)),
      TextSize::bodySmall, 400, ColorRole::secondaryText, card));
  top->addLayout(texts, 1);
  top->addWidget(new StatusBadge(staff::leaveStatusLabel(_state, staff::leaveStatusOf(row)),
                                 myLeaveTone(row), BadgeSize::sm, true, card),
                 0, Qt::AlignTop);
  column->addLayout(top);
  if (const auto note = staff::myLeaveNote(row))
    column->addWidget(myLeaveLine(*note, TextSize::bodySmall, 400, ColorRole::secondaryText, card));
  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal, card));
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    for (QWidget *action : actions) line->addWidget(action);
    column->addLayout(line);
  }
  return card;
}

QCoro::Task<> MyLeaveScreen::_load() {
  QPointer<MyLeaveScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  Json reply;
  std::optional<QString> failure;
  try {
    reply = co_await state.cachedRead(cacheKey(), kMyLeavePath);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self || generation != _loadGeneration) co_return;
  if (failure) {
    _error = failure;
  } else {
    const Json answer = jsonMap(reply);
    _applications = staff::mapsAt(answer, "applications");
    _types = staff::mapsAt(answer, "types");
    _balances = staff::mapsAt(answer, "balances");
    _error.reset();
  }
  _loading = false;
  _update();
}

QString MyLeaveScreen::exportText() {
  return staff::staffCsv(_state, myLeaveColumns(_state, staff::idNameMap(_types)), _applications,
                         _state.bilingual(LeaveText::myLeave));
}

QCoro::Task<> MyLeaveScreen::_export() {
  QPointer<MyLeaveScreen> self(this);
  AppState &state = _state;
  const QString text = exportText();
  std::function<QString()> make = [text] { return text; };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const QString fileName = exportFileName(QStringLiteral("my_leave"), Clock::now().date());
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(make), std::move(busyChanged));
  Q_UNUSED(outcome);
}

QCoro::Task<bool> MyLeaveScreen::_openApply() {
  QPointer<MyLeaveScreen> self(this);
  AppState &state = _state;
  const std::optional<QString> locked =
      staff::staffWriteBlock(state, QStringLiteral("POST"), kMyLeaveApplyPath);
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("My leave load"));
  };
  const bool sent = co_await LeaveApplySheet::open(this, _balances, locked, state, _types,
                                                   std::move(onLateSuccess));
  if (sent && self) co_await self->_load();
  co_return sent;
}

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
