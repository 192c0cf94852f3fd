#include "features/menu/menu_items_screen.h"

#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "core/async.h"
#include "core/report_export.h"
#include "core/slug.h"
#include "data/api_client.h"
#include "data/error_text.h"
#include "data/export_files.h"
#include "features/menu/menu_authoring_screen.h"
#include "features/menu/menu_item_form.h"
#include "features/menu/menu_item_texts.h"
#include "features/menu/menu_items_parts.h"
#include "features/menu/menu_list_parts.h"
#include "features/menu/menu_shared.h"
#include "features/menu/menu_texts.h"
#include "features/menu/menu_writes.h"
#include "features/orders/model/orders_model.h"
#include "ui/ui_button_text.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_danger_button.h"
#include "ui/ui_data_table.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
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

QString menuItemsJoinDot(const QString &a, const QString &b) {
  return a + QStringLiteral(" · ") + b;
}

namespace {

const QString kItemsPath = QStringLiteral("/api/tenant/menu-items");

// The confirmed single delete; never throws, so the dialog closes and the list reloads.
QCoro::Task<> itemDeleteRequest(AppState *state, Messenger messenger,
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
  } catch (...) {
    showSnackOn(messenger, errorSnackText(*state, errorText(std::current_exception())));
  }
}

QCoro::Task<> menuItemsBulkDelete(AppState *state, Messenger messenger,
                                  QPointer<MenuItemsScreen> self, QList<qint64> ids) {
  if (self) self->_setDeleting(true);
  try {
    const MenuWriter writer(*state, Json::array(), Json::array());
    const Json answer = co_await writer.bulkDeleteItems(ids);
    const Json &deleted = jsonAt(answer, "deleted");
    const qint64 count = deleted.is_number() ? jsonInt(deleted) : ids.size();
    showSnackOn(messenger, state->bilingual(MenuItemText::menuItemsDeleted).arg(count));
    if (self) self->setSelected({});
  } catch (...) {
    showSnackOn(messenger, errorSnackText(*state, errorText(std::current_exception())));
  }
  if (self) self->_setDeleting(false);
}

// The save of the item sheet: the item, then its variations, combo lines and availability,
// each of the three on its own so that one failing still lets the next run.
QCoro::Task<bool> menuItemSubmit(AppState *state, QPointer<MenuItemFormContent> body,
                                 std::shared_ptr<MenuItemFormState> form, std::optional<qint64> id,
                                 std::shared_ptr<MenuItemPrevious> previous, Json branches,
                                 OperationKey key) {
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  if (!body->validate()) co_return false;
  co_await body->settleImage();
  const Json payload = MenuWriter::itemPayload(*form);
  const MenuWriter writer(*state, Json::array(), Json::array());
  qint64 saved = 0;
  try {
    saved = co_await writer.saveItem(payload, id, key);
  } catch (...) {
    showSnackOn(messenger, errorSnackText(*state, errorText(std::current_exception())));
    co_return false;
  }
  const bool variations = form->hasVariations || !previous->variations.isEmpty();
  const bool combo = form->isCombo || !previous->comboItems.isEmpty();
  const bool availability = jsonListRef(branches).size() >= 2;
  auto failed = [&](const BilingualText &head, const QString &detail) {
    const QString text = state->bilingual(head);
    showSnackOn(messenger, detail.isEmpty() ? text : menuItemsJoinDot(text, detail));
  };
  if (saved == 0) {
    // The answer named no item, so nothing can be attached to it.
    if (variations) failed(MenuItemText::variationsNotSynced, {});
    if (combo) failed(MenuItemText::comboNotSynced, {});
    if (availability) failed(MenuItemText::availabilityNotSynced, {});
  } else {
    if (variations) {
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
  showSnackOn(messenger, menuItemsJoinDot(state->bilingual(id ? MenuItemText::menuItemUpdated
                                                              : MenuItemText::menuItemCreated),
                                          jsonText(jsonAt(payload, "name"))));
  co_return true;
}

} // namespace

// The screen's half of creating a category from the item form.
QCoro::Task<std::optional<qint64>> menuCategoryInline(QPointer<MenuItemsScreen> self,
                                                      QString name) {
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
    OperationKey key = self->_inlineCategoryKey;
    const Json answer = co_await writer.saveCategory(body, std::nullopt, key);
    key.settle();
    const Json categories = jsonRows(co_await state->cachedRead(
        QStringLiteral("categories"), QStringLiteral("/api/tenant/categories")));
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

namespace {} // namespace

MenuItemsScreen::MenuItemsScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("menu-items-screen"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QPointer<MenuItemsScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) self->_startLoad();
      },
      this);
  outer->addWidget(_frame);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("menu-items-table"));
  _frame->setBody(_table);

  _slice = std::make_unique<StateSlice<Watched>>(
      this, state,
      [](const AppState &s) {
        return Watched{s.locale(), s.sessionHandle()};
      },
      [this](const Watched &) { _update(); });
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  _update();
  _startLoad();
}

