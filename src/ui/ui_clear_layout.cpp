#include "ui/ui_clear_layout.h"

#include <QLayout>
#include <QWidget>

namespace kordal {

void clearLayout(QLayout *layout) {
  if (!layout) return;
  while (QLayoutItem *item = layout->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    // A nested layout is owned by its item: empty it, then the item deletes it.
    if (QLayout *nested = item->layout()) clearLayout(nested);
    delete item;
  }
}

} // namespace kordal
