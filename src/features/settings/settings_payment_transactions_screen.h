#pragma once
// The money movements of the payment methods, for one method (with its totals) or for all,
// filtered by type and exported as CSV; and the sheet that records a transfer between two
// methods.

#include "app_state/app_state.h"
#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_list_screen.h"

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

class FormSelect;

// The columns of the list; "Method" only for all methods (no method row).
QList<AdminColumn> transactionColumns(AppState &state, bool allMethods);

// What the export reads of the app, taken before it is made off the GUI thread.
struct TransactionsCsvTexts {
  bool bengali = false;
  bool allMethods = false;
  // The type's label when filtered, else none.
  std::optional<QString> filter;
  QString title, summary, date, method, type, description, notes, fee, amount;
};
TransactionsCsvTexts transactionsCsvTexts(const AppState &state, bool allMethods,
                                          const QString &filter);
// The export: title "Transactions", an empty subtitle, the type's label as the filter line
// when filtered, one sheet of the rows.
QString transactionsCsv(const TransactionsCsvTexts &texts, std::vector<Json> rows);
QString transactionsCsv(AppState &state, const std::vector<Json> &rows, bool allMethods,
                        const QString &filter);

class PaymentTransactionsScreen : public ListScreen {
  Q_OBJECT
public:
  PaymentTransactionsScreen(AppState &state, std::optional<Json> method = std::nullopt,
                            QWidget *parent = nullptr);
  ~PaymentTransactionsScreen() override;
  // The page for all methods.
  static QWidget *route(AppState &state);

  const QString &filter() const { return _filter; }
  // The filter's change: the new value, then a load.
  void setFilter(const QString &filter);

  // The list is read only.
  std::optional<QString> writeBlock(const QString &method) const override;
  QCoro::Task<> _export() override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;

private:
  std::optional<qint64> _methodId() const;
  // The method's totals in three figures.
  QWidget *_totals();
  bool _mayCreate() const override { return false; }
  bool _mayEdit() const override { return false; }
  bool _mayDelete() const override { return false; }
  QCoro::Task<ListRead> _read() override;
  PageHeader::Fields _headerTexts() override;
  void _setTableFields() override;
  Json _tableInputs() const override;
  // The offline notice.
  QList<QWidget *> _strips(ListPage::StripPlace place) override;
  Json _stripInputs() const override;

  std::optional<Json> _method;
  QString _filter = QStringLiteral("all");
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
