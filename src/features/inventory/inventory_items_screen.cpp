/*
 * Shows the tenant's inventory items as a filterable table or as cards, with a low-stock banner
 * above them. _read fetches items, categories and suppliers in turn, and _take stores the two
 * lookup lists before handing the items to the base list screen. The column builders resolve
 * category and supplier ids against those lists. The category and stock filters are strings on the
 * screen; each setter stores its value and calls _update, and inventoryItemsShown applies both
 * filters to the visible rows and, with values captured at its start, to an export. The banner
 * counts low items across all rows and is rebuilt only when its locale, count or stock filter
 * changes.
 */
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

// The item endpoints; inventoryItemsPath and inventoryItemPath build on the first, so the form
// writes to the path the screen reads.
const QString kItemsPath = QStringLiteral("/api/tenant/inventory-items");
const QString kItemCategoriesPath = QStringLiteral("/api/tenant/inventory-categories");
const QString kItemSuppliersPath = QStringLiteral("/api/tenant/suppliers");

KitLabel *itemLine(const QString &text, TextRole role, ColorRole ink, QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, role, parent);
  setInk(label, ink);
  // A fixed vertical size keeps a one-line label from stretching taller than its text in a cell.
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QWidget *itemCell(const QList<QWidget *> &parts) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Spacing::sm);
  // Parts sit at the left, centred vertically, and a trailing stretch takes the rest of the width.
  for (QWidget *part : parts) row->addWidget(part, 0, Qt::AlignLeft | Qt::AlignVCenter);
  row->addStretch(1);
  return box;
}

QString stockText(double value, const QString &unit) { return formatQuantity(value) + u' ' + unit; }

// The stock, bold in the error colour and badged "Low" when the item is low; bold always when
// asked (the card).
QWidget *stockCell(AppState &state, const InventoryItem &item, bool boldAlways) {
  // The card passes boldAlways so its figure is bold even for items that are not low; the table
  // passes false.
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
  // A missing id, or an id not in the list, gives an empty string; the search is linear over the
  // list.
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
  // The text doubles as the accessible name; the link is a plain underlined label, and the whole
  // banner is the tap target.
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
  // Draws a translucent warning fill with a half-opaque edge; the rectangle is inset by half a
  // pixel so the one-pixel pen falls on whole pixels instead of being cut at the widget's edge.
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
    // Fires only for a left-button release inside the banner, so pressing and then dragging off it
    // cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
      _onTap();
  }

private:
  std::function<void()> _onTap;
};

} // namespace

QString inventoryItemsPath() { return kItemsPath; }

QString inventoryItemPath(qint64 id) { return kItemsPath + u'/' + QString::number(id); }

