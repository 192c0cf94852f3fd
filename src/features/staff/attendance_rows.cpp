/*
 * Builds the table columns and the narrow-screen card used to show attendance data. rosterColumns,
 * employeeColumns and recordColumns each return a list of AdminColumn: value yields the Json used
 * as the column's text, and for sortable columns for ordering, while cell builds the widget drawn
 * in the table. attendanceExportColumns gives fixed English headers and plain text, with empty
 * strings where the screens show a dash. AttendanceScreen::_recordCard lays out one row as a card
 * with the name, a subtitle, a status badge, check-in, check-out and worked lines, and the actions
 * passed in. The column lambdas keep a pointer to AppState, so the state must outlive the returned
 * columns.
 */
#include "features/staff/attendance_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "features/reports/model/report_periods.h"
#include "features/staff/attendance_screen_parts.h"
#include "features/staff/attendance_sheet.h"
#include "features/staff/attendance_texts.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_fields.h"
#include "features/staff/staff_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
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

// A row counts as checked in exactly when attendanceCheckIn yields a time.
bool hasCheckIn(const Json &row) { return staff::attendanceCheckIn(row).has_value(); }

// A missing time renders as an em dash; a present one goes through clockText.
QString clockOrDash(const std::optional<QString> &time) {
  return time ? staff::clockText(*time) : QStringLiteral("—");
}

// Empty only when the row has no work-minutes field; any value present is coerced to a double by
// looseDouble.
std::optional<double> workedMinutes(const Json &row) {
  const auto minutes = staff::attendanceWorkMinutes(row);
  if (!minutes) return std::nullopt;
  return looseDouble(*minutes);
}

QString workedOrDash(const Json &row) {
  const auto minutes = workedMinutes(row);
  return minutes ? staff::workedText(*minutes) : QStringLiteral("—");
}

// Maps the row's status code to both its label and its tone through the same attendanceStatusTones
// table that the status column uses, so badges and cells agree.
QWidget *statusBadge(const AppState &state, const Json &row, QWidget *parent = nullptr) {
  const QString status = staff::attendanceStatusOf(row);
  return new StatusBadge(staff::attendanceStatusLabel(state, status),
                         staff::staffTone(staff::toneOf(staff::attendanceStatusTones(), status)),
                         BadgeSize::sm, true, parent);
}

// The display name in semi-bold over the user type's label, when the record has one.
QWidget *employeeCell(const AppState &state, const Json &row) {
  auto *box = new QWidget;
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xxs);
  column->addWidget(staff::textLine(attendancePersonName(state, row), TextSize::bodyMedium, 600,
                                    ColorRole::onSurface, box));
  // The second line appears only when the record has a user type; otherwise the cell shows just
  // the name.
  if (const auto type = staff::attendanceUserType(row))
    column->addWidget(staff::textLine(staff::userTypeLabel(state, type), TextSize::labelSmall, 400,
                                      ColorRole::secondaryText, box));
  return box;
}

// Right-aligned, so figures in numeric columns line up on their last digit.
QWidget *numericCell(const QString &text) {
  KitLabel *label = staff::textLine(text, TextSize::bodyMedium, 400, ColorRole::onSurface);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// The value lambda stores the text as a Json string (UTF-8 via toStdString). A column built this
// way therefore compares strings: a dash or a formatted duration, not a number.
AdminColumn textColumn(const QString &key, const QString &label,
                       std::function<QString(const Json &)> text) {
  AdminColumn column;
  column.key = key;
  column.label = label;
  column.value = [text](const Json &row) { return Json(text(row).toStdString()); };
  return column;
}

// A by-employee row's name, or "Unknown employee".
QString personName(const AppState &state, const Json &row) {
  // By-employee rows carry the name under "name", unlike record rows, which are read through
  // attendanceUserName. A blank or whitespace-only name becomes the unknownEmployee text.
  const QString name = jsonText(jsonAt(row, "name")).trimmed();
  return name.isEmpty() ? state.bilingual(AttendanceText::unknownEmployee) : name;
}

// A by-employee figure under its camelCase key, else its snake_case one.
Json personFigure(const Json &row, const char *camel, const char *snake) {
  // The camelCase value wins when present and non-null; a missing or null one falls back to the
  // snake_case key, and if both are missing the result is null Json. For example, {"days_present":
  // 3} with camel "daysPresent" yields 3.
  const Json value = row.value(camel, Json());
  return value.is_null() ? row.value(snake, Json()) : value;
}

} // namespace

