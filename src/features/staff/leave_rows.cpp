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

KitLabel *leaveLine(const QString &text, double pixels, int weight, ColorRole ink,
                    QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, TextRole::body, parent);
  setKitFont(label, pixels, weight);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

KitLabel *leaveFigureCell(const QString &text, int weight = 400) {
  KitLabel *label = leaveLine(text, TextSize::bodyMedium, weight, ColorRole::onSurface);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

QString leaveDatesText(const Json &row) {
  return staff::dayText(staff::leaveStartDate(row)) + QStringLiteral(" → ") +
         staff::dayText(staff::leaveEndDate(row));
}

StatusTone leaveStatusTone(const Json &row) {
  return staff::staffTone(staff::toneOf(staff::leaveStatusTones(), staff::leaveStatusOf(row)));
}

QString leaveAllowedText(const AppState &state, const Json &row) {
  const auto allowed = staff::leaveBalanceAllowed(row);
  return allowed ? numberText(*allowed) : state.bilingual(LeaveText::noYearlyLimit);
}

QString leaveRemainingText(const Json &row) {
  const auto remaining = staff::leaveBalanceRemaining(row);
  return remaining ? numberText(*remaining) : QStringLiteral("∞");
}

QString leaveTypeDaysText(const AppState &state, const Json &row) {
  const qint64 days = staff::leaveTypeDays(row);
  return days > 0 ? QString::number(days) : state.bilingual(LeaveText::noYearlyLimit);
}

// The outlined card of a row on narrow windows.
class LeaveCard : public QWidget {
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

// A small label over a bold value on a lightly tinted ground.
class LeaveTile : public QWidget {
public:
  LeaveTile(const QString &label, const QString &value, QWidget *parent = nullptr)
      : QWidget(parent) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(Spacing::sm, Spacing::sm, Spacing::sm, Spacing::sm);
    column->setSpacing(Spacing::xxs);
    column->addWidget(leaveLine(label, TextSize::labelSmall, 400, ColorRole::secondaryText, this));
    column->addWidget(leaveLine(value, TextSize::bodyMedium, 700, ColorRole::onSurface, this));
  }

protected:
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

QVBoxLayout *leaveCardColumn(QWidget *card) {
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::md);
  column->setSpacing(6);
  return column;
}

void leaveCardActions(QWidget *card, QVBoxLayout *column, const QList<QWidget *> &actions) {
  if (actions.isEmpty()) return;
  column->addWidget(new Divider(Qt::Horizontal, card));
  auto *line = new QHBoxLayout;
  line->addStretch(1);
  for (QWidget *action : actions) line->addWidget(action);
  column->addLayout(line);
}

} // namespace

QList<AdminColumn> leaveApplicationColumns(AppState &state, const QMap<qint64, QString> &employees,
                                           const QMap<qint64, QString> &types) {
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn employee;
  employee.key = QStringLiteral("employee");
  employee.label = state.bilingual(LeaveText::employee);
  employee.cell = [employees](const Json &row) -> QWidget * {
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::sm);
    const QString name = staff::who(row, employees);
    line->addWidget(staff::initialsAvatar(name, 30), 0, Qt::AlignVCenter);
    line->addWidget(leaveLine(name, TextSize::bodyMedium, 600, ColorRole::onSurface, box), 1);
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
  type.label = state.bilingual(LeaveText::leaveType);
  type.cell = [types](const Json &row) -> QWidget * {
    return leaveLine(staff::typeOf(row, types), TextSize::bodyMedium, 400, ColorRole::onSurface);
  };
  type.value = [types](const Json &row) { return Json(staff::typeOf(row, types).toStdString()); };
  columns << type;

  AdminColumn dates;
  dates.key = QStringLiteral("dates");
  dates.label = state.bilingual(LeaveText::dates);
  dates.cell = [](const Json &row) -> QWidget * {
    return leaveLine(leaveDatesText(row), TextSize::bodyMedium, 400, ColorRole::onSurface);
  };
  dates.value = [](const Json &row) { return Json(leaveDatesText(row).toStdString()); };
  dates.flex = 2;
  columns << dates;

  AdminColumn days;
  days.key = QStringLiteral("days");
  days.label = state.bilingual(LeaveText::days);
  days.cell = [](const Json &row) -> QWidget * {
    return leaveFigureCell(numberText(staff::leaveDays(row)), 600);
  };
  days.value = [](const Json &row) { return Json(staff::leaveDays(row)); };
  days.sortable = true;
  days.numeric = true;
  columns << days;

  AdminColumn reason;
  reason.key = QStringLiteral("reason");
  reason.label = state.bilingual(LeaveText::reason);
  reason.cell = [](const Json &row) -> QWidget * {
    return staff::mutedCellText(staff::leaveReason(row).value_or(QStringLiteral("-")));
  };
  reason.value = [](const Json &row) {
    return Json(staff::leaveReason(row).value_or(QStringLiteral("-")).toStdString());
  };
  reason.flex = 2;
  columns << reason;

  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state.bilingual(StaffText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return staff::toneBadge(staff::leaveStatusLabel(*s, staff::leaveStatusOf(row)),
                            leaveStatusTone(row));
  };
  status.value = [s](const Json &row) {
    return Json(staff::leaveStatusLabel(*s, staff::leaveStatusOf(row)).toStdString());
  };
  columns << status;
  return columns;
}

