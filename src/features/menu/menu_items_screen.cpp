/*
 * The menu items list screen, built on ListScreen. It reads the items and four side lists, filters
 * them, and shows them in a data table with filters, header actions and an empty state. From the
 * table it opens the item form sheet. A save first saves the item and then syncs its variations,
 * combo lines and branch availability as separate requests, so one failing doesn't stop the
 * others. Deletes, bulk deletes and exports plug into the base class's shared flows.
 * _listsGeneration goes up whenever the side lists change, and it is part of _tableInputs. So new
 * lists change the table's inputs even when the filters stay the same.
 */
#include "features/menu/menu_items_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/report_export.h"
#include "core/slug.h"
#include "data/api_client.h"
#include "data/error_text.h"
#include "data/export_files.h"
#include "features/menu/menu_item_form.h"
#include "features/menu/menu_item_texts.h"
#include "features/menu/menu_items_parts.h"
#include "features/menu/menu_list_parts.h"
#include "features/menu/menu_shared.h"
#include "features/menu/menu_texts.h"
#include "features/menu/menu_writes.h"
#include "features/orders/model/orders_model.h"
#include "ui/ui_button_text.h"
#include "ui/ui_data_table.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

// No trimming or skipping: an empty a still gives " · b".
QString menuItemsJoinDot(const QString &a, const QString &b) {
  return a + QStringLiteral(" · ") + b;
}

namespace {

// Used for the cached read, the write block check and the form's guard path, so all three name the
// same endpoint.
const QString kItemsPath = QStringLiteral("/api/tenant/menu-items");

// The single delete: its message, the id out of the selection; true when it went.
QCoro::Task<bool> itemDeleteRequest(AppState *state, Messenger messenger,
                                    QPointer<MenuItemsScreen> self, qint64 id, QString name) {
  try {
    const MenuWriter writer(*state, Json::array(), Json::array());
    const Json answer = co_await writer.deleteItem(id);
    QString text = menuItemsJoinDot(state->bilingual(UiText::deleteText), name);
    const Json &combos = jsonAt(answer, "affectedCombos");
    if (combos.is_number() && jsonInt(combos) >= 1)
      text += state
                  ->bilingual(pluralOf(double(jsonInt(combos)), MenuItemText::comboUpdated,
                                       MenuItemText::combosUpdated))
                  .arg(jsonInt(combos));
    showSnackOn(messenger, text);
    if (self) {
      QSet<RowId> selected = self->selected();
      selected.remove(QString::number(id));
      self->setSelected(std::move(selected));
    }
    co_return true;
  } catch (...) {
    showSnackOn(messenger, errorSnackText(*state, errorText(std::current_exception())));
  }
  co_return false;
}

// The ids of the rows, in order, in one request; the count from "deleted", else the ids sent.
QCoro::Task<qint64> menuItemsBulkDelete(AppState *state, QList<Json> rows) {
  QList<qint64> ids;
  for (const Json &row : rows) ids << rowId(row);
  std::sort(ids.begin(), ids.end());
  const MenuWriter writer(*state, Json::array(), Json::array());
  const Json answer = co_await writer.bulkDeleteItems(ids);
  const Json &deleted = jsonAt(answer, "deleted");
  co_return deleted.is_number() ? jsonInt(deleted) : qint64(ids.size());
}

// The save of the item sheet: the item, then its variations, combo lines and availability,
// each of the three on its own so that one failing still lets the next run.
QCoro::Task<bool> menuItemSubmit(AppState *state, QPointer<MenuItemFormContent> body,
                                 std::shared_ptr<MenuItemFormState> form, std::optional<qint64> id,
                                 std::shared_ptr<MenuItemPrevious> previous, Json branches,
                                 OperationKey key, std::shared_ptr<QString> savedName) {
  // A sheet that is already gone, or a form that fails validation, saves nothing.
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  if (!body->validate()) co_return false;
  // The image is settled before the payload is built, so the payload is made after any pending
  // image work ends.
  co_await body->settleImage();
  const Json payload = MenuWriter::itemPayload(*form);
  const MenuWriter writer(*state, Json::array(), Json::array());
  qint64 saved = 0;
  try {
    // The saved item's id. If this save fails, nothing after it is tried.
    saved = co_await writer.saveItem(payload, id, key);
  } catch (...) {
    showSnackOn(messenger, errorSnackText(*state, errorText(std::current_exception())));
    co_return false;
  }
  // A list is synced when the form has one or the item had one before. So turning variations or
  // combo off still sends the empty list that removes the old entries. Availability needs two or
  // more branches, which _openForm only passes with edit rights.
  const bool variations = form->hasVariations || !previous->variations.isEmpty();
  const bool combo = form->isCombo || !previous->comboItems.isEmpty();
  const bool availability = jsonListRef(branches).size() >= 2;
  auto failed = [&](const BilingualText &head, const QString &detail) {
    const QString text = state->bilingual(head);
    showSnackOn(messenger, detail.isEmpty() ? text : menuItemsJoinDot(text, detail));
  };
  // An id of 0 means the answer named no item. So every list that should have been synced is
  // reported as not synced, without sending it.
  if (saved == 0) {
    // The answer named no item, so nothing can be attached to it.
    if (variations) failed(MenuItemText::variationsNotSynced, {});
    if (combo) failed(MenuItemText::comboNotSynced, {});
    if (availability) failed(MenuItemText::availabilityNotSynced, {});
  } else {
    if (variations) {
      // With variations switched off the list is emptied, so the sync compares the previous
      // variations with none.
      if (!form->hasVariations) form->variations.clear();
      try {
        co_await writer.syncVariations(saved, previous->variations, form->variations,
                                       key.step(QStringLiteral("variations")));
      } catch (...) {
        failed(MenuItemText::variationsNotSynced, errorText(std::current_exception()));
      }
    }
    if (combo) {
      try {
        co_await writer.saveComboItems(saved,
                                       form->isCombo ? form->comboItems : QList<ComboItemForm>{},
                                       key.step(QStringLiteral("combo")));
        // After a successful combo save, the previous lines become what was sent. A second save
        // from the same sheet then compares against them.
        previous->comboItems = form->isCombo ? form->comboItems : QList<ComboItemForm>{};
      } catch (...) {
        failed(MenuItemText::comboNotSynced, errorText(std::current_exception()));
      }
    }
    if (availability) {
      try {
        co_await writer.setBranchAvailability(saved, branches, form->unavailableBranchIds,
                                              key.step(QStringLiteral("availability")));
      } catch (...) {
        failed(MenuItemText::availabilityNotSynced, errorText(std::current_exception()));
      }
    }
  }
  *savedName = jsonText(jsonAt(payload, "name"));
  co_return true;
}

} // namespace

