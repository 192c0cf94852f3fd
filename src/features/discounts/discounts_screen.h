#pragma once
// The scheduled discounts page: the restaurant's automatic percentage discounts as a table on
// wide windows and cards on narrow ones, filtered by status, searched and exported as CSV; a
// discount is switched on or off, edited in the discount form and deleted after a confirmation.

#include "core/json.h"
#include "features/discounts/model/discounts_model.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_list_screen.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;

// The five columns of the list, also those of the export.
QList<AdminColumn> discountColumns(AppState &state);
// The CSV of the rows: title "Scheduled discounts", the five columns, the filter line.
QString discountsCsv(AppState &state, const Json &rows, const QString &filter);

class DiscountCampaignsScreen : public ListScreen {
  Q_OBJECT
public:
  explicit DiscountCampaignsScreen(AppState &state, QWidget *parent = nullptr);
  ~DiscountCampaignsScreen() override;

  const Json &categoryRows() const { return _categoryRows; }
  const Json &menuItemRows() const { return _menuItemRows; }
  // The rows the status filter keeps, in load order.
  Json filteredRows() const;
  const QString &statusFilter() const { return _status; }
  void setStatusFilter(const QString &status);

  std::optional<QString> writeBlock(const QString &method) const override;

  QList<DiscountOption> _menuOptions() const;
  QList<DiscountOption> _categoryOptions() const;
  // The switch on or off, then Edit and Delete.
  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;

  QCoro::Task<> _export() override;
  // Sends the loaded record back with "isActive" turned over, then reloads.
  QCoro::Task<> _toggle(Json row);
  QCoro::Task<> _openForm(std::optional<Json> editing) override;

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  bool _mayCreate() const override;
  bool _mayEdit() const override;
  bool _mayDelete() const override;
  PageHeader::Fields _headerTexts() override;
  Json _tableInputs() const override;
  void _setTableFields() override;

  Json _categoryRows = Json::array();
  Json _menuItemRows = Json::array();
  QString _status = QStringLiteral("all");
};

} // namespace kordal