MenuItemsScreen::~MenuItemsScreen() = default;

void MenuItemsScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  const Navigator *navigator = Navigator::of(this);
  const bool pushed = navigator && navigator->pages().contains(this);
  if (pushed != _hadNavigator) {
    _hadNavigator = pushed;
    _update();
  }
}

Json MenuItemsScreen::visibleRows() const { return visibleMenuItems(_items, _filters); }

void MenuItemsScreen::setFilter(const QString &key, const QString &value) {
  QString *field = key == u"category" ? &_filters.category
                   : key == u"active" ? &_filters.status
                   : key == u"branch" ? &_filters.branch
                                      : &_filters.featured;
  if (*field == value) return;
  *field = value;
  _update();
}

void MenuItemsScreen::setSelected(QSet<RowId> selected) {
  if (selected == _selected) return;
  _selected = std::move(selected);
  _update();
}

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

bool MenuItemsScreen::_can(const char *permission) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

std::optional<QString> MenuItemsScreen::_block(const char *permission, const char *method) const {
  const MenuWriter writer(_state, Json::array(), Json::array());
  return writer.blockReason(QString::fromLatin1(permission), QString::fromLatin1(method),
                            kItemsPath);
}

void MenuItemsScreen::_start(QCoro::Task<> task, const char *tag) {
  fireAndForget(std::move(task), QString::fromLatin1(tag));
}

void MenuItemsScreen::_startLoad() { _start(load(), "Menu items load"); }

QCoro::Task<> MenuItemsScreen::load() {
  QPointer<MenuItemsScreen> self(this);
  const int generation = ++_loadGeneration;
  _loading = true;
  _update();
  AppState &state = _state;
  std::optional<Json> items;
  std::optional<QString> failure;
  Json lists[4] = {Json::array(), Json(), Json::array(), Json::array()};
  try {
    items = jsonRows(co_await state.cachedRead(QStringLiteral("menu"), kItemsPath));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (items) {
    const char *keys[4] = {"categories", "kitchens", "outlets", "branches"};
    for (int i = 0; i < 4; ++i) {
      if (!self) co_return;
      try {
        lists[i] = co_await state.cachedRead(QString::fromLatin1(keys[i]),
                                             QStringLiteral("/api/tenant/") +
                                                 QString::fromLatin1(keys[i]));
      } catch (...) {
        lists[i] = Json();
      }
    }
  }
  if (!self || generation != self->_loadGeneration) co_return;
  if (items) {
    _items = std::move(*items);
    _categories = jsonRows(lists[0]);
    _kitchens = jsonRows(lists[1]);
    const Json &enabled = jsonAt(lists[2], "enabled");
    _outlets = Json::array();
    if (jsonBool(enabled) || (enabled.is_string() && jsonText(enabled) == u"1"))
      for (const Json &outlet : jsonListRef(jsonAt(lists[2], "outlets")))
        _outlets.push_back(jsonMap(outlet));
    _branches = jsonRows(lists[3]);
    if (_branches.size() < 2) _filters.branch = QStringLiteral("all");
    _error.reset();
  } else {
    _error = failure;
  }
  _loading = false;
  ++_loads;
  _update();
}

void MenuItemsScreen::_update() {
  _frame->setHeader(_buildHeader());
  _frame->setError(_error);
  _setTableFields();
  if (_can("menu-items.create")) {
    QPointer<MenuItemsScreen> self(this);
    _frame->setFab(_state.bilingual(MenuItemText::addMenuItem), QStringLiteral("menu-item-fab"),
                   [self] {
                     if (self) self->_start(self->openForm(std::nullopt), "Menu item form");
                   });
  } else {
    _frame->clearFab();
  }
}

QWidget *MenuItemsScreen::_buildHeader() {
  QPointer<MenuItemsScreen> self(this);
  PageHeader::Fields fields;
  fields.title = _state.bilingual(MenuText::menuItems);
  if (!_loading) fields.subtitle = _state.bilingual(MenuText::totalCount).arg(visibleRows().size());
  fields.icon = KitIcon::receiptLong;
  if (_hadNavigator)
    fields.onBack = [self] {
      if (!self) return;
      if (Navigator *navigator = Navigator::of(self)) navigator->popPage(self);
    };
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       buttonText(_state.bilingual(MenuText::exportCsv)));
  exportButton->setObjectName(QStringLiteral("menu-items-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!exporting());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting()) self->_start(self->exportCsv(), "Menu items export");
  });
  _exportButton = exportButton;
  fields.actions << exportButton;
  if (_can("menu-items.create")) {
    const bool emptyMenu = !_loading && _items.empty();
    auto *quick = new QPushButton(buttonText(_state.bilingual(MenuText::quickAdd)));
    quick->setObjectName(QStringLiteral("menu-items-quick-add"));
    setButtonKind(quick, emptyMenu ? ButtonKind::primary : ButtonKind::outlined);
    connect(quick, &QPushButton::clicked, this, [self] {
      if (self) self->_start(self->openQuickAdd(), "Menu quick add");
    });
    fields.actions << quick;
    if (isAtLeast(this, WindowSize::expanded)) {
      auto *add = new QPushButton(
          kitIcon(KitIcon::add, emptyMenu ? ColorRole::onSurface : ColorRole::onPrimary),
          buttonText(_state.bilingual(MenuItemText::addMenuItem)));
      add->setObjectName(QStringLiteral("menu-items-add"));
      setButtonKind(add, emptyMenu ? ButtonKind::outlined : ButtonKind::primary);
      connect(add, &QPushButton::clicked, this, [self] {
        if (self) self->_start(self->openForm(std::nullopt), "Menu item form");
      });
      fields.actions << add;
    }
  }
  return new PageHeader(std::move(fields));
}

