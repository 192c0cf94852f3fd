/*
 * The generic module page, used when no feature screen is registered. The constructor lays out a
 * header bar, an offline banner, a busy bar and a replaceable content area, and the first show
 * starts _load, which reads the module's endpoint through AppState::cachedRead. Each load or write
 * ends in _rebuild, which discards the content widget and builds a new one from _data, _error and
 * _busy according to the module's kind. Writes such as attendance marks and rider steps go through
 * _write, which posts, reloads and reports failures in a snack; the menu module can also push the
 * registered menu-authoring page and reload when it closes.
 */
#include "features/modules/modules_detail_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/modules/modules_detail_logic.h"
#include "features/modules/modules_texts.h"
#include "features/modules/modules_widgets.h"
#include "ui/ui_error_text.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal::detail {

namespace {

// AppState::cachedRead releases its copies of the arguments twice (a g++ 12 coroutine fault with
// lambdas inside its co_await). Until that is mended, pass unowned views of the catalogue's
// texts, which live for the whole run, so no reference count is touched.
QString unownedCatalogueText(const QString &text) {
  // Returns a view of the catalogue's own string when an entry's id or endpoint equals text,
  // checking the id before the endpoint for each entry; text that matches neither comes back as
  // given. The catalogue is a function-local static, so the viewed data outlives every load.
  for (const KordalModule &m : allModules()) {
    if (m.id == text) return QString::fromRawData(m.id.constData(), m.id.size());
    if (m.endpoint == text) return QString::fromRawData(m.endpoint.constData(), m.endpoint.size());
  }
  return text;
}

// A scrolling column of widgets.
QScrollArea *scrollingColumn(const QList<QWidget *> &items, QWidget *parent) {
  // Resizing the widget keeps the column as wide as the viewport, and the trailing stretch keeps
  // short lists at the top; addWidget reparents each item into the column.
  auto *area = new QScrollArea(parent);
  area->setObjectName(QStringLiteral("module-scroll"));
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  auto *column = new QWidget(area);
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::lg);
  layout->setSpacing(10);
  for (QWidget *item : items) layout->addWidget(item);
  layout->addStretch(1);
  area->setWidget(column);
  return area;
}

QLabel *heading(const QString &text) {
  auto *label = modulesPlainLabel(text);
  setKitFont(label, TextSize::titleMedium, 700);
  return label;
}

} // namespace

// Builds every child up front and shows the no-data placeholder through _rebuild; no request is
// sent until the first show.
ModuleDetailScreen::ModuleDetailScreen(AppState &state, KordalModule module, QWidget *parent)
    : QWidget(parent), _state(state), _module(std::move(module)) {
  setObjectName(QStringLiteral("module-detail-") + _module.id);

  // Children.
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("module-back"));
  back->setIcon(kitIcon(KitIcon::arrowBack, ColorRole::onSurface));
  back->setToolTip(QStringLiteral("Back"));
  setButtonKind(back, ButtonKind::icon);
  _title = modulesPlainLabel(moduleTitle(_module, _state));
  _title->setWordWrap(false);
  setKitFont(_title, TextSize::titleLarge, 700);
  _refresh = new QToolButton(this);
  _refresh->setObjectName(QStringLiteral("module-refresh"));
  _refresh->setIcon(kitIcon(KitIcon::refresh, ColorRole::onSurface));
  setButtonKind(_refresh, ButtonKind::icon);
  _offlineBanner = noticeStrip(kitIcon(KitIcon::warningAmber, ColorRole::onSurface),
                               _state.bilingual(ModulesText::offlineShowingTheLastSnapshot), this);
  _offlineBanner->setObjectName(QStringLiteral("module-offline-banner"));
  _progress = new QProgressBar(this);
  _progress->setObjectName(QStringLiteral("module-progress"));
  // A 0..0 range makes the bar an indeterminate busy indicator; _updateChrome shows it only while
  // a load runs.
  _progress->setRange(0, 0);
  _progress->setTextVisible(false);
  _progress->setFixedHeight(3);
  // Only the menu module gets the Build-the-menu button, and only for sessions that can create
  // menu items or categories; otherwise _buildMenu stays null, and the layout and connection below
  // skip it.
  if (_module.id == QLatin1String("menu")) {
    const auto &session = _state.sessionHandle();
    if (session && (session->can(QStringLiteral("menu-items.create")) ||
                    session->can(QStringLiteral("categories.create")))) {
      _buildMenu = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(ModulesText::buildTheMenu), this);
      _buildMenu->setObjectName(QStringLiteral("module-build-menu"));
      setButtonKind(_buildMenu, ButtonKind::primary);
    }
  }

  // Layout.
  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(12, 10, 12, 10);
  bar->setSpacing(10);
  bar->addWidget(back);
  // Stretch factor 1 gives the title the spare width, so the buttons stay at the right.
  bar->addWidget(_title, 1);
  if (_buildMenu) bar->addWidget(_buildMenu);
  bar->addWidget(_refresh);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(bar);
  layout->addWidget(_offlineBanner);
  layout->addWidget(_progress);
  _contentLayout = new QVBoxLayout;
  _contentLayout->setContentsMargins(0, 0, 0, 0);
  // The content area takes the remaining height; _rebuild swaps the single widget it holds.
  layout->addLayout(_contentLayout, 1);

  // Connections.
  connect(back, &QToolButton::clicked, this, [this] {
    // Pops this page off the enclosing Navigator; with no Navigator the button does nothing.
    if (auto *navigator = Navigator::of(this)) navigator->popPage(this);
  });
  connect(_refresh, &QToolButton::clicked, this,
          [this] { fireAndForget(_load(), QStringLiteral("Module load")); });
  if (_buildMenu)
    connect(_buildMenu, &QPushButton::clicked, this,
            [this] { fireAndForget(_openMenuAuthoring(), QStringLiteral("Menu authoring")); });
  // Changes of language or connectivity update the title, tooltip and offline banner without
  // reloading data.
  connect(&_state, &AppState::changed, this, [this] { _updateChrome(); });

  // First update.
  _updateChrome();
  _rebuild();
}

