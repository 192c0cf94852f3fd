/*
 * Builds the scheduled discounts page on top of ListScreen, which drives loading, the table or
 * card list, searching, export and delete. Each load reads the campaigns, then the categories and
 * menu items that the discount form offers as scope options. One column set serves both the table
 * and the CSV export, so the two always show the same fields. The on/off switch re-reads the
 * record before it writes, and the form sheet is opened with options built from the lists the last
 * load took.
 */
#include "features/discounts/discounts_screen.h"

#include "app_state/app_state.h"
#include "app_state/state_fresh_write.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/number_format.h"
#include "core/report_export.h"
#include "data/export_files.h"
#include "features/discounts/discount_form_sheet.h"
#include "features/discounts/discounts_texts.h"
#include "features/settings/settings_guard.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_icon_tile.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_status_filter.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

// Joins the collection path and the decimal id, so id 42 gives kDiscountsPath followed by "/42".
// The list fields use it for row paths, and _toggle uses it for both its fresh read and its PUT.
QString discountRowPath(const Json &row) {
  return kDiscountsPath + u'/' + QString::number(discountId(row));
}

// The returned function holds a raw pointer to the state, so it must not be kept longer than the
// AppState lives.
DiscountPick pickOf(const AppState &state) {
  const AppState *s = &state;
  return [s](const BilingualText &text) { return s->bilingual(text); };
}

QString discountStatusText(const AppState &state, const Json &row) {
  return state.bilingual(discountIsActive(row) ? DiscountsText::active : DiscountsText::inactive);
}

// Active rows get the success tone and inactive rows get the muted tone, with the same text the
// status column sorts and exports by.
QWidget *discountStatusBadge(AppState &state, const Json &row, QWidget *parent = nullptr) {
  return new StatusBadge(discountStatusText(state, row),
                         discountIsActive(row) ? StatusTone::success : StatusTone::muted,
                         BadgeSize::sm, true, parent);
}

// The first two slots both hold the all-statuses text.
ActiveStatusTexts discountStatusTexts() {
  return {DiscountsText::allStatuses, DiscountsText::allStatuses, DiscountsText::active,
          DiscountsText::inactive};
}

// One read of the load; a failure leaves the answer null and gives its text.
QCoro::Task<QString> discountsRead(AppState &state, QString key, QString path, Json *answer) {
  // The answer is written only when the read succeeds, so on failure the caller's Json keeps its
  // earlier value.
  try {
    *answer = co_await state.cachedRead(key, path);
  } catch (...) {
    co_return errorText(std::current_exception());
  }
  // A null string marks success, and _read tests isNull to tell success from failure.
  co_return QString();
}

} // namespace

// Every cell and value lambda captures a raw AppState pointer, so the columns must not outlive the
// state. Each value lambda gives the Json that sorting and the CSV use. Scope has a value but no
// cell builder.
QList<AdminColumn> discountColumns(AppState &state) {
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(DiscountsText::name);
  name.cell = [](const Json &row) -> QWidget * {
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::sm);
    line->addWidget(primaryIconTile(KitIcon::label, 28, box), 0, Qt::AlignVCenter);
    auto *label = new ElidedLabel(discountName(row), box);
    setKitFont(label, TextSize::bodyMedium, 700);
    line->addWidget(label, 1);
    return box;
  };
  name.value = [](const Json &row) { return Json(discountName(row).toStdString()); };
  name.sortable = true;
  name.flex = 2;
  columns << name;

  AdminColumn percentage;
  percentage.key = QStringLiteral("percentage");
  percentage.label = state.bilingual(DiscountsText::discount);
  percentage.cell = [](const Json &row) -> QWidget * {
    auto *label = new KitLabel(formatPlainNumber(discountPercentage(row)) + u'%', TextRole::body);
    setKitFont(label, TextSize::bodyMedium, 700);
    return listCell(label, true);
  };
  // Sorting uses the raw number, while the cell shows the formatted number with a percent sign
  // appended.
  percentage.value = [](const Json &row) { return Json(discountPercentage(row)); };
  percentage.sortable = true;
  percentage.numeric = true;
  columns << percentage;

  AdminColumn scope;
  scope.key = QStringLiteral("scope");
  scope.label = state.bilingual(DiscountsText::appliesTo);
  scope.value = [s](const Json &row) {
    return Json(discountScopeText(pickOf(*s), row).toStdString());
  };
  columns << scope;

  AdminColumn schedule;
  schedule.key = QStringLiteral("schedule");
  schedule.label = state.bilingual(DiscountsText::schedule);
  schedule.cell = [s](const Json &row) -> QWidget * {
    auto *label = new ElidedLabel(discountScheduleText(pickOf(*s), row));
    setTextRole(label, TextRole::caption);
    setInk(label, ColorRole::secondaryText);
    return label;
  };
  schedule.value = [s](const Json &row) {
    return Json(discountScheduleText(pickOf(*s), row).toStdString());
  };
  schedule.flex = 2;
  columns << schedule;

  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state.bilingual(DiscountsText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return listCell(discountStatusBadge(*s, row));
  };
  status.value = [s](const Json &row) { return Json(discountStatusText(*s, row).toStdString()); };
  columns << status;
  return columns;
}

