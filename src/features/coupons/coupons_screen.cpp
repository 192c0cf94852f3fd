/*
 * Supplies the coupons page's parts to the shared ListScreen: the columns, the narrow-window card,
 * the list read, the CSV export, the write permissions and the opening of the form. couponColumns
 * defines six columns that serve both the table and the export, and couponsCsv appends two date
 * columns after them. The constructor stacks the table above the coupon checker in one body and
 * only then hands that body to _start. Writes are refused or allowed per HTTP method through
 * settingsWriteBlock. _openForm awaits the form sheet and reports its result back only if the page
 * still exists.
 */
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
#include "ui/ui_icon_tile.h"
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

// The item path is the collection path, a slash and the numeric id; a row with id 7 gives
// kCouponsPath followed by "/7".
QString couponRowPath(const Json &row) {
  return kCouponsPath + u'/' + QString::number(couponId(row));
}

// Upper-casing here changes only the displayed text; the row itself and the sort value of the code
// column keep the stored case.
KitLabel *couponCodeLabel(const Json &row, QWidget *parent = nullptr) {
  auto *label = new KitLabel(couponCode(row).toUpper(), TextRole::body, parent);
  label->setObjectName(QStringLiteral("coupon-code-text"));
  QFont mono = label->font();
  // The family name alone may not resolve on every system, so the Monospace style hint lets Qt
  // fall back to any fixed-width font.
  mono.setFamily(QStringLiteral("monospace"));
  mono.setStyleHint(QFont::Monospace);
  label->setFont(mono);
  // Applied after setFont, so the medium body size and weight 700 are set on the font that already
  // carries the monospace family.
  setKitFont(label, TextSize::bodyMedium, 700);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QWidget *couponStatusBadge(AppState &state, const Json &row, QWidget *parent = nullptr) {
  // Read once so that the badge text and its tone (success when active, muted otherwise) always
  // agree.
  const bool active = couponIsActive(row);
  return new StatusBadge(state.bilingual(active ? CouponsText::active : CouponsText::inactive),
                         active ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true,
                         parent);
}

QString couponTypeLabel(const AppState &state, const Json &row) {
  // Only the exact type string "percentage" is labelled Percentage; any other or missing type is
  // labelled Fixed.
  return state.bilingual(couponIsPercentage(row) ? CouponsText::percentage : CouponsText::fixed);
}

} // namespace

QList<AdminColumn> couponColumns(AppState &state) {
  // The lambdas below keep this raw pointer rather than a reference, so the AppState must outlive
  // every column built here.
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn code;
  code.key = QStringLiteral("code");
  code.label = state.bilingual(CouponsText::code);
  // Needs only the row, so it captures nothing: a 16-pixel label icon in the primary colour,
  // followed by the code label, which takes the remaining width.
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
  // The sort and export value is the code as stored, not upper-cased, so codes saved in lower case
  // sort by their stored text.
  code.value = [](const Json &row) { return Json(couponCode(row).toStdString()); };
  code.sortable = true;
  code.flex = 2;
  columns << code;

  AdminColumn type;
  type.key = QStringLiteral("type");
  type.label = state.bilingual(CouponsText::type);
  type.cell = [s](const Json &row) -> QWidget * {
    return listCell(new StatusBadge(
        couponTypeLabel(*s, row), couponIsPercentage(row) ? StatusTone::info : StatusTone::primary,
        BadgeSize::sm, false));
  };
  // The value is the translated label, so sorting and export follow the current language's
  // wording, not the raw type.
  type.value = [s](const Json &row) { return Json(couponTypeLabel(*s, row).toStdString()); };
  columns << type;

  AdminColumn value;
  value.key = QStringLiteral("value");
  value.label = state.bilingual(CouponsText::value);
  value.cell = [](const Json &row) -> QWidget * {
    auto *label = new KitLabel(couponValueText(row), TextRole::body);
    setKitFont(label, TextSize::bodyMedium, 700);
    return listCell(label, true);
  };
  // The raw number carries no unit, so a 10% coupon and a fixed coupon of 10 have equal values for
  // sorting.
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
    return listCell(label, true);
  };
  // The value is the raw amount, while the cell shows "-" for an amount of zero or less.
  minimum.value = [](const Json &row) { return Json(couponMinOrderAmount(row)); };
  minimum.numeric = true;
  columns << minimum;

  // This column sets only a value: the usage text, e.g. 3 uses with a limit of 10 gives "3 / 10",
  // and 3 uses with no limit gives "3".
  AdminColumn used;
  used.key = QStringLiteral("used");
  used.label = state.bilingual(CouponsText::used);
  used.value = [](const Json &row) { return Json(couponUsageLabel(row).toStdString()); };
  used.numeric = true;
  columns << used;

  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = state.bilingual(CouponsText::status);
  status.cell = [s](const Json &row) -> QWidget * { return listCell(couponStatusBadge(*s, row)); };
  // The export value is the same translated word as the badge text, not the boolean.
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
  // Builds a value-only column for a date; an empty date becomes JSON null rather than an empty
  // string, and the date text is otherwise passed through unchanged.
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
  // Appended after the six list columns, so the dates appear only in the CSV and never in the
  // table.
  columns << dateColumn("startsAt", CouponsText::startsAt, &couponStartsAt);
  columns << dateColumn("expiresAt", CouponsText::expiresAt, &couponExpiresAt);
  return sheetCsv(columnsSheet(title, columns, rows), state.bilingual(CouponsText::summary));
}