QList<AdminColumn> leaveBalanceColumns(AppState &state) {
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn employee;
  employee.key = QStringLiteral("employee");
  employee.label = state.bilingual(LeaveText::employee);
  employee.cell = [](const Json &row) -> QWidget * {
    return leaveLine(staff::leaveBalanceUserName(row), TextSize::bodyMedium, 600,
                     ColorRole::onSurface);
  };
  employee.value = [](const Json &row) {
    return Json(staff::leaveBalanceUserName(row).toStdString());
  };
  employee.sortable = true;
  employee.flex = 2;
  columns << employee;

  AdminColumn type;
  type.key = QStringLiteral("type");
  type.label = state.bilingual(LeaveText::leaveType);
  type.cell = [](const Json &row) -> QWidget * {
    return leaveLine(staff::leaveBalanceTypeName(row), TextSize::bodyMedium, 400,
                     ColorRole::onSurface);
  };
  type.value = [](const Json &row) { return Json(staff::leaveBalanceTypeName(row).toStdString()); };
  columns << type;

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
  figure(
      QStringLiteral("allowed"), state.bilingual(LeaveText::allowance),
      [s](const Json &row) { return leaveAllowedText(*s, row); }, 400);
  figure(
      QStringLiteral("approved"), state.bilingual(StaffText::approved),
      [](const Json &row) { return staff::leaveBalanceFigure(row, "approved"); }, 400);
  figure(
      QStringLiteral("pending"), state.bilingual(StaffText::pending),
      [](const Json &row) { return staff::leaveBalanceFigure(row, "pending"); }, 400);
  figure(QStringLiteral("remaining"), state.bilingual(LeaveText::remaining), leaveRemainingText,
         700);
  return columns;
}

QList<AdminColumn> leaveTypeColumns(AppState &state) {
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(StaffText::name);
  name.cell = [](const Json &row) -> QWidget * {
    return leaveLine(staff::leaveTypeName(row), TextSize::bodyMedium, 600, ColorRole::onSurface);
  };
  name.value = [](const Json &row) { return Json(staff::leaveTypeName(row).toStdString()); };
  name.sortable = true;
  name.flex = 2;
  columns << name;

  AdminColumn days;
  days.key = QStringLiteral("days");
  days.label = state.bilingual(LeaveText::daysPerYear);
  days.cell = [s](const Json &row) -> QWidget * {
    return leaveLine(leaveTypeDaysText(*s, row), TextSize::bodyMedium, 400, ColorRole::onSurface);
  };
  days.value = [s](const Json &row) { return Json(leaveTypeDaysText(*s, row).toStdString()); };
  columns << days;

  auto paidText = [s](const Json &row) {
    return s->bilingual(staff::leaveTypePaid(row) ? LeaveText::paid : LeaveText::unpaid);
  };
  AdminColumn paid;
  paid.key = QStringLiteral("paid");
  paid.label = state.bilingual(LeaveText::paid);
  paid.cell = [paidText](const Json &row) -> QWidget * {
    return staff::toneBadge(paidText(row),
                            staff::leaveTypePaid(row) ? StatusTone::success : StatusTone::neutral,
                            false);
  };
  paid.value = [paidText](const Json &row) { return Json(paidText(row).toStdString()); };
  columns << paid;

  auto activeText = [s](const Json &row) {
    return s->bilingual(staff::leaveTypeActive(row) ? StaffText::active : StaffText::inactive);
  };
  AdminColumn active;
  active.key = QStringLiteral("active");
  active.label = state.bilingual(StaffText::status);
  active.cell = [activeText](const Json &row) -> QWidget * {
    return staff::toneBadge(activeText(row),
                            staff::leaveTypeActive(row) ? StatusTone::success : StatusTone::muted,
                            true);
  };
  active.value = [activeText](const Json &row) { return Json(activeText(row).toStdString()); };
  columns << active;
  return columns;
}