// The screen's half of creating a category from the item form.
QCoro::Task<std::optional<qint64>> menuCategoryInline(QPointer<MenuItemsScreen> self,
                                                      QString name) {
  // Builds a new category from the trimmed name with set defaults: slug from slugify, active, sort
  // order 0, no description or image. "  Drinks " is sent as "Drinks". After saving it reads the
  // categories again and hands them to the screen. The new id comes from the answer's "id".
  // Without one, it comes from the first category whose name equals the trimmed name; if none
  // matches, nothing is returned. Any error shows a snack and returns none.
  if (!self) co_return std::nullopt;
  AppState *state = &self->_state;
  const Messenger messenger = messengerOf(self);
  const QString trimmed = name.trimmed();
  try {
    const MenuWriter writer(*state, Json::array(), Json::array());
    Json body = Json::object();
    body["name"] = trimmed.toStdString();
    body["slug"] = slugify(trimmed).toStdString();
    body["description"] = nullptr;
    body["isActive"] = true;
    body["sortOrder"] = 0;
    body["imageId"] = nullptr;
    body["image"] = nullptr;
    // The screen's own key for inline category creation is used. It is settled only after the save
    // returned.
    OperationKey key = self->_inlineCategoryKey;
    const Json answer = co_await writer.saveCategory(body, std::nullopt, key);
    key.settle();
    const Json categories = jsonRows(co_await state->cachedRead(
        QStringLiteral("categories"), QStringLiteral("/api/tenant/categories")));
    // self is checked again because the screen may have closed during the awaits.
    if (self) self->_setCategories(categories);
    showSnackOn(messenger, menuItemsJoinDot(state->bilingual(MenuText::categoryCreated), trimmed));
    const Json &id = jsonAt(answer, "id");
    if (id.is_number()) co_return jsonInt(id);
    for (const Json &category : jsonListRef(categories))
      if (rowName(category) == trimmed) co_return displayId(category);
    co_return std::nullopt;
  } catch (...) {
    showSnackOn(messenger, errorSnackText(*state, errorText(std::current_exception())));
  }
  co_return std::nullopt;
}

