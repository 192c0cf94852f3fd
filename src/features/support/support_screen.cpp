/*
 * Shows the tenant's support tickets as a list screen, either as a table or as cards. _read loads
 * the tickets through the app state's cached read. _take keeps both the parsed tickets, for the
 * open count, and the raw rows. shownRows applies the status and department filters before the
 * table is built. A tap on a row pushes the ticket screen. New tickets go through the new-ticket
 * sheet, then the list reloads and the created ticket opens. setFilters is called from the table's
 * filter menus and runs _update.
 */
#include "features/support/support_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/support/support_access.h"
#include "features/support/support_new_ticket_sheet.h"
#include "features/support/support_parts.h"
#include "features/support/support_texts.h"
#include "features/support/support_ticket_screen.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

KitLabel *supportLine(const QString &text, double size, ColorRole ink, int weight = 400) {
  auto *label = new KitLabel(text, TextRole::caption);
  setKitFont(label, size, weight);
  setInk(label, ink);
  // A fixed height, so these lines keep their text height inside the cells and cards.
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

// The unread mark: a dot 8 across in the primary colour.
class SupportUnreadDot : public QWidget {
public:
  explicit SupportUnreadDot(QWidget *parent = nullptr) : QWidget(parent) {
    setFixedSize(8, 8);
    setObjectName(QStringLiteral("support-unread"));
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(themeColor(ColorRole::primary));
    p.drawEllipse(QRectF(rect()));
  }
};

// Uses the last message time, then the creation time. With neither, it answers an empty text that
// is still present.
std::optional<QString> supportLastActivity(const SupportTicket &t) {
  if (t.lastMessageAt) return t.lastMessageAt;
  if (t.createdAt) return t.createdAt;
  return QString();
}

QString supportDepartmentLine(const AppState &state, const SupportTicket &t) {
  // For example, the department's emoji, a space and its label in the app's locale.
  return supportDepartmentEmoji(t.department) + u' ' +
         supportVocabLabel(supportDepartments(), t.department, state.locale());
}

} // namespace

// The count picks the word, so 1 gives the singular text and 3 gives "3" plus the plural text.
QString supportMessagesText(const AppState &state, const SupportTicket &t) {
  return QString::number(t.messageCount) + u' ' +
         state.bilingual(
             pluralOf(double(t.messageCount), SupportText::message, SupportText::messages));
}

namespace {

QWidget *supportSubjectCell(const AppState &state, const SupportTicket &t) {
  auto *box = new QWidget;
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto *top = new QHBoxLayout;
  top->setSpacing(6);
  // The dot appears only for tickets marked unread for the tenant, with a new-reply tooltip.
  if (t.tenantUnread) {
    auto *dot = new SupportUnreadDot(box);
    dot->setToolTip(state.bilingual(SupportText::newReply));
    top->addWidget(dot, 0, Qt::AlignVCenter);
  }
  KitLabel *subject = supportLine(t.subject, 14, ColorRole::onSurface, 600);
  subject->setObjectName(QStringLiteral("support-subject-text"));
  top->addWidget(subject, 1);
  column->addLayout(top);
  column->addWidget(supportLine(supportDepartmentLine(state, t) + QStringLiteral(" · ") +
                                    supportMessagesText(state, t),
                                12, ColorRole::secondaryText));
  return box;
}

StatusBadge *supportStatusBadge(const AppState &state, const SupportTicket &t) {
  // The label is in the app's locale. The badge's colour comes from the vocabulary's tone for that
  // status.
  return new StatusBadge(supportVocabLabel(supportStatuses(), t.status, state.locale()),
                         supportTone(supportStatusTone(t.status)), BadgeSize::sm, true);
}

StatusBadge *supportPriorityBadge(const AppState &state, const SupportTicket &t) {
  return new StatusBadge(supportVocabLabel(supportPriorities(), t.priority, state.locale()),
                         supportTone(supportPriorityTone(t.priority)), BadgeSize::sm, true);
}

// Wraps a text as a JSON string for the columns' sort values.
Json supportText(const QString &text) { return Json(text.toStdString()); }

} // namespace

