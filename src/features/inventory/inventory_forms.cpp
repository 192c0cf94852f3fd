#include "features/inventory/inventory_forms.h"

#include "app_state/app_state.h"
#include "features/inventory/inventory_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kordal {

InventoryFieldGrid::InventoryFieldGrid(const QList<InventoryFieldEntry> &entries, QWidget *parent)
    : QWidget(parent), _entries(entries) {
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(0, 0, 0, 0);
  _column->setSpacing(Spacing::md);
  for (const InventoryFieldEntry &entry : _entries)
    if (entry.field) entry.field->setParent(this);
  _layOut(false);
}

void InventoryFieldGrid::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  const bool two = event->size().width() >= twoColumnWidth;
  if (two != _two) _layOut(two);
}

void InventoryFieldGrid::_layOut(bool two) {
  if (_laid && two == _two) return;
  _two = two;
  _laid = true;
  while (QLayoutItem *item = _column->takeAt(0)) {
    if (QLayout *row = item->layout()) {
      while (QLayoutItem *inner = row->takeAt(0)) delete inner;
    }
    delete item;
  }
  _rows.clear();
  QList<QWidget *> pending;
  auto close = [this, &pending] {
    if (pending.isEmpty()) return;
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Spacing::md);
    for (QWidget *field : pending) row->addWidget(field, 1, Qt::AlignTop);
    _column->addLayout(row);
    _rows << pending;
    pending.clear();
  };
  for (const InventoryFieldEntry &entry : _entries) {
    if (!entry.field) continue;
    if (!two || entry.wide) {
      close();
      pending << entry.field;
      close();
      continue;
    }
    pending << entry.field;
    if (pending.size() == 2) close();
  }
  close();
}

SwitchRow *inventoryActiveSwitch(const QString &key, AppState &state, bool value,
                                 const QString &note, std::function<void(bool)> onChanged) {
  return new SwitchRow(state.bilingual(InventoryText::active), note, value, std::move(onChanged),
                       key);
}

FormDeleteButton *inventoryDeleteFooterButton(const QString &key, AppState &state,
                                              FormDeleteButton::OnDelete onDelete) {
  return new FormDeleteButton(std::move(onDelete), state.bilingual(InventoryText::deleteLabel),
                              key);
}

} // namespace kordal
