#pragma once
// What the purchase order and requisition lists share on the kit's list screen: the page's
// read and write check through the purchasing reads, the status filter, the pages they push
// with a reload after, and the pieces of their rows and cards.

#include "core/bilingual_text.h"
#include "core/json.h"
#include "features/purchasing/model/purchasing_model.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_list_screen.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_theme.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace kordal {

class AppState;
class KitLabel;

StatusTone purchasingTone(OrderTone tone);

// A rounded box of the radius with a divider border, on the surface when filled.
class InventoryBox : public QWidget {
public:
  explicit InventoryBox(int radius, bool filled = false, QWidget *parent = nullptr);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  int _radius;
  bool _filled;
};

// A line of body text in the size, weight and ink.
KitLabel *purchasingLine(const QString &text, int size, int weight, ColorRole ink);
// The content at the start of its cell, or at the end when right.
QWidget *purchasingCell(QWidget *content, bool right = false);
// The card of one row: surface, divider border, 14 round; its column has md margins.
QWidget *purchasingCard(const QString &key, QVBoxLayout **column);

// The list screen's fields of a purchasing list: keys "<key>-new", "<key>-fab", "<key>-header",
// "<key>-table", no export, the add from medium windows, the first load on the first show.
ListScreen::Fields purchasingListFields(const QString &key, const QString &permission,
                                        const QString &listName, const QString &itemName,
                                        const QString &path, const BilingualText &addText,
                                        const BilingualText &deleteTitle,
                                        const BilingualText &deleteMessage,
                                        std::function<QString(const Json &)> numberOf);

class PurchasingListScreen : public ListScreen {
public:
  ~PurchasingListScreen() override;

  std::optional<QString> writeBlock(const QString &method) const override;

  QString statusFilter() const { return _statusFilter; }
  void setStatusFilter(const QString &value);
  // The rows the table is given: all, or those of the chosen status.
  Json visibleRows() const;

  QCoro::Task<> _refresh() { return _load(); }
  // These lists have no export.
  QCoro::Task<> _export() override { co_return; }

protected:
  PurchasingListScreen(AppState &state, Fields fields, QString path, QWidget *parent = nullptr);

  // The row's status, for the filter.
  virtual QString _statusOf(const Json &row) const = 0;
  // The first rows of a read: the list's own (failing the load), then soft ones.
  QCoro::Task<ListRead> _readAll(QStringList softPaths);
  // Pushes the page and reloads when it closes.
  QCoro::Task<> _pushPage(QWidget *page);
  // The basics on the visible rows with every row's actions, the row tap, the status filter,
  // the search hint, the empty texts and the table's height.
  AdminDataTableFields _purchasingTable(std::function<void(const Json &)> onTap,
                                        const BilingualText &statusLabel,
                                        const BilingualText &allLabel, const QStringList &statuses,
                                        std::function<OrderLabel(const QString &)> labelOf,
                                        const BilingualText &searchHint,
                                        const BilingualText &emptyTitle,
                                        const BilingualText &emptyMessage);
  Json _tableInputs() const override;
  Json _headerInputs() const override;
  const QString &path() const { return _path; }

private:
  QString _path;
  QString _statusFilter = QStringLiteral("all");
};

} // namespace kordal
