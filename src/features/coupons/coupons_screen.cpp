#include "features/coupons/coupons_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/report_export.h"
#include "data/export_files.h"
#include "features/coupons/coupon_checker.h"
#include "features/coupons/coupon_form_sheet.h"
#include "features/coupons/coupons_texts.h"
#include "features/coupons/model/coupons_model.h"
#include "features/settings/settings_guard.h"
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
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

QString couponRowPath(const Json &row) {
  return kCouponsPath + u'/' + QString::number(couponId(row));
}

QWidget *couponTile(int side, QWidget *parent = nullptr) {
  auto *tile = new IconSquare(
      KitIcon::label, [] { return themeColor(ColorRole::primary); }, side, Radius::md, 0.12,
      side / 2, parent);
  tile->setFixedSize(side, side);
  return tile;
}

KitLabel *couponCodeLabel(const Json &row, QWidget *parent = nullptr) {
  auto *label = new KitLabel(couponCode(row).toUpper(), TextRole::body, parent);
  label->setObjectName(QStringLiteral("coupon-code-text"));
  QFont mono = label->font();
  mono.setFamily(QStringLiteral("monospace"));
  mono.setStyleHint(QFont::Monospace);
  label->setFont(mono);
  setKitFont(label, TextSize::bodyMedium, 700);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QWidget *couponStatusBadge(AppState &state, const Json &row, QWidget *parent = nullptr) {
  const bool active = couponIsActive(row);
  return new StatusBadge(state.bilingual(active ? CouponsText::active : CouponsText::inactive),
                         active ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true,
                         parent);
}

QString couponTypeLabel(const AppState &state, const Json &row) {
  return state.bilingual(couponIsPercentage(row) ? CouponsText::percentage : CouponsText::fixed);
}

// A cell holding one widget, at its start or (numbers) at its end.
QWidget *couponCell(QWidget *content, bool end = false) {
  auto *box = new QWidget;
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  if (end) line->addStretch(1);
  line->addWidget(content, 0, (end ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  if (!end) line->addStretch(1);
  return box;
}

class CouponCard : public QWidget {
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

// The confirmation's action: the delete, its outcome kept for the caller.
QCoro::Task<> couponsRunDelete(QPointer<CouponsScreen> screen, Json row,
                               std::shared_ptr<bool> deleted) {
  if (!screen) co_return;
  *deleted = co_await screen->_delete(std::move(row));
}

} // namespace

QList<AdminColumn> couponColumns(AppState &state) {
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn code;
  code.key = QStringLiteral("code");
  code.label = state.bilingual(CouponsText::code);
  code.cell = [](const Json &row) -> QWidget * {
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::sm);
    auto *icon = new QLabel(box);
    icon->setPixmap(kitIcon(KitIcon::label, ColorRole::primary).pixmap(QSize(16, 16)));
    line->addWidget(icon, 0, Qt::AlignVCenter);
    line->addWidget(couponCodeLabel(row, box), 1);
    return box;
  };
  code.value = [](const Json &row) { return Json(couponCode(row).toStdString()); };
  code.sortable = true;
  code.flex = 2;
  columns << code;

  AdminColumn type;
  type.key = QStringLiteral("type");
  type.label = state.bilingual(CouponsText::type);
  type.cell = [s](const Json &row) -> QWidget * {
    return couponCell(new StatusBadge(
        couponTypeLabel(*s, row), couponIsPercentage(row) ? StatusTone::info : StatusTone::primary,
        BadgeSize::sm, false));
  };
  type.value = [s](const Json &row) { return Json(couponTypeLabel(*s, row).toStdString()); };
  columns << type;

  AdminColumn value;
  value.key = QStringLiteral("value");
  value.label = state.bilingual(CouponsText::value);
  value.cell = [](const Json &row) -> QWidget * {
    auto *label = new KitLabel(couponValueText(row), TextRole::body);
    setKitFont(label, TextSize::bodyMedium, 700);
    return couponCell(label, true);
  };
  value.value = [](const Json &row) { return Json(couponValue(row)); };
  value.sortable = true;
  value.numeric = true;
  columns << value;

  AdminColumn minimum;
  minimum.key = QStringLiteral("minOrderAmount");
  minimum.label = state.bilingual(CouponsText::minOrder);
  minimum.cell = [](const Json &row) -> QWidget * {
    auto *label = new KitLabel(couponMinText(row), TextRole::body);
    setInk(label, ColorRole::secondaryText);
    return couponCell(label, true);
  };
  minimum.value = [](const Json &row) { return Json(couponMinOrderAmount(row)); };
  minimum.numeric = true;
  columns << minimum;

  AdminColumn used;
  used.key = QStringLiteral("used");
  used.label = state.bilingual(CouponsText::used);
  used.value = [](const Json &row) { return Json(couponUsageLabel(row).toStdString()); };
  used.numeric = true;
  columns << used;

  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = state.bilingual(CouponsText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return couponCell(couponStatusBadge(*s, row));
  };
  status.value = [s](const Json &row) {
    return Json(s->bilingual(couponIsActive(row) ? CouponsText::active : CouponsText::inactive)
                    .toStdString());
  };
  columns << status;
  return columns;
}

QString couponsCsv(AppState &state, const Json &rows) {
  const QString title = state.bilingual(CouponsText::coupons);
  QList<AdminColumn> columns = couponColumns(state);
  auto dateColumn = [&state](const char *key, const BilingualText &label,
                             QString (*read)(const Json &)) {
    AdminColumn column;
    column.key = QString::fromLatin1(key);
    column.label = state.bilingual(label);
    column.value = [read](const Json &row) {
      const QString date = read(row);
      return date.isEmpty() ? Json() : Json(date.toStdString());
    };
    return column;
  };
  columns << dateColumn("startsAt", CouponsText::startsAt, &couponStartsAt);
  columns << dateColumn("expiresAt", CouponsText::expiresAt, &couponExpiresAt);
  ReportContent content;
  content.sheets.push_back(columnsSheet(title, columns, rows));
  ReportCsvOptions options;
  options.filter = QString();
  return reportCsv(content, QString(), state.bilingual(CouponsText::summary), title, options);
}

CouponsScreen::CouponsScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("coupons-screen"));
  QPointer<CouponsScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("Coupons load"));
      },
      this);
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  _table = new AdminDataTable(state, AdminDataTableFields{}, body);
  _table->setObjectName(QStringLiteral("coupons-table"));
  column->addWidget(_table);
  _checker = new CouponChecker(state, body);
  column->addWidget(_checker);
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
  fireAndForget(_load(), QStringLiteral("Coupons load"));
}