ModuleDetailScreen::~ModuleDetailScreen() = default;

// Loads only on the first show; later shows do not reload, and further loads come from the refresh
// button, the authoring page closing, or a write.
void ModuleDetailScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (_started) return;
  _started = true;
  fireAndForget(_load(), QStringLiteral("Module load"));
}

// Reads only _loading and the state, so it can run at any time; the refresh button is disabled
// while a load runs, so the button cannot start overlapping loads.
void ModuleDetailScreen::_updateChrome() {
  _title->setText(moduleTitle(_module, _state));
  _refresh->setToolTip(_state.bilingual(UiText::refresh));
  _refresh->setEnabled(!_loading);
  _offlineBanner->setVisible(!_state.isOnline());
  _progress->setVisible(_loading);
}

// self guards every use of the page after co_await, since the page can be closed and deleted while
// the read is pending. Success replaces _data and clears _error, and a null result clears _data,
// which brings back the placeholder. On failure _data is kept, so the last data stays on screen
// and the error shows only when there was no data.
QCoro::Task<> ModuleDetailScreen::_load() {
  QPointer<ModuleDetailScreen> self(this);
  _loading = true;
  _updateChrome();
  try {
    Json result = co_await _state.cachedRead(unownedCatalogueText(_module.id),
                                             unownedCatalogueText(_module.endpoint));
    if (!self) co_return;
    if (result.is_null())
      _data.reset();
    else
      _data = std::move(result);
    _error.reset();
  } catch (...) {
    // The error text is taken inside the catch, while the exception is still current, before the
    // page's lifetime is checked.
    const QString text = errorText(std::current_exception());
    if (!self) co_return;
    _error = text;
  }
  _loading = false;
  // Counts every finished load, whether it succeeded or not.
  ++_loadsFinished;
  _updateChrome();
  _rebuild();
}

// Returns early when there is no Navigator or no screen is registered under
// menuAuthoringScreenKey; after the pushed page closes, the module reloads so the edits appear.
QCoro::Task<> ModuleDetailScreen::_openMenuAuthoring() {
  QPointer<ModuleDetailScreen> self(this);
  QPointer<Navigator> navigator = Navigator::of(this);
  if (!navigator) co_return;
  QWidget *page = buildModuleScreen(menuAuthoringScreenKey, _state);
  if (!page) co_return; // the authoring page is not part of this build
  auto closed = co_await navigator->push(page);
  (void)closed;
  if (!self) co_return;
  co_await _load();
}

