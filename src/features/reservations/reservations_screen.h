#pragma once
// The reservations page: the restaurant's table bookings as a table on wide windows and cards
// on narrow ones, searched, filtered by status and exported as CSV; a booking is confirmed or
// cancelled in two clicks, taken and edited in the reservation form, and deleted.

#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_guarded_list_screen.h"

#include <QCoroTask>
#include <QMap>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;

// The status's label in the state's language.
QString reservationStatusLabel(const AppState &state, const QString &status);
// The six columns of the list, also those of the export.
QList<AdminColumn> reservationColumns(AppState &state, const QMap<qint64, QString> &tableLabels);
// The CSV of the rows: title "Reservations", the six column labels, AdminColumn::text cells,
// the filter line.
QString reservationsCsv(AppState &state, const Json &rows, const QString &filter,
                        const QMap<qint64, QString> &tableLabels);
// The texts of that CSV in the language shown, read where the state lives.
struct ReservationsCsvTexts {
  QString title, summary;
  QStringList columns; // the six labels
  QString notAvailable, notAssigned, tableWord;
  bool bengali = false; // the statuses' language
};
ReservationsCsvTexts reservationsCsvTexts(const AppState &state);
// The same CSV with those texts; safe on any thread.
QString reservationsCsv(const ReservationsCsvTexts &texts, const Json &rows, const QString &filter,
                        const QMap<qint64, QString> &tableLabels);

class ReservationsScreen : public GuardedListScreen {
  Q_OBJECT
public:
  explicit ReservationsScreen(AppState &state, QWidget *parent = nullptr);
  ~ReservationsScreen() override;

  const Json &reservations() const { return rows(); }
  const Json &tables() const { return _tables; }
  const Json &branches() const { return _branches; }
  const QString &statusFilter() const { return _statusFilter; }
  void setStatusFilter(const QString &filter);
  // The loaded rows the status filter keeps, in loaded order.
  Json visibleRows() const;

  // Confirm and Cancel as the status allows, then Edit and Delete.
  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;

  QCoro::Task<> _export() override;
  QCoro::Task<bool> openForm(std::optional<Json> editing) override;
  // Asks, then sends the status.
  QCoro::Task<> _changeStatus(Json row, QString status);
  // The PUT of the status, then "Status updated · <guest> · <status>" after the reload.
  QCoro::Task<> _putStatus(Json row, QString status);

private:
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  PageHeader::Fields _headerTexts() override;
  Json _tableInputs() const override;
  void _setTableFields() override;
  QList<QWidget *> _strips(ListPage::StripPlace place) override;
  Json _stripInputs() const override;

  Json _tables = Json::array();
  Json _branches = Json::array();
  QString _statusFilter = QStringLiteral("all");
};

} // namespace kordal