void MenuItemsScreen::_setTableFields() {
  QPointer<MenuItemsScreen> self(this);
  AppState *state = &_state;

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
  for (const Json &category : jsonListRef(_categories))
    categoryOptions.push_back({rowName(category), QString::number(displayId(category))});
  QList<DataTableFilter> filters;
  filters << filter("category", _state.bilingual(MenuItemText::allCategories), _filters.category,
                    categoryOptions);
  filters << filter("active", _state.bilingual(MenuText::allStatus), _filters.status,
                    {{_state.bilingual(MenuText::allStatus), QStringLiteral("all")},
                     {_state.bilingual(MenuText::active), QStringLiteral("active")},
                     {_state.bilingual(MenuText::inactive), QStringLiteral("inactive")}});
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

  AdminDataTableFields fields;
  fields.columns = menuItemColumns(_state, _categories, _branches);
  fields.rows = visibleRows();
  fields.loading = _loading;
  fields.rowId = [](const Json &row) { return QString::number(rowId(row)); };
  if (_can("menu-items.edit") || _can("menu-items.delete"))
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  if (_can("menu-items.edit") && !_block("menu-items.edit", "PUT"))
    fields.onRowTap = [self](const Json &row) {
      if (self) self->_start(self->openForm(row), "Menu item form");
    };
  fields.searchHint = _state.bilingual(MenuItemText::searchMenuItems);
  fields.filters = filters;
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_card(row, actions) : nullptr;
  };
  const bool emptyMenu = !_loading && _items.empty();
  fields.emptyTitle = _state.bilingual(MenuItemText::noMenuItemsYet);
  fields.emptyMessage =
      _state.bilingual(emptyMenu ? MenuItemText::pickRestaurantType : MenuItemText::addFirstDish);
  if (_can("menu-items.create"))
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
        if (self) self->_start(self->openQuickAdd(), "Menu quick add");
      });
      auto *add = new QPushButton(buttonText(state->bilingual(MenuItemText::addMenuItem)));
      add->setObjectName(QStringLiteral("menu-items-empty-add"));
      setButtonKind(add, ButtonKind::outlined);
      QObject::connect(add, &QPushButton::clicked, [self] {
        if (self) self->_start(self->openForm(std::nullopt), "Menu item form");
      });
      line->addWidget(quick);
      line->addWidget(add);
      return box;
    };
  DataTableSelection selection;
  selection.selected = _selected;
  selection.onChanged = [self](const QSet<RowId> &next) {
    if (self) self->setSelected(next);
  };
  selection.actions = [self](const QList<Json> &rows) {
    return self ? self->_bulkActions(rows) : QList<QWidget *>{};
  };
  fields.selection = std::move(selection);
  _table->setFields(std::move(fields));
}

