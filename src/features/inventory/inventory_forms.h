#pragma once
// Pieces of the inventory forms: the responsive field grid of a form sheet, the "Active" switch
// row and the delete button of a sheet's footer.

#include "ui/ui_form_fields.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace kordal {

class AppState;

struct InventoryFieldEntry {
  QWidget *field = nullptr;
  bool wide = false;
};

// Two columns from 460 px of its own width, else one. Non-wide fields pair up in order; a wide
// field, or any field in one column, closes the pending row and takes a row of its own. Rows
// hold their fields side by side with equal widths, top-aligned.
class InventoryFieldGrid : public QWidget {
  Q_OBJECT
public:
  static constexpr int twoColumnWidth = 460;

  explicit InventoryFieldGrid(const QList<InventoryFieldEntry> &entries,
                              QWidget *parent = nullptr);

  bool twoColumns() const { return _two; }
  // The fields of each row, in order (what the grid shows now).
  QList<QList<QWidget *>> rows() const { return _rows; }

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void _layOut(bool two);

  QList<InventoryFieldEntry> _entries;
  QVBoxLayout *_column = nullptr;
  QList<QList<QWidget *>> _rows;
  bool _two = false;
  bool _laid = false;
};

// The bordered "Active" switch with its note; the key goes on the switch.
SwitchRow *inventoryActiveSwitch(const QString &key, AppState &state, bool value,
                                 const QString &note, std::function<void(bool)> onChanged);

// The footer's Delete of a form sheet: awaits the delete and closes the sheet (not saved) when
// it answers true.
FormDeleteButton *inventoryDeleteFooterButton(const QString &key, AppState &state,
                                              FormDeleteButton::OnDelete onDelete);

} // namespace kordal