// Trims first, so a name of only spaces also falls back to unknownEmployee.
QString attendancePersonName(const AppState &state, const Json &row) {
  const QString name = staff::attendanceUserName(row).trimmed();
  return name.isEmpty() ? state.bilingual(AttendanceText::unknownEmployee) : name;
}

QList<AdminColumn> rosterColumns(AppState &state) {
  // A pointer is captured rather than the reference, keeping the lambdas copyable; it must stay
  // valid as long as the columns are used.
  AppState *s = &state;
  QList<AdminColumn> columns;
  AdminColumn employee =
      textColumn(QStringLiteral("employee"), state.bilingual(AttendanceText::employee),
                 [s](const Json &row) { return attendancePersonName(*s, row); });
  // The value keeps only the name for text and sorting, while the cell adds the user type line
  // beneath it.
  employee.cell = [s](const Json &row) { return employeeCell(*s, row); };
  employee.flex = 2;
  columns << employee;
  columns << textColumn(QStringLiteral("checkIn"), state.bilingual(AttendanceText::checkIn),
                        [](const Json &row) { return clockOrDash(staff::attendanceCheckIn(row)); });
  // Three cases: a check-out time shows that time; checked in with no check-out shows the working
  // text; neither shows a dash.
  auto outText = [s](const Json &row) {
    if (const auto out = staff::attendanceCheckOut(row)) return staff::clockText(*out);
    return hasCheckIn(row) ? s->bilingual(AttendanceText::working) : QStringLiteral("—");
  };
  AdminColumn out =
      textColumn(QStringLiteral("checkOut"), state.bilingual(AttendanceText::checkOut), outText);
  // Same cases as outText, but a shift still in progress is drawn as an info-toned badge instead
  // of plain text.
  out.cell = [s, outText](const Json &row) -> QWidget * {
    if (!staff::attendanceCheckOut(row) && hasCheckIn(row))
      return staff::toneBadge(s->bilingual(AttendanceText::working), StatusTone::info, true);
    return staff::textLine(outText(row), TextSize::bodyMedium, 400, ColorRole::onSurface);
  };
  columns << out;
  AdminColumn worked =
      textColumn(QStringLiteral("worked"), state.bilingual(AttendanceText::worked), workedOrDash);
  // This worked value is text, either a dash or the formatted duration, and the column is not
  // marked sortable.
  worked.cell = [](const Json &row) { return numericCell(workedOrDash(row)); };
  worked.numeric = true;
  columns << worked;
  AdminColumn status = textColumn(
      QStringLiteral("status"), state.bilingual(AttendanceText::status), [s](const Json &row) {
        return staff::attendanceStatusLabel(*s, staff::attendanceStatusOf(row));
      });
  // Draws the same label as the value, as a badge toned by the status code.
  status.cell = [s](const Json &row) -> QWidget * {
    const QString code = staff::attendanceStatusOf(row);
    return staff::toneBadge(staff::attendanceStatusLabel(*s, code),
                            staff::staffTone(staff::toneOf(staff::attendanceStatusTones(), code)));
  };
  columns << status;
  return columns;
}