CouponsScreen::~CouponsScreen() = default;

bool CouponsScreen::_can(const char *permission) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

std::optional<QString> CouponsScreen::writeBlock(const QString &method) const {
  const QString permission = method == u"POST"  ? QStringLiteral("coupons.create")
                             : method == u"PUT" ? QStringLiteral("coupons.edit")
                                                : QStringLiteral("coupons.delete");
  return settingsWriteBlock(_state, method, kCouponsPath, permission);
}

void CouponsScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  _update();
}

QWidget *CouponsScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(CouponsText::coupons);
  fields.icon = KitIcon::label;
  if (!(_loading && _rows.empty()))
    fields.subtitle = _state.bilingual(CouponsText::total).arg(_rows.size());
  QPointer<CouponsScreen> self(this);
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       _state.bilingual(CouponsText::exportCsv));
  exportButton->setObjectName(QStringLiteral("coupon-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!_rows.empty() && !exporting());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting() && !self->_rows.empty())
      fireAndForget(self->_export(), QStringLiteral("Coupons export"));
  });
  fields.actions << exportButton;
  if (_can("coupons.create") && isAtLeast(this, WindowSize::expanded)) {
    auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(CouponsText::addCoupon));
    create->setObjectName(QStringLiteral("coupon-add"));
    setButtonKind(create, ButtonKind::primary);
    create->setEnabled(!writeBlock(QStringLiteral("POST")));
    connect(create, &QPushButton::clicked, this, [self] {
      if (self) self->_add();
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
  header->setObjectName(QStringLiteral("coupons-header"));
  return header;
}

void CouponsScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto &session = _state.sessionHandle();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(session.get());
  const auto createBlock = writeBlock(QStringLiteral("POST"));
  const Json blockJson = createBlock ? Json(createBlock->toStdString()) : Json();
  Navigator *navigator = Navigator::of(this);
  const Json header{{"locale", locale},
                    {"count", _rows.size()},
                    {"loading", _loading && _rows.empty()},
                    {"exporting", exporting()},
                    {"create", _can("coupons.create") && isAtLeast(this, WindowSize::expanded)},
                    {"block", blockJson},
                    {"back", navigator && navigator->pages().contains(this)}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }

  _frame->showError(_error);

  const bool locked = _can("coupons.create") && createBlock.has_value();
  const Json strip{{"locale", locale}, {"lock", locked ? blockJson : Json()}};
  if (strip != _stripShown) {
    _stripShown = strip;
    QList<QWidget *> strips;
    if (locked) {
      QWidget *notice = lockNotice(*createBlock);
      notice->setObjectName(QStringLiteral("coupons-lock-notice"));
      strips << notice;
    }
    _frame->setStrips(strips, ListPage::StripPlace::beforeError);
  }

  const Json table{{"locale", locale},
                   {"rows", _rows},
                   {"loading", _loading && _rows.empty()},
                   {"session", sessionId},
                   {"block", blockJson}};
  if (table != _tableShown) {
    _tableShown = table;
    _setTableFields();
  }

  const bool mayCreate = _can("coupons.create");
  const Json fab{{"locale", locale}, {"create", mayCreate}, {"block", blockJson}};
  if (fab != _fabShown) {
    _fabShown = fab;
    if (mayCreate) {
      QPointer<CouponsScreen> self(this);
      _frame->setFab(_state.bilingual(CouponsText::addCoupon), QStringLiteral("coupon-fab"),
                     [self] {
                       if (self) self->_add();
                     });
      if (Fab *button = _frame->fab()) button->setEnabled(!createBlock);
    } else {
      _frame->clearFab();
    }
  }
}

