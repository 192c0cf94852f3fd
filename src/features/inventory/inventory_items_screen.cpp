#include "features/inventory/inventory_items_screen.h"

#include "app_state/app_state.h"
#include "app_state/state_fresh_write.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/number_format.h"
#include "data/export_files.h"
#include "features/inventory/inventory_catalog_screens.h"
#include "features/inventory/inventory_document.h"
#include "features/inventory/inventory_forms.h"
#include "features/inventory/inventory_items_parts.h"
#include "features/inventory/inventory_reads.h"
#include "features/inventory/inventory_texts.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

const QString kItemsPath = QStringLiteral("/api/tenant/inventory-items");
const QString kItemCategoriesPath = QStringLiteral("/api/tenant/inventory-categories");
const QString kItemSuppliersPath = QStringLiteral("/api/tenant/suppliers");

KitLabel *itemLine(const QString &text, TextRole role, ColorRole ink, QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, role, parent);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QWidget *itemCell(const QList<QWidget *> &parts) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Spacing::sm);
  for (QWidget *part : parts) row->addWidget(part, 0, Qt::AlignLeft | Qt::AlignVCenter);
  row->addStretch(1);
  return box;
}

QString stockText(double value, const QString &unit) { return formatQuantity(value) + u' ' + unit; }

// The stock, bold in the error colour and badged "Low" when the item is low; bold always when
// asked (the card).
QWidget *stockCell(AppState &state, const InventoryItem &item, bool boldAlways) {
  const bool low = isLowStock(item);
  KitLabel *text = itemLine(stockText(item.currentStock, item.unit), TextRole::body,
                            low ? ColorRole::error : ColorRole::onSurface);
  if (low || boldAlways) setKitFont(text, TextSize::bodyMedium, 700);
  QList<QWidget *> parts{text};
  if (low) {
    auto *badge = new StatusBadge(state.bilingual(InventoryText::low), StatusTone::danger,
                                  BadgeSize::sm, true);
    badge->setObjectName(QStringLiteral("item-low-badge"));
    parts << badge;
  }
  return itemCell(parts);
}

QString itemNameIn(const std::vector<InventoryCategory> &list, std::optional<qint64> id) {
  if (!id) return {};
  for (const auto &record : list)
    if (record.id == *id) return record.name;
  return {};
}

QString itemNameIn(const std::vector<Supplier> &list, std::optional<qint64> id) {
  if (!id) return {};
  for (const auto &record : list)
    if (record.id == *id) return record.name;
  return {};
}

// The warning bar over the table; a tap anywhere toggles the stock filter.
class LowStockBanner : public QWidget {
public:
  LowStockBanner(const QString &text, const QString &link, std::function<void()> onTap)
      : _onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("item-low-stock-banner"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
    row->setSpacing(Spacing::sm);
    auto *icon = new QLabel(this);
    icon->setPixmap(
        kitIcon(KitIcon::warningAmber, toneColor(StatusTone::warning)).pixmap(QSize(20, 20)));
    row->addWidget(icon);
    KitLabel *label = itemLine(text, TextRole::body, ColorRole::onSurface, this);
    label->setObjectName(QStringLiteral("item-low-stock-text"));
    setKitFont(label, TextSize::bodyMedium, 600);
    row->addWidget(label, 1);
    KitLabel *linkLabel = itemLine(link, TextRole::body, ColorRole::onSurface, this);
    linkLabel->setObjectName(QStringLiteral("item-low-stock-link"));
    QFont font = linkLabel->font();
    font.setUnderline(true);
    linkLabel->setFont(font);
    row->addWidget(linkLabel);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = toneColor(StatusTone::warning);
    fill.setAlphaF(0.14);
    QColor edge = toneColor(StatusTone::warning);
    edge.setAlphaF(0.5);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::md, Radius::md);
  }
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
      _onTap();
  }

private:
  std::function<void()> _onTap;
};

QCoro::Task<> deleteItem(AppState &state, QString path, QString name, Messenger messenger,
                         std::shared_ptr<bool> deleted) {
  *deleted = co_await deleteRowNow(state, nullptr, path, name, messenger, {});
}

} // namespace

