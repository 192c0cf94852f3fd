#pragma once
// Every signed-in user's own leave page: a tile per leave type with the days used and left, the
// user's applications with their status and the admin's note, the leave application, the cancel
// of a pending application and the CSV export. Only the public demo is refused changes.

#include "core/json.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_list_screen.h"
#include "ui/ui_data_table_logic.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace kordal {

class AppState;

// The table's columns, also those of the export; types: idNameMap of the leave types.
QList<AdminColumn> myLeaveColumns(const staff::StaffWords &words,
                                  const QMap<qint64, QString> &types);

class MyLeaveScreen : public StaffListScreen {
  Q_OBJECT
public:
  explicit MyLeaveScreen(AppState &state, QWidget *parent = nullptr);
  ~MyLeaveScreen() override;

  const Json &applications() const { return rows(); }
  const Json &types() const { return _types; }
  const Json &balances() const { return _balances; }
  QWidget *balanceGrid() const { return _figures(); }
  // The cache key of the load: "leaves-me~" and the signed-in user's id.
  QString cacheKey() const;
  QString exportText();

  // Only the public demo refuses a write here.
  std::optional<QString> writeBlock(const QString &method) const override;

  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;

  QCoro::Task<> _export() override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  QCoro::Task<bool> _openApply();
  QCoro::Task<bool> _cancel(Json row);

private:
  // What makes the CSV from the words and rows taken now, off the GUI thread.
  std::function<QString()> _exportJob() const;
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  AddPlaces _addPlaces() const override;
  void _headerAdd() override;
  PageHeader::Fields _headerTexts() override;
  Json _headerInputs() const override;
  void _setTableFields() override;
  void _updateParts() override;
  QWidget *_buildGrid();

  Json _types = Json::array();
  Json _balances = Json::array();
  QVBoxLayout *_noticeSlot = nullptr;
  QWidget *_notice = nullptr;
  Json _noticeShown;
  Json _gridShown;
};

} // namespace kordal
