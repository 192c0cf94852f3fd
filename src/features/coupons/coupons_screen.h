#pragma once
// The coupons page: the restaurant's promo codes as a table on wide windows and cards on narrow
// ones, searched and exported as CSV; a coupon is added and edited in the coupon form and
// deleted after a confirmation; the checker under the list tests a code on the server.

#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_list_screen.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;
class CouponChecker;

// The six columns of the list, also the first six of the export.
QList<AdminColumn> couponColumns(AppState &state);
// The CSV of the rows: title "Coupons", the six columns, then Starts at and Expires at.
QString couponsCsv(AppState &state, const Json &rows);

class CouponsScreen : public ListScreen {
  Q_OBJECT
public:
  explicit CouponsScreen(AppState &state, QWidget *parent = nullptr);
  ~CouponsScreen() override;

  CouponChecker *checker() const { return _checker; }

  std::optional<QString> writeBlock(const QString &method) const override;

  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  QCoro::Task<> _export() override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;

private:
  QCoro::Task<ListRead> _read() override;
  PageHeader::Fields _headerTexts() override;
  Json _headerInputs() const override;
  void _setTableFields() override;

  CouponChecker *_checker = nullptr;
};

} // namespace kordal