// Uses the same discountColumns as the table, so the exported sheet carries exactly the five list
// columns over the rows it is given.
QString discountsCsv(AppState &state, const Json &rows, const QString &filter) {
  const QString title = state.bilingual(DiscountsText::scheduledDiscounts);
  return sheetCsv(columnsSheet(title, discountColumns(state), rows),
                  state.bilingual(DiscountsText::summary), filter);
}

namespace {

ListScreen::Fields discountsListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("discount");
  f.listKey = QStringLiteral("discounts");
  f.listName = QStringLiteral("Discounts");
  f.itemName = QStringLiteral("Discount");
  f.addText = DiscountsText::addDiscount;
  f.exportText = DiscountsText::exportCsv;
  f.editText = DiscountsText::edit;
  f.deleteTitle = DiscountsText::areYouSure;
  f.deleteMessage = DiscountsText::deleteThis;
  f.rowPath = &discountRowPath;
  f.rowName = &discountName;
  // Ids are written in decimal, the same form that discountRowPath and the toggle button's object
  // name use.
  f.rowId = [](const Json &row) { return QString::number(discountId(row)); };
  return f;
}

} // namespace

DiscountCampaignsScreen::DiscountCampaignsScreen(AppState &state, QWidget *parent)
    : ListScreen(state, discountsListFields(), parent) {
  setObjectName(QStringLiteral("discount-campaigns-screen"));
  setFocusPolicy(Qt::StrongFocus);
  _start(_makeTable());
}

DiscountCampaignsScreen::~DiscountCampaignsScreen() = default;

// Creating and editing need the edit permission, while deleting needs the separate delete
// permission.
bool DiscountCampaignsScreen::_mayCreate() const { return canEditSettings(_state); }
bool DiscountCampaignsScreen::_mayEdit() const { return canEditSettings(_state); }
bool DiscountCampaignsScreen::_mayDelete() const { return canDeleteSettings(_state); }

// The DELETE method is checked against "settings.delete", and any other method, such as PUT or
// POST, is checked against "settings.edit".
std::optional<QString> DiscountCampaignsScreen::writeBlock(const QString &method) const {
  return settingsWriteBlock(_state, method, kDiscountsPath,
                            method == u"DELETE" ? QStringLiteral("settings.delete")
                                                : QStringLiteral("settings.edit"));
}

Json DiscountCampaignsScreen::filteredRows() const {
  // Any value other than exactly "active" or "inactive" keeps every row. With "active", only rows
  // where discountIsActive is true survive, in load order.
  if (_status != u"active" && _status != u"inactive") return rows();
  const bool wanted = _status == u"active";
  Json kept = Json::array();
  for (const Json &row : rows())
    if (discountIsActive(row) == wanted) kept.push_back(row);
  return kept;
}

void DiscountCampaignsScreen::setStatusFilter(const QString &status) {
  // Matching is case-sensitive, so "Active" becomes "all". The filtered rows are redrawn through
  // _update.
  _status = status == u"active" || status == u"inactive" ? status : QStringLiteral("all");
  _update();
}

