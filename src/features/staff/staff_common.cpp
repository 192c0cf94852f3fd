/*
 * Shared helpers for the staff pages: bilingual label lookups, small widget builders for badges,
 * avatars, text lines, leave columns and cards, form body slots and stat cards, and the save path
 * for staff form sheets. recordSheetParams and saveStaffSheet wrap FormSheet for forms that either
 * create or edit a record. sendRecordWrite performs the write and turns any exception into a
 * snack. staffWriteBlock decides whether a write may go ahead at all, and staffCsv renders a
 * column table as a CSV report.
 */
#include "features/staff/staff_common.h"

#include "app_state/app_state.h"
#include "core/report_export.h"
#include "features/staff/leave_texts.h"
#include "features/staff/staff_texts.h"
#include "ui/ui_card_surface.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_save.h"
#include "ui/ui_list_page.h"
#include "ui/ui_list_screen.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kordal {

// Row cards paint the shared card surface with the medium corner radius.
void StaffRowCard::paintEvent(QPaintEvent *) { paintCardSurface(this, Radius::md); }

} // namespace kordal

namespace kordal::staff {

namespace {

QString staffLabelText(const AppState &state, const OrderLabel &label) {
  return state.bilingual(label.en, label.bn);
}

// The round initials badge: the primary colour at 10 % behind the initials in that colour.
class InitialsAvatar : public QWidget {
public:
  // Initials are computed once. The text size defaults to 34% of the diameter, rounded, so size 40
  // gives qRound(13.6) = 14 pixels.
  InitialsAvatar(const QString &name, int size, std::optional<int> textPixels)
      : _initials(initialsOf(name)), _size(size),
        _textPixels(textPixels.value_or(qRound(size * 0.34))) {
    setFixedSize(size, size);
    setObjectName(QStringLiteral("staff-initials"));
    setAccessibleName(_initials);
  }

protected:
  // Draws the tinted circle with no outline, then the bold initials in full primary colour. The
  // pixel size is kept at least 1, so size 1, which rounds to 0, still draws.
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = themeColor(ColorRole::primary);
    fill.setAlphaF(0.10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(0, 0, _size, _size));
    QFont font = this->font();
    font.setPixelSize(std::max(1, _textPixels));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(themeColor(ColorRole::primary));
    painter.drawText(rect(), Qt::AlignCenter, _initials);
  }

private:
  QString _initials;
  int _size;
  int _textPixels;
};

} // namespace

// Returns the text that blocks a write, or none when the write may go ahead. The demo check comes
// first and applies even when no permission is named. With a permission named, a missing session
// or one lacking that permission yields the no-permission text, with the permission's name filled
// into its placeholder.
std::optional<QString> staffWriteBlock(const AppState &state, const QString &method,
                                       const QString &path,
                                       const std::optional<QString> &permission) {
  if (!state.demoMayWrite(method, path)) return state.bilingual(StaffText::demoBlock);
  if (!permission) return std::nullopt;
  const auto &session = state.sessionHandle();
  if (!session || !session->can(*permission))
    return state.bilingual(StaffText::noPermission).arg(*permission);
  return std::nullopt;
}

// Only the exact locale "bn" selects Bengali; any other locale gives English.
StaffWords StaffWords::of(const AppState &state) {
  return StaffWords{state.locale() == QLatin1String("bn")};
}

QString StaffWords::operator()(const BilingualText &text) const {
  return bengali ? text.bengali() : text.english();
}

QString StaffWords::operator()(const OrderLabel &label) const {
  return bengali ? label.bn : label.en;
}

QString attendanceStatusLabel(const AppState &state, const QString &status) {
  return staffLabelText(state, staff::attendanceStatusLabel(status));
}

QString userTypeLabel(const AppState &state, const std::optional<QString> &type) {
  return staffLabelText(state, staff::userTypeLabel(type));
}

QString leaveStatusLabel(const AppState &state, const QString &status) {
  return staffLabelText(state, staff::leaveStatusLabel(status));
}

