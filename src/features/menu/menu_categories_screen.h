#pragma once
// The menu's categories: a list page with each category's image, slug, item count, sort order
// and status; the form sheet to add and edit one (with its image); the delete that moves a
// category's items elsewhere; the authoring page for quick creation; the CSV export.

#include "core/json.h"
#include "ui/ui_list_screen.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;

class CategoriesScreen : public ListScreen {
  Q_OBJECT
public:
  explicit CategoriesScreen(AppState &state, QWidget *parent = nullptr);
  ~CategoriesScreen() override;

  const Json &categories() const { return rows(); }
  const Json &items() const { return _items; }

  // Reads both lists; a failed items read leaves the counts at 0.
  QCoro::Task<> load() { return _load(); }
  // The form sheet for a new category (no row) or the row; reloads after a save.
  QCoro::Task<> openForm(std::optional<Json> row) { return _openForm(std::move(row)); }
  // The delete flow of the row: a confirmation, or the move dialog when it has items.
  QCoro::Task<> deleteRow(Json row);
  // Pushes the authoring page and reloads when it closes.
  QCoro::Task<> openQuickAdd();
  QCoro::Task<> exportCsv() { return _export(); }

  std::optional<QString> writeBlock(const QString &method) const override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  QCoro::Task<> _export() override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  QCoro::Task<bool> _confirmDelete(Json row) override;

private:
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  PageHeader::Fields _headerTexts() override;
  Json _headerInputs() const override;
  QList<QWidget *> _headerActions() override;
  void _setTableFields() override;

  Json _items = Json::array();
};

} // namespace kordal