namespace {

ListScreen::Fields couponsListFields() {
  ListScreen::Fields f;
  // The item and list keys and names are plain English identifiers; the texts shown to the user
  // come from the bilingual fields below.
  f.itemKey = QStringLiteral("coupon");
  f.listKey = QStringLiteral("coupons");
  f.listName = QStringLiteral("Coupons");
  f.itemName = QStringLiteral("Coupon");
  f.addText = CouponsText::addCoupon;
  f.exportText = CouponsText::exportCsv;
  f.exportNeedsRows = true;
  f.editText = CouponsText::edit;
  f.deleteTitle = CouponsText::areYouSure;
  f.deleteMessage = CouponsText::deleteWarning;
  f.rowPath = &couponRowPath;
  f.rowName = &couponCode;
  // The numeric id is turned into text, so id 42 becomes "42".
  f.rowId = [](const Json &row) { return QString::number(couponId(row)); };
  return f;
}

} // namespace

CouponsScreen::CouponsScreen(AppState &state, QWidget *parent)
    : ListScreen(state, couponsListFields(), parent) {
  setObjectName(QStringLiteral("coupons-screen"));
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  // The table comes first, so the checker sits below the list.
  column->addWidget(_makeTable(body));
  _checker = new CouponChecker(state, body);
  column->addWidget(_checker);
  // Called last, once the table and the checker are already in the body.
  _start(body);
}

CouponsScreen::~CouponsScreen() = default;

std::optional<QString> CouponsScreen::writeBlock(const QString &method) const {
  // POST maps to create and PUT to edit; every other method, not only DELETE, falls through to the
  // delete permission.
  const QString permission = method == u"POST"  ? QStringLiteral("coupons.create")
                             : method == u"PUT" ? QStringLiteral("coupons.edit")
                                                : QStringLiteral("coupons.delete");
  // Returns the guard's refusal text, or none when the write may go ahead.
  return settingsWriteBlock(_state, method, kCouponsPath, permission);
}

QCoro::Task<ListRead> CouponsScreen::_read() {
  ListRead read;
  try {
    // The "coupons" key names the cached read of the coupons path.
    read.reply = co_await _state.cachedRead(QStringLiteral("coupons"), kCouponsPath);
  } catch (...) {
    // Every exception is caught and turned into failure text, so this coroutine reports errors
    // through ListRead instead of throwing; on failure the reply keeps its default value.
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

PageHeader::Fields CouponsScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(CouponsText::coupons);
  fields.icon = KitIcon::label;
  // The count is hidden only during a first load that has no rows yet; a refresh that already has
  // rows keeps showing it, e.g. 5 rows give "5 total".
  if (!(loading() && rows().empty()))
    fields.subtitle = _state.bilingual(CouponsText::total).arg(rows().size());
  return fields;
}

Json CouponsScreen::_headerInputs() const {
  // Carries the same two facts that _headerTexts reads: the row count and the
  // first-load-with-no-rows flag.
  return Json{{"count", rows().size()}, {"loading", loading() && rows().empty()}};
}

void CouponsScreen::_setTableFields() {
  // Starts from the shared table basics and then replaces only the coupon-specific fields.
  AdminDataTableFields fields = _tableBasics();
  fields.columns = couponColumns(_state);
  fields.searchHint = _state.bilingual(CouponsText::searchCoupons);
  fields.emptyTitle = _state.bilingual(CouponsText::noCouponsYet);
  fields.emptyMessage = _state.bilingual(CouponsText::createFirst);
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

QWidget *CouponsScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  // Top line: a 40-pixel icon tile, the code stacked over its value line, and the status badge
  // aligned to the top.
  auto [card, column, top] = rowCardParts();
  top->addWidget(primaryIconTile(KitIcon::label, 40, card), 0, Qt::AlignTop);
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
  // The usage line reuses the column text, e.g. "Used: 3 / 10".
  auto *used = new KitLabel(_state.bilingual(CouponsText::used) + QStringLiteral(": ") +
                                couponUsageLabel(row),
                            TextRole::caption, card);
  used->setObjectName(QStringLiteral("coupon-used-line"));
  column->addWidget(used);
  addCardActions(column, card, actions);
  return card;
}

QCoro::Task<> CouponsScreen::_export() {
  AppState &state = _state;
  // Named, not a temporary of the co_await.
  std::function<QString()> text = [&state, rows = sharedRows()] {
    return couponsCsv(state, *rows);
  };
  co_await _exportCsv(QStringLiteral("coupons"), std::move(text));
}

QCoro::Task<> CouponsScreen::_openForm(std::optional<Json> editing) {
  // Guards against the page being destroyed while the sheet is open: the await may outlast this
  // object.
  QPointer<CouponsScreen> self(this);
  FormParts parts = _formParts(editing, CouponsText::couponCreated, CouponsText::couponUpdated);
  const std::optional<QString> code =
      co_await CouponFormSheet(this, std::move(editing), parts.locked, parts.onDelete,
                               parts.deleteEnabled, _state, parts.onLateSuccess);
  // Skipped when the page is gone, so _formClosed never runs on a destroyed screen.
  if (self) self->_formClosed(parts, code);
}

} // namespace kordal

#include "moc_coupons_screen.cpp"
