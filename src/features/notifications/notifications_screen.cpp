/*
 * Shows the notification inbox: a header with an unread-count badge, and one card holding either
 * an empty-state message or one tile per notification row. rebuild is handed to followState with
 * the locale and the notification list as the selected values. Each rebuild deletes and recreates
 * the badge and the whole card, so tiles never outlive a list change. Tapping a tile runs tap,
 * which marks an unread notification as read and then queues its route on AppState. lookOf picks
 * each tile's icon and tone from the row's type text.
 */
#include "features/notifications/notifications_screen.h"

#include "app_state/app_state_notifications.h"
#include "app_state/state_slice.h"
#include "core/async.h"
#include "features/notifications/notifications_texts.h"
#include "features/orders/model/orders_model.h"
#include "ui/ui_icons.h"
#include "ui/ui_motion.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace kordal {

namespace {

// The icon and tone of one tile. The tone colours both the icon square and the unread tint.
struct TileLook {
  KitIcon icon;
  StatusTone tone;
};

// The kit's nearest icons for each kind of alert.
TileLook lookOf(const QString &type) {
  // Type strings are matched exactly. Any type not listed here gets the info icon and the info
  // tone.
  if (type == QLatin1String("new_order") || type == QLatin1String("order"))
    return {KitIcon::receipt, StatusTone::warning};
  if (type == QLatin1String("order_ready")) return {KitIcon::check, StatusTone::success};
  if (type == QLatin1String("rider") || type == QLatin1String("rider_assigned") ||
      type == QLatin1String("delivery"))
    return {KitIcon::storefront, StatusTone::success};
  if (type == QLatin1String("low_stock") || type == QLatin1String("inventory"))
    return {KitIcon::inventory, StatusTone::danger};
  if (type == QLatin1String("reservation")) return {KitIcon::check, StatusTone::warning};
  if (type == QLatin1String("attendance")) return {KitIcon::people, StatusTone::success};
  return {KitIcon::infoOutline, StatusTone::info};
}

// A rounded card on the surface colour.
class Card : public QFrame {
public:
  explicit Card(QWidget *parent = nullptr) : QFrame(parent) {}

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(themeColor(ColorRole::divider), 1));
    p.setBrush(themeColor(ColorRole::surface));
    // The half-pixel inset keeps the 1-pixel outline inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
  }
};

// The amber dot of an unread tile.
class UnreadDot : public QWidget {
public:
  explicit UnreadDot(QWidget *parent = nullptr) : QWidget(parent) { setFixedSize(8, 8); }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Uses the primary tone of the light theme mode, whatever theme is current.
    p.setBrush(toneColor(StatusTone::primary, ThemeMode::Light));
    p.drawEllipse(rect());
  }
};

QLabel *plainLabel(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  // Plain text format, so markup characters in row titles and messages show literally.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

} // namespace

std::optional<QString> notificationTimeText(const Json &createdAt) {
  // Only a string is parsed. A missing or non-string value, or one that parseIsoDateTime rejects,
  // gives no time, and the tile then shows no time label.
  if (!createdAt.is_string()) return std::nullopt;
  const QString text = jsonText(createdAt);
  const std::optional<QDateTime> parsed = parseIsoDateTime(text);
  if (!parsed) return std::nullopt;
  // The locale is fixed to US English, so month names and AM/PM stay in English whatever language
  // the app shows. The time is first converted to local time, then shown as short month, day and
  // 12-hour time.
  return QLocale(QLocale::English, QLocale::UnitedStates)
      .toString(parsed->toLocalTime(), QStringLiteral("MMM d, h:mm AP"));
}

// ---------------------------------------------------------------------------- tile