QString inventoryItemsPath() { return kItemsPath; }

QString inventoryItemPath(qint64 id) { return kItemsPath + u'/' + QString::number(id); }

QList<AdminColumn> inventoryItemColumns(AppState &state,
                                        const std::vector<InventoryCategory> &categories,
                                        const std::vector<Supplier> &suppliers) {
  AppState *s = &state;
  QList<AdminColumn> columns;
  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(InventoryText::name);
  name.cell = [](const Json &row) -> QWidget * {
    KitLabel *label =
        itemLine(InventoryItem::fromJson(row).name, TextRole::body, ColorRole::onSurface);
    setKitFont(label, TextSize::bodyMedium, 700);
    return itemCell({label});
  };
  name.value = [](const Json &row) {
    return Json(InventoryItem::fromJson(row).name.toStdString());
  };
  name.sortable = true;
  name.flex = 2;
  columns << name;

  AdminColumn sku;
  sku.key = QStringLiteral("sku");
  sku.label = state.bilingual(InventoryText::sku);
  sku.cell = [](const Json &row) -> QWidget * {
    const auto value = InventoryItem::fromJson(row).sku;
    return itemCell({itemLine(value && !value->isEmpty() ? *value : QStringLiteral("-"),
                              TextRole::body, ColorRole::secondaryText)});
  };
  sku.value = [](const Json &row) {
    return Json(InventoryItem::fromJson(row).sku.value_or(QString()).toStdString());
  };
  columns << sku;

  AdminColumn current;
  current.key = QStringLiteral("currentStock");
  current.label = state.bilingual(InventoryText::currentStock);
  current.cell = [s](const Json &row) -> QWidget * {
    return stockCell(*s, InventoryItem::fromJson(row), false);
  };
  current.value = [](const Json &row) { return Json(InventoryItem::fromJson(row).currentStock); };
  current.sortable = true;
  columns << current;

  AdminColumn minimum;
  minimum.key = QStringLiteral("minimumStock");
  minimum.label = state.bilingual(InventoryText::minStock);
  minimum.cell = [](const Json &row) -> QWidget * {
    const InventoryItem item = InventoryItem::fromJson(row);
    return itemCell({itemLine(stockText(item.minimumStock, item.unit), TextRole::body,
                              ColorRole::secondaryText)});
  };
  minimum.value = [](const Json &row) { return Json(InventoryItem::fromJson(row).minimumStock); };
  minimum.sortable = true;
  minimum.numeric = true;
  columns << minimum;

  AdminColumn cost;
  cost.key = QStringLiteral("unitCost");
  cost.label = state.bilingual(InventoryText::unitCost);
  cost.cell = [](const Json &row) -> QWidget * {
    KitLabel *label = itemLine(formatMoney(InventoryItem::fromJson(row).unitCost), TextRole::body,
                               ColorRole::onSurface);
    setKitFont(label, TextSize::bodyMedium, 700);
    return itemCell({label});
  };
  cost.value = [](const Json &row) { return Json(InventoryItem::fromJson(row).unitCost); };
  cost.sortable = true;
  cost.numeric = true;
  columns << cost;

  AdminColumn supplier;
  supplier.key = QStringLiteral("supplier");
  supplier.label = state.bilingual(InventoryText::supplier);
  supplier.cell = [suppliers](const Json &row) -> QWidget * {
    const QString text = itemNameIn(suppliers, InventoryItem::fromJson(row).supplierId);
    return itemCell({itemLine(text.isEmpty() ? QStringLiteral("-") : text, TextRole::body,
                              ColorRole::secondaryText)});
  };
  supplier.value = [suppliers](const Json &row) {
    return Json(itemNameIn(suppliers, InventoryItem::fromJson(row).supplierId).toStdString());
  };
  columns << supplier;

  AdminColumn category;
  category.key = QStringLiteral("category");
  category.label = state.bilingual(InventoryText::category);
  category.cell = [categories](const Json &row) -> QWidget * {
    const InventoryItem item = InventoryItem::fromJson(row);
    if (!item.inventoryCategoryId)
      return itemCell({itemLine(QStringLiteral("-"), TextRole::body, ColorRole::secondaryText)});
    QString text = itemNameIn(categories, item.inventoryCategoryId);
    if (text.isEmpty()) text = u'#' + QString::number(*item.inventoryCategoryId);
    auto *badge = new StatusBadge(text, StatusTone::neutral, BadgeSize::sm, false);
    badge->setObjectName(QStringLiteral("item-category-badge"));
    return itemCell({badge});
  };
  category.value = [categories](const Json &row) {
    return Json(
        itemNameIn(categories, InventoryItem::fromJson(row).inventoryCategoryId).toStdString());
  };
  columns << category;

  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = state.bilingual(InventoryText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return itemCell({activeBadge(*s, InventoryItem::fromJson(row).isActive)});
  };
  status.value = [](const Json &row) {
    return Json(InventoryItem::fromJson(row).isActive ? 1 : 0);
  };
  columns << status;
  return columns;
}