QList<AdminColumn> employeeColumns(AppState &state) {
  AppState *s = &state;
  QList<AdminColumn> columns;
  AdminColumn name = textColumn(QStringLiteral("name"), state.bilingual(AttendanceText::name),
                                [s](const Json &row) { return personName(*s, row); });
  name.cell = [s](const Json &row) -> QWidget * {
    return staff::textLine(personName(*s, row), TextSize::bodyMedium, 600, ColorRole::onSurface);
  };
  name.flex = 2;
  columns << name;
  // Yields a type only for a non-empty string, so a missing, numeric or empty "type" shows a dash
  // in both value and cell.
  auto typeOf = [](const Json &row) -> std::optional<QString> {
    const Json type = row.value("type", Json());
    if (!type.is_string() || type.get_ref<const std::string &>().empty()) return std::nullopt;
    return QString::fromStdString(type.get<std::string>());
  };
  AdminColumn type = textColumn(
      QStringLiteral("type"), state.bilingual(AttendanceText::type), [s, typeOf](const Json &row) {
        const auto code = typeOf(row);
        return code ? staff::userTypeLabel(*s, code) : QStringLiteral("—");
      });
  type.cell = [s, typeOf](const Json &row) -> QWidget * {
    const auto code = typeOf(row);
    if (!code) return staff::mutedCellText(QStringLiteral("—"));
    return staff::toneBadge(staff::userTypeLabel(*s, code),
                            staff::staffTone(staff::toneOf(staff::userTypeTones(), *code)), false);
  };
  columns << type;
  // Builds a numeric count column. Its value is a double so ordering is numeric, and its cell
  // formats the raw figure with countText.
  auto count = [](const char *key, const char *camel, const char *snake, const QString &label) {
    AdminColumn column;
    column.key = QString::fromLatin1(key);
    column.label = label;
    column.value = [camel, snake](const Json &row) {
      return Json(static_cast<double>(looseDouble(personFigure(row, camel, snake))));
    };
    column.cell = [camel, snake](const Json &row) {
      return numericCell(staff::countText(personFigure(row, camel, snake)));
    };
    column.numeric = true;
    return column;
  };
  columns << count("daysPresent", "daysPresent", "days_present",
                   state.bilingual(AttendanceText::daysPresent));
  columns << count("lateDays", "lateDays", "late_days", state.bilingual(AttendanceText::lateDays));
  // Reads total minutes under either key and formats them as worked time; value and cell share
  // this text.
  auto hours = [](const Json &row) {
    return staff::workedText(looseDouble(personFigure(row, "totalMinutes", "total_minutes")));
  };
  AdminColumn total =
      textColumn(QStringLiteral("totalHours"), state.bilingual(AttendanceText::totalHours), hours);
  total.cell = [hours](const Json &row) { return numericCell(hours(row)); };
  total.numeric = true;
  columns << total;
  return columns;
}

QList<AdminColumn> recordColumns(AppState &state) {
  AppState *s = &state;
  QList<AdminColumn> columns;
  AdminColumn date = textColumn(QStringLiteral("date"), state.bilingual(AttendanceText::date),
                                [](const Json &row) { return staff::attendanceDate(row); });
  date.cell = [](const Json &row) -> QWidget * {
    return staff::textLine(staff::dayText(staff::attendanceDate(row)), TextSize::bodyMedium, 400,
                           ColorRole::onSurface);
  };
  date.sortable = true;
  columns << date;
  AdminColumn employee =
      textColumn(QStringLiteral("employee"), state.bilingual(AttendanceText::employee),
                 [](const Json &row) { return staff::attendanceUserName(row); });
  employee.cell = [s](const Json &row) { return employeeCell(*s, row); };
  employee.sortable = true;
  employee.flex = 2;
  columns << employee;
  AdminColumn branch =
      textColumn(QStringLiteral("branch"), state.bilingual(AttendanceText::branch),
                 [](const Json &row) { return staff::attendanceBranch(row).value_or(QString()); });
  branch.cell = [](const Json &row) {
    return staff::mutedCellText(staff::attendanceBranch(row).value_or(QStringLiteral("—")));
  };
  columns << branch;
  columns << textColumn(QStringLiteral("in"), state.bilingual(AttendanceText::in),
                        [](const Json &row) { return clockOrDash(staff::attendanceCheckIn(row)); });
  columns << textColumn(
      QStringLiteral("out"), state.bilingual(AttendanceText::out),
      [](const Json &row) { return clockOrDash(staff::attendanceCheckOut(row)); });
  // Built by hand so its value is a number, or null when minutes are absent, which keeps sorting
  // by worked time numeric, unlike the roster's text value.
  AdminColumn worked;
  worked.key = QStringLiteral("worked");
  worked.label = state.bilingual(AttendanceText::worked);
  worked.value = [](const Json &row) {
    const auto minutes = staff::attendanceWorkMinutes(row);
    return minutes ? Json(static_cast<double>(looseDouble(*minutes))) : Json();
  };
  worked.cell = [](const Json &row) { return numericCell(workedOrDash(row)); };
  worked.sortable = true;
  worked.numeric = true;
  columns << worked;
  // Reuses the roster's status column, which relies on status being the last column appended in
  // rosterColumns; reordering there changes what lands here. It builds the whole roster list to
  // take that one column.
  AdminColumn status = rosterColumns(state).last();
  columns << status;
  return columns;
}

QList<AdminColumn> attendanceExportColumns(AppState &state) {
  // Looks up the StaffWords for this state and delegates to the overload below.
  return attendanceExportColumns(staff::StaffWords::of(state));
}