QList<DiscountOption> DiscountCampaignsScreen::_menuOptions() const {
  return discountOptions(_menuItemRows);
}

QList<DiscountOption> DiscountCampaignsScreen::_categoryOptions() const {
  return discountOptions(_categoryRows);
}

void DiscountCampaignsScreen::keyPressEvent(QKeyEvent *event) {
  // F5 starts a fresh load without waiting for it and consumes the key. Every other key goes to
  // QWidget's handler.
  if (event->key() == Qt::Key_F5) {
    fireAndForget(_load(), QStringLiteral("Discounts load"));
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

PageHeader::Fields DiscountCampaignsScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(DiscountsText::scheduledDiscounts);
  fields.subtitle = _state.bilingual(DiscountsText::pageSubtitle);
  fields.icon = KitIcon::percent;
  return fields;
}

// The status filter string is the only table input this page adds.
Json DiscountCampaignsScreen::_tableInputs() const { return Json(_status.toStdString()); }

void DiscountCampaignsScreen::_setTableFields() {
  // The filter callback may run after the screen is gone, so it checks the guarded pointer first.
  QPointer<DiscountCampaignsScreen> self(this);
  AdminDataTableFields fields = _tableBasics(filteredRows());
  fields.columns = discountColumns(_state);
  fields.searchHint = _state.bilingual(DiscountsText::searchDiscounts);
  fields.filters = {
      activeStatusFilter(_state, discountStatusTexts(), _status, [self](const QString &value) {
        if (self) self->setStatusFilter(value);
      })};
  fields.emptyTitle = _state.bilingual(DiscountsText::noScheduledDiscounts);
  fields.emptyMessage = _state.bilingual(DiscountsText::emptyMessage);
  table()->setFields(std::move(fields));
}

// The power button appears only when editing is allowed. It is placed before the base Edit and
// Delete actions.
QList<QWidget *> DiscountCampaignsScreen::_rowActions(const Json &row) {
  QPointer<DiscountCampaignsScreen> self(this);
  const QString id = QString::number(discountId(row));
  QList<QWidget *> actions;
  if (canEditSettings(_state)) {
    const bool active = discountIsActive(row);
    const auto block = writeBlock(QStringLiteral("PUT"));
    const QColor tint =
        active ? toneColor(StatusTone::warning) : QColor::fromRgba(kSecondaryTextGrey);
    // When a write block exists, its text becomes the tooltip and the button gets no press
    // handler. The tint is the warning tone for active rows and grey for inactive ones.
    const QString tip =
        block ? *block
              : _state.bilingual(active ? DiscountsText::deactivate : DiscountsText::activate);
    std::function<void()> press;
    if (!block)
      press = [self, row] {
        if (self) fireAndForget(self->_toggle(row), QStringLiteral("Discount switch"));
      };
    actions << rowActionButton(kitIcon(KitIcon::power, tint),
                               QStringLiteral("discount-toggle-") + id, tip, std::move(press),
                               tint);
  }
  actions << ListScreen::_rowActions(row);
  return actions;
}

// Shows name, summary line and schedule stacked on the left and the status badge pinned top-right,
// with the row actions beneath.
QWidget *DiscountCampaignsScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  const DiscountPick pick = pickOf(_state);
  auto [card, column, top] = rowCardParts();
  auto *names = new QVBoxLayout;
  names->setSpacing(Spacing::xxs);
  auto *name = new KitLabel(discountName(row), TextRole::body, card);
  name->setObjectName(QStringLiteral("discount-card-name"));
  setKitFont(name, TextSize::bodyMedium, 700);
  names->addWidget(name);
  auto *summary = new KitLabel(discountSummaryLine(pick, row), TextRole::body, card);
  summary->setObjectName(QStringLiteral("discount-card-summary"));
  names->addWidget(summary);
  auto *schedule = new KitLabel(discountScheduleText(pick, row), TextRole::caption, card);
  schedule->setObjectName(QStringLiteral("discount-card-schedule"));
  setInk(schedule, ColorRole::secondaryText);
  names->addWidget(schedule);
  top->addLayout(names, 1);
  top->addWidget(discountStatusBadge(_state, row, card), 0, Qt::AlignTop);
  column->addLayout(top);
  addCardActions(column, card, actions);
  return card;
}