// Through _rebuild, _busy disables the action buttons at once, before the request is sent. On
// success the method awaits _load, which rebuilds with fresh data; on failure nothing is reloaded
// and the error shows in a snack. The messenger is taken before suspending, while the page is
// still in its window.
QCoro::Task<> ModuleDetailScreen::_write(QString path, Json body) {
  QPointer<ModuleDetailScreen> self(this);
  const Messenger messenger = messengerOf(this);
  _busy = true;
  _rebuild();
  std::optional<QString> failure;
  try {
    Json answer = co_await sendRowWrite(_state, path, std::move(body), QStringLiteral("POST"));
    (void)answer;
    if (!self) co_return;
    co_await _load();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self) co_return;
  if (failure) showSnackOn(messenger, *failure);
  // Cleared after the reload, so the rebuilt buttons are enabled again only once fresh data is
  // shown.
  _busy = false;
  _updateChrome();
  _rebuild();
}

// action is check-in or check-out; for example, check-in posts an empty object to
// /api/tenant/attendance/check-in.
QCoro::Task<> ModuleDetailScreen::_markAttendance(QString action) {
  co_await _write(QStringLiteral("/api/tenant/attendance/") + action, Json::object());
}

// Example: order 42 moving to picked_up posts {"status":"picked_up"} to
// /api/tenant/rider/orders/42/delivery-status.
QCoro::Task<> ModuleDetailScreen::_advanceDelivery(qint64 orderId, QString nextStatus) {
  Json body = Json::object();
  body["status"] = nextStatus.toStdString();
  co_await _write(QStringLiteral("/api/tenant/rider/orders/") + QString::number(orderId) +
                      QStringLiteral("/delivery-status"),
                  std::move(body));
}

// The old content is released with deleteLater rather than deleted at once, because _rebuild can
// run inside the click handler of a button in that content; the attendance and rider actions reach
// it through _write. hide takes the old widget off screen at once, and rebuilt is emitted after
// the new content is in place.
void ModuleDetailScreen::_rebuild() {
  if (_content) {
    _contentLayout->removeWidget(_content);
    _content->deleteLater();
    _content->hide();
  }
  _content = _buildContent();
  _contentLayout->addWidget(_content);
  Q_EMIT rebuilt();
}

QWidget *ModuleDetailScreen::_buildContent() {
  // An error replaces the content only when there is no data; with data, the last good content
  // stays.
  if (_error && !_data) return new MessageState(KitIcon::errorOutline, *_error, this);
  if (!_data)
    return new MessageState(KitIcon::refresh, _state.bilingual(ModulesText::connectOnceToSave),
                            this);
  switch (_module.kind) {
  case ModuleKind::list: return _buildList();
  case ModuleKind::summary: return _buildSummary();
  case ModuleKind::attendance: return _buildAttendance();
  case ModuleKind::rider: return _buildRider();
  }
  // Reached only for a kind value outside the enumeration.
  return _buildList();
}

QWidget *ModuleDetailScreen::_buildList() {
  const QList<Json> rows = moduleRows(*_data);
  if (rows.isEmpty())
    return new MessageState(_module.icon, _state.bilingual(ModulesText::noRecordsFound), this);
  QList<QWidget *> cards;
  // At most 250 cards are made; each DataCard is created without a parent and reparented by
  // scrollingColumn.
  for (int i = 0; i < rows.size() && i < kModuleMaxRows; ++i) cards << new DataCard(rows[i]);
  return scrollingColumn(cards, this);
}

// Top-level scalar fields gather into one card. Each nested object becomes a heading and one card,
// and each nested array becomes a heading and up to 250 cards. Example:
// {"vat":5,"payment":{...},"roles":[...]} gives a card with Vat, then a Payment heading with its
// card, then a Roles heading with one card per element.
QWidget *ModuleDetailScreen::_buildSummary() {
  const Json &map = jsonMapRef(*_data);
  Json plain = Json::object();
  // The pointers into _data stay valid because nothing changes _data while the content is being
  // built.
  QList<std::pair<std::string, const Json *>> blocks;
  for (auto it = map.begin(); it != map.end(); ++it) {
    if (it.value().is_object() || it.value().is_array())
      blocks.append({it.key(), &it.value()});
    else
      plain[it.key()] = it.value();
  }
  QList<QWidget *> items;
  if (!plain.empty()) items << new DataCard(plain);
  for (const auto &[key, value] : blocks) {
    items << heading(moduleFieldLabel(QString::fromStdString(key)));
    if (value->is_array()) {
      int count = 0;
      for (const Json &element : *value) {
        if (count++ >= kModuleMaxRows) break;
        items << new DataCard(jsonMap(element));
      }
    } else {
      items << new DataCard(*value);
    }
  }
  return scrollingColumn(items, this);
}