InventoryItemsScreen::InventoryItemsScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("inventory-items-screen"));
  QPointer<InventoryItemsScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) self->_startRefresh();
      },
      this);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("item-table"));
  _frame->setBody(_table);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_frame);
  _slice = std::make_unique<StateSlice<Watched>>(
      this, state,
      [](const AppState &s) {
        return Watched{s.locale(), s.sessionHandle()};
      },
      [this](const Watched &) { _update(); });
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  _update();
  _startRefresh();
}

InventoryItemsScreen::~InventoryItemsScreen() = default;

void InventoryItemsScreen::_startRefresh() {
  fireAndForget(_refresh(), QStringLiteral("Inventory items load"));
}

bool InventoryItemsScreen::_may(const char *permission) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

void InventoryItemsScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  _update();
}

Json InventoryItemsScreen::visibleRows() const {
  Json rows = Json::array();
  for (const Json &row : _items) {
    const InventoryItem item = InventoryItem::fromJson(row);
    const QString category =
        item.inventoryCategoryId ? QString::number(*item.inventoryCategoryId) : QString();
    if (_categoryFilter != u"all" && category != _categoryFilter) continue;
    if (_stockFilter == u"low" && !isLowStock(item)) continue;
    rows.push_back(row);
  }
  return rows;
}

int InventoryItemsScreen::lowCount() const {
  int count = 0;
  for (const Json &row : _items)
    if (isLowStock(InventoryItem::fromJson(row))) ++count;
  return count;
}

QString InventoryItemsScreen::filterLine() const {
  QStringList parts;
  if (_categoryFilter != u"all") {
    QString name = _categoryFilter;
    for (const auto &c : _categories)
      if (QString::number(c.id) == _categoryFilter) {
        name = c.name;
        break;
      }
    parts << name;
  }
  if (_stockFilter == u"low") parts << _state.bilingual(InventoryText::lowStockOnly);
  return parts.join(QStringLiteral(" · "));
}

void InventoryItemsScreen::setCategoryFilter(const QString &value) {
  _categoryFilter = value;
  _update();
}

void InventoryItemsScreen::setStockFilter(const QString &value) {
  _stockFilter = value;
  _update();
}

void InventoryItemsScreen::toggleLowStock() {
  setStockFilter(_stockFilter == u"low" ? QStringLiteral("all") : QStringLiteral("low"));
}

QString InventoryItemsScreen::_categoryName(const InventoryItem &item) const {
  return itemNameIn(_categories, item.inventoryCategoryId);
}

QString InventoryItemsScreen::_supplierName(const InventoryItem &item) const {
  return itemNameIn(_suppliers, item.supplierId);
}