// The categories and menu reads run only when the campaigns read succeeds. Their failures are
// dropped, leaving those entries as they were initialised. The reply is built even on failure,
// with all three keys present.
QCoro::Task<ListRead> DiscountCampaignsScreen::_read() {
  AppState &state = _state;
  ListRead read;
  Json campaigns;
  Json categories;
  Json menuItems;
  // One after the other; only the campaigns' failure is reported.
  read.failure =
      co_await discountsRead(state, QStringLiteral("discounts"), kDiscountsPath, &campaigns);
  if (read.failure.isNull()) {
    co_await discountsRead(state, QStringLiteral("categories"),
                           QStringLiteral("/api/tenant/categories"), &categories);
    co_await discountsRead(state, QStringLiteral("menu"), QStringLiteral("/api/tenant/menu-items"),
                           &menuItems);
  }
  read.reply = Json{{"campaigns", campaigns}, {"categories", categories}, {"menu", menuItems}};
  co_return read;
}

void DiscountCampaignsScreen::_take(Json reply) {
  // Campaigns go through _setRows, so they drive the list. The category and menu rows are only
  // stored for the form's options.
  _setRows(jsonRows(std::move(reply["campaigns"])));
  _categoryRows = jsonRows(reply["categories"]);
  _menuItemRows = jsonRows(reply["menu"]);
}

QCoro::Task<> DiscountCampaignsScreen::_export() {
  AppState &state = _state;
  // Rows and filter line are captured by value at the moment of export, so later filter changes do
  // not alter the file. Only state is held by reference.
  const Json rows = filteredRows();
  const QString filter = activeStatusLine(state, discountStatusTexts(), _status);
  // Named, not a temporary of the co_await.
  std::function<QString()> text = [&state, rows, filter] {
    return discountsCsv(state, rows, filter);
  };
  co_await _exportCsv(QStringLiteral("discounts"), std::move(text));
}

// The messenger is taken before any suspension so that snacks can target it after awaits, always
// behind the self check.
QCoro::Task<> DiscountCampaignsScreen::_toggle(Json row) {
  QPointer<DiscountCampaignsScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  QString failure;
  try {
    // The other fields are the server's now, not the ones the list read (or its stored copy).
    const Json fresh = co_await readFreshRecord(state, discountRowPath(row));
    // If the server's active flag no longer matches the row shown, the list is stale. The user
    // gets the changed-on-server message with no write and no reload.
    if (discountIsActive(fresh) != discountIsActive(row)) {
      if (self) showSnackOn(messenger, changedOnServerText(state));
      co_return;
    }
    // The body comes from the fresh record, so a change made elsewhere to other fields is not
    // overwritten by older list data.
    co_await sendRowWrite(state, discountRowPath(row), discountToggleBody(fresh),
                          QStringLiteral("PUT"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // On failure the error is shown and the list is not reloaded, so it keeps its current rows.
  if (!failure.isNull()) {
    if (self) showSnackOn(messenger, errorSnackText(state, failure));
    co_return;
  }
  if (self) co_await self->_load();
}

QCoro::Task<> DiscountCampaignsScreen::_openForm(std::optional<Json> editing) {
  QPointer<DiscountCampaignsScreen> self(this);
  // _formParts supplies the lock message, delete callback, delete flag and late-success handler,
  // keyed to the created and updated texts.
  FormParts parts =
      _formParts(editing, DiscountsText::discountCreated, DiscountsText::discountUpdated);
  // The menu and category options come from the rows taken at the last load, so items added since
  // then are absent until a reload.
  const std::optional<QString> name = co_await DiscountFormSheet(
      this, std::move(editing), parts.locked, parts.onDelete, parts.deleteEnabled, _state,
      _menuOptions(), _categoryOptions(), parts.onLateSuccess);
  // The close is handled only if the screen survived the sheet, and it receives the saved name or
  // none.
  if (self) self->_formClosed(parts, name);
}

} // namespace kordal

#include "moc_discounts_screen.cpp"
