#include "features/menu/menu_addons_screen.h"

#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "core/async.h"
#include "data/export_files.h"
#include "features/menu/menu_list_parts.h"
#include "features/menu/menu_texts.h"
#include "features/menu/menu_writes.h"
#include "features/menu/model/menu_lists.h"
#include "features/menu/model/menu_rows.h"
#include "features/orders/model/orders_model.h"
#include "ui/ui_button_text.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_fields.h"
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

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

constexpr int kAddonDescriptionLines = 3;
const QString kAddonsPath = QStringLiteral("/api/tenant/addons");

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
    column->addWidget(fieldPair(this, price, sort));

    _active = new MenuActiveBox(state, state.bilingual(MenuText::inactiveAddons),
                                QStringLiteral("addon-is-active"), form.active, this);
    column->addWidget(_active);
    column->addStretch(1);
  }

  QLineEdit *nameField() const { return _name; }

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

QCoro::Task<bool> addonSubmit(AppState *state, QPointer<AddonFormBody> body,
                              std::optional<qint64> id, OperationKey key) {
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  const AddonForm form = body->form();
  if (form.name.trimmed().isEmpty()) {
    showSnackOn(messenger, addonRequiredText(*state, MenuText::name));
    co_return false;
  }
  if (!addonPriceOf(form.price)) {
    showSnackOn(messenger, addonRequiredText(*state, MenuText::addonPrice));
    co_return false;
  }
  const Json payload = addonPayload(form);
  const MenuWriter writer(*state, Json::array(), Json::array());
  try {
    co_await writer.saveAddon(payload, id, key);
  } catch (...) {
    showSnackOn(messenger, errorSnackText(*state, errorText(std::current_exception())));
    co_return false;
  }
  showSnackOn(messenger, state->bilingual(id ? MenuText::addonUpdated : MenuText::addonCreated) +
                             QStringLiteral(" · ") + form.name.trimmed());
  co_return true;
}

// The confirmed delete; never throws, so the dialog closes and the list reloads.
QCoro::Task<> addonDeleteRequest(AppState *state, Messenger messenger, qint64 id, QString name) {
  try {
    const MenuWriter writer(*state, Json::array(), Json::array());
    co_await writer.deleteAddon(id);
    showSnackOn(messenger, state->bilingual(UiText::deleteText) + QStringLiteral(" · ") + name);
  } catch (...) {
    showSnackOn(messenger, errorSnackText(*state, errorText(std::current_exception())));
  }
}

} // namespace

AddonsScreen::AddonsScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("addons-screen"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QPointer<AddonsScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) self->_startLoad();
      },
      this);
  outer->addWidget(_frame);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("addons-table"));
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

AddonsScreen::~AddonsScreen() = default;

void AddonsScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  const Navigator *navigator = Navigator::of(this);
  const bool pushed = navigator && navigator->pages().contains(this);
  if (pushed != _hadNavigator) {
    _hadNavigator = pushed;
    _update();
  }
}

Json AddonsScreen::visibleRows() const { return visibleAddons(_rows, _status); }

void AddonsScreen::setStatus(const QString &status) {
  if (status == _status) return;
  _status = status;
  _update();
}

bool AddonsScreen::_can(const char *permission) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

std::optional<QString> AddonsScreen::_block(const char *permission, const char *method) const {
  const MenuWriter writer(_state, Json::array(), Json::array());
  return writer.blockReason(QString::fromLatin1(permission), QString::fromLatin1(method),
                            kAddonsPath);
}

void AddonsScreen::_start(QCoro::Task<> task, const char *tag) {
  fireAndForget(std::move(task), QString::fromLatin1(tag));
}

void AddonsScreen::_startLoad() { _start(load(), "Addons load"); }

QCoro::Task<> AddonsScreen::load() {
  QPointer<AddonsScreen> self(this);
  const int generation = ++_generation;
  _loading = true;
  _update();
  AppState &state = _state;
  std::optional<Json> rows;
  std::optional<QString> failure;
  try {
    rows = jsonRows(co_await state.cachedRead(QStringLiteral("addons"), kAddonsPath));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self || generation != _generation) co_return;
  if (rows) {
    _rows = std::move(*rows);
    _error.reset();
  } else {
    _error = failure;
  }
  _loading = false;
  ++_loads;
  _update();
}

