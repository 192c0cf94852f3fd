/*
 * The add-ons list page. Rows come from the state's cached read of the tenant addons path, are
 * narrowed by the status filter and are shown both as a data table and as cards. The form sheet
 * builds an AddonFormBody from a row, or from a blank AddonForm. Its submit coroutine checks the
 * name and price, saves through MenuWriter, and writes the trimmed name into a shared string that
 * is also handed to saveRecordSheet. A delete reloads the list whether it worked or not, and the
 * export builds CSV text from the filtered rows.
 */
#include "features/menu/menu_addons_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/menu/menu_list_parts.h"
#include "features/menu/menu_texts.h"
#include "features/menu/menu_writes.h"
#include "features/menu/model/menu_lists.h"
#include "features/menu/model/menu_rows.h"
#include "features/orders/model/orders_model.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Height of the description box in text lines. The box is fixed at this many line spacings plus
// two md paddings.
constexpr int kAddonDescriptionLines = 3;
// One path serves the read, the save guard and the write-block lookup.
const QString kAddonsPath = QStringLiteral("/api/tenant/addons");

// Shared by the table cell and the card so both show the same text, the formatted price after a
// "+".
QString addonPriceLabel(const Json &row) {
  return QStringLiteral("+") + formatMoney(addonPrice(row));
}

// "<label> is required".
QString addonRequiredText(const AppState &state, const BilingualText &label) {
  return state.bilingual(label) + u' ' + state.bilingual(MenuText::isRequired);
}

// The form body: name, description, price and sort order, active.
class AddonFormBody : public QWidget {
public:
  // Every editor starts from the given form's text. An edit therefore shows the row's values, and
  // a new add-on shows AddonForm's defaults.
  AddonFormBody(AppState &state, const AddonForm &form) {
    setObjectName(QStringLiteral("addon-form"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::lg);

    _name = new QLineEdit(form.name);
    _name->setObjectName(QStringLiteral("addon-name"));
    _name->setPlaceholderText(state.bilingual(MenuText::egExtraCheese));
    column->addWidget(menuFormField(state.bilingual(MenuText::name), _name, true));

    _description = new QPlainTextEdit(form.description);
    _description->setObjectName(QStringLiteral("addon-description"));
    _description->setPlaceholderText(state.bilingual(MenuText::shortDescription));
    _description->setTabChangesFocus(true);
    const int line = _description->fontMetrics().lineSpacing();
    // For example, if lineSpacing were 20 and Spacing::md were 12, the box would be 3 × 20 + 24 =
    // 84 px tall.
    _description->setFixedHeight(kAddonDescriptionLines * line + 2 * Spacing::md);
    column->addWidget(menuFormField(state.bilingual(MenuText::description), _description, false));

    _price = new QLineEdit(form.price);
    _price->setObjectName(QStringLiteral("addon-price"));
    _price->setPlaceholderText(QStringLiteral("0.00"));
    setInputPrefix(_price, QStringLiteral("৳"));
    _sort = new QLineEdit(form.sortOrder);
    _sort->setObjectName(QStringLiteral("addon-sort"));
    _sort->setPlaceholderText(QStringLiteral("0"));
    QWidget *price = menuFormField(state.bilingual(MenuText::addonPrice), _price, true);
    QWidget *sort = menuFormField(state.bilingual(MenuText::sortOrder), _sort, false);
    // Price and sort order share one row through fieldPair.
    column->addWidget(fieldPair(this, price, sort));

    _active = new MenuActiveBox(state, state.bilingual(MenuText::inactiveAddons),
                                QStringLiteral("addon-is-active"), form.active, this);
    column->addWidget(_active);
    column->addStretch(1);
  }

  // Handed to saveRecordSheet in _openForm.
  QLineEdit *nameField() const { return _name; }

  // Reads the editors back as raw text with no checks; addonSubmit validates the name and price.
  AddonForm form() const {
    AddonForm form;
    form.name = _name->text();
    form.description = _description->toPlainText();
    form.price = _price->text();
    form.active = _active->isOn();
    form.sortOrder = _sort->text();
    return form;
  }

private:
  QLineEdit *_name = nullptr;
  QPlainTextEdit *_description = nullptr;
  QLineEdit *_price = nullptr;
  QLineEdit *_sort = nullptr;
  MenuActiveBox *_active = nullptr;
};

// Returns false when the body is already gone, a check fails or the save throws. Returns true only
// after saveAddon completes, and only then is savedName written.
QCoro::Task<bool> addonSubmit(AppState *state, QPointer<AddonFormBody> body,
                              std::optional<qint64> id, OperationKey key,
                              std::shared_ptr<QString> savedName) {
  // The body is held through a QPointer because the sheet may have been destroyed before submit
  // runs.
  if (!body) co_return false;
  // The messenger is taken from the body before any await, so errors after the save can still be
  // shown.
  const Messenger messenger = messengerOf(body);
  const AddonForm form = body->form();
  // The name is trimmed first, so a name of only spaces counts as missing.
  if (form.name.trimmed().isEmpty()) {
    showSnackOn(messenger, addonRequiredText(*state, MenuText::name));
    co_return false;
  }
  // Fails whenever addonPriceOf yields no value for the typed text.
  if (!addonPriceOf(form.price)) {
    showSnackOn(messenger, addonRequiredText(*state, MenuText::addonPrice));
    co_return false;
  }
  const Json payload = addonPayload(form);
  const MenuWriter writer(*state, Json::array(), Json::array());
  try {
    // If saveAddon throws, the assignment on the next line is skipped and savedName stays as it
    // was.
    co_await writer.saveAddon(payload, id, key);
    *savedName = form.name.trimmed();
  } catch (...) {
    // Any exception becomes a snack through errorText, and the sheet gets false.
    showSnackOn(messenger, errorSnackText(*state, errorText(std::current_exception())));
    co_return false;
  }
  co_return true;
}

} // namespace

