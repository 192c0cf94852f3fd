/*
 * Supplies the shared parts of the purchasing list screens: a painted rounded box, label, cell and
 * card builders, a list-field preset, and a list screen base that filters rows by status.
 * `PurchasingListScreen` keeps one piece of state, `_statusFilter`, which starts as "all".
 * `visibleRows`, `_tableInputs` and the table's status filter all read it, and `setStatusFilter`
 * changes it. `_readAll` reads the screen's own path first and then each soft path into one array,
 * catching any failure as text. `_pushPage` hands a page to the window's navigator and reloads the
 * list once the push completes.
 */
#include "features/inventory/purchasing_list_kit.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/inventory/inventory_list_screen.h"
#include "features/purchasing/purchasing_reads.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_navigator.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace kordal {

InventoryBox::InventoryBox(int radius, bool filled, QWidget *parent)
    : QWidget(parent), _radius(radius), _filled(filled) {}

void InventoryBox::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(themeColor(ColorRole::divider), 1));
  painter.setBrush(_filled ? QBrush(themeColor(ColorRole::surface)) : QBrush(Qt::NoBrush));
  // Insetting by half a pixel puts the 1-pixel pen on pixel centres, so the border stays inside
  // the widget's rect and the edges are not clipped.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), _radius, _radius);
}

// Each listed tone maps to the status tone of the same name; neutral breaks out to the shared
// return, so it yields StatusTone::neutral.
StatusTone purchasingTone(OrderTone tone) {
  switch (tone) {
  case OrderTone::primary: return StatusTone::primary;
  case OrderTone::success: return StatusTone::success;
  case OrderTone::warning: return StatusTone::warning;
  case OrderTone::danger: return StatusTone::danger;
  case OrderTone::info: return StatusTone::info;
  case OrderTone::muted: return StatusTone::muted;
  case OrderTone::neutral: break;
  }
  return StatusTone::neutral;
}

KitLabel *purchasingLine(const QString &text, int size, int weight, ColorRole ink) {
  auto *label = new KitLabel(text, TextRole::body);
  setKitFont(label, size, weight);
  setInk(label, ink);
  // The fixed vertical policy keeps the label at its natural height instead of stretching in a
  // column.
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

// The stretch is added before the content when right, which pushes it to the end; otherwise it is
// added after, which holds the content at the start.
QWidget *purchasingCell(QWidget *content, bool right) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  if (right) row->addStretch(1);
  row->addWidget(content, 0, Qt::AlignVCenter);
  if (!right) row->addStretch(1);
  return box;
}

// The caller gets the card's column layout through the out pointer and fills it; `column` must
// point to writable storage.
QWidget *purchasingCard(const QString &key, QVBoxLayout **column) {
  auto *card = new InventoryBox(14, true);
  card->setObjectName(key);
  *column = new QVBoxLayout(card);
  (*column)->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::md);
  (*column)->setSpacing(Spacing::sm);
  return card;
}

ListScreen::Fields purchasingListFields(const QString &key, const QString &permission,
                                        const QString &listName, const QString &itemName,
                                        const QString &path, const BilingualText &addText,
                                        const BilingualText &deleteTitle,
                                        const BilingualText &deleteMessage,
                                        std::function<QString(const Json &)> numberOf) {
  // The inventory preset is built first, and the purchasing differences are set over it: a
  // separate delete title, exports off and loading on show.
  ListScreen::Fields f = inventoryListFields(key, permission, listName, itemName, path, addText,
                                             deleteMessage, &displayId, std::move(numberOf));
  f.deleteTitle = deleteTitle;
  f.exports = false;
  f.loadOnShow = true;
  return f;
}

PurchasingListScreen::PurchasingListScreen(AppState &state, Fields fields, QString path,
                                           QWidget *parent)
    : ListScreen(state, std::move(fields), parent), _path(std::move(path)) {}

PurchasingListScreen::~PurchasingListScreen() = default;