QList<AdminColumn> supportTicketColumns(AppState &state) {
  AppState *s = &state;
  QList<AdminColumn> columns;
  AdminColumn id;
  id.key = QStringLiteral("id");
  id.label = QStringLiteral("#");
  id.cell = [](const Json &row) -> QWidget * {
    KitLabel *text = supportLine(u'#' + QString::number(jsonInt(jsonAt(row, "id"))), 13,
                                 ColorRole::secondaryText);
    text->setFont(QFont(QStringLiteral("monospace")));
    setKitFont(text, 13, 400);
    return listCell(text);
  };
  // A numeric sort value, so #10 sorts after #9 and not after #1.
  id.value = [](const Json &row) { return Json(jsonInt(jsonAt(row, "id"))); };
  id.sortable = true;
  columns << id;

  AdminColumn subject;
  subject.key = QStringLiteral("subject");
  subject.label = state.bilingual(SupportText::subject);
  // Each cell parses the row into a ticket again, so every column reads the same fields the same
  // way.
  subject.cell = [s](const Json &row) -> QWidget * {
    return supportSubjectCell(*s, SupportTicket::fromJson(row));
  };
  subject.value = [](const Json &row) { return supportText(SupportTicket::fromJson(row).subject); };
  subject.sortable = true;
  // The subject column takes three shares of the width.
  subject.flex = 3;
  columns << subject;

  AdminColumn priority;
  priority.key = QStringLiteral("priority");
  priority.label = state.bilingual(SupportText::priority);
  priority.cell = [s](const Json &row) -> QWidget * {
    return listCell(supportPriorityBadge(*s, SupportTicket::fromJson(row)));
  };
  priority.value = [](const Json &row) {
    return supportText(SupportTicket::fromJson(row).priority);
  };
  columns << priority;

  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state.bilingual(SupportText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return listCell(supportStatusBadge(*s, SupportTicket::fromJson(row)));
  };
  status.value = [](const Json &row) { return supportText(SupportTicket::fromJson(row).status); };
  columns << status;

  AdminColumn last;
  last.key = QStringLiteral("lastMessageAt");
  last.label = state.bilingual(SupportText::lastActivity);
  last.cell = [s](const Json &row) -> QWidget * {
    return listCell(
        supportLine(relativeTime(supportLastActivity(SupportTicket::fromJson(row)), s->locale()),
                    13, ColorRole::secondaryText));
  };
  last.value = [](const Json &row) {
    // An absent time sorts as an empty text.
    return supportText(supportLastActivity(SupportTicket::fromJson(row)).value_or(QString()));
  };
  last.sortable = true;
  columns << last;
  return columns;
}

QString supportOpenText(const AppState &state, const QList<SupportTicket> &tickets) {
  qsizetype open = 0;
  for (const SupportTicket &t : tickets)
    if (t.isOpen()) ++open;
  // For example, two open tickets give "2" followed by the open text. None gives the
  // no-open-tickets text.
  if (open == 0) return state.bilingual(SupportText::noOpenTickets);
  return QString::number(open) + u' ' + state.bilingual(SupportText::open);
}

namespace {

ListScreen::Fields supportListFields() {
  const auto id = [](const Json &row) { return QString::number(jsonInt(jsonAt(row, "id"))); };
  return ListScreen::Fields{
      .itemKey = QStringLiteral("support"),
      .listKey = QStringLiteral("support"),
      .listName = QStringLiteral("Support"),
      .itemName = QStringLiteral("Support ticket"),
      .addText = SupportText::newTicket,
      .rowPath =
          [id](const Json &row) {
            // For example, the row with id 42 maps to the tickets path followed by "/42".
            return QString::fromLatin1(kSupportTicketsPath) + u'/' + id(row);
          },
      .rowName = [](const Json &row) { return SupportTicket::fromJson(row).subject; },
      .rowId = id,
      .addKey = QStringLiteral("support-new"),
      .exports = false,
      .addFrom = WindowSize::medium,
      .loadOnShow = true,
  };
}

} // namespace

SupportScreen::SupportScreen(AppState &state, QWidget *parent)
    : ListScreen(state, supportListFields(), parent) {
  setObjectName(QStringLiteral("support-screen"));
  // The table is made and handed to the base screen as part of construction.
  _start(_makeTable());
}