namespace {

// The header's add button is left out; _headerActions makes it, choosing its look by whether the
// menu is empty.
ListScreen::Fields menuItemsListFields() {
  ListScreen::Fields f = menuListFields(QStringLiteral("menu-item"), QStringLiteral("menu-items"),
                                        QStringLiteral("Menu items"), QStringLiteral("Menu item"),
                                        MenuItemText::addMenuItem, MenuItemText::deletesMenuItem);
  // Its look follows an empty menu: the screen makes it.
  f.headerAdd = false;
  return f;
}

} // namespace

MenuItemsScreen::MenuItemsScreen(AppState &state, QWidget *parent)
    : ListScreen(state, menuItemsListFields(), parent) {
  setObjectName(QStringLiteral("menu-items-screen"));
  _start(_makeTable());
}

MenuItemsScreen::~MenuItemsScreen() = default;

// Filtered afresh from all rows on each call, so it always follows the current filters.
Json MenuItemsScreen::visibleRows() const { return visibleMenuItems(rows(), _filters); }

// Maps the table's filter keys to fields: "active" sets the status filter, and any key not matched
// sets the featured filter. An unchanged value returns without an update.
void MenuItemsScreen::setFilter(const QString &key, const QString &value) {
  QString *field = key == u"category" ? &_filters.category
                   : key == u"active" ? &_filters.status
                   : key == u"branch" ? &_filters.branch
                                      : &_filters.featured;
  if (*field == value) return;
  *field = value;
  _update();
}

// Joins the active filters with " · " for the export; filters left at "all" add nothing. A branch
// id with no matching branch appears as the raw id.
QString MenuItemsScreen::filterSummary() const {
  QStringList parts;
  if (_filters.category != u"all")
    parts << menuCategoryName(_categories, _filters.category.toLongLong());
  if (_filters.status == u"active") parts << _state.bilingual(MenuText::active);
  if (_filters.status == u"inactive") parts << _state.bilingual(MenuText::inactive);
  if (_filters.branch != u"all") {
    QString label = _filters.branch;
    for (const Json &branch : jsonListRef(_branches))
      if (QString::number(jsonInt(jsonAt(branch, "id"))) == _filters.branch) {
        label = branchLabel(branch);
        break;
      }
    parts << label;
  }
  if (_filters.featured == u"featured") parts << _state.bilingual(MenuItemText::featured);
  if (_filters.featured == u"not-featured") parts << _state.bilingual(MenuItemText::notFeatured);
  return parts.join(QStringLiteral(" · "));
}

std::optional<QString> MenuItemsScreen::writeBlock(const QString &method) const {
  return menuListBlock(_state, QStringLiteral("menu-items"), method, kItemsPath);
}

bool MenuItemsScreen::_mayCreate() const { return _may(QStringLiteral("menu-items.create")); }
bool MenuItemsScreen::_mayEdit() const { return _may(QStringLiteral("menu-items.edit")); }
bool MenuItemsScreen::_mayDelete() const { return _may(QStringLiteral("menu-items.delete")); }

// The menu items are read first; if that fails, only the failure text is returned. The four side
// lists are read in a fixed order, and _take reads them by position. A failed side list becomes a
// null Json, so one missing list doesn't fail the screen. If the screen goes away between reads,
// the read returns with no reply and no failure.
QCoro::Task<ListRead> MenuItemsScreen::_read() {
  QPointer<MenuItemsScreen> self(this);
  AppState &state = _state;
  ListRead read;
  Json items;
  try {
    items = co_await state.cachedRead(QStringLiteral("menu"), kItemsPath);
  } catch (...) {
    read.failure = errorText(std::current_exception());
    co_return read;
  }
  Json lists = Json::array({Json::array(), Json(), Json::array(), Json::array()});
  const char *keys[4] = {"categories", "kitchens", "outlets", "branches"};
  for (int i = 0; i < 4; ++i) {
    if (!self) co_return read;
    try {
      lists[i] =
          co_await state.cachedRead(QString::fromLatin1(keys[i]),
                                    QStringLiteral("/api/tenant/") + QString::fromLatin1(keys[i]));
    } catch (...) {
      lists[i] = Json();
    }
  }
  read.reply = Json{{"items", std::move(items)}, {"lists", std::move(lists)}};
  co_return read;
}