QWidget *InventoryItemsScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(InventoryText::inventoryItems);
  fields.icon = KitIcon::inventory;
  if (!_loading)
    fields.subtitle =
        QString::number(_items.size()) + u' ' + _state.bilingual(InventoryText::totalWord);
  QPointer<InventoryItemsScreen> self(this);
  fields.actions << inventoryExportButton(_state, exporting(), [self] {
    if (self && !self->exporting())
      fireAndForget(self->_export(), QStringLiteral("Inventory items export"));
  });
  if (_may("inventory.create") && isAtLeast(this, WindowSize::medium)) {
    auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(InventoryText::addItem));
    create->setObjectName(QStringLiteral("item-new"));
    setButtonKind(create, ButtonKind::primary);
    connect(create, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->_edit(std::nullopt), QStringLiteral("Item form"));
    });
    fields.actions << create;
  }
  Navigator *navigator = Navigator::of(this);
  if (navigator && navigator->pages().contains(this)) {
    fields.onBack = [self] {
      if (!self) return;
      if (Navigator *n = Navigator::of(self)) n->popPage(self);
    };
  }
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("item-header"));
  return header;
}

QWidget *InventoryItemsScreen::_buildBanner() {
  QPointer<InventoryItemsScreen> self(this);
  const QString text = QString::number(lowCount()) + u' ' +
                       _state.bilingual(pluralOf(double(lowCount()), InventoryText::itemLowOnStock,
                                                 InventoryText::itemsLowOnStock));
  const QString link =
      _state.bilingual(_stockFilter == u"low" ? InventoryText::showAll : InventoryText::view);
  return new LowStockBanner(text, link, [self] {
    if (self) self->toggleLowStock();
  });
}

void InventoryItemsScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(_state.sessionHandle().get());
  Navigator *navigator = Navigator::of(this);
  const Json header{{"locale", locale},
                    {"count", _items.size()},
                    {"loading", _loading},
                    {"exporting", exporting()},
                    {"create", _may("inventory.create") && isAtLeast(this, WindowSize::medium)},
                    {"back", navigator && navigator->pages().contains(this)}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }
  _frame->showError(_error);
  const int low = _loading ? 0 : lowCount();
  const Json banner{{"locale", locale}, {"low", low}, {"stock", _stockFilter.toStdString()}};
  if (banner != _bannerShown) {
    _bannerShown = banner;
    _frame->setStrips(low > 0 ? QList<QWidget *>{_buildBanner()} : QList<QWidget *>{});
  }
  Json categories = Json::array();
  for (const auto &c : _categories) categories.push_back({c.id, c.name.toStdString()});
  Json suppliers = Json::array();
  for (const auto &s : _suppliers) suppliers.push_back({s.id, s.name.toStdString()});
  const Json table{{"locale", locale},
                   {"rows", _items},
                   {"categories", categories},
                   {"suppliers", suppliers},
                   {"category", _categoryFilter.toStdString()},
                   {"stock", _stockFilter.toStdString()},
                   {"loading", _loading},
                   {"session", sessionId}};
  if (table != _tableShown) {
    _tableShown = table;
    _setTableFields();
  }
  const bool mayCreate = _may("inventory.create");
  const Json fab{{"locale", locale}, {"create", mayCreate}};
  if (fab != _fabShown) {
    _fabShown = fab;
    if (mayCreate) {
      QPointer<InventoryItemsScreen> self(this);
      _frame->setFab(_state.bilingual(InventoryText::addItem), QStringLiteral("item-fab"), [self] {
        if (self) fireAndForget(self->_edit(std::nullopt), QStringLiteral("Item form"));
      });
    } else {
      _frame->clearFab();
    }
  }
}

