#pragma once
// The customer directory: three figures over the customers as a table on wide windows and
// cards on narrow ones, searched, exported as CSV, deleted one by one or in bulk; leads to the
// customer form, the CSV import and each customer's profile.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

namespace kordal {

class AdminDataTable;
class AppState;
struct AuthSession;
class CustomerFigureGrid;
class ListPage;

// True when a row carries an orders count or an orders sum.
bool hasOrderAggregates(const Json &rows);
// The figures over the rows: how many have an e-mail and a phone, the sum of their orders, and
// hasOrderAggregates.
struct CustomerTally {
  qint64 withEmail = 0;
  qint64 withPhone = 0;
  double spent = 0;
  bool aggregates = false;
};
CustomerTally customerTally(const Json &rows);
// The columns of the table (the last ones follow hasOrderAggregates).
QList<AdminColumn> customerColumns(AppState &state, bool aggregates);
// The CSV of the rows: title "Customers", five columns in the language in force.
QString customersCsv(AppState &state, const Json &rows);
// The texts of the customers' CSV in the language shown, read where the state lives.
struct CustomersCsvTexts {
  QString title, summary, name, phone, email, totalOrders, loyaltyPoints;
};
CustomersCsvTexts customersCsvTexts(const AppState &state);
// The CSV over rows with those texts; safe on any thread.
QString customersCsv(const CustomersCsvTexts &texts, const Json &rows);
// "customers-<yyyy-MM-dd>.csv".
QString customersExportFileName(const QDate &day);

class CustomersScreen : public QWidget {
  Q_OBJECT
public:
  explicit CustomersScreen(AppState &state, QWidget *parent = nullptr);
  ~CustomersScreen() override;

  const Json &rows() const { return *_rows; }
  const QSet<RowId> &selected() const { return _selected; }
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  bool bulkDeleting() const { return _bulkDeleting; }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  CustomerFigureGrid *figures() const { return _figures; }

  std::optional<QString> customersWriteBlock(const QString &method, const QString &path,
                                             const std::optional<QString> &permission = {}) const;

  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_customerCard(const Json &row, const QList<QWidget *> &actions);

  QCoro::Task<> _load();
  QCoro::Task<> _export();
  QCoro::Task<bool> _openForm(std::optional<Json> editing);
  QCoro::Task<> _openDetail(Json row);
  QCoro::Task<> _openImport();
  QCoro::Task<bool> _confirmDelete(Json row);
  QCoro::Task<> _bulkDelete(QList<Json> rows);
  // Every "Add customer" control and the Import action: the refusal in a message bar, else go.
  void addCustomer();
  void importCustomers();

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  QWidget *_buildFigures();
  void _setTableFields();
  bool _can(const char *permission) const;

  AppState &_state;
  // Shared with the table and an export, never copied; a new list is a new pointer.
  std::shared_ptr<const Json> _rows = std::make_shared<const Json>(Json::array());
  CustomerTally _tally; // of _rows
  QSet<RowId> _selected;
  bool _loading = true;
  bool _bulkDeleting = false;
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  CustomerFigureGrid *_figures = nullptr;
  Json _headerShown;
  Json _figuresShown;
  Json _tableShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