namespace detail {

NotificationTile::NotificationTile(AppState &appState, Json row, QWidget *parent)
    : QWidget(parent), _state(&appState), _row(jsonMap(row)),
      _unread(!jsonBool(jsonAt(_row, "isRead"))) {
  const TileLook look = lookOf(jsonText(jsonAt(_row, "type")));
  const qint64 id = jsonInt(jsonAt(_row, "id"));
  // The object name carries the row's id, so each tile can be found by name.
  setObjectName(QStringLiteral("notification-") + QString::number(id));
  setCursor(Qt::PointingHandCursor);

  const StatusTone tone = look.tone;
  auto *icon = new IconSquare(
      look.icon, [tone] { return toneColor(tone); }, 42, 12, 0.13, 20, this);
  icon->setFixedSize(42, 42);
  auto *title =
      plainLabel(notificationText(_row, "title").value_or(QStringLiteral("Kordal update")), this);
  title->setObjectName(QStringLiteral("notification-title"));
  // Unread titles use weight 900, read titles 700.
  setKitFont(title, TextSize::bodyMedium, _unread ? 900 : 700);
  auto *message = plainLabel(notificationText(_row, "message").value_or(QString()), this);
  message->setObjectName(QStringLiteral("notification-message"));
  setInk(message, ColorRole::secondaryText);
  QLabel *time = nullptr;
  if (const auto stamp = notificationTimeText(jsonAt(_row, "createdAt"))) {
    time = plainLabel(*stamp, this);
    time->setObjectName(QStringLiteral("notification-time"));
    setKitFont(time, TextSize::labelSmall);
    setInk(time, ColorRole::secondaryText);
  }

  auto *titleRow = new QHBoxLayout;
  titleRow->setSpacing(6);
  titleRow->addWidget(title, 1);
  // The dot is added only for unread rows. It comes after the title, which takes the stretch, so
  // the dot sits at the right end of the title row.
  if (_unread) {
    auto *dot = new UnreadDot(this);
    dot->setObjectName(QStringLiteral("notification-unread-dot"));
    titleRow->addWidget(dot, 0, Qt::AlignVCenter);
  }
  auto *texts = new QVBoxLayout;
  texts->setSpacing(3);
  texts->addLayout(titleRow);
  texts->addWidget(message);
  if (time) texts->addWidget(time);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  layout->setSpacing(Spacing::md);
  layout->addWidget(icon, 0, Qt::AlignTop);
  layout->addLayout(texts, 1);
}

void NotificationTile::paintEvent(QPaintEvent *) {
  QPainter p(this);
  if (_unread)
    p.fillRect(rect(), withOpacity(toneColor(lookOf(jsonText(jsonAt(_row, "type"))).tone), 0.055));
  p.setPen(themeColor(ColorRole::divider));
  p.drawLine(rect().bottomLeft(), rect().bottomRight());
}

void NotificationTile::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    fireAndForget(tap(), QStringLiteral("Notification tap"));
  // The base handler runs after the tap is started, for any button.
  QWidget::mouseReleaseEvent(event);
}

QCoro::Task<> NotificationTile::tap() {
  // The tile goes when the list changes; the state lives for the whole run.
  QPointer<AppState> state = _state;
  // The id and route are read before the first suspension, because the tile can be deleted while
  // markNotificationRead is awaited; after that point only locals are used. A row without a route
  // falls back to the inbox route.
  const qint64 id = jsonInt(jsonAt(_row, "id"));
  const QString route = notificationRoute(_row).value_or(kNotificationsRoute);
  if (!state) co_return;
  // Only an unread row with a positive id is marked read. Every other row goes straight to queuing
  // its route.
  if (id > 0 && _unread) {
    std::exception_ptr failure;
    try {
      co_await state->markNotificationRead(id);
    } catch (...) {
      failure = std::current_exception();
    }
    // A network failure still lets the route open. Any other failure returns here without
    // navigating.
    if (failure && !AppState::isNetworkFailure(failure)) co_return;
  }
  if (state) state->queueNotificationRoute(route);
}

} // namespace detail

// ---------------------------------------------------------------------------- screen