void CouponsScreen::_setTableFields() {
  QPointer<CouponsScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = couponColumns(_state);
  fields.rows = _rows;
  fields.loading = _loading && _rows.empty();
  fields.rowId = [](const Json &row) { return QString::number(couponId(row)); };
  if (_can("coupons.edit") || _can("coupons.delete"))
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  if (_can("coupons.edit"))
    fields.onRowTap = [self](const Json &row) {
      if (self) fireAndForget(self->_openForm(row), QStringLiteral("Coupon form"));
    };
  fields.searchable = true;
  fields.searchHint = _state.bilingual(CouponsText::searchCoupons);
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_card(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(CouponsText::noCouponsYet);
  fields.emptyMessage = _state.bilingual(CouponsText::createFirst);
  if (_can("coupons.create") && !writeBlock(QStringLiteral("POST"))) {
    AppState *state = &_state;
    fields.emptyAction = [self, state]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     state->bilingual(CouponsText::addCoupon));
      button->setObjectName(QStringLiteral("coupon-empty-add"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) self->_add();
      });
      return button;
    };
  }
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

QList<QWidget *> CouponsScreen::_rowActions(const Json &row) {
  QPointer<CouponsScreen> self(this);
  const QString id = QString::number(couponId(row));
  QList<QWidget *> actions;
  if (_can("coupons.edit"))
    actions << rowActionButton(
        kitIcon(KitIcon::pencil, ColorRole::onSurface), QStringLiteral("coupon-edit-") + id,
        _state.bilingual(CouponsText::edit), [self, row] {
          if (self) fireAndForget(self->_openForm(row), QStringLiteral("Coupon form"));
        });
  if (_can("coupons.delete"))
    actions << rowDeleteButton(_state, QStringLiteral("coupon-delete-") + id,
                               writeBlock(QStringLiteral("DELETE")), [self, row] {
                                 if (self)
                                   fireAndForget(self->_confirmDelete(row),
                                                 QStringLiteral("Coupon delete"));
                               });
  return actions;
}