QList<AdminColumn> inventoryItemColumns(AppState &state,
                                        const std::vector<InventoryCategory> &categories,
                                        const std::vector<Supplier> &suppliers) {
  // The cell closures outlive this call, so they capture the state by pointer; the supplier and
  // category columns capture copies of the lists.
  AppState *s = &state;
  QList<AdminColumn> columns;
  columns << inventoryNameColumn(
      state, [](const Json &row) { return InventoryItem::fromJson(row).name; },
      [](const Json &row) -> QWidget * {
        KitLabel *label =
            itemLine(InventoryItem::fromJson(row).name, TextRole::body, ColorRole::onSurface);
        setKitFont(label, TextSize::bodyMedium, 700);
        return itemCell({label});
      },
      2);

  AdminColumn sku;
  sku.key = QStringLiteral("sku");
  sku.label = state.bilingual(InventoryText::sku);
  sku.cell = [](const Json &row) -> QWidget * {
    // A missing or empty SKU shows "-" in the cell, while the column value is an empty string.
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
  // The value is the raw stock number, not the formatted text with its unit.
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
  // An item whose supplier id is missing or unknown shows "-" and has an empty name as its value.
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
    // An item with no category shows "-"; an item whose id is not among the loaded categories
    // shows a badge of "#" and the id, such as "#12", while its value stays empty.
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

  columns << inventoryActiveColumn(
      state, [](const Json &row) { return InventoryItem::fromJson(row).isActive; },
      [](QWidget *badge) { return itemCell({badge}); },
      [](const Json &row) { return Json(InventoryItem::fromJson(row).isActive ? 1 : 0); });
  return columns;
}

namespace {

ListScreen::Fields itemsListFields() {
  // Describes the list to the shared inventory list screen: its keys and names, the items path,
  // the add and delete texts, and how a row yields its id and name.
  return inventoryListFields(
      QStringLiteral("item"), QStringLiteral("inventory"), QStringLiteral("Inventory items"),
      QStringLiteral("Item"), kItemsPath, InventoryText::addItem, InventoryText::deleteItemMessage,
      [](const Json &row) { return InventoryItem::fromJson(row).id; },
      [](const Json &row) { return InventoryItem::fromJson(row).name; });
}

InventoryListTexts itemsListTexts() {
  InventoryListTexts t;
  t.path = kItemsPath;
  t.title = InventoryText::inventoryItems;
  t.icon = KitIcon::inventory;
  t.created = InventoryText::itemCreated;
  t.updated = InventoryText::itemUpdated;
  t.searchHint = InventoryText::searchItems;
  t.emptyTitle = InventoryText::noItemsYet;
  t.emptyMessage = InventoryText::addItemsMessage;
  return t;
}

} // namespace

InventoryItemsScreen::InventoryItemsScreen(AppState &state, QWidget *parent)
    : InventoryListScreen(state, itemsListFields(), itemsListTexts(), parent) {
  setObjectName(QStringLiteral("inventory-items-screen"));
  // The table is made and handed to _start while the screen is constructed.
  _start(_makeTable());
}

InventoryItemsScreen::~InventoryItemsScreen() = default;

Json inventoryItemsShown(const Json &rows, const QString &categoryFilter,
                         const QString &stockFilter) {
  // A row must pass both filters. The category filter is "all" or a category id in decimal; an
  // item without a category has an empty id string, so it shows only under "all". Example:
  // category "3" with stock "low" keeps an item of category 3 only when isLowStock holds for it.
  Json shown = Json::array();
  for (const Json &row : jsonListRef(rows)) {
    const InventoryItem item = InventoryItem::fromJson(row);
    const QString category =
        item.inventoryCategoryId ? QString::number(*item.inventoryCategoryId) : QString();
    if (categoryFilter != u"all" && category != categoryFilter) continue;
    if (stockFilter == u"low" && !isLowStock(item)) continue;
    shown.push_back(row);
  }
  return shown;
}

Json InventoryItemsScreen::visibleRows() const {
  return inventoryItemsShown(rows(), _categoryFilter, _stockFilter);
}

int InventoryItemsScreen::lowCount() const {
  // Counts across all loaded rows, not only the shown ones, so the banner's number does not change
  // with the category filter.
  int count = 0;
  for (const Json &row : rows())
    if (isLowStock(InventoryItem::fromJson(row))) ++count;
  return count;
}

QString InventoryItemsScreen::filterLine() const {
  QStringList parts;
  if (_categoryFilter != u"all") {
    // A filter id with no matching category stays in the line as the raw id.
    QString name = _categoryFilter;
    for (const auto &c : _categories)
      if (QString::number(c.id) == _categoryFilter) {
        name = c.name;
        break;
      }
    parts << name;
  }
  if (_stockFilter == u"low") parts << _state.bilingual(InventoryText::lowStockOnly);
  // With both filters set, the line reads the category name, " · ", then the low-stock text; with
  // neither set, it is empty.
  return parts.join(QStringLiteral(" · "));
}

void InventoryItemsScreen::setCategoryFilter(const QString &value) {
  _categoryFilter = value;
  // The value is stored as given; anything other than "all" is compared as a category id.
  _update();
}

void InventoryItemsScreen::setStockFilter(const QString &value) {
  _stockFilter = value;
  _update();
}

void InventoryItemsScreen::toggleLowStock() {
  // Any value other than "low" toggles to "low".
  setStockFilter(_stockFilter == u"low" ? QStringLiteral("all") : QStringLiteral("low"));
}

QString InventoryItemsScreen::_categoryName(const InventoryItem &item) const {
  return itemNameIn(_categories, item.inventoryCategoryId);
}

QString InventoryItemsScreen::_supplierName(const InventoryItem &item) const {
  return itemNameIn(_suppliers, item.supplierId);
}

QWidget *InventoryItemsScreen::_buildBanner() {
  QPointer<InventoryItemsScreen> self(this);
  // pluralOf picks the singular or plural text by the count; the link reads InventoryText::showAll
  // while the low filter is on and InventoryText::view otherwise.
  const QString text = QString::number(lowCount()) + u' ' +
                       _state.bilingual(pluralOf(double(lowCount()), InventoryText::itemLowOnStock,
                                                 InventoryText::itemsLowOnStock));
  const QString link =
      _state.bilingual(_stockFilter == u"low" ? InventoryText::showAll : InventoryText::view);
  // The banner can receive a tap after the screen is gone; the guarded pointer then makes the tap
  // do nothing.
  return new LowStockBanner(text, link, [self] {
    if (self) self->toggleLowStock();
  });
}

void InventoryItemsScreen::_updateParts() {
  // While loading, the count is taken as zero, which removes the banner.
  const int low = loading() ? 0 : lowCount();
  // The key holds everything the banner's text depends on; an unchanged key returns early, so the
  // banner is not rebuilt on every update, while a change of locale alone does rebuild it.
  const Json banner{{"locale", _state.locale().toStdString()},
                    {"low", low},
                    {"stock", _stockFilter.toStdString()}};
  if (banner == _bannerShown) return;
  _bannerShown = banner;
  // The strips are replaced with the new banner, or cleared when no item is low.
  frame()->setStrips(low > 0 ? QList<QWidget *>{_buildBanner()} : QList<QWidget *>{});
}

Json InventoryItemsScreen::_tableInputs() const {
  Json categories = Json::array();
  // Each category and supplier becomes an [id, name] pair, so a rename or a new entry changes the
  // result just as a filter change does.
  for (const auto &c : _categories) categories.push_back({c.id, c.name.toStdString()});
  Json suppliers = Json::array();
  for (const auto &s : _suppliers) suppliers.push_back({s.id, s.name.toStdString()});
  return Json{{"categories", categories},
              {"suppliers", suppliers},
              {"category", _categoryFilter.toStdString()},
              {"stock", _stockFilter.toStdString()}};
}

void InventoryItemsScreen::_setTableFields() {
  QPointer<InventoryItemsScreen> self(this);
  // The table gets only the filtered rows, with columns built from the current lookup lists.
  AdminDataTableFields fields = _inventoryTable(_tableBasics(visibleRows()));
  fields.columns = inventoryItemColumns(_state, _categories, _suppliers);
  DataTableFilter category;
  category.key = QStringLiteral("category");
  category.label = _state.bilingual(InventoryText::category);
  category.value = _categoryFilter;
  // "all" comes first, then one option per category with its decimal id as value, matching what
  // inventoryItemsShown compares.
  category.options << DataTableFilterOption{_state.bilingual(InventoryText::allCategories),
                                            QStringLiteral("all")};
  for (const auto &c : _categories)
    category.options << DataTableFilterOption{c.name, QString::number(c.id)};
  // Filter changes go through the setters; the guard drops a change that arrives after the screen
  // is gone.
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
  table()->setFields(std::move(fields));
}

QWidget *InventoryItemsScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  AppState *state = &_state;
  const InventoryItem item = InventoryItem::fromJson(row);
  QStringList details;
  QStringList under;
  // The details line joins the SKU and the category name with " · " and is left out when both are
  // empty.
  if (item.sku && !item.sku->isEmpty()) under << *item.sku;
  const QString categoryName = _categoryName(item);
  if (!categoryName.isEmpty()) under << categoryName;
  if (!under.isEmpty()) details << under.join(QStringLiteral(" · "));
  QWidget *card = catalogCard(actions, item.isActive, details, *state, item.name);
  card->setObjectName(QStringLiteral("item-card"));
  auto *figures = new QHBoxLayout;
  auto *left = new QVBoxLayout;
  left->addWidget(itemLine(state->bilingual(InventoryText::currentStock), TextRole::caption,
                           ColorRole::secondaryText));
  // The stock figure is bold here even when the item is not low.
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
  // The figures row goes in at index 1 of the card's vertical layout; a card with another layout
  // type gets no figures.
  if (auto *column = qobject_cast<QVBoxLayout *>(card->layout())) column->insertLayout(1, figures);
  return card;
}

