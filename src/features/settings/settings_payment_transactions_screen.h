#pragma once
// The money movements of the payment methods, for one method (with its totals) or for all,
// filtered by type and exported as CSV; and the sheet that records a transfer between two
// methods.

#include "app_state/app_state.h"
#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kordal {

class AdminDataTable;
class FormSelect;
class SettingsScaffold;

// The columns of the list; "Method" only for all methods (no method row).
QList<AdminColumn> transactionColumns(AppState &state, bool allMethods);
// The export: title "Transactions", an empty subtitle, the type's label as the filter line
// when filtered, one sheet of the rows.
QString transactionsCsv(AppState &state, const std::vector<Json> &rows, bool allMethods,
                        const QString &filter);

class PaymentTransactionsScreen : public QWidget {
  Q_OBJECT
public:
  PaymentTransactionsScreen(AppState &state, std::optional<Json> method = std::nullopt,
                            QWidget *parent = nullptr);
  // The page for all methods.
  static QWidget *route(AppState &state);

  const std::vector<Json> &rows() const { return _rows; }
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  const QString &filter() const { return _filter; }
  SettingsScaffold *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }

  QCoro::Task<> _load();
  QCoro::Task<> _export();
  // The filter's change: the new value, then a load.
  void setFilter(const QString &filter);
  QWidget *_card(const Json &row);

private:
  std::optional<qint64> _methodId() const;
  void _update();
  void _setTableFields();

  AppState &_state;
  std::optional<Json> _method;
  std::vector<Json> _rows;
  bool _loading = true;
  std::optional<QString> _error;
  QString _filter = QStringLiteral("all");
  quint64 _loadGeneration = 0;
  ScreenAction _exportAction;
  SettingsScaffold *_frame = nullptr;
  QPointer<QPushButton> _exportButton;
  AdminDataTable *_table = nullptr;
  Json _tableShown;
};

namespace detail {

// The transfer form: two selects, amount, fee, the preview line and the notes.
class TransferBody : public QWidget {
  Q_OBJECT
public:
  TransferBody(AppState &state, std::vector<Json> rows, QWidget *parent = nullptr);

  const QString &fromId() const { return _fromId; }
  const QString &toId() const { return _toId; }
  const std::optional<QString> &error() const { return _error; }
  const std::vector<Json> &rows() const { return _rows; }
  QString amountText() const;
  QString feeText() const;
  QString noteText() const;
  void setError(const std::optional<QString> &error);
  void chooseFrom(const QString &id);
  void chooseTo(const QString &id);
  // The preview's text; empty while it is hidden.
  QString previewText() const;

private:
  void _changed();

  AppState &_state;
  std::vector<Json> _rows;
  QString _fromId;
  QString _toId;
  std::optional<QString> _error;
  QLabel *_errorBox = nullptr;
  QWidget *_errorFrame = nullptr;
  FormSelect *_from = nullptr;
  QWidget *_toHost = nullptr;
  FormSelect *_to = nullptr;
  QLineEdit *_amount = nullptr;
  QLineEdit *_fee = nullptr;
  QLabel *_preview = nullptr;
  QPlainTextEdit *_note = nullptr;
};

} // namespace detail

// Opens the transfer sheet over context with the rows; true when a transfer was recorded.
// onLateSuccess runs when a transfer is recorded after the sheet was dismissed.
QCoro::Task<bool> showTransferSheet(QWidget *context, std::vector<Json> rows, AppState &state,
                                    std::function<void()> onLateSuccess = {});

} // namespace kordal