AddonsScreen::AddonsScreen(AppState &state, QWidget *parent)
    : ListScreen(state,
                 menuListFields(QStringLiteral("addon"), QStringLiteral("addons"),
                                QStringLiteral("Addons"), QStringLiteral("Addon"),
                                MenuText::addAddon, MenuText::deletesAddon),
                 parent) {
  setObjectName(QStringLiteral("addons-screen"));
  // The table is built and passed in before the screen starts.
  _start(_makeTable());
}

AddonsScreen::~AddonsScreen() = default;

// Recomputed on every call from the current rows() and _status.
Json AddonsScreen::visibleRows() const { return visibleAddons(rows(), _status); }

void AddonsScreen::setStatus(const QString &status) {
  // Setting the same status again does nothing, which avoids a needless _update.
  if (status == _status) return;
  _status = status;
  _update();
}

// Write permission is looked up under "menu-items" for the method on the addons path.
std::optional<QString> AddonsScreen::writeBlock(const QString &method) const {
  return menuListBlock(_state, QStringLiteral("menu-items"), method, kAddonsPath);
}

// Add-ons reuse the menu-items create, edit and delete permission keys.
bool AddonsScreen::_mayCreate() const { return _may(QStringLiteral("menu-items.create")); }
bool AddonsScreen::_mayEdit() const { return _may(QStringLiteral("menu-items.edit")); }
bool AddonsScreen::_mayDelete() const { return _may(QStringLiteral("menu-items.delete")); }