void AddonsScreen::_update() {
  _frame->setHeader(_buildHeader());
  _frame->setError(_error);
  _setTableFields();
  if (_can("menu-items.create")) {
    QPointer<AddonsScreen> self(this);
    _frame->setFab(_state.bilingual(MenuText::addAddon), QStringLiteral("addon-fab"), [self] {
      if (self) self->_start(self->openForm(std::nullopt), "Addon form");
    });
  } else {
    _frame->clearFab();
  }
}

QWidget *AddonsScreen::_buildHeader() {
  QPointer<AddonsScreen> self(this);
  PageHeader::Fields fields;
  fields.title = _state.bilingual(MenuText::addons);
  if (!_loading) fields.subtitle = _state.bilingual(MenuText::totalCount).arg(visibleRows().size());
  fields.icon = KitIcon::add;
  if (_hadNavigator)
    fields.onBack = [self] {
      if (!self) return;
      if (Navigator *navigator = Navigator::of(self)) navigator->popPage(self);
    };
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       buttonText(_state.bilingual(MenuText::exportCsv)));
  exportButton->setObjectName(QStringLiteral("addons-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!exporting());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting()) self->_start(self->exportCsv(), "Addons export");
  });
  _exportButton = exportButton;
  fields.actions << exportButton;
  if (_can("menu-items.create") && isAtLeast(this, WindowSize::expanded)) {
    auto *add = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                buttonText(_state.bilingual(MenuText::addAddon)));
    add->setObjectName(QStringLiteral("addons-add"));
    setButtonKind(add, ButtonKind::primary);
    connect(add, &QPushButton::clicked, this, [self] {
      if (self) self->_start(self->openForm(std::nullopt), "Addon form");
    });
    fields.actions << add;
  }
  return new PageHeader(std::move(fields));
}