QList<QWidget *> MenuItemsScreen::_rowActions(const Json &row) {
  QPointer<MenuItemsScreen> self(this);
  QList<QWidget *> actions;
  const QString id = QString::number(rowId(row));
  if (_can("menu-items.edit"))
    actions << rowEditButton(_state, QStringLiteral("menu-item-edit-") + id,
                             _block("menu-items.edit", "PUT"), [self, row] {
                               if (self) self->_start(self->openForm(row), "Menu item form");
                             });
  if (_can("menu-items.delete"))
    actions << rowDeleteButton(_state, QStringLiteral("menu-item-delete-") + id,
                               _block("menu-items.delete", "DELETE"), [self, row] {
                                 if (self) self->_start(self->deleteRow(row), "Menu item delete");
                               });
  return actions;
}

QList<QWidget *> MenuItemsScreen::_bulkActions(const QList<Json> &rows) {
  QPointer<MenuItemsScreen> self(this);
  QList<QWidget *> actions;
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       buttonText(_state.bilingual(MenuText::exportCsv)));
  exportButton->setObjectName(QStringLiteral("menu-items-bulk-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!rows.isEmpty() && !exporting());
  connect(exportButton, &QPushButton::clicked, this, [self, rows] {
    if (self && !self->exporting()) self->_start(self->exportSelected(rows), "Menu items list");
  });
  _bulkExportButton = exportButton;
  actions << exportButton;
  if (_can("menu-items.delete")) {
    auto *remove = new DangerButton;
    remove->setIcon(kitIcon(KitIcon::bin, ColorRole::onPrimary));
    remove->setText(
        buttonText(_state.bilingual(UiText::deleteText) + u' ' + QString::number(rows.size())));
    remove->setObjectName(QStringLiteral("menu-items-bulk-delete"));
    const auto refusal = _block("menu-items.delete", "DELETE");
    remove->setEnabled(!_deleting && !refusal);
    if (refusal) remove->setToolTip(*refusal);
    connect(remove, &QPushButton::clicked, this, [self] {
      if (self) self->_start(self->deleteSelected(), "Menu items bulk delete");
    });
    actions << remove;
  }
  return actions;
}

QCoro::Task<> MenuItemsScreen::openQuickAdd() {
  QPointer<MenuItemsScreen> self(this);
  QPointer<Navigator> navigator = Navigator::of(this);
  if (!navigator) co_return;
  const Navigator::Result result = co_await navigator->push(new MenuAuthoringScreen(_state));
  Q_UNUSED(result);
  if (self && self->isVisible()) co_await load();
}

QCoro::Task<> MenuItemsScreen::deleteRow(Json row) {
  QPointer<MenuItemsScreen> self(this);
  AppState *state = &_state;
  const qint64 id = rowId(row);
  const QString name = rowName(row);
  const Messenger messenger = messengerOf(this);
  ConfirmDialog::Action action = [state, messenger, self, id, name] {
    return itemDeleteRequest(state, messenger, self, id, name);
  };
  const bool confirmed =
      co_await showConfirmDialog(this, *state, state->bilingual(MenuText::areYouSure),
                                 state->bilingual(MenuItemText::deletesMenuItem),
                                 state->bilingual(UiText::deleteText), std::move(action));
  if (confirmed && self) co_await load();
}

QCoro::Task<> MenuItemsScreen::deleteSelected() {
  QPointer<MenuItemsScreen> self(this);
  AppState *state = &_state;
  QList<qint64> ids;
  for (const RowId &key : _selected) {
    bool ok = false;
    const qint64 id = key.toLongLong(&ok);
    if (ok) ids << id;
  }
  std::sort(ids.begin(), ids.end());
  if (ids.isEmpty() || _deleting) co_return;
  const Messenger messenger = messengerOf(this);
  ConfirmDialog::Action action = [state, messenger, self, ids]() -> QCoro::Task<> {
    return menuItemsBulkDelete(state, messenger, self, ids);
  };
  const bool confirmed =
      co_await showConfirmDialog(this, *state, state->bilingual(MenuText::areYouSure),
                                 state->bilingual(MenuItemText::deletesMenuItems).arg(ids.size()),
                                 state->bilingual(UiText::deleteText), std::move(action));
  if (confirmed && self) co_await load();
}

void MenuItemsScreen::_setDeleting(bool deleting) {
  if (_deleting == deleting) return;
  _deleting = deleting;
  _update();
}

void MenuItemsScreen::_exportBusy(bool busy) {
  if (_exportButton) _exportButton->setEnabled(!busy);
  if (_bulkExportButton) _bulkExportButton->setEnabled(!busy && !_selected.isEmpty());
}

QCoro::Task<> MenuItemsScreen::exportCsv() {
  QPointer<MenuItemsScreen> self(this);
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
  std::function<void(bool)> busyChanged = [self](bool busy) {
    if (self) self->_exportBusy(busy);
  };
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, exportFileName(QStringLiteral("menu_items")), std::move(text),
      std::move(busyChanged));
  Q_UNUSED(outcome);
}

