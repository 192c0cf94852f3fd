#pragma once
// The customer directory: three figures over the customers as a table on wide windows and
// cards on narrow ones, searched, exported as CSV, deleted one by one or in bulk; leads to the
// customer form, the CSV import and each customer's profile.

#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_list_screen.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

namespace kordal {

class AppState;
class CustomerFigureGrid;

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

class CustomersScreen : public ListScreen {
  Q_OBJECT
public:
  explicit CustomersScreen(AppState &state, QWidget *parent = nullptr);
  ~CustomersScreen() override;

  CustomerFigureGrid *figures() const { return _figures; }

  std::optional<QString> customersWriteBlock(const QString &method, const QString &path,
                                             const std::optional<QString> &permission = {}) const;
  std::optional<QString> writeBlock(const QString &method) const override;

  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  QWidget *_customerCard(const Json &row, const QList<QWidget *> &actions) {
    return _card(row, actions);
  }

  QCoro::Task<> _export() override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  QCoro::Task<> _openDetail(Json row);
  QCoro::Task<> _openImport();
  // Every "Add customer" control and the Import action: the refusal in a message bar, else go.
  void addCustomer() { _add(); }
  void importCustomers();

private:
  QCoro::Task<ListRead> _read() override;
  std::function<Keep()> _takeOnWorker(Json &reply) override;
  std::optional<BulkDelete> _bulkDelete() const override;
  PageHeader::Fields _headerTexts() override;
  Json _headerInputs() const override;
  QList<QWidget *> _headerActions() override;
  bool _mayExport() const override;
  void _setTableFields() override;
  QWidget *_buildFigures();

  CustomerTally _tally; // of rows()
  CustomerFigureGrid *_figures = nullptr;
  Json _figuresShown;
};

} // namespace kordal