void AddonsScreen::_setTableFields() {
  QPointer<AddonsScreen> self(this);
  AppState *state = &_state;
  QList<AdminColumn> columns;

  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = _state.bilingual(MenuText::name);
  name.cell = [](const Json &row) -> QWidget * {
    auto *label = new KitLabel(rowName(row));
    setKitFont(label, TextSize::bodyMedium, 600);
    return label;
  };
  name.value = [](const Json &row) { return Json(rowName(row).toStdString()); };
  name.sortable = true;
  columns << name;

  AdminColumn description;
  description.key = QStringLiteral("description");
  description.label = _state.bilingual(MenuText::description);
  description.cell = [](const Json &row) -> QWidget * {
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
  price.value = [](const Json &row) { return Json(addonPrice(row)); };
  price.sortable = true;
  price.numeric = true;
  columns << price;

  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = _state.bilingual(MenuText::status);
  status.cell = [state](const Json &row) -> QWidget * {
    return menuStatusBadge(*state, rowIsActive(row));
  };
  status.value = [](const Json &row) { return Json(rowIsActive(row)); };
  columns << status;

  DataTableFilter filter;
  filter.key = QStringLiteral("active");
  filter.label = _state.bilingual(MenuText::allStatus);
  filter.value = _status;
  filter.options = {{_state.bilingual(MenuText::allStatus), QStringLiteral("all")},
                    {_state.bilingual(MenuText::active), QStringLiteral("active")},
                    {_state.bilingual(MenuText::inactive), QStringLiteral("inactive")}};
  filter.onChanged = [self](const QString &value) {
    if (self) self->setStatus(value);
  };

  AdminDataTableFields fields;
  fields.columns = columns;
  fields.rows = visibleRows();
  fields.rowsFiltered = fields.rows.empty() && !jsonRows(_rows).empty();
  fields.loading = _loading;
  fields.rowId = [](const Json &row) { return QString::number(rowId(row)); };
  if (_can("menu-items.edit") || _can("menu-items.delete"))
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  fields.onRowTap = [self](const Json &row) {
    if (!self || !self->_can("menu-items.edit") || self->_block("menu-items.edit", "PUT")) return;
    self->_start(self->openForm(row), "Addon form");
  };
  fields.searchHint = _state.bilingual(MenuText::searchAddons);
  fields.filters = {filter};
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_card(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(MenuText::noAddonsYet);
  fields.emptyMessage = _state.bilingual(MenuText::addExtras);
  fields.noMatchTitle = _state.bilingual(MenuText::noAddonsMatch);
  fields.noMatchMessage = _state.bilingual(MenuText::tryAnotherAddonSearch);
  if (_can("menu-items.create"))
    fields.emptyAction = [self, state]() -> QWidget * {
      auto *button = new QPushButton(buttonText(state->bilingual(MenuText::addAddon)));
      button->setObjectName(QStringLiteral("addons-empty-add"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) self->_start(self->openForm(std::nullopt), "Addon form");
      });
      return button;
    };
  _table->setFields(std::move(fields));
}

QList<QWidget *> AddonsScreen::_rowActions(const Json &row) {
  QPointer<AddonsScreen> self(this);
  QList<QWidget *> actions;
  const QString id = QString::number(rowId(row));
  if (_can("menu-items.edit"))
    actions << rowEditButton(_state, QStringLiteral("addon-edit-") + id,
                             _block("menu-items.edit", "PUT"), [self, row] {
                               if (self) self->_start(self->openForm(row), "Addon form");
                             });
  if (_can("menu-items.delete"))
    actions << rowDeleteButton(_state, QStringLiteral("addon-delete-") + id,
                               _block("menu-items.delete", "DELETE"), [self, row] {
                                 if (self) self->_start(self->deleteRow(row), "Addon delete");
                               });
  return actions;
}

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

QCoro::Task<> AddonsScreen::openForm(std::optional<Json> row) {
  QPointer<AddonsScreen> self(this);
  AppState *state = &_state;
  const AddonForm form = row ? AddonForm::fromRow(*row) : AddonForm();
  const std::optional<qint64> id = row ? std::optional<qint64>(rowId(*row)) : std::nullopt;
  auto *body = new AddonFormBody(_state, form);
  QPointer<AddonFormBody> bodyRef(body);
  FormSheet::Params params;
  params.appState = state;
  params.title = _state.bilingual(row ? MenuText::editAddon : MenuText::addAddon);
  params.subtitle = _state.bilingual(MenuText::optionalExtras);
  params.body = body;
  params.onSubmit = [state, bodyRef, id](OperationKey key) {
    return addonSubmit(state, bodyRef, id, key);
  };
  params.guardMethod = QStringLiteral("POST");
  params.guardPath = kAddonsPath;
  params.lockedMessage =
      row ? _block("menu-items.edit", "PUT") : _block("menu-items.create", "POST");
  auto *sheet = new FormSheet(std::move(params));
  sheet->setObjectName(QStringLiteral("addon-sheet"));
  sheet->setInitialFocus(body->nameField());
  connect(sheet, &FormSheet::lateSuccess, this, [self] {
    if (self) self->_startLoad();
  });
  const bool saved = co_await showFormSheet(this, sheet);
  if (saved && self) co_await load();
}

QCoro::Task<> AddonsScreen::deleteRow(Json row) {
  QPointer<AddonsScreen> self(this);
  AppState *state = &_state;
  const qint64 id = rowId(row);
  const QString name = rowName(row);
  const Messenger messenger = messengerOf(this);
  ConfirmDialog::Action action = [state, messenger, id, name] {
    return addonDeleteRequest(state, messenger, id, name);
  };
  const bool confirmed =
      co_await showConfirmDialog(this, *state, state->bilingual(MenuText::areYouSure),
                                 state->bilingual(MenuText::deletesAddon),
                                 state->bilingual(UiText::deleteText), std::move(action));
  if (confirmed && self) co_await load();
}

QCoro::Task<> AddonsScreen::exportCsv() {
  QPointer<AddonsScreen> self(this);
  AppState &state = _state;
  const Json rows = visibleRows();
  AddonCsvTexts texts{{state.bilingual(MenuText::name), state.bilingual(MenuText::description),
                       state.bilingual(MenuText::addonPrice), state.bilingual(MenuText::status)},
                      state.bilingual(MenuText::addons),
                      state.bilingual(MenuText::summary),
                      std::nullopt};
  if (_status == QLatin1String("active")) texts.filter = state.bilingual(MenuText::active);
  if (_status == QLatin1String("inactive")) texts.filter = state.bilingual(MenuText::inactive);
  std::function<QString()> text = [rows, texts] { return addonsCsv(rows, texts); };
  std::function<void(bool)> busyChanged = [self](bool busy) {
    if (self && self->_exportButton) self->_exportButton->setEnabled(!busy);
  };
  const ScreenActionOutcome outcome =
      co_await runListExport(_exportAction, this, state, exportFileName(QStringLiteral("addons")),
                             std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

} // namespace kordal