// Outlets are kept only when "enabled" is true or the string "1". With fewer than two branches the
// branch filter is reset to "all", because the filter is then hidden and could not be changed
// back. The generation goes up before the rows are set, so the table sees the new lists with the
// new rows.
void MenuItemsScreen::_take(Json reply) {
  Json &lists = reply["lists"];
  _categories = jsonRows(lists[0]);
  _kitchens = jsonRows(lists[1]);
  const Json &enabled = jsonAt(lists[2], "enabled");
  _outlets = Json::array();
  if (jsonBool(enabled) || (enabled.is_string() && jsonText(enabled) == u"1"))
    for (const Json &outlet : jsonListRef(jsonAt(lists[2], "outlets")))
      _outlets.push_back(jsonMap(outlet));
  _branches = jsonRows(lists[3]);
  if (_branches.size() < 2) _filters.branch = QStringLiteral("all");
  ++_listsGeneration;
  _setRows(jsonRows(std::move(reply["items"])));
}

std::optional<ListScreen::BulkDelete> MenuItemsScreen::_bulkDelete() const {
  AppState *state = &_state;
  BulkDelete bulk;
  bulk.key = QStringLiteral("menu-items-bulk-delete");
  // The button reads "Delete" followed by the selected count, e.g. "Delete 3".
  bulk.buttonText = [state](int count) {
    return buttonText(state->bilingual(UiText::deleteText) + u' ' + QString::number(count));
  };
  bulk.title = MenuText::areYouSure;
  bulk.message = MenuItemText::deletesMenuItems;
  bulk.send = [state](QList<Json> rows) { return menuItemsBulkDelete(state, std::move(rows)); };
  bulk.doneText = MenuItemText::menuItemsDeleted;
  // The same write block as single writes, checked for DELETE on the items path.
  bulk.block = writeBlock(QStringLiteral("DELETE"));
  return bulk;
}

PageHeader::Fields MenuItemsScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(MenuText::menuItems);
  // No count while loading. Afterwards the count is of the visible (filtered) rows, not all rows.
  if (!loading())
    fields.subtitle = _state.bilingual(MenuText::totalCount).arg(visibleRows().size());
  fields.icon = KitIcon::receiptLong;
  return fields;
}

// The values _headerTexts and _headerActions read, so a change in any of them changes the header's
// inputs.
Json MenuItemsScreen::_headerInputs() const {
  return Json{{"loading", loading()},
              {"count", loading() ? 0 : visibleRows().size()},
              {"empty", rows().empty()},
              {"create", _mayCreate()},
              {"expanded", isAtLeast(this, WindowSize::expanded)}};
}

QList<QWidget *> MenuItemsScreen::_headerActions() {
  if (!_mayCreate()) return {};
  QPointer<MenuItemsScreen> self(this);
  // Empty means loaded with no rows. Then quick add is the primary button and add menu item is
  // outlined; otherwise the two swap. The add icon's colour follows the button kind.
  const bool emptyMenu = !loading() && rows().empty();
  QList<QWidget *> actions;
  auto *quick = new QPushButton(buttonText(_state.bilingual(MenuText::quickAdd)));
  quick->setObjectName(QStringLiteral("menu-items-quick-add"));
  setButtonKind(quick, emptyMenu ? ButtonKind::primary : ButtonKind::outlined);
  connect(quick, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->openQuickAdd(), QStringLiteral("Menu quick add"));
  });
  actions << quick;
  // The add button shows only on expanded widths. On narrower ones quick add is the only header
  // action.
  if (isAtLeast(this, WindowSize::expanded)) {
    auto *add = new QPushButton(
        kitIcon(KitIcon::add, emptyMenu ? ColorRole::onSurface : ColorRole::onPrimary),
        buttonText(_state.bilingual(MenuItemText::addMenuItem)));
    add->setObjectName(QStringLiteral("menu-items-add"));
    setButtonKind(add, emptyMenu ? ButtonKind::outlined : ButtonKind::primary);
    connect(add, &QPushButton::clicked, this, [self] {
      if (self) self->_add();
    });
    actions << add;
  }
  return actions;
}