// Reads today's checkInAt and checkOutAt. Both set means the shift is complete and the button is
// disabled; only checkInAt set offers check-out; neither set offers check-in. The verb that is
// sent is chosen by the same test as the button label.
QWidget *ModuleDetailScreen::_buildAttendance() {
  const Json &record = jsonMapRef(*_data);
  const Json &today = jsonMapRef(jsonAt(record, "today"));
  const Json &checkIn = jsonAt(today, "checkInAt");
  const Json &checkOut = jsonAt(today, "checkOutAt");
  const bool checkedIn = !checkIn.is_null();
  const bool checkedOut = !checkOut.is_null();

  QList<QWidget *> items;
  if (checkedOut)
    items << new HeroStatus(KitIcon::check, _state.bilingual(ModulesText::shiftComplete),
                            jsonText(checkIn) + QStringLiteral(" → ") + jsonText(checkOut));
  else if (checkedIn)
    items << new HeroStatus(KitIcon::refresh, _state.bilingual(ModulesText::currentlyWorking),
                            jsonText(checkIn));
  else
    items << new HeroStatus(KitIcon::arrowBack, _state.bilingual(ModulesText::readyToCheckIn),
                            _state.bilingual(ModulesText::serverTimeIsUsed));

  auto *action = new QPushButton(checkedIn ? _state.bilingual(ModulesText::checkOut)
                                           : _state.bilingual(ModulesText::checkIn));
  action->setObjectName(QStringLiteral("attendance-action"));
  action->setIcon(kitIcon(checkedIn ? KitIcon::close : KitIcon::check, ColorRole::onPrimary));
  setButtonKind(action, ButtonKind::primary);
  action->setEnabled(!_busy && !checkedOut);
  const QString verb = checkedIn ? QStringLiteral("check-out") : QStringLiteral("check-in");
  connect(action, &QPushButton::clicked, this,
          [this, verb] { fireAndForget(_markAttendance(verb), QStringLiteral("Attendance")); });
  items << action;

  items << heading(_state.bilingual(ModulesText::recentAttendance));
  const Json &recent = jsonAt(record, "recent");
  if (recent.is_array()) {
    int count = 0;
    for (const Json &element : recent) {
      if (count++ >= kModuleMaxRows) break;
      items << new DataCard(jsonMap(element));
    }
  }
  return scrollingColumn(items, this);
}

// A row without delivery_status counts as assigned, and a delivered or unknown status gets a card
// with no step button. Unlike the list view, rider rows are not capped at 250.
QWidget *ModuleDetailScreen::_buildRider() {
  const QList<Json> rows = moduleRows(*_data);
  if (rows.isEmpty())
    return new MessageState(_module.icon, _state.bilingual(ModulesText::noActiveDeliveryAssigned),
                            this);
  QList<QWidget *> cards;
  for (const Json &row : rows) {
    const Json &statusValue = jsonAt(row, "delivery_status");
    const QString status =
        statusValue.is_null() ? QStringLiteral("assigned") : jsonText(statusValue);
    QPushButton *action = nullptr;
    if (const auto next = nextDeliveryStatus(status)) {
      const qint64 id = jsonInt(jsonAt(row, "id"));
      action = new QPushButton(kitIcon(KitIcon::chevronRight, ColorRole::onPrimary),
                               deliveryStepLabel(*next));
      action->setObjectName(QStringLiteral("rider-step-") + QString::number(id));
      setButtonKind(action, ButtonKind::primary);
      action->setEnabled(!_busy);
      const QString nextStatus = *next;
      // id and nextStatus are captured by value because the row and the loop variables do not
      // outlive this build.
      connect(action, &QPushButton::clicked, this, [this, id, nextStatus] {
        fireAndForget(_advanceDelivery(id, nextStatus), QStringLiteral("Delivery step"));
      });
    }
    cards << new DataCard(row, action);
  }
  return scrollingColumn(cards, this);
}

} // namespace kordal::detail

#include "moc_modules_detail_screen.cpp"