// Converts through the underlying integer, so both enums must list their tones in the same order.
StatusTone staffTone(OrderTone tone) { return static_cast<StatusTone>(static_cast<int>(tone)); }

// The badge is left-aligned and vertically centred, with a stretch after it, so it keeps its
// natural width inside a wider cell.
QWidget *toneBadge(const QString &label, StatusTone tone, bool dot) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new StatusBadge(label, tone, BadgeSize::sm, dot, box), 0,
                 Qt::AlignLeft | Qt::AlignVCenter);
  row->addStretch(1);
  return box;
}

QWidget *mutedCellText(const QString &text) {
  auto *label = new KitLabel(text, TextRole::body);
  setInk(label, ColorRole::secondaryText);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QWidget *initialsAvatar(const QString &name, int size, std::optional<int> textPixels) {
  return new InitialsAvatar(name, size, textPixels);
}

// A fixed vertical size policy stops the label from growing taller than its text in a stretching
// layout.
KitLabel *textLine(const QString &text, double pixels, int weight, ColorRole ink, QWidget *parent) {
  auto *label = new KitLabel(text, TextRole::body, parent);
  setKitFont(label, pixels, weight);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QString leaveDatesText(const Json &row) {
  return dayText(leaveStartDate(row)) + QStringLiteral(" → ") + dayText(leaveEndDate(row));
}

// The cell and the export value both use leaveDatesText, so the CSV matches what the screen shows.
AdminColumn leaveDatesColumn(const StaffWords &words) {
  AdminColumn dates;
  dates.key = QStringLiteral("dates");
  dates.label = words(LeaveText::dates);
  dates.cell = [](const Json &row) -> QWidget * {
    return textLine(leaveDatesText(row), TextSize::bodyMedium, 400, ColorRole::onSurface);
  };
  dates.value = [](const Json &row) { return Json(leaveDatesText(row).toStdString()); };
  dates.flex = 2;
  return dates;
}

// A numeric column: the cell right-aligns the count, and the export value is the number itself
// rather than its text.
AdminColumn leaveDaysColumn(const StaffWords &words) {
  AdminColumn days;
  days.key = QStringLiteral("days");
  days.label = words(LeaveText::days);
  days.cell = [](const Json &row) -> QWidget * {
    KitLabel *label =
        textLine(numberText(leaveDays(row)), TextSize::bodyMedium, 600, ColorRole::onSurface);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
  };
  days.value = [](const Json &row) { return Json(leaveDays(row)); };
  days.numeric = true;
  return days;
}

// Returns the card, its padded column and a top row that is not yet in any layout; the caller
// places the top row.
RowCardParts staffRowCardParts() {
  auto *card = new ListRowCard;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
  column->setSpacing(10);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  return {card, column, top};
}

// The column has zero margins and zero spacing, so gaps between sections come only from the
// sections' own margins and spacers.
QVBoxLayout *formBodyColumn(QWidget *body) {
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

// Appends an empty nested layout at the current end of the column. This fixes a position that can
// be filled or emptied later, as the salary form does for its error, prefill and summary.
QVBoxLayout *formBodySlot(QVBoxLayout *column) {
  auto *slot = new QVBoxLayout;
  slot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(slot);
  return slot;
}

// The texts column already holds the bold title. Neither top nor texts is added to the card's
// column here; that is left to the caller.
LeaveCardParts leaveCardParts(const QString &title) {
  auto *card = new StaffRowCard;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::md);
  column->setSpacing(6);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  texts->addWidget(textLine(title, TextSize::bodyLarge, 700, ColorRole::onSurface, card));
  return {card, column, top, texts};
}

QWidget *leaveStatusBadge(const AppState &state, const Json &row, QWidget *parent) {
  const QString code = leaveStatusOf(row);
  return new StatusBadge(leaveStatusLabel(state, code), staffTone(toneOf(leaveStatusTones(), code)),
                         BadgeSize::sm, true, parent);
}

// Captures words by value, so the column keeps the language in force when it was built.
AdminColumn leaveStatusColumn(const StaffWords &words) {
  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = words(StaffText::status);
  status.cell = [words](const Json &row) -> QWidget * {
    const QString code = leaveStatusOf(row);
    return toneBadge(words(leaveStatusLabel(code)), staffTone(toneOf(leaveStatusTones(), code)));
  };
  status.value = [words](const Json &row) {
    return Json(words(leaveStatusLabel(leaveStatusOf(row))).toStdString());
  };
  return status;
}

// While waiting, a dash is shown in place of the given value.
StatCard *figureCard(const AppState &state, const BilingualText &label, const QString &value,
                     std::optional<KitIcon> icon, StatusTone tone, const char *key, bool waiting) {
  StatCard::Fields fields;
  fields.label = state.bilingual(label);
  fields.value = waiting ? QStringLiteral("—") : value;
  if (icon) fields.icon = *icon;
  fields.tone = tone;
  auto *card = new StatCard(std::move(fields));
  card->setObjectName(QString::fromLatin1(key));
  return card;
}

// The guard method and path describe the write the sheet will make: PUT for an edit and POST for a
// new record, the same choice sendRecordWrite makes.
FormSheet::Params recordSheetParams(AppState &state, const QString &title, const QString &subtitle,
                                    QWidget *body, bool editing, const QString &path,
                                    std::optional<QString> lockedMessage) {
  FormSheet::Params params;
  params.appState = &state;
  params.title = title;
  params.subtitle = subtitle;
  params.submitLabel = state.bilingual(editing ? StaffText::update : UiText::save);
  params.body = body;
  params.guardMethod = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
  params.guardPath = path;
  params.lockedMessage = std::move(lockedMessage);
  return params;
}

// Returns true when the mutation completes. Any exception becomes the error snack and a false
// result, so callers never report the failure themselves.
QCoro::Task<bool> sendRecordWrite(AppState &state, Messenger messenger, QString path, Json payload,
                                  bool editing, OperationKey key) {
  QString failure;
  try {
    co_await state.sendMutation(path, payload,
                                editing ? QStringLiteral("PUT") : QStringLiteral("POST"), key);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (failure.isNull()) co_return true;
  showSnackOn(messenger, errorSnackText(state, failure));
  co_return false;
}

// The delete button is enabled only when there is no deleteBlock; when there is one, its text
// becomes the footer's tooltip. The late-success callback drops the message argument. The result
// is true when saveRecordSheet returns a value.
QCoro::Task<bool> saveStaffSheet(QWidget *context, FormSheet::Params params, const AppState &state,
                                 QWidget *focus, FormDeleteButton::OnDelete onDelete,
                                 QString deleteKey, std::optional<QString> deleteBlock,
                                 std::function<void()> onLateSuccess) {
  addFormDelete(params, state, std::move(onDelete), deleteKey, !deleteBlock);
  if (deleteBlock && params.footer) params.footer->setToolTip(*deleteBlock);
  // The staff submits report their own message; the sheet's outcome is whether it saved.
  std::function<void(const QString &)> late;
  if (onLateSuccess) late = [onLateSuccess](const QString &) { onLateSuccess(); };
  const std::optional<QString> saved = co_await saveRecordSheet(
      context, std::move(params), focus, std::make_shared<QString>(), std::move(late));
  co_return saved.has_value();
}

QString staffCsv(const AppState &state, const QList<AdminColumn> &columns, const Json &rows,
                 const QString &title, const QString &filter, const QString &period) {
  return staffCsv(StaffWords::of(state), columns, rows, title, filter, period);
}

// Builds a one-sheet report from the columns' value functions and renders it as CSV, with the
// summary heading in the chosen language.
QString staffCsv(const StaffWords &words, const QList<AdminColumn> &columns, const Json &rows,
                 const QString &title, const QString &filter, const QString &period) {
  ReportContent content;
  content.sheets.push_back(columnsSheet(title, columns, rows));
  ReportCsvOptions options;
  options.filter = filter;
  return reportCsv(content, period, words(StaffText::summary), title, options);
}

} // namespace kordal::staff

#include "moc_staff_common.cpp"
