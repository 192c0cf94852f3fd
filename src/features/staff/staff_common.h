#pragma once
// What every staff page shares on top of the staff model: the write guard, the bilingual labels,
// the table cells (badge, muted text, initials avatar) and the CSV builder.

#include "core/json.h"
#include "core/operation_key.h"
#include "features/staff/model/staff_model.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_screen.h"
#include "ui/ui_messages.h"
#include "ui/ui_theme.h"

#include <QCoroTask>

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace kordal {

class AppState;
struct BilingualText;
class KitLabel;
class StatCard;
enum class KitIcon;

// A row's outlined card on narrow windows, at the cards' radius (Radius::md).
class StaffRowCard : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent *event) override;
};

namespace staff {

// Why a staff change must not be made now: the public demo's refusal, else (with a permission)
// the missing permission's text, else none.
std::optional<QString> staffWriteBlock(const AppState &state, const QString &method,
                                       const QString &path,
                                       const std::optional<QString> &permission = std::nullopt);

// The state's language, taken for texts made off the GUI thread (an export's CSV).
struct StaffWords {
  bool bengali = false;
  static StaffWords of(const AppState &state);
  QString operator()(const BilingualText &text) const;
  QString operator()(const OrderLabel &label) const;
};

// The labels in the state's language.
QString attendanceStatusLabel(const AppState &state, const QString &status);
QString userTypeLabel(const AppState &state, const std::optional<QString> &type);
QString leaveStatusLabel(const AppState &state, const QString &status);

StatusTone staffTone(OrderTone tone);

// A small badge with the label and tone, at the start of its cell.
QWidget *toneBadge(const QString &label, StatusTone tone, bool dot = true);
// The text on one line in the muted colour, cut with "…".
QWidget *mutedCellText(const QString &text);
// A round badge of the diameter with the name's initials in the primary colour; textPixels, when
// given, is the initials' size instead of 0.34 × the diameter.
QWidget *initialsAvatar(const QString &name, int size, std::optional<int> textPixels = {});

// A line of outside text at the pixel size and weight in the colour, as high as one line.
KitLabel *textLine(const QString &text, double pixels, int weight, ColorRole ink,
                   QWidget *parent = nullptr);
// "<start> → <end>" of a leave application.
QString leaveDatesText(const Json &row);
// The leave applications' "Dates" (the dates on one line) and "Days" (right-aligned) columns.
AdminColumn leaveDatesColumn(const StaffWords &words);
AdminColumn leaveDaysColumn(const StaffWords &words);
// A list row's card (as rowCardParts) at the large padding all round, its column 10 apart.
RowCardParts staffRowCardParts();
// A form body's column on body: no margins, no spacing.
QVBoxLayout *formBodyColumn(QWidget *body);
// An empty part of the column with no margins, filled later (an error, a summary).
QVBoxLayout *formBodySlot(QVBoxLayout *column);
// A leave card: its column, its top line and the texts at the top line's start, the title first
// in bold; the caller fills the rest and adds the top line to the column.
struct LeaveCardParts {
  StaffRowCard *card;
  QVBoxLayout *column;
  QHBoxLayout *top;
  QVBoxLayout *texts;
};
LeaveCardParts leaveCardParts(const QString &title);
// A leave application's status as a small badge in its tone, for the row cards.
QWidget *leaveStatusBadge(const AppState &state, const Json &row, QWidget *parent = nullptr);
// The applications' "Status" column: the status's badge in its tone.
AdminColumn leaveStatusColumn(const StaffWords &words);

// A figure card keyed key: the label, the value ("—" while waiting), the icon and the tone.
StatCard *figureCard(const AppState &state, const BilingualText &label, const QString &value,
                     std::optional<KitIcon> icon, StatusTone tone, const char *key, bool waiting);

// A record sheet's frame: the titles, "Update" when editing else "Save", the body, the write's
// method (PUT when editing, else POST) and path, and the page's refusal as its lock.
FormSheet::Params recordSheetParams(AppState &state, const QString &title, const QString &subtitle,
                                    QWidget *body, bool editing, const QString &path,
                                    std::optional<QString> lockedMessage);

// A record sheet's write under the sheet's key: PUT when editing, else POST. A failure's text
// goes to the message area and the answer is false.
QCoro::Task<bool> sendRecordWrite(AppState &state, Messenger messenger, QString path, Json payload,
                                  bool editing, OperationKey key);

// A staff sheet's save step (saveRecordSheet): the Delete keyed deleteKey when onDelete is
// given, disabled with deleteBlock as its tooltip; then the sheet with the focus on focus.
// True when it saved; onLateSuccess runs when a save ends after the sheet was dismissed.
QCoro::Task<bool> saveStaffSheet(QWidget *context, FormSheet::Params params, const AppState &state,
                                 QWidget *focus, FormDeleteButton::OnDelete onDelete,
                                 QString deleteKey, std::optional<QString> deleteBlock,
                                 std::function<void()> onLateSuccess);

// The CSV of the rows under the columns: title, the period as subtitle, the filter line.
QString staffCsv(const AppState &state, const QList<AdminColumn> &columns, const Json &rows,
                 const QString &title, const QString &filter = {}, const QString &period = {});
QString staffCsv(const StaffWords &words, const QList<AdminColumn> &columns, const Json &rows,
                 const QString &title, const QString &filter = {}, const QString &period = {});

} // namespace staff
} // namespace kordal