// A failed read never throws out of here. The error text goes into read.failure and reply is left
// unset.
QCoro::Task<ListRead> AddonsScreen::_read() {
  ListRead read;
  try {
    read.reply = co_await _state.cachedRead(QStringLiteral("addons"), kAddonsPath);
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

PageHeader::Fields AddonsScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(MenuText::addons);
  // The count subtitle appears only once loading ends and counts only the rows the filter shows.
  if (!loading())
    fields.subtitle = _state.bilingual(MenuText::totalCount).arg(visibleRows().size());
  fields.icon = KitIcon::add;
  return fields;
}

Json AddonsScreen::_headerInputs() const {
  // Mirrors the header: the count is 0 while loading and the visible row count after.
  return Json{{"loading", loading()}, {"count", loading() ? 0 : visibleRows().size()}};
}

// The status string is the table's only input.
Json AddonsScreen::_tableInputs() const { return Json(_status.toStdString()); }

void AddonsScreen::_setTableFields() {
  // Callbacks check self first, so a filter change or empty-state tap after the screen is
  // destroyed does nothing.
  QPointer<AddonsScreen> self(this);
  QList<AdminColumn> columns;

  columns << menuNameColumn(_state);

  AdminColumn description;
  description.key = QStringLiteral("description");
  description.label = _state.bilingual(MenuText::description);
  description.cell = [](const Json &row) -> QWidget * {
    // The cell shows "-" when the row has no description, while the column value is null.
    auto *label = new KitLabel(rowText(row, "description").value_or(QStringLiteral("-")));
    setInk(label, ColorRole::secondaryText);
    return label;
  };
  description.value = [](const Json &row) {
    const auto text = rowText(row, "description");
    return text ? Json(text->toStdString()) : Json();
  };
  description.flex = 2;
  columns << description;

  AdminColumn price;
  price.key = QStringLiteral("price");
  price.label = _state.bilingual(MenuText::addonPrice);
  price.cell = [](const Json &row) -> QWidget * {
    auto *label = new QLabel(addonPriceLabel(row));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setKitFont(label, TextSize::bodyMedium, 600);
    return label;
  };
  // The column value is the numeric price, not the "+" label, so sorting is by number.
  price.value = [](const Json &row) { return Json(addonPrice(row)); };
  price.sortable = true;
  price.numeric = true;
  columns << price;

  columns << menuStatusColumn(_state);

  DataTableFilter filter;
  filter.key = QStringLiteral("active");
  filter.label = _state.bilingual(MenuText::allStatus);
  filter.value = _status;
  // The option values "all", "active" and "inactive" are the strings _status holds and _export
  // compares against.
  filter.options = {{_state.bilingual(MenuText::allStatus), QStringLiteral("all")},
                    {_state.bilingual(MenuText::active), QStringLiteral("active")},
                    {_state.bilingual(MenuText::inactive), QStringLiteral("inactive")}};
  filter.onChanged = [self](const QString &value) {
    if (self) self->setStatus(value);
  };

  AdminDataTableFields fields = _tableBasics(visibleRows());
  fields.columns = columns;
  // True when the list has rows but the filter shows none. This tells a filter that hides
  // everything apart from an empty list.
  fields.rowsFiltered = fields.rows.empty() && !rows().empty();
  fields.searchHint = _state.bilingual(MenuText::searchAddons);
  fields.filters = {filter};
  fields.emptyTitle = _state.bilingual(MenuText::noAddonsYet);
  fields.emptyMessage = _state.bilingual(MenuText::addExtras);
  fields.noMatchTitle = _state.bilingual(MenuText::noAddonsMatch);
  fields.noMatchMessage = _state.bilingual(MenuText::tryAnotherAddonSearch);
  // The empty-state action is replaced only when _tableBasics set one; a falsy one stays falsy.
  if (fields.emptyAction)
    fields.emptyAction =
        menuEmptyAdd(_state, MenuText::addAddon, QStringLiteral("addons-empty-add"), [self] {
          if (self) self->_add();
        });
  table()->setFields(std::move(fields));
}

// The card shows the name, an optional description, the price top-aligned at the right, the status
// badge and the given actions.
QWidget *AddonsScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  auto *card = new MenuListCard;
  card->setObjectName(QStringLiteral("addon-card-") + QString::number(rowId(row)));
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xs);
  auto *name = new KitLabel(rowName(row), TextRole::body, card);
  setKitFont(name, TextSize::bodyMedium, 700);
  texts->addWidget(name);
  if (const auto description = rowText(row, "description")) {
    auto *line = new QLabel(*description, card);
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    // Caps the wrapped description at two lines, so a longer text is cut off.
    line->setMaximumHeight(2 * line->fontMetrics().lineSpacing());
    setKitFont(line, TextSize::bodySmall);
    setInk(line, ColorRole::secondaryText);
    texts->addWidget(line);
  }
  top->addLayout(texts, 1);
  auto *price = new QLabel(addonPriceLabel(row), card);
  price->setTextFormat(Qt::PlainText);
  setKitFont(price, TextSize::bodyLarge, 800);
  top->addWidget(price, 0, Qt::AlignTop);
  card->column()->addLayout(top);
  card->column()->addWidget(menuStatusBadge(_state, rowIsActive(row), card), 0, Qt::AlignLeft);
  card->addActions(actions);
  return card;
}

