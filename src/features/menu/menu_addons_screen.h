#pragma once
// The menu's add-ons: a list page with each add-on's description, price and status, filtered by
// status; the form sheet to add and edit one; the delete after a confirmation; the CSV export of
// the rows the filter shows.

#include "ui/ui_list_screen.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace kordal {

class AddonsScreen : public ListScreen {
  Q_OBJECT
public:
  explicit AddonsScreen(AppState &state, QWidget *parent = nullptr);
  ~AddonsScreen() override;

  // The rows the status filter lets through.
  Json visibleRows() const;
  const QString &status() const { return _status; }
  void setStatus(const QString &status);

  QCoro::Task<> load() { return _load(); }
  QCoro::Task<> openForm(std::optional<Json> row) { return _openForm(std::move(row)); }
  QCoro::Task<> deleteRow(Json row);
  QCoro::Task<> exportCsv() { return _export(); }

  std::optional<QString> writeBlock(const QString &method) const override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  QCoro::Task<bool> _delete(Json row) override;
  QCoro::Task<> _export() override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;

private:
  QCoro::Task<ListRead> _read() override;
  bool _mayCreate() const override;
  bool _mayEdit() const override;
  bool _mayDelete() const override;
  PageHeader::Fields _headerTexts() override;
  Json _headerInputs() const override;
  void _setTableFields() override;
  Json _tableInputs() const override;

  QString _status = QStringLiteral("all");
};

} // namespace kordal