// Every filter value and the lists generation are included, so a new filter or new side lists
// change the table's inputs.
Json MenuItemsScreen::_tableInputs() const {
  return Json{{"category", _filters.category.toStdString()},
              {"status", _filters.status.toStdString()},
              {"branch", _filters.branch.toStdString()},
              {"featured", _filters.featured.toStdString()},
              {"lists", _listsGeneration},
              {"exporting", exporting()}};
}

void MenuItemsScreen::_setTableFields() {
  QPointer<MenuItemsScreen> self(this);
  AppState *state = &_state;

  // Each filter reports its pick through setFilter under its own key. So the key strings here must
  // be the ones setFilter maps.
  auto filter = [self](const char *key, const QString &label, const QString &value,
                       QList<DataTableFilterOption> options) {
    DataTableFilter f;
    f.key = QString::fromLatin1(key);
    f.label = label;
    f.value = value;
    f.options = std::move(options);
    const QString name = f.key;
    f.onChanged = [self, name](const QString &picked) {
      if (self) self->setFilter(name, picked);
    };
    return f;
  };
  QList<DataTableFilterOption> categoryOptions{
      {_state.bilingual(MenuItemText::allCategories), QStringLiteral("all")}};
  // Option values are display ids as strings. filterSummary turns the picked one back into a
  // number to name the category.
  for (const Json &category : jsonListRef(_categories))
    categoryOptions.push_back({rowName(category), QString::number(displayId(category))});
  QList<DataTableFilter> filters;
  filters << filter("category", _state.bilingual(MenuItemText::allCategories), _filters.category,
                    categoryOptions);
  filters << filter("active", _state.bilingual(MenuText::allStatus), _filters.status,
                    {{_state.bilingual(MenuText::allStatus), QStringLiteral("all")},
                     {_state.bilingual(MenuText::active), QStringLiteral("active")},
                     {_state.bilingual(MenuText::inactive), QStringLiteral("inactive")}});
  // The branch filter appears only with two or more branches, matching the reset in _take.
  if (_branches.size() >= 2) {
    QList<DataTableFilterOption> branchOptions{
        {_state.bilingual(MenuItemText::allBranches), QStringLiteral("all")}};
    for (const Json &branch : jsonListRef(_branches))
      branchOptions.push_back({branchLabel(branch), QString::number(displayId(branch))});
    filters << filter("branch", _state.bilingual(MenuItemText::allBranches), _filters.branch,
                      branchOptions);
  }
  filters << filter(
      "featured", _state.bilingual(MenuItemText::allItems), _filters.featured,
      {{_state.bilingual(MenuItemText::allItems), QStringLiteral("all")},
       {_state.bilingual(MenuItemText::featured), QStringLiteral("featured")},
       {_state.bilingual(MenuItemText::notFeatured), QStringLiteral("not-featured")}});

  AdminDataTableFields fields = _tableBasics(visibleRows());
  fields.columns = menuItemColumns(_state, _categories, _branches);
  fields.searchHint = _state.bilingual(MenuItemText::searchMenuItems);
  fields.filters = filters;
  const bool emptyMenu = !loading() && rows().empty();
  fields.emptyTitle = _state.bilingual(MenuItemText::noMenuItemsYet);
  // With no rows at all the message points to picking a restaurant type. When filters hide every
  // row, it asks for a first dish.
  fields.emptyMessage =
      _state.bilingual(emptyMenu ? MenuItemText::pickRestaurantType : MenuItemText::addFirstDish);
  // The empty action is replaced only when _tableBasics already gave one. With quick add and add
  // buttons, the empty-menu case labels quick add as building the menu.
  if (fields.emptyAction)
    fields.emptyAction = [self, state, emptyMenu]() -> QWidget * {
      auto *box = new QWidget;
      auto *line = new QHBoxLayout(box);
      line->setContentsMargins(0, 0, 0, 0);
      line->setSpacing(Spacing::sm);
      auto *quick = new QPushButton(
          buttonText(state->bilingual(emptyMenu ? MenuItemText::buildMyMenu : MenuText::quickAdd)));
      quick->setObjectName(QStringLiteral("menu-items-empty-quick-add"));
      setButtonKind(quick, ButtonKind::primary);
      QObject::connect(quick, &QPushButton::clicked, [self] {
        if (self) fireAndForget(self->openQuickAdd(), QStringLiteral("Menu quick add"));
      });
      auto *add = new QPushButton(buttonText(state->bilingual(MenuItemText::addMenuItem)));
      add->setObjectName(QStringLiteral("menu-items-empty-add"));
      setButtonKind(add, ButtonKind::outlined);
      QObject::connect(add, &QPushButton::clicked, [self] {
        if (self) self->_add();
      });
      line->addWidget(quick);
      line->addWidget(add);
      return box;
    };
  table()->setFields(std::move(fields));
}