// An edit when a row is given, with id taken from rowId; otherwise a create with no id.
// _formClosed runs only if the screen still exists when the sheet closes.
QCoro::Task<> AddonsScreen::_openForm(std::optional<Json> row) {
  QPointer<AddonsScreen> self(this);
  AppState *state = &_state;
  FormParts parts = _formParts(row, MenuText::addonCreated, MenuText::addonUpdated);
  const AddonForm form = row ? AddonForm::fromRow(*row) : AddonForm();
  const std::optional<qint64> id = row ? std::optional<qint64>(rowId(*row)) : std::nullopt;
  auto *body = new AddonFormBody(_state, form);
  QPointer<AddonFormBody> bodyRef(body);
  // The same shared string reaches both addonSubmit and saveRecordSheet. The submit fills it with
  // the saved name.
  auto savedName = std::make_shared<QString>();
  FormSheet::Params params;
  params.appState = state;
  params.title = _state.bilingual(row ? MenuText::editAddon : MenuText::addAddon);
  params.subtitle = _state.bilingual(MenuText::optionalExtras);
  params.body = body;
  // The lambda captures the state pointer, a guarded body pointer and copies of id and savedName,
  // not the screen.
  params.onSubmit = [state, bodyRef, id, savedName](OperationKey key) {
    return addonSubmit(state, bodyRef, id, key, savedName);
  };
  // The guard checks POST on the addons path for both create and edit.
  params.guardMethod = QStringLiteral("POST");
  params.guardPath = kAddonsPath;
  params.lockedMessage = parts.locked;
  const std::optional<QString> name =
      co_await saveRecordSheet(this, std::move(params), body->nameField(), savedName,
                               parts.onLateSuccess, QStringLiteral("addon-sheet"));
  if (self) self->_formClosed(parts, name);
}

QCoro::Task<> AddonsScreen::deleteRow(Json row) {
  // The result is only needed by callers of _delete.
  const bool deleted = co_await _confirmDelete(std::move(row));
  Q_UNUSED(deleted);
}

QCoro::Task<bool> AddonsScreen::_delete(Json row) {
  // The state reference and messenger are taken before awaiting. Only the reload goes through
  // self, after checking that it is still alive.
  QPointer<AddonsScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  const qint64 id = rowId(row);
  const QString name = rowName(row);
  bool deleted = false;
  try {
    const MenuWriter writer(state, Json::array(), Json::array());
    co_await writer.deleteAddon(id);
    deleted = true;
  } catch (...) {
    showSnackOn(messenger, errorSnackText(state, errorText(std::current_exception())));
  }
  if (deleted)
    showSnackOn(messenger, state.bilingual(UiText::deleteText) + QStringLiteral(" · ") + name);
  // A failed delete reloads too: the row may be gone already.
  if (self) co_await self->_load();
  co_return deleted;
}

QCoro::Task<> AddonsScreen::_export() {
  AppState &state = _state;
  AddonCsvTexts texts{{state.bilingual(MenuText::name), state.bilingual(MenuText::description),
                       state.bilingual(MenuText::addonPrice), state.bilingual(MenuText::status)},
                      state.bilingual(MenuText::addons),
                      state.bilingual(MenuText::summary),
                      std::nullopt};
  // A filter label is added only for "active" or "inactive"; "all" leaves it empty.
  if (_status == QLatin1String("active")) texts.filter = state.bilingual(MenuText::active);
  if (_status == QLatin1String("inactive")) texts.filter = state.bilingual(MenuText::inactive);
  // The lambda copies the visible rows and texts when called, so the CSV is built from that
  // snapshot on a worker.
  std::function<QString()> text = [rows = visibleRows(), texts] { return addonsCsv(rows, texts); };
  co_await _exportCsv(QStringLiteral("addons"), std::move(text), ExportTextOn::worker);
}

} // namespace kordal

#include "moc_menu_addons_screen.cpp"