std::optional<QString> PurchasingListScreen::writeBlock(const QString &method) const {
  return purchasingWriteBlock(_state, method, _path);
}

void PurchasingListScreen::setStatusFilter(const QString &value) {
  // The filter is stored before `_update` runs, because `visibleRows` and `_tableInputs` read it.
  _statusFilter = value;
  _update();
}

Json PurchasingListScreen::visibleRows() const {
  Json shown = Json::array();
  for (const Json &row : rows())
    if (_statusFilter == u"all" || _statusOf(row) == _statusFilter) shown.push_back(row);
  return shown;
}

QCoro::Task<ListRead> PurchasingListScreen::_readAll(QStringList softPaths) {
  AppState &state = _state;
  // The path is copied into the coroutine frame, so the reads after each suspension do not reach
  // through `this`.
  const QString path = _path;
  ListRead read;
  try {
    read.reply = Json::array();
    // The reply becomes an array of arrays, with the own rows at index 0 and one entry per soft
    // path in order. An exception leaves `failure` set and keeps only the entries pushed so far.
    read.reply.push_back(co_await purchasingRows(state, path));
    for (const QString &soft : softPaths)
      read.reply.push_back(co_await purchasingRows(state, soft, true));
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

QCoro::Task<> PurchasingListScreen::_pushPage(QWidget *page) {
  // The screen may be deleted while the push is awaited; the QPointer then reads null and the
  // reload is skipped.
  QPointer<PurchasingListScreen> self(this);
  Navigator *navigator = Navigator::of(this);
  if (!navigator) {
    // With no navigator nothing takes ownership of the page, so it is deleted here.
    delete page;
    co_return;
  }
  co_await navigator->push(page);
  if (self) co_await self->_load();
}

AdminDataTableFields PurchasingListScreen::_purchasingTable(
    std::function<void(const Json &)> onTap, const BilingualText &statusLabel,
    const BilingualText &allLabel, const QStringList &statuses,
    std::function<OrderLabel(const QString &)> labelOf, const BilingualText &searchHint,
    const BilingualText &emptyTitle, const BilingualText &emptyMessage) {
  // The lambdas capture this guard, so a table that outlives the screen gets no row actions and
  // ignores filter changes.
  QPointer<PurchasingListScreen> self(this);
  AdminDataTableFields fields = _tableBasics(visibleRows());
  // Every row has its actions (View at least), and a tap opens the record's view.
  fields.rowActions = [self](const Json &row) {
    return self ? self->_rowActions(row) : QList<QWidget *>{};
  };
  fields.onRowTap = std::move(onTap);
  fields.searchHint = _state.bilingual(searchHint);
  DataTableFilter filter;
  filter.key = QStringLiteral("status");
  filter.label = _state.bilingual(statusLabel);
  filter.value = _statusFilter;
  // The "all" option comes first, and its value matches the value `visibleRows` treats as no
  // filter.
  filter.options << DataTableFilterOption{_state.bilingual(allLabel), QStringLiteral("all")};
  for (const QString &value : statuses) {
    // One option is added per status, in the order given, with the label supplied by `labelOf`.
    const OrderLabel label = labelOf(value);
    filter.options << DataTableFilterOption{_state.bilingual(label.en, label.bn), value};
  }
  filter.onChanged = [self](const QString &value) {
    if (self) self->setStatusFilter(value);
  };
  fields.filters << filter;
  fields.maxTableHeight = 560;
  fields.emptyTitle = _state.bilingual(emptyTitle);
  fields.emptyMessage = _state.bilingual(emptyMessage);
  return fields;
}

Json PurchasingListScreen::_tableInputs() const {
  // This input changes exactly when `setStatusFilter` stores a new value.
  return Json{{"status", _statusFilter.toStdString()}};
}

Json PurchasingListScreen::_headerInputs() const {
  return Json{{"count", rows().size()}, {"loading", loading()}};
}

} // namespace kordal
