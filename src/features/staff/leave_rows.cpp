/*
 * Builds the column sets and narrow-window cards for the leave page's three lists: applications,
 * balances and leave types. Each column pairs a cell widget with a plain value used for sorting
 * and export, and the text and badge helpers below keep the two in step. Applications resolve
 * employee and type names through id-to-name maps, while balances and types read their names from
 * the row. Each card starts from `leaveCardParts`, adds detail lines to its text column, and then
 * adds a badge, tiles or the row actions. A missing limit shows as the "no yearly limit" word or
 * "∞".
 */
#include "features/staff/leave_screen.h"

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

// Right-aligned so figures line up in their column; the weight sets how bold the text is.
KitLabel *leaveFigureCell(const QString &text, int weight = 400) {
  KitLabel *label = staff::textLine(text, TextSize::bodyMedium, weight, ColorRole::onSurface);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// In the table a missing allowance shows the "no yearly limit" word, while the balance card's tile
// shows "∞" for the same row.
QString leaveAllowedText(const staff::StaffWords &w, const Json &row) {
  const auto allowed = staff::leaveBalanceAllowed(row);
  return allowed ? numberText(*allowed) : w(LeaveText::noYearlyLimit);
}

// A missing remaining figure means no limit and is shown as "∞" in both the table and the card.
QString leaveRemainingText(const Json &row) {
  const auto remaining = staff::leaveBalanceRemaining(row);
  return remaining ? numberText(*remaining) : QStringLiteral("∞");
}

// Zero or negative days means no yearly limit, so 0 gives the word and 14 gives "14".
QString leaveTypeDaysText(const staff::StaffWords &w, const Json &row) {
  const qint64 days = staff::leaveTypeDays(row);
  return days > 0 ? QString::number(days) : w(LeaveText::noYearlyLimit);
}

// A small label over a bold value on a lightly tinted ground.
class LeaveTile : public QWidget {
public:
  LeaveTile(const QString &label, const QString &value, QWidget *parent = nullptr)
      : QWidget(parent) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(Spacing::sm, Spacing::sm, Spacing::sm, Spacing::sm);
    column->setSpacing(Spacing::xxs);
    column->addWidget(
        staff::textLine(label, TextSize::labelSmall, 400, ColorRole::secondaryText, this));
    column->addWidget(
        staff::textLine(value, TextSize::bodyMedium, 700, ColorRole::onSurface, this));
  }

protected:
  // Paints only a rounded rectangle with radius 8 in the primary color at 6% opacity; the labels
  // laid out in the tile draw on top of it.
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = themeColor(ColorRole::primary);
    fill.setAlphaF(0.06);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, fill);
  }
};

// A column of one line of text at the weight.
AdminColumn leaveTextColumn(const QString &key, const QString &label,
                            std::function<QString(const Json &)> text, int weight) {
  AdminColumn column;
  column.key = key;
  column.label = label;
  // `text` is copied into both closures, so the cell and the sort/export value come from the same
  // function.
  column.cell = [text, weight](const Json &row) -> QWidget * {
    return staff::textLine(text(row), TextSize::bodyMedium, weight, ColorRole::onSurface);
  };
  column.value = [text](const Json &row) { return Json(text(row).toStdString()); };
  return column;
}

// A column of a badge: the text in the tone, with a dot or without.
AdminColumn leaveBadgeColumn(const QString &key, const QString &label,
                             std::function<QString(const Json &)> text,
                             std::function<StatusTone(const Json &)> tone, bool dot) {
  AdminColumn column;
  column.key = key;
  column.label = label;
  column.cell = [text, tone, dot](const Json &row) -> QWidget * {
    return staff::toneBadge(text(row), tone(row), dot);
  };
  column.value = [text](const Json &row) { return Json(text(row).toStdString()); };
  return column;
}

} // namespace