QWidget *CouponsScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  auto *card = new CouponCard;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  top->addWidget(couponTile(40, card), 0, Qt::AlignTop);
  auto *names = new QVBoxLayout;
  names->setSpacing(Spacing::xxs);
  names->addWidget(couponCodeLabel(row, card));
  auto *valueLine = new KitLabel(couponValueLine(row, _state.bilingual(CouponsText::minWord)),
                                 TextRole::caption, card);
  valueLine->setObjectName(QStringLiteral("coupon-value-line"));
  setInk(valueLine, ColorRole::secondaryText);
  names->addWidget(valueLine);
  top->addLayout(names, 1);
  top->addWidget(couponStatusBadge(_state, row, card), 0, Qt::AlignTop);
  column->addLayout(top);
  auto *used = new KitLabel(_state.bilingual(CouponsText::used) + QStringLiteral(": ") +
                                couponUsageLabel(row),
                            TextRole::caption, card);
  used->setObjectName(QStringLiteral("coupon-used-line"));
  column->addWidget(used);
  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal, card));
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    for (QWidget *action : actions) line->addWidget(action);
    column->addLayout(line);
  }
  return card;
}

QCoro::Task<> CouponsScreen::_load() {
  QPointer<CouponsScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QString failure;
  Json reply;
  try {
    reply = co_await state.cachedRead(QStringLiteral("coupons"), kCouponsPath);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self || generation != self->_loadGeneration) co_return;
  if (failure.isNull()) {
    _rows = jsonRows(reply);
    _error.reset();
  } else {
    _error = failure;
  }
  _loading = false;
  _update();
}

QCoro::Task<> CouponsScreen::_export() {
  QPointer<CouponsScreen> self(this);
  AppState &state = _state;
  const Json rows = _rows;
  std::function<QString()> text = [&state, rows] { return couponsCsv(state, rows); };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const QString fileName = exportFileName(QStringLiteral("coupons"), Clock::now().date());
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

QCoro::Task<bool> CouponsScreen::_delete(Json row) {
  QPointer<CouponsScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  std::function<QCoro::Task<>()> reload = [self] { return self->_load(); };
  const bool deleted = co_await deleteRowNow(state, self, couponRowPath(row), couponCode(row),
                                             messenger, std::move(reload));
  co_return deleted;
}

QCoro::Task<bool> CouponsScreen::_confirmDelete(Json row) {
  QPointer<CouponsScreen> self(this);
  AppState &state = _state;
  auto deleted = std::make_shared<bool>(false);
  ConfirmDialog::Action action = [self, row, deleted] {
    return couponsRunDelete(self, row, deleted);
  };
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(CouponsText::areYouSure),
      state.bilingual(CouponsText::deleteWarning), state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  co_return *deleted;
}

void CouponsScreen::_add() {
  if (writeBlock(QStringLiteral("POST"))) return;
  fireAndForget(_openForm(std::nullopt), QStringLiteral("Coupon form"));
}

void CouponsScreen::_saved(const QString &message) {
  showSnack(this, message);
  fireAndForget(_load(), QStringLiteral("Coupons load"));
}

QCoro::Task<> CouponsScreen::_openForm(std::optional<Json> editing) {
  QPointer<CouponsScreen> self(this);
  AppState &state = _state;
  const bool edit = editing.has_value();
  const std::optional<QString> locked =
      writeBlock(edit ? QStringLiteral("PUT") : QStringLiteral("POST"));
  FormDeleteButton::OnDelete onDelete;
  bool deleteEnabled = false;
  if (edit && _can("coupons.delete")) {
    const Json row = *editing;
    deleteEnabled = !writeBlock(QStringLiteral("DELETE"));
    onDelete = [self, row] { return self ? self->_delete(row) : nothingDone(); };
  }
  const QString done =
      state.bilingual(edit ? CouponsText::couponUpdated : CouponsText::couponCreated);
  std::function<void(const QString &)> onLateSuccess = [self, done](const QString &code) {
    if (self) self->_saved(done + QStringLiteral(" · ") + code);
  };
  const std::optional<QString> code =
      co_await CouponFormSheet(this, std::move(editing), locked, std::move(onDelete), deleteEnabled,
                               state, std::move(onLateSuccess));
  if (code && self) self->_saved(done + QStringLiteral(" · ") + *code);
}

} // namespace kordal