// Headers are fixed English literals whatever the display language, and absent values are empty
// strings rather than dashes. Labels come through words, so type and status follow the chosen
// wording.
QList<AdminColumn> attendanceExportColumns(const staff::StaffWords &words) {
  QList<AdminColumn> columns;
  columns << textColumn(QStringLiteral("date"), QStringLiteral("Date"),
                        [](const Json &row) { return staff::attendanceDate(row).trimmed(); });
  columns << textColumn(QStringLiteral("employee"), QStringLiteral("Employee"),
                        [](const Json &row) { return staff::attendanceDisplayName(row); });
  // A row without a user type exports an empty cell, not a label.
  columns << textColumn(QStringLiteral("type"), QStringLiteral("Type"), [words](const Json &row) {
    const auto type = staff::attendanceUserType(row);
    return type ? words(staff::userTypeLabel(type)) : QString();
  });
  columns << textColumn(QStringLiteral("branch"), QStringLiteral("Branch"), [](const Json &row) {
    return staff::attendanceBranch(row).value_or(QString());
  });
  columns << textColumn(QStringLiteral("checkIn"), QStringLiteral("Check In"), [](const Json &row) {
    const auto in = staff::attendanceCheckIn(row);
    return in ? staff::clockText(*in) : QString();
  });
  // Unlike the screen columns, an open shift exports an empty check-out with no working text.
  columns << textColumn(QStringLiteral("checkOut"), QStringLiteral("Check Out"),
                        [](const Json &row) {
                          const auto out = staff::attendanceCheckOut(row);
                          return out ? staff::clockText(*out) : QString();
                        });
  columns << textColumn(QStringLiteral("worked"), QStringLiteral("Worked"), [](const Json &row) {
    const auto minutes = workedMinutes(row);
    return minutes ? staff::workedText(*minutes) : QString();
  });
  columns << textColumn(
      QStringLiteral("status"), QStringLiteral("Status"), [words](const Json &row) {
        return words(staff::attendanceStatusLabel(staff::attendanceStatusOf(row)));
      });
  return columns;
}

QWidget *AttendanceScreen::_recordCard(const Json &row, const QList<QWidget *> &actions,
                                       bool roster) {
  const auto [card, column, top] = staff::staffRowCardParts();
  auto *names = new QVBoxLayout;
  names->setSpacing(Spacing::xxs);
  names->addWidget(staff::textLine(attendancePersonName(_state, row), TextSize::bodyLarge, 700,
                                   ColorRole::onSurface, card));
  // Roster cards show the user type label under the name; record cards show the formatted date
  // instead.
  const QString subtitle = roster ? staff::userTypeLabel(_state, staff::attendanceUserType(row))
                                  : staff::dayText(staff::attendanceDate(row));
  names->addWidget(
      staff::textLine(subtitle, TextSize::bodySmall, 400, ColorRole::secondaryText, card));
  top->addLayout(names, 1);
  top->addWidget(statusBadge(_state, row, card), 0, Qt::AlignTop);
  column->addLayout(top);

  auto *metaBox = new QWidget(card);
  auto *meta = new FlowLayout(metaBox, Spacing::lg, Spacing::xs);
  meta->setContentsMargins(0, 0, 0, 0);
  // The same three check-out cases as the roster column, repeated here for the card's meta line.
  QString outText = QStringLiteral("—");
  if (const auto out = staff::attendanceCheckOut(row))
    outText = staff::clockText(*out);
  else if (hasCheckIn(row))
    outText = _state.bilingual(AttendanceText::working);
  // Icons mark the three lines in order: check for check-in, close for check-out, clock for worked
  // time.
  meta->addWidget(metaLine(kitIcon(KitIcon::check, ColorRole::secondaryText),
                           clockOrDash(staff::attendanceCheckIn(row)), metaBox));
  meta->addWidget(metaLine(kitIcon(KitIcon::close, ColorRole::secondaryText), outText, metaBox));
  meta->addWidget(
      metaLine(kitIcon(KitIcon::clock, ColorRole::secondaryText), workedOrDash(row), metaBox));
  column->addWidget(metaBox);

  // The given actions are appended under the meta lines by addCardActions; an empty list adds only
  // what that helper adds for none.
  addCardActions(column, card, actions);
  return card;
}

} // namespace kordal