// Six columns: employee, leave type, dates, days, reason and status. Only employee and days are
// sortable.
QList<AdminColumn> leaveApplicationColumns(const staff::StaffWords &w,
                                           const QMap<qint64, QString> &employees,
                                           const QMap<qint64, QString> &types) {
  QList<AdminColumn> columns;

  AdminColumn employee;
  employee.key = QStringLiteral("employee");
  employee.label = w(LeaveText::employee);
  // The name comes from the employees map through `who`, which both the avatar initials and the
  // label use.
  employee.cell = [employees](const Json &row) -> QWidget * {
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::sm);
    const QString name = staff::who(row, employees);
    line->addWidget(staff::initialsAvatar(name, 30), 0, Qt::AlignVCenter);
    line->addWidget(staff::textLine(name, TextSize::bodyMedium, 600, ColorRole::onSurface, box), 1);
    return box;
  };
  employee.value = [employees](const Json &row) {
    return Json(staff::who(row, employees).toStdString());
  };
  employee.sortable = true;
  employee.flex = 2;
  columns << employee;

  AdminColumn type;
  type.key = QStringLiteral("type");
  type.label = w(LeaveText::leaveType);
  type.cell = [types](const Json &row) -> QWidget * {
    return staff::textLine(staff::typeOf(row, types), TextSize::bodyMedium, 400,
                           ColorRole::onSurface);
  };
  type.value = [types](const Json &row) { return Json(staff::typeOf(row, types).toStdString()); };
  columns << type;

  // The dates and days columns come from shared staff helpers; days is made sortable only here.
  columns << staff::leaveDatesColumn(w);
  AdminColumn days = staff::leaveDaysColumn(w);
  days.sortable = true;
  columns << days;

  AdminColumn reason;
  reason.key = QStringLiteral("reason");
  reason.label = w(LeaveText::reason);
  reason.cell = [](const Json &row) -> QWidget * {
    // A missing reason is "-" in both the cell and the value, so the export matches the screen.
    return staff::mutedCellText(staff::leaveReason(row).value_or(QStringLiteral("-")));
  };
  reason.value = [](const Json &row) {
    return Json(staff::leaveReason(row).value_or(QStringLiteral("-")).toStdString());
  };
  reason.flex = 2;
  columns << reason;

  columns << staff::leaveStatusColumn(w);
  return columns;
}

QList<AdminColumn> leaveBalanceColumns(const staff::StaffWords &w) {
  QList<AdminColumn> columns;

  AdminColumn employee = leaveTextColumn(QStringLiteral("employee"), w(LeaveText::employee),
                                         &staff::leaveBalanceUserName, 600);
  employee.sortable = true;
  employee.flex = 2;
  columns << employee;
  columns << leaveTextColumn(QStringLiteral("type"), w(LeaveText::leaveType),
                             &staff::leaveBalanceTypeName, 400);

  // Captures `columns` by reference and is only called within this function. Each call appends a
  // right-aligned numeric column.
  auto figure = [&columns](const QString &key, const QString &label,
                           std::function<QString(const Json &)> text, int weight) {
    AdminColumn column;
    column.key = key;
    column.label = label;
    column.cell = [text, weight](const Json &row) -> QWidget * {
      return leaveFigureCell(text(row), weight);
    };
    column.value = [text](const Json &row) { return Json(text(row).toStdString()); };
    column.numeric = true;
    columns << column;
  };
  // Four figure columns follow: allowance, approved, pending, and remaining, with remaining drawn
  // bolder at weight 700.
  figure(
      QStringLiteral("allowed"), w(LeaveText::allowance),
      [w](const Json &row) { return leaveAllowedText(w, row); }, 400);
  figure(
      QStringLiteral("approved"), w(StaffText::approved),
      [](const Json &row) { return staff::leaveBalanceFigure(row, "approved"); }, 400);
  figure(
      QStringLiteral("pending"), w(StaffText::pending),
      [](const Json &row) { return staff::leaveBalanceFigure(row, "pending"); }, 400);
  figure(QStringLiteral("remaining"), w(LeaveText::remaining), leaveRemainingText, 700);
  return columns;
}

// Four columns: name, days per year, and two badges. The paid badge has no dot, while the active
// badge has one.
QList<AdminColumn> leaveTypeColumns(const staff::StaffWords &w) {
  QList<AdminColumn> columns;

  AdminColumn name =
      leaveTextColumn(QStringLiteral("name"), w(StaffText::name), &staff::leaveTypeName, 600);
  name.sortable = true;
  name.flex = 2;
  columns << name;
  columns << leaveTextColumn(
      QStringLiteral("days"), w(LeaveText::daysPerYear),
      [w](const Json &row) { return leaveTypeDaysText(w, row); }, 400);

  columns << leaveBadgeColumn(
      QStringLiteral("paid"), w(LeaveText::paid),
      [w](const Json &row) {
        return w(staff::leaveTypePaid(row) ? LeaveText::paid : LeaveText::unpaid);
      },
      [](const Json &row) {
        return staff::leaveTypePaid(row) ? StatusTone::success : StatusTone::neutral;
      },
      false);
  columns << leaveBadgeColumn(
      QStringLiteral("active"), w(StaffText::status),
      [w](const Json &row) {
        return w(staff::leaveTypeActive(row) ? StaffText::active : StaffText::inactive);
      },
      [](const Json &row) {
        return staff::leaveTypeActive(row) ? StatusTone::success : StatusTone::muted;
      },
      true);
  return columns;
}