void InventoryItemsScreen::_setTableFields() {
  QPointer<InventoryItemsScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = inventoryItemColumns(_state, _categories, _suppliers);
  fields.rows = visibleRows();
  fields.loading = _loading;
  fields.rowId = [](const Json &row) { return QString::number(InventoryItem::fromJson(row).id); };
  const bool mayEdit = _may("inventory.edit");
  if (mayEdit || _may("inventory.delete"))
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  if (mayEdit)
    fields.onRowTap = [self](const Json &row) {
      if (self) fireAndForget(self->_edit(row), QStringLiteral("Item form"));
    };
  fields.searchable = true;
  fields.searchHint = _state.bilingual(InventoryText::searchItems);

  DataTableFilter category;
  category.key = QStringLiteral("category");
  category.label = _state.bilingual(InventoryText::category);
  category.value = _categoryFilter;
  category.options << DataTableFilterOption{_state.bilingual(InventoryText::allCategories),
                                            QStringLiteral("all")};
  for (const auto &c : _categories)
    category.options << DataTableFilterOption{c.name, QString::number(c.id)};
  category.onChanged = [self](const QString &value) {
    if (self) self->setCategoryFilter(value);
  };
  DataTableFilter stock;
  stock.key = QStringLiteral("stock");
  stock.label = _state.bilingual(InventoryText::stockLevel);
  stock.value = _stockFilter;
  stock.options << DataTableFilterOption{_state.bilingual(InventoryText::allStock),
                                         QStringLiteral("all")}
                << DataTableFilterOption{_state.bilingual(InventoryText::lowStockOnly),
                                         QStringLiteral("low")};
  stock.onChanged = [self](const QString &value) {
    if (self) self->setStockFilter(value);
  };
  fields.filters = {category, stock};
  fields.pageSize = 15;

  AppState *state = &_state;
  fields.cardBuilder = [self, state](const Json &row,
                                     const QList<QWidget *> &actions) -> QWidget * {
    const InventoryItem item = InventoryItem::fromJson(row);
    QStringList details;
    QStringList under;
    if (item.sku && !item.sku->isEmpty()) under << *item.sku;
    const QString categoryName = self ? self->_categoryName(item) : QString();
    if (!categoryName.isEmpty()) under << categoryName;
    if (!under.isEmpty()) details << under.join(QStringLiteral(" · "));
    QWidget *card = catalogCard(actions, item.isActive, details, *state, item.name);
    card->setObjectName(QStringLiteral("item-card"));
    auto *figures = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(itemLine(state->bilingual(InventoryText::currentStock), TextRole::caption,
                             ColorRole::secondaryText));
    left->addWidget(stockCell(*state, item, true));
    auto *right = new QVBoxLayout;
    right->addWidget(itemLine(state->bilingual(InventoryText::unitCost), TextRole::caption,
                              ColorRole::secondaryText),
                     0, Qt::AlignRight);
    KitLabel *cost = itemLine(formatMoney(item.unitCost), TextRole::body, ColorRole::onSurface);
    setKitFont(cost, TextSize::bodyMedium, 700);
    right->addWidget(cost, 0, Qt::AlignRight);
    figures->addLayout(left, 1);
    figures->addLayout(right);
    if (auto *column = qobject_cast<QVBoxLayout *>(card->layout()))
      column->insertLayout(1, figures);
    return card;
  };
  fields.emptyTitle = _state.bilingual(InventoryText::noItemsYet);
  fields.emptyMessage = _state.bilingual(InventoryText::addItemsMessage);
  if (_may("inventory.create")) {
    const QString label = _state.bilingual(InventoryText::addItem);
    fields.emptyAction = [self, label]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary), label);
      button->setObjectName(QStringLiteral("item-empty-new"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) fireAndForget(self->_edit(std::nullopt), QStringLiteral("Item form"));
      });
      return button;
    };
  }
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

QList<QWidget *> InventoryItemsScreen::_rowActions(const Json &row) {
  QPointer<InventoryItemsScreen> self(this);
  const qint64 id = InventoryItem::fromJson(row).id;
  const auto deleteBlock = inventoryWriteBlock(
      _state, QStringLiteral("DELETE"), inventoryItemPath(id), QStringLiteral("inventory.delete"));
  QList<QWidget *> actions;
  if (_may("inventory.edit"))
    actions << rowEditButton(_state, QStringLiteral("item-edit-") + QString::number(id),
                             std::nullopt, [self, row] {
                               if (self)
                                 fireAndForget(self->_edit(row), QStringLiteral("Item form"));
                             });
  if (_may("inventory.delete"))
    actions << rowDeleteButton(
        _state, QStringLiteral("item-delete-") + QString::number(id), deleteBlock, [self, row] {
          if (self) fireAndForget(self->_confirmDelete(row), QStringLiteral("Item delete"));
        });
  return actions;
}

