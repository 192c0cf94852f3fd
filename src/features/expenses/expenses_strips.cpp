/*
 * Builds the two strips above the expenses list, the month's three figure cards and the date range
 * bar, together with the day arithmetic the bar's pickers need. Days travel as "yyyy-MM-dd" text,
 * and an empty or unparsable string leaves that end of the range open. The two limit functions
 * bound each picker by the other end of the range, so From cannot pass To and To cannot fall
 * before From. They also choose the day a picker opens on. The bar's buttons do nothing
 * themselves; they only call the actions they are given.
 */
#include "features/expenses/expenses_strips.h"

#include "app_state/app_state.h"
#include "core/number_format.h"
#include "features/expenses/expenses_texts.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QPushButton>

namespace kordal {

namespace {

// Parses ISO text; empty or malformed text gives an invalid QDate, which the callers treat as an
// unset day.
QDate expenseDayOf(const QString &text) { return QDate::fromString(text, Qt::ISODate); }

// The button's own day when it lies in the limits, else now's day when now does (the last day
// standing for its midnight), else the first day.
QDate expenseInitialDay(const QString &own, const QDate &first, const QDate &last,
                        const QDateTime &now) {
  const QDate value = expenseDayOf(own);
  if (value.isValid() && value >= first && value <= last) return value;
  // now is compared with the last day's midnight, so at 09:00 on the last day now is past the
  // limit and the first day is returned instead.
  if (now >= first.startOfDay() && now <= last.startOfDay()) return now.date();
  return first;
}

} // namespace

QString expenseDayText(const QDate &day) {
  // Zero padding keeps the text in the ISO form that expenseDayOf parses: year 987, month 3, day 5
  // gives "0987-03-05".
  return QStringLiteral("%1-%2-%3")
      .arg(day.year(), 4, 10, QLatin1Char('0'))
      .arg(day.month(), 2, 10, QLatin1Char('0'))
      .arg(day.day(), 2, 10, QLatin1Char('0'));
}

ExpenseDayLimits expenseFromLimits(const QString &from, const QString &to, const QDateTime &now) {
  // With now in year Y, From may go back to 1 January of Y-5, and without a To day forward to 1
  // January of Y+1.
  const int year = now.date().year();
  const QDate first(year - 5, 1, 1);
  const QDate toDay = expenseDayOf(to);
  // The chosen To day caps From, so From cannot be picked after To.
  const QDate last = toDay.isValid() ? toDay : QDate(year + 1, 1, 1);
  return {first, expenseInitialDay(from, first, last, now), last};
}

ExpenseDayLimits expenseToLimits(const QString &from, const QString &to, const QDateTime &now) {
  const int year = now.date().year();
  const QDate fromDay = expenseDayOf(from);
  // A set From day becomes To's lower bound, while To's upper bound stays 1 January of next year
  // whatever From is.
  const QDate first = fromDay.isValid() ? fromDay : QDate(year - 5, 1, 1);
  const QDate last(year + 1, 1, 1);
  return {first, expenseInitialDay(to, first, last, now), last};
}

QWidget *expensesFigures(AppState &state, const ExpenseMonthStats &stats, bool wide, bool loading) {
  auto *box = new QWidget;
  box->setObjectName(QStringLiteral("expenses-figures"));
  // Wide windows lay the cards out in a row; narrow ones stack them.
  auto *layout = new QBoxLayout(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(wide ? 12 : 10);
  const auto card = [&](const BilingualText &label, const QString &value, const BilingualText &hint,
                        KitIcon icon, StatusTone tone, const char *key) {
    StatCard::Fields f;
    f.label = state.bilingual(label);
    f.value = value;
    f.hint = state.bilingual(hint);
    f.icon = icon;
    f.tone = tone;
    f.loading = loading;
    auto *widget = new StatCard(f, box);
    widget->setObjectName(QString::fromLatin1(key));
    // Each card gets stretch 1, so the three share the width equally.
    layout->addWidget(widget, 1);
  };
  card(ExpensesText::totalThisMonth, formatMoney(stats.total), ExpensesText::approvedAndPaid,
       KitIcon::wallet, StatusTone::primary, "expenses-stat-month-total");
  card(ExpensesText::expensesThisMonth, QString::number(stats.count), ExpensesText::recordsCounted,
       KitIcon::trendingUp, StatusTone::info, "expenses-stat-month-count");
  // The pending card turns to the warning tone only when at least one expense is pending.
  card(ExpensesText::pendingApproval, QString::number(stats.pending), ExpensesText::awaitingReview,
       KitIcon::dateRange, stats.pending > 0 ? StatusTone::warning : StatusTone::neutral,
       "expenses-stat-pending");
  return box;
}

QWidget *expensesDateBar(AppState &state, const QString &from, const QString &to,
                         const ExpenseDateBarActions &actions) {
  auto *bar = new QWidget;
  bar->setObjectName(QStringLiteral("expenses-date-bar"));
  auto *flow = new FlowLayout(bar, Spacing::sm, Spacing::sm);
  flow->setContentsMargins(0, 0, 0, 0);
  auto *label = new KitLabel(state.bilingual(ExpensesText::dateRange), TextRole::body, bar);
  setInk(label, ColorRole::secondaryText);
  flow->addWidget(label);
  const auto dateButton = [&](const QString &value, const BilingualText &placeholder,
                              const char *key) {
    // An empty value shows the placeholder in secondary ink; a set value shows the formatted day
    // in primary ink, with the icon tinted to match.
    auto *button = new QPushButton(
        kitIcon(KitIcon::dateRange,
                value.isEmpty() ? ColorRole::secondaryText : ColorRole::primary),
        value.isEmpty() ? state.bilingual(placeholder) : formatExpenseDay(value), bar);
    button->setObjectName(QString::fromLatin1(key));
    setButtonKind(button, ButtonKind::text);
    setInk(button, value.isEmpty() ? ColorRole::secondaryText : ColorRole::primary);
    flow->addWidget(button);
    return button;
  };
  QPushButton *fromButton = dateButton(from, ExpensesText::fromDate, "expenses-date-from");
  // bar is the connection's context object, so the action is disconnected when the bar is
  // destroyed.
  QObject::connect(fromButton, &QPushButton::clicked, bar, actions.pickFrom);
  flow->addWidget(new KitLabel(QStringLiteral("–"), TextRole::body, bar));
  QPushButton *toButton = dateButton(to, ExpensesText::toDate, "expenses-date-to");
  QObject::connect(toButton, &QPushButton::clicked, bar, actions.pickTo);
  // Reset appears only when at least one end of the range is set.
  if (!from.isEmpty() || !to.isEmpty()) {
    auto *reset = new QPushButton(state.bilingual(ExpensesText::reset), bar);
    reset->setObjectName(QStringLiteral("expenses-date-reset"));
    setButtonKind(reset, ButtonKind::text);
    QObject::connect(reset, &QPushButton::clicked, bar, actions.reset);
    flow->addWidget(reset);
  }
  return bar;
}

} // namespace kordal