QWidget *LeaveScreen::_applicationCard(const Json &row, const QList<QWidget *> &actions) {
  const auto [card, column, top, texts] =
      staff::leaveCardParts(staff::who(row, staff::idNameMap(_employees)));
  // Detail line built as type · days plus the unit; `pluralOf` picks the singular or plural unit
  // word from the day count.
  texts->addWidget(
      staff::textLine(staff::typeOf(row, staff::idNameMap(rows())) + QStringLiteral(" · ") +
                          numberText(staff::leaveDays(row)) + u' ' +
                          _state.bilingual(pluralOf(staff::leaveDays(row), LeaveText::dayUnit,
                                                    LeaveText::daysUnit)),
                      TextSize::bodySmall, 400, ColorRole::secondaryText, card));
  texts->addWidget(staff::textLine(staff::leaveDatesText(row), TextSize::bodySmall, 400,
                                   ColorRole::secondaryText, card));
  top->addLayout(texts, 1);
  top->addWidget(staff::leaveStatusBadge(_state, row, card), 0, Qt::AlignTop);
  column->addLayout(top);
  // The reason line is added only when the application has one.
  if (const auto reason = staff::leaveReason(row))
    column->addWidget(
        staff::textLine(*reason, TextSize::bodySmall, 400, ColorRole::secondaryText, card));
  addCardActions(column, card, actions);
  return card;
}

// Balance cards have no actions. They show the type with `_year`, a badge with the remaining
// figure, and three equal-stretch tiles.
QWidget *LeaveScreen::_balanceCard(const Json &row) {
  const auto [card, column, top, texts] = staff::leaveCardParts(staff::leaveBalanceUserName(row));
  texts->addWidget(staff::textLine(staff::leaveBalanceTypeName(row) + QStringLiteral(" · ") + _year,
                                   TextSize::bodySmall, 400, ColorRole::secondaryText, card));
  top->addLayout(texts, 1);
  auto *badge =
      new StatusBadge(leaveRemainingText(row) + u' ' + _state.bilingual(LeaveText::remainingUnit),
                      StatusTone::primary, BadgeSize::sm, false, card);
  badge->setObjectName(QStringLiteral("leave-balance-remaining"));
  top->addWidget(badge, 0, Qt::AlignTop);
  column->addLayout(top);
  auto *tiles = new QHBoxLayout;
  tiles->setSpacing(Spacing::sm);
  const auto allowed = staff::leaveBalanceAllowed(row);
  // The tile shows "∞" for a missing allowance, where the table column shows the no-limit word.
  auto *allowance = new LeaveTile(_state.bilingual(LeaveText::allowance),
                                  allowed ? numberText(*allowed) : QStringLiteral("∞"), card);
  allowance->setObjectName(QStringLiteral("leave-balance-allowance"));
  tiles->addWidget(allowance, 1);
  tiles->addWidget(new LeaveTile(_state.bilingual(StaffText::approved),
                                 staff::leaveBalanceFigure(row, "approved"), card),
                   1);
  tiles->addWidget(new LeaveTile(_state.bilingual(StaffText::pending),
                                 staff::leaveBalanceFigure(row, "pending"), card),
                   1);
  column->addLayout(tiles);
  return card;
}

QWidget *LeaveScreen::_typeCard(const Json &row, const QList<QWidget *> &actions) {
  const auto [card, column, top, texts] = staff::leaveCardParts(staff::leaveTypeName(row));
  const qint64 days = staff::leaveTypeDays(row);
  // For days above zero this gives the number followed by the per-year unit, for example "20" then
  // the unit; otherwise it gives the no-limit word. Either way it is then followed by paid or
  // unpaid.
  const QString allowance =
      days > 0 ? QString::number(days) + u' ' + _state.bilingual(LeaveText::daysPerYearUnit)
               : _state.bilingual(LeaveText::noYearlyLimit);
  texts->addWidget(staff::textLine(
      allowance + QStringLiteral(" · ") +
          _state.bilingual(staff::leaveTypePaid(row) ? LeaveText::paid : LeaveText::unpaid),
      TextSize::bodySmall, 400, ColorRole::secondaryText, card));
  top->addLayout(texts, 1);
  const bool active = staff::leaveTypeActive(row);
  // Same active/inactive tones as the table badge, with a dot.
  top->addWidget(new StatusBadge(_state.bilingual(active ? StaffText::active : StaffText::inactive),
                                 active ? StatusTone::success : StatusTone::muted, BadgeSize::sm,
                                 true, card),
                 0, Qt::AlignTop);
  column->addLayout(top);
  addCardActions(column, card, actions);
  return card;
}

} // namespace kordal