SupportScreen::~SupportScreen() = default;

// The list itself never refuses a write for any method. The new-ticket sheet gets its refusal from
// supportWriteBlock in _create.
std::optional<QString> SupportScreen::writeBlock(const QString &method) const {
  Q_UNUSED(method);
  return std::nullopt;
}

void SupportScreen::setFilters(const QString &status, const QString &department) {
  _status = status;
  _department = department;
  // Keeps both filters together, then lets the base screen rebuild the view.
  _update();
}

Json SupportScreen::shownRows() const {
  Json shown = Json::array();
  for (const Json &row : rows()) {
    const SupportTicket t = SupportTicket::fromJson(row);
    // "all" turns a filter off. Otherwise a row must match both the status and the department to
    // be shown.
    if (_status != QLatin1String("all") && t.status != _status) continue;
    if (_department != QLatin1String("all") && t.department != _department) continue;
    shown.push_back(row);
  }
  return shown;
}

QCoro::Task<ListRead> SupportScreen::_read() {
  ListRead read;
  try {
    read.reply = co_await _state.cachedRead(QStringLiteral("support-tickets"),
                                            QString::fromLatin1(kSupportTicketsPath));
  } catch (...) {
    // A read failure is kept in the result instead of being thrown, for the base screen to show.
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

void SupportScreen::_take(Json reply) {
  // The tickets are parsed here once for the header count, while the rows feed the table.
  _tickets = supportTicketsOf(reply);
  _setRows(jsonRows(std::move(reply)));
}

PageHeader::Fields SupportScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(SupportText::supportTickets);
  // There is no subtitle while loading, because the open count would come from the tickets held
  // before the load.
  if (!loading()) fields.subtitle = supportOpenText(_state, _tickets);
  fields.icon = KitIcon::supportAgent;
  return fields;
}

Json SupportScreen::_headerInputs() const {
  // The header's inputs carry what its texts depend on: the loading flag and the open-count text.
  return Json{{"loading", loading()}, {"open", supportOpenText(_state, _tickets).toStdString()}};
}

Json SupportScreen::_stripInputs() const { return Json{{"offline", !_state.isOnline()}}; }

QList<QWidget *> SupportScreen::_strips(ListPage::StripPlace place) {
  // Shows the offline notice only below the error, and only while the app is offline.
  if (place != ListPage::StripPlace::afterError || _state.isOnline()) return {};
  QWidget *notice = noticeStrip(kitIcon(KitIcon::wifiOff, ColorRole::secondary),
                                _state.bilingual(SupportText::listOffline));
  notice->setObjectName(QStringLiteral("support-offline-notice"));
  return {notice};
}

Json SupportScreen::_tableInputs() const {
  return Json{{"status", _status.toStdString()}, {"department", _department.toStdString()}};
}

void SupportScreen::_setTableFields() {
  QPointer<SupportScreen> self(this);
  AppState *state = &_state;
  // The table gets the filtered rows, so search and sorting only work on what the filters let
  // through.
  AdminDataTableFields fields = _tableBasics(shownRows());
  fields.columns = supportTicketColumns(_state);
  fields.onRowTap = [self](const Json &row) {
    if (self)
      fireAndForget(self->_open(jsonInt(jsonAt(row, "id"))), QStringLiteral("Support ticket"));
  };
  fields.searchHint = _state.bilingual(SupportText::searchTickets);
  fields.emptyTitle = _state.bilingual(SupportText::noTicketsYet);
  fields.emptyMessage = _state.bilingual(SupportText::noTicketsText);
  fields.emptyAction = [self, state]() -> QWidget * {
    auto *button = new QPushButton(kitIcon(KitIcon::forum, ColorRole::onPrimary),
                                   state->bilingual(SupportText::newTicket));
    button->setObjectName(QStringLiteral("support-empty-new"));
    setButtonKind(button, ButtonKind::primary);
    // The button goes through the same creation path as the add action, guarded in case the screen
    // is gone.
    QObject::connect(button, &QPushButton::clicked, [self] {
      if (self) fireAndForget(self->_create(), QStringLiteral("Support new ticket"));
    });
    return button;
  };
  DataTableFilter status;
  status.key = QStringLiteral("status");
  status.label = _state.bilingual(SupportText::allStatus);
  status.value = _status;
  // "all" comes first in each menu, with the menu's own label as its text.
  status.options << DataTableFilterOption{status.label, QStringLiteral("all")};
  for (const SupportVocab &v : supportStatuses())
    status.options << DataTableFilterOption{_state.bilingual(v.label), QString::fromLatin1(v.code)};
  status.onChanged = [self](const QString &value) {
    // Changes only this filter and keeps the current department.
    if (self) self->setFilters(value, self->_department);
  };
  DataTableFilter department;
  department.key = QStringLiteral("department");
  department.label = _state.bilingual(SupportText::allDepartments);
  department.value = _department;
  department.options << DataTableFilterOption{department.label, QStringLiteral("all")};
  for (const SupportVocab &v : supportDepartments())
    department.options << DataTableFilterOption{_state.bilingual(v.label),
                                                QString::fromLatin1(v.code)};
  department.onChanged = [self](const QString &value) {
    if (self) self->setFilters(self->_status, value);
  };
  fields.filters = {status, department};
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

QWidget *SupportScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  Q_UNUSED(actions);
  const SupportTicket t = SupportTicket::fromJson(row);
  auto *card = new SupportPanel(16);
  card->setObjectName(QStringLiteral("support-card-") + QString::number(t.id));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto *subjectLine = new QHBoxLayout;
  subjectLine->setSpacing(6);
  // The card shows the same unread dot as the table, placed before the subject, which is set in a
  // heavier weight.
  if (t.tenantUnread) subjectLine->addWidget(new SupportUnreadDot(card), 0, Qt::AlignVCenter);
  subjectLine->addWidget(supportLine(t.subject, 14, ColorRole::onSurface, 800), 1);
  texts->addLayout(subjectLine);
  texts->addWidget(supportLine(u'#' + QString::number(t.id) + QStringLiteral(" · ") +
                                   supportDepartmentLine(_state, t),
                               12, ColorRole::secondaryText));
  top->addLayout(texts, 1);
  top->addWidget(
      supportLine(relativeTime(t.lastMessageAt ? t.lastMessageAt : t.createdAt, _state.locale()),
                  12, ColorRole::secondaryText),
      0, Qt::AlignTop);
  column->addLayout(top);
  auto *bottom = new QHBoxLayout;
  auto *badges = new QWidget(card);
  auto *flow = new FlowLayout(badges, 6, 6);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->addWidget(supportStatusBadge(_state, t));
  flow->addWidget(supportPriorityBadge(_state, t));
  bottom->addWidget(badges, 1);
  bottom->addWidget(supportLine(supportMessagesText(_state, t), 12, ColorRole::secondaryText));
  column->addLayout(bottom);
  return card;
}

QCoro::Task<> SupportScreen::_open(qint64 id) {
  QPointer<SupportScreen> self(this);
  QPointer<Navigator> navigator = Navigator::of(this);
  if (!navigator) co_return;
  // Waits until the ticket screen is popped, then reloads so the list reflects any change made
  // there, but only if this screen still exists.
  co_await navigator->push(new SupportTicketScreen(_state, id));
  if (self) co_await self->_load();
}

QCoro::Task<> SupportScreen::_create() {
  QPointer<SupportScreen> self(this);
  // Reloads the list when a send finishes after the sheet was dismissed.
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Support load"));
  };
  const std::optional<qint64> id = co_await showNewTicketSheet(
      this, _state, supportWriteBlock(_state, QString::fromLatin1(kSupportTicketsPath)),
      std::move(onLateSuccess));
  if (!self) co_return;
  // Reloads whether or not a ticket was made, and opens it only when the answer carried an id.
  co_await _load();
  if (!self || !id) co_return;
  co_await _open(*id);
}

QCoro::Task<> SupportScreen::_openForm(std::optional<Json> editing) {
  // An existing row opens its ticket by id instead of an edit form. Without a row, a new ticket is
  // created.
  if (editing)
    co_await _open(jsonInt(jsonAt(*editing, "id")));
  else
    co_await _create();
}

} // namespace kordal

#include "moc_support_screen.cpp"