QWidget *LeaveScreen::_applicationCard(const Json &row, const QList<QWidget *> &actions) {
  auto *card = new LeaveCard;
  QVBoxLayout *column = leaveCardColumn(card);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  texts->addWidget(leaveLine(staff::who(row, staff::idNameMap(_employees)), TextSize::bodyLarge,
                             700, ColorRole::onSurface, card));
  texts->addWidget(
      leaveLine(staff::typeOf(row, staff::idNameMap(_types)) + QStringLiteral(" · ") +
                    numberText(staff::leaveDays(row)) + u' ' +
                    _state.bilingual(
                        pluralOf(staff::leaveDays(row), LeaveText::dayUnit, LeaveText::daysUnit)),
                TextSize::bodySmall, 400, ColorRole::secondaryText, card));
  texts->addWidget(
      leaveLine(leaveDatesText(row), TextSize::bodySmall, 400, ColorRole::secondaryText, card));
  top->addLayout(texts, 1);
  top->addWidget(new StatusBadge(staff::leaveStatusLabel(_state, staff::leaveStatusOf(row)),
                                 leaveStatusTone(row), BadgeSize::sm, true, card),
                 0, Qt::AlignTop);
  column->addLayout(top);
  if (const auto reason = staff::leaveReason(row))
    column->addWidget(leaveLine(*reason, TextSize::bodySmall, 400, ColorRole::secondaryText, card));
  leaveCardActions(card, column, actions);
  return card;
}

QWidget *LeaveScreen::_balanceCard(const Json &row) {
  auto *card = new LeaveCard;
  QVBoxLayout *column = leaveCardColumn(card);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  texts->addWidget(leaveLine(staff::leaveBalanceUserName(row), TextSize::bodyLarge, 700,
                             ColorRole::onSurface, card));
  texts->addWidget(leaveLine(staff::leaveBalanceTypeName(row) + QStringLiteral(" · ") + _year,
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
  auto *card = new LeaveCard;
  QVBoxLayout *column = leaveCardColumn(card);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  texts->addWidget(
      leaveLine(staff::leaveTypeName(row), TextSize::bodyLarge, 700, ColorRole::onSurface, card));
  const qint64 days = staff::leaveTypeDays(row);
  const QString allowance =
      days > 0 ? QString::number(days) + u' ' + _state.bilingual(LeaveText::daysPerYearUnit)
               : _state.bilingual(LeaveText::noYearlyLimit);
  texts->addWidget(leaveLine(
      allowance + QStringLiteral(" · ") +
          _state.bilingual(staff::leaveTypePaid(row) ? LeaveText::paid : LeaveText::unpaid),
      TextSize::bodySmall, 400, ColorRole::secondaryText, card));
  top->addLayout(texts, 1);
  const bool active = staff::leaveTypeActive(row);
  top->addWidget(new StatusBadge(_state.bilingual(active ? StaffText::active : StaffText::inactive),
                                 active ? StatusTone::success : StatusTone::muted, BadgeSize::sm,
                                 true, card),
                 0, Qt::AlignTop);
  column->addLayout(top);
  leaveCardActions(card, column, actions);
  return card;
}

} // namespace kordal