QCoro::Task<ListRead> InventoryItemsScreen::_read() {
  AppState &state = _state;
  ListRead read;
  // The three reads run one after another; a failure in any of them fails the whole read with its
  // error text, and no partial reply is kept.
  try {
    Json items = co_await inventoryRows(state, kItemsPath);
    Json categories = co_await inventoryRows(state, kItemCategoriesPath, true);
    Json suppliers = co_await inventoryRows(state, kItemSuppliersPath, true);
    // The reply is shaped as _take expects it: items, categories and suppliers under their own
    // keys.
    read.reply = Json{{"items", std::move(items)},
                      {"categories", std::move(categories)},
                      {"suppliers", std::move(suppliers)}};
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

void InventoryItemsScreen::_take(Json reply) {
  // The lookup lists are replaced before _setRows, so the rows are handed over only once the names
  // shown with them are current.
  _categories.clear();
  for (const Json &row : reply["categories"])
    _categories.push_back(InventoryCategory::fromJson(row));
  _suppliers.clear();
  for (const Json &row : reply["suppliers"]) _suppliers.push_back(Supplier::fromJson(row));
  _setRows(std::move(reply["items"]));
}

QCoro::Task<std::optional<QString>> InventoryItemsScreen::_showForm(std::optional<Json> row,
                                                                    FormParts parts) {
  std::optional<InventoryItem> item;
  // A null row opens the sheet to add an item; a row opens it to edit that item.
  if (row) item = InventoryItem::fromJson(*row);
  co_return co_await InventoryItemFormSheet(this, _categories, std::move(item), parts.locked,
                                            parts.onDelete, _state, _suppliers,
                                            parts.onLateSuccess);
}

QCoro::Task<> InventoryItemsScreen::_export() {
  // The filter values are copied now, so the export uses the filters as they stood when it
  // started, with the current filter line as its description.
  std::function<Json(const Json &)> pick = [category = _categoryFilter,
                                            stock = _stockFilter](const Json &rows) {
    return inventoryItemsShown(rows, category, stock);
  };
  co_await _exportRows(QStringLiteral("inventory_items"),
                       inventoryItemColumns(_state, _categories, _suppliers), filterLine(),
                       std::move(pick));
}

} // namespace kordal