QCoro::Task<> InventoryItemsScreen::_refresh() {
  QPointer<InventoryItemsScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QString failure;
  Json items, categories, suppliers;
  try {
    items = co_await inventoryRows(state, kItemsPath);
    categories = co_await inventoryRows(state, kItemCategoriesPath, true);
    suppliers = co_await inventoryRows(state, kItemSuppliersPath, true);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // Only the newest load applies its answer: an older one could hide an item just saved.
  if (!self || generation != self->_loadGeneration) co_return;
  if (failure.isNull()) {
    _items = std::move(items);
    _categories.clear();
    for (const Json &row : categories) _categories.push_back(InventoryCategory::fromJson(row));
    _suppliers.clear();
    for (const Json &row : suppliers) _suppliers.push_back(Supplier::fromJson(row));
    _error.reset();
  } else {
    _error = failure;
  }
  _loading = false;
  _update();
}

QCoro::Task<bool> InventoryItemsScreen::_edit(std::optional<Json> row) {
  QPointer<InventoryItemsScreen> self(this);
  AppState &state = _state;
  std::optional<InventoryItem> item;
  if (row) item = InventoryItem::fromJson(*row);
  const QString path = item ? inventoryItemPath(item->id) : kItemsPath;
  const std::optional<QString> locked =
      item ? inventoryWriteBlock(state, QStringLiteral("PUT"), path,
                                 QStringLiteral("inventory.edit"))
           : inventoryWriteBlock(state, QStringLiteral("POST"), path,
                                 QStringLiteral("inventory.create"));
  FormDeleteButton::OnDelete onDelete;
  if (row && !inventoryWriteBlock(state, QStringLiteral("DELETE"), path,
                                  QStringLiteral("inventory.delete"))) {
    const Json held = *row;
    onDelete = [self, held] { return self ? self->_confirmDelete(held) : nothingDone(); };
  }
  std::function<void()> lateSuccess = [self] {
    if (self) self->_startRefresh();
  };
  const bool saved =
      co_await InventoryItemFormSheet(this, _categories, item, locked, std::move(onDelete), state,
                                      _suppliers, std::move(lateSuccess));
  if (saved && self) co_await self->_refresh();
  co_return saved;
}

QCoro::Task<bool> InventoryItemsScreen::_confirmDelete(Json row) {
  const Messenger messenger = messengerOf(this);
  QPointer<InventoryItemsScreen> self(this);
  AppState &state = _state;
  const InventoryItem item = InventoryItem::fromJson(row);
  const QString path = inventoryItemPath(item.id);
  const QString name = item.name;
  auto deleted = std::make_shared<bool>(false);
  ConfirmDialog::Action action = [&state, path, name, messenger, deleted] {
    return deleteItem(state, path, name, messenger, deleted);
  };
  const bool confirmed =
      co_await showConfirmDialog(this, state, state.bilingual(InventoryText::areYouSure),
                                 state.bilingual(InventoryText::deleteItemMessage),
                                 state.bilingual(InventoryText::deleteLabel), action);
  Q_UNUSED(confirmed);
  if (*deleted && self) co_await self->_refresh();
  co_return *deleted;
}

QCoro::Task<> InventoryItemsScreen::_export() {
  QPointer<InventoryItemsScreen> self(this);
  AppState &state = _state;
  const Json rows = visibleRows();
  const QString title = state.bilingual(InventoryText::inventoryItems);
  const QString filter = filterLine();
  const auto categories = _categories;
  const auto suppliers = _suppliers;
  std::function<QString()> text = [&state, rows, title, filter, categories, suppliers] {
    return inventoryCsv(state, title, inventoryItemColumns(state, categories, suppliers), rows,
                        filter);
  };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const QString fileName = exportFileName(QStringLiteral("inventory_items"), Clock::now().date());
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

} // namespace kordal
