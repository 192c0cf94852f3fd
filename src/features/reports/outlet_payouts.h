#pragma once
// The two row actions of the outlet settlement report: "Settle" records a payout between two
// outlets through a form sheet, "Delete" removes a recorded one after a confirmation. Both
// complete with true when the server changed, so the report reloads; a payout saved after its
// sheet was dismissed reloads the report page that opened it.

#include "core/json.h"

#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kordal {

class AppState;

// The sheet for a pair row ("fromBranchId", "toBranchId", "fromName", "toName",
// "outstanding"); endDate is the report's last day ("yyyy-MM-dd"), the first through date.
QCoro::Task<bool> showPayoutSheet(QWidget *page, Json pair, AppState &state,
                                  std::optional<QString> endDate);
// Asks, then sends DELETE /api/tenant/outlet-settlements/<id> for a history row.
QCoro::Task<bool> confirmDeletePayout(QWidget *page, Json payout, AppState &state);

namespace detail {

// The payout sheet's body: the error, the outstanding line, the amount, the through date and
// the note.
class PayoutBody : public QWidget {
  Q_OBJECT
public:
  PayoutBody(AppState &state, double outstanding, std::optional<QDate> through,
             QWidget *parent = nullptr);

  QLineEdit *amountField() const { return _amount; }
  QString amountText() const;
  QString noteText() const;
  const std::optional<QDate> &through() const { return _through; }
  void setThrough(std::optional<QDate> through);
  const std::optional<QString> &error() const { return _error; }
  void setError(std::optional<QString> error);

  QCoro::Task<> _pickThrough();

private:
  void _update();

  AppState &_state;
  std::optional<QDate> _through;
  std::optional<QString> _error;
  QLabel *_errorBox = nullptr;
  QLineEdit *_amount = nullptr;
  QPushButton *_throughButton = nullptr;
  QToolButton *_clear = nullptr;
  QPlainTextEdit *_note = nullptr;
};

} // namespace detail

} // namespace kordal
