#pragma once
// What the staff list pages share on top of the kit's list screen: the add buttons stay
// pressable while a write is refused (the header's shows the refusal in a message bar, the
// floating and the empty table's open the sheet, which carries it as its lock), the offline
// notice after the error panel, and a slot above the table for the page's figures.

#include "core/json.h"
#include "ui/ui_list_screen.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QVBoxLayout;

namespace kordal {

// One of a page's reads: the reply's key, the cache key and path, the rows it keeps.
struct StaffRead {
  const char *name;
  QString cacheKey;
  QString path;
  Json (*rows)(const Json &reply);
};
// Runs the reads at once and gathers their rows under their names. With firstDecides the
// first read's failure fails the load, the others' leave their lists empty; else every failed
// read leaves its list empty, the first failure is named and the rest is taken all the same.
QCoro::Task<ListRead> staffReadAll(AppState &state, QList<StaffRead> reads, bool firstDecides);

class StaffListScreen : public ListScreen {
  Q_OBJECT
public:
  ~StaffListScreen() override;

  // _writeBlockAt the write path.
  std::optional<QString> writeBlock(const QString &method) const override;
  // The record's form sheet (_openRecordForm).
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  // The form of a new record (none) or the row; true when it saved. The default opens none.
  virtual QCoro::Task<bool> _openRecordForm(std::optional<Json> editing);

protected:
  // permissions: the stem of "<stem>.create", "<stem>.edit" and "<stem>.delete"; none: no
  // create, edit or delete. writePath: where the list's records are written (writeBlock).
  StaffListScreen(AppState &state, Fields fields, QString permissions, QString writePath,
                  QWidget *parent = nullptr);

  // staffWriteBlock of the write to path with "<stem>.create" (POST), ".edit" (PUT) or
  // ".delete" as its permission.
  std::optional<QString> _writeBlockAt(const QString &method, const QString &path) const;

  // A record form's lock (PUT when editing, else POST, to path) and, when deletable, its
  // Delete (the confirmation) with that write's refusal.
  struct RecordForm {
    std::optional<QString> locked;
    FormDeleteButton::OnDelete onDelete;
    std::optional<QString> deleteBlock;
  };
  RecordForm _recordForm(const std::optional<Json> &editing, const QString &path, bool deletable);

  // What reads the list again while the page lives (a save ending after its sheet went).
  std::function<void()> _reloadLater();

  // Fills the list's table: the empty table's title and message, at most 560 high.
  void _showTable(AdminDataTableFields fields, const BilingualText &emptyTitle,
                  const BilingualText &emptyMessage);

  // The body: the figure slot, then the table (or the given widget under it).
  QWidget *_staffBody(QWidget *table);
  // Replaces the widget in the figure slot; null clears it.
  void _setFigures(QWidget *figures);
  QWidget *_figures() const { return _figureWidget; }

  bool _mayCreate() const override;
  bool _mayEdit() const override;
  bool _mayDelete() const override;
  AddPlaces _addPlaces() const override;
  void _add() override;
  void _headerAdd() override;
  // The offline notice after the error panel while the connection is down.
  Json _stripInputs() const override;
  QList<QWidget *> _strips(ListPage::StripPlace place) override;

private:
  QString _formName;
  QString _loadName;
  QString _permissions;
  QString _writePath;
  QVBoxLayout *_figureSlot = nullptr;
  QWidget *_figureWidget = nullptr;
};

} // namespace kordal