NotificationsScreen::NotificationsScreen(AppState &appState, QWidget *parent)
    : QWidget(parent), _state(appState) {
  setObjectName(QStringLiteral("notifications-screen"));
  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  _content = new QWidget(scroll);
  _title = new QLabel(_content);
  _title->setObjectName(QStringLiteral("notifications-title"));
  setKitFont(_title, TextSize::titleLarge, 900);
  _subtitle = new QLabel(_content);
  _subtitle->setObjectName(QStringLiteral("notifications-subtitle"));
  _subtitle->setWordWrap(true);
  setInk(_subtitle, ColorRole::secondaryText);
  _badgeHost = new QWidget(_content);

  auto *headerTexts = new QVBoxLayout;
  headerTexts->setSpacing(Spacing::xs);
  headerTexts->addWidget(_title);
  headerTexts->addWidget(_subtitle);
  auto *header = new QHBoxLayout;
  header->addLayout(headerTexts, 1);
  header->addWidget(_badgeHost, 0, Qt::AlignTop);
  auto *badgeLayout = new QHBoxLayout(_badgeHost);
  badgeLayout->setContentsMargins(0, 0, 0, 0);
  _body = new QVBoxLayout;
  auto *column = new QVBoxLayout(_content);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(Spacing::lg);
  column->addLayout(header);
  column->addLayout(_body);
  column->addStretch(1);
  scroll->setWidget(_content);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);

  followState(
      this, _state,
      [](const AppState &s) { return std::make_tuple(s.locale(), s.notificationList()); },
      [this] { rebuild(); });
  // The platform's Refresh key sequence starts refreshAll without the handler waiting for it.
  auto *refresh = new QShortcut(QKeySequence::Refresh, this);
  connect(refresh, &QShortcut::activated, this,
          [this] { fireAndForget(_state.refreshAll(), QStringLiteral("Refresh")); });
  rebuild();
}

NotificationsScreen::~NotificationsScreen() = default;

QList<detail::NotificationTile *> NotificationsScreen::tiles() const {
  // Searches all descendants of _content, so the result reflects whatever the last rebuild
  // created.
  return _content->findChildren<detail::NotificationTile *>();
}

void NotificationsScreen::rebuild() {
  _title->setText(_state.bilingual(NotificationsText::notificationInbox));
  _subtitle->setText(_state.bilingual(NotificationsText::ordersRidersStockAttendance));
  // Only direct children of the badge host are deleted, which removes the old badge before the new
  // count is shown. With no unread notifications, the host stays empty.
  qDeleteAll(_badgeHost->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
  if (const int unread = _state.unreadNotificationCount(); unread >= 1) {
    auto *badge = new StatusBadge(QString::number(unread) + QLatin1Char(' ') +
                                      _state.bilingual(NotificationsText::newText),
                                  StatusTone::primary, BadgeSize::md, false, _badgeHost);
    badge->setObjectName(QStringLiteral("notifications-unread-badge"));
    _badgeHost->layout()->addWidget(badge);
  }

  // Taking items at index 0 until none remain deletes the previous card and every tile inside it.
  while (QLayoutItem *item = _body->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const Json &rows = jsonListRef(*_state.notificationList());
  auto *card = new Card(_content);
  auto *cardLayout = new QVBoxLayout(card);
  // An empty list shows a centred icon and the caught-up text instead of tiles.
  if (rows.empty()) {
    card->setObjectName(QStringLiteral("notifications-empty"));
    cardLayout->setContentsMargins(24, 28, 24, 28);
    cardLayout->setSpacing(10);
    auto *icon = new QLabel(card);
    icon->setPixmap(kitIconPixmap(KitIcon::infoOutline, themeColor(ColorRole::secondaryText), 44,
                                  devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(_state.bilingual(NotificationsText::youreAllCaughtUp), card);
    text->setObjectName(QStringLiteral("notifications-empty-text"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    cardLayout->addWidget(icon);
    cardLayout->addWidget(text);
  } else {
    card->setObjectName(QStringLiteral("notifications-list"));
    cardLayout->setContentsMargins(0, 6, 0, 6);
    cardLayout->setSpacing(0);
    int index = 0;
    for (const Json &row : rows) {
      auto *tile = new detail::NotificationTile(_state, row);
      // Each tile is wrapped in StaggerIn with its position in the list, starting at 0 for the
      // first row.
      cardLayout->addWidget(new StaggerIn(index++, tile, card));
    }
  }
  _body->addWidget(card);
}

} // namespace kordal

#include "moc_notifications_screen.cpp"