QList<QWidget *> MenuItemsScreen::_selectionActions(const QList<Json> &rows) {
  QPointer<MenuItemsScreen> self(this);
  QList<QWidget *> actions;
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       buttonText(_state.bilingual(MenuText::exportCsv)));
  exportButton->setObjectName(QStringLiteral("menu-items-bulk-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  // Disabled with no rows or during an export. The click checks exporting again, since the button
  // may be from before the export began.
  exportButton->setEnabled(!rows.isEmpty() && !exporting());
  connect(exportButton, &QPushButton::clicked, this, [self, rows] {
    if (self && !self->exporting())
      fireAndForget(self->exportSelected(rows), QStringLiteral("Menu items list"));
  });
  actions << exportButton;
  actions << ListScreen::_selectionActions(rows);
  return actions;
}

QCoro::Task<> MenuItemsScreen::openQuickAdd() {
  QPointer<MenuItemsScreen> self(this);
  // Reloads only when the authoring flow reports a change and the screen still exists.
  if (co_await menuOpenAuthoring(this, _state) && self) co_await self->_load();
}

// The confirm flow handles the delete and its messages; the result isn't needed here.
QCoro::Task<> MenuItemsScreen::deleteRow(Json row) {
  const bool deleted = co_await _confirmDelete(std::move(row));
  Q_UNUSED(deleted);
}

QCoro::Task<bool> MenuItemsScreen::_delete(Json row) {
  QPointer<MenuItemsScreen> self(this);
  const bool deleted =
      co_await itemDeleteRequest(&_state, messengerOf(this), self, rowId(row), rowName(row));
  // A failed delete reloads too: the row may be gone already.
  if (self) co_await self->_load();
  co_return deleted;
}

QCoro::Task<> MenuItemsScreen::deleteSelected() {
  QList<Json> chosen;
  // Picked from all rows, not just the visible ones, so selected rows hidden by a filter are still
  // deleted, in list order.
  for (const Json &row : jsonListRef(rows()))
    if (selected().contains(QString::number(rowId(row)))) chosen << row;
  co_await _deleteSelected(std::move(chosen));
}

// Exports the visible rows with the table's columns, built here without branches. The CSV is made
// only when the text function runs, from the copies it holds. The filter summary is added only
// when some filter is set.
QCoro::Task<> MenuItemsScreen::_export() {
  AppState &state = _state;
  const QList<AdminColumn> columns = menuItemColumns(state, _categories);
  const Json rows = visibleRows();
  const QString title = state.bilingual(MenuText::menuItems);
  const QString summary = state.bilingual(MenuText::summary);
  const QString filter = filterSummary();
  std::function<QString()> text = [columns, rows, title, summary, filter] {
    ReportSheet sheet;
    sheet.title = title;
    for (const AdminColumn &column : columns)
      sheet.columns.push_back(
          {column.label, [column](const Json &row) { return column.text(row); }, false});
    for (const Json &row : jsonListRef(rows)) sheet.rows.push_back(row);
    ReportContent content;
    content.sheets.push_back(std::move(sheet));
    ReportCsvOptions options;
    if (!filter.isEmpty()) options.filter = filter;
    return reportCsv(content, QString(), summary, title, options);
  };
  co_await _exportCsv(QStringLiteral("menu_items"), std::move(text));
}

QCoro::Task<> MenuItemsScreen::exportSelected(QList<Json> rows) {
  // Each row is written with its image turned into a full media URL.
  std::function<QString()> text = [rows] {
    QList<MenuItemExportRow> lines;
    lines.reserve(rows.size());
    for (const Json &row : rows)
      lines << menuItemExportRow(row, resolveMediaUrl(jsonAt(row, "image")));
    return menuItemsImageCsv(lines);
  };
  // Today's date in yyyy-MM-dd form goes into the file name.
  const QString fileName = QStringLiteral("kordal-menu-items-") +
                           QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                           QStringLiteral(".csv");
  co_await _exportCsvAs(fileName, std::move(text));
}

// Opens the item sheet for a new item (no row) or an existing one. Branches go to the form only
// when there are two or more and the user may edit. Otherwise the list is empty and the save skips
// availability. For an existing item the variations and combo lines load one after the other,
// checking self after each. The same lists go to both previous and form, so the save syncs only
// the differences. Category creation is offered only with the categories.create permission.
QCoro::Task<> MenuItemsScreen::_openForm(std::optional<Json> row) {
  QPointer<MenuItemsScreen> self(this);
  AppState *state = &_state;
  const std::optional<qint64> id = row ? std::optional<qint64>(rowId(*row)) : std::nullopt;
  auto form = std::make_shared<MenuItemFormState>(row ? MenuItemFormState::fromRow(*row)
                                                      : MenuItemFormState());
  const Json branches = _branches.size() >= 2 && _mayEdit() ? _branches : Json::array();
  auto previous = std::make_shared<MenuItemPrevious>();
  FormParts parts = _formParts(row, MenuItemText::menuItemCreated, MenuItemText::menuItemUpdated);
  std::optional<QString> lock = parts.locked;
  if (id) {
    const MenuWriter writer(*state, Json::array(), Json::array());
    const MenuListLoad<VariationForm> variations = co_await writer.loadVariations(*id);
    if (!self) co_return;
    const MenuListLoad<ComboItemForm> combo = co_await writer.loadComboItems(*id);
    if (!self) co_return;
    previous->variations = variations.rows;
    previous->comboItems = combo.rows;
    form->variations = variations.rows;
    form->comboItems = combo.rows;
    // Saving over lists it never saw would create or replace them blindly.
    const bool missed = (variations.failed && jsonBool(jsonAt(*row, "hasVariations"))) ||
                        (combo.failed && jsonBool(jsonAt(*row, "isCombo")));
    if (missed && !lock) lock = state->bilingual(MenuItemText::listsNotLoaded);
  }
  // Combo candidates are the non-combo items, leaving out the item being edited.
  Json candidates = Json::array();
  for (const Json &item : jsonListRef(rows()))
    if (!jsonBool(jsonAt(item, "isCombo")) && (!id || rowId(item) != *id))
      candidates.push_back(item);

  MenuItemFormContent::Params content;
  content.appState = state;
  content.form = form;
  content.categories = _categories;
  content.kitchens = _kitchens;
  content.outlets = _outlets;
  content.branches = branches;
  content.comboCandidates = std::move(candidates);
  content.allItems = rows();
  content.itemId = id;
  if (_may(QStringLiteral("categories.create")))
    content.onCreateCategory = [self](QString name) -> QCoro::Task<std::optional<qint64>> {
      return menuCategoryInline(self, std::move(name));
    };
  auto *body = new MenuItemFormContent(std::move(content));
  QPointer<MenuItemFormContent> bodyRef(body);
  auto savedName = std::make_shared<QString>();
  FormSheet::Params params;
  params.appState = state;
  params.title = state->bilingual(row ? MenuItemText::editMenuItem : MenuItemText::addMenuItem);
  params.subtitle = state->bilingual(MenuItemText::setPricing);
  params.body = body;
  params.onSubmit = [state, bodyRef, form, id, previous, branches, savedName](OperationKey key) {
    return menuItemSubmit(state, bodyRef, form, id, previous, branches, key, savedName);
  };
  params.guardMethod = QStringLiteral("POST");
  params.guardPath = kItemsPath;
  params.lockedMessage = lock;
  // Waits for the sheet to close; the saved name, if any, goes to _formClosed with the form parts.
  const std::optional<QString> name =
      co_await saveRecordSheet(this, std::move(params), body->initialFocus(), savedName,
                               parts.onLateSuccess, QStringLiteral("menu-item-sheet"));
  if (self) self->_formClosed(parts, name);
}

QCoro::Task<std::optional<qint64>> MenuItemsScreen::createCategoryInline(QString name) {
  return menuCategoryInline(QPointer<MenuItemsScreen>(this), std::move(name));
}

// The generation goes up so the table's inputs change. The category names and filter options are
// then built from the new list.
void MenuItemsScreen::_setCategories(Json categories) {
  _categories = std::move(categories);
  ++_listsGeneration;
  _update();
}

} // namespace kordal

#include "moc_menu_items_screen.cpp"