QCoro::Task<> MenuItemsScreen::exportSelected(QList<Json> rows) {
  QPointer<MenuItemsScreen> self(this);
  AppState &state = _state;
  std::function<QString()> text = [rows] {
    QList<MenuItemExportRow> lines;
    lines.reserve(rows.size());
    for (const Json &row : rows)
      lines << menuItemExportRow(row, resolveMediaUrl(jsonAt(row, "image")));
    return menuItemsImageCsv(lines);
  };
  std::function<void(bool)> busyChanged = [self](bool busy) {
    if (self) self->_exportBusy(busy);
  };
  const QString fileName = QStringLiteral("kordal-menu-items-") +
                           QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                           QStringLiteral(".csv");
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

QCoro::Task<> MenuItemsScreen::openForm(std::optional<Json> row) {
  QPointer<MenuItemsScreen> self(this);
  AppState *state = &_state;
  const std::optional<qint64> id = row ? std::optional<qint64>(rowId(*row)) : std::nullopt;
  auto form = std::make_shared<MenuItemFormState>(row ? MenuItemFormState::fromRow(*row)
                                                      : MenuItemFormState());
  const Json branches =
      _branches.size() >= 2 && _can("menu-items.edit") ? _branches : Json::array();
  auto previous = std::make_shared<MenuItemPrevious>();
  std::optional<QString> lock =
      row ? _block("menu-items.edit", "PUT") : _block("menu-items.create", "POST");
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
  Json candidates = Json::array();
  for (const Json &item : jsonListRef(_items))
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
  content.allItems = _items;
  content.itemId = id;
  if (_can("categories.create"))
    content.onCreateCategory = [self](QString name) -> QCoro::Task<std::optional<qint64>> {
      return menuCategoryInline(self, std::move(name));
    };
  auto *body = new MenuItemFormContent(std::move(content));
  QPointer<MenuItemFormContent> bodyRef(body);
  FormSheet::Params params;
  params.appState = state;
  params.title = state->bilingual(row ? MenuItemText::editMenuItem : MenuItemText::addMenuItem);
  params.subtitle = state->bilingual(MenuItemText::setPricing);
  params.body = body;
  params.onSubmit = [state, bodyRef, form, id, previous, branches](OperationKey key) {
    return menuItemSubmit(state, bodyRef, form, id, previous, branches, key);
  };
  params.guardMethod = QStringLiteral("POST");
  params.guardPath = kItemsPath;
  params.lockedMessage = lock;
  auto *sheet = new FormSheet(std::move(params));
  sheet->setObjectName(QStringLiteral("menu-item-sheet"));
  sheet->setInitialFocus(body->initialFocus());
  connect(sheet, &FormSheet::lateSuccess, this, [self] {
    if (self) self->_startLoad();
  });
  const bool saved = co_await showFormSheet(this, sheet);
  if (saved && self) co_await load();
}

QCoro::Task<std::optional<qint64>> MenuItemsScreen::createCategoryInline(QString name) {
  return menuCategoryInline(QPointer<MenuItemsScreen>(this), std::move(name));
}

void MenuItemsScreen::_setCategories(Json categories) {
  _categories = std::move(categories);
  _update();
}

} // namespace kordal
