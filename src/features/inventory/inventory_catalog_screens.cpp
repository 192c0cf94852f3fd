#include "features/inventory/inventory_catalog_screens.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "data/export_files.h"
#include "features/inventory/inventory_document.h"
#include "features/inventory/inventory_forms.h"
#include "features/inventory/inventory_reads.h"
#include "features/inventory/inventory_texts.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_page.h"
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
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

const QString kCategoriesPath = QStringLiteral("/api/tenant/inventory-categories");
const QString kSuppliersPath = QStringLiteral("/api/tenant/suppliers");

KitLabel *catalogLine(const QString &text, TextRole role, ColorRole ink,
                      QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, role, parent);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QWidget *catalogCell(QWidget *content) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(content, 0, Qt::AlignLeft | Qt::AlignVCenter);
  row->addStretch(1);
  return box;
}

QWidget *boldName(const QString &name, const std::optional<QString> &under = std::nullopt) {
  auto *box = new QWidget;
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xxs);
  KitLabel *label = catalogLine(name, TextRole::body, ColorRole::onSurface, box);
  setKitFont(label, TextSize::bodyMedium, 700);
  column->addWidget(label);
  if (under)
    column->addWidget(catalogLine(*under, TextRole::caption, ColorRole::secondaryText, box));
  return box;
}

Json orNull(const QString &text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? Json() : Json(trimmed.toStdString());
}

class CatalogCardFrame : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(themeColor(ColorRole::divider), 1));
    painter.setBrush(themeColor(ColorRole::surface));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::md, Radius::md);
  }
};

// The confirm action of a delete: the DELETE, then "Delete · name" or the failure.
QCoro::Task<> deleteCatalogRecord(AppState &state, QString path, QString name, Messenger messenger,
                                  std::shared_ptr<bool> deleted) {
  *deleted = co_await deleteRowNow(state, nullptr, path, name, messenger, {});
}

// The sheet's submit: the name check, then the body through saveCatalogRecord.
QCoro::Task<bool> submitCatalogForm(AppState &state, QPointer<QWidget> body, QString nameLabel,
                                    std::function<QString()> name, std::function<Json()> makeBody,
                                    BilingualText created, BilingualText updated, bool creating,
                                    QString path, OperationKey key) {
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  if (name().trimmed().isEmpty()) {
    showSnackOn(messenger, nameLabel + u' ' + state.bilingual(InventoryText::isRequired));
    co_return false;
  }
  const bool saved =
      co_await saveCatalogRecord(state, messenger, state.bilingual(created), creating, path,
                                 makeBody(), state.bilingual(updated), key);
  co_return saved;
}

QLineEdit *catalogField(const QString &key, const QString &text, const QString &hint) {
  auto *field = new QLineEdit(text);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  return field;
}

QPlainTextEdit *catalogArea(const QString &key, const QString &text, const QString &hint,
                            int minLines, int maxLines) {
  auto *area = new QPlainTextEdit(text);
  area->setObjectName(key);
  area->setPlaceholderText(hint);
  const int line = area->fontMetrics().lineSpacing();
  area->setMinimumHeight(line * minLines + 16);
  area->setMaximumHeight(line * maxLines + 16);
  return area;
}

QString recordPath(const QString &collection, const std::optional<Json> &record) {
  return record ? collection + u'/' + QString::number(displayId(*record)) : collection;
}

// Shows the sheet; true when it saved.
QCoro::Task<bool> presentCatalogSheet(QWidget *context, AppState &state, QWidget *body,
                                      QWidget *focus, QString title, QString subtitle, bool editing,
                                      QString path, std::optional<QString> lockedMessage,
                                      FormDeleteButton::OnDelete onDelete, QString deleteKey,
                                      FormSheet::Submit submit, std::function<void()> lateSuccess) {
  FormSheet::Params params;
  params.appState = &state;
  params.title = std::move(title);
  params.subtitle = std::move(subtitle);
  params.body = body;
  params.guardMethod = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
  params.guardPath = path;
  params.lockedMessage = std::move(lockedMessage);
  if (onDelete) params.footer = inventoryDeleteFooterButton(deleteKey, state, std::move(onDelete));
  params.onSubmit = std::move(submit);
  auto *sheet = new FormSheet(std::move(params));
  sheet->setInitialFocus(focus);
  if (lateSuccess) QObject::connect(sheet, &FormSheet::lateSuccess, sheet, std::move(lateSuccess));
  const bool saved = co_await showFormSheet(context, sheet);
  co_return saved;
}

} // namespace

QWidget *activeBadge(AppState &state, bool active, QWidget *parent) {
  auto *badge = new StatusBadge(
      state.bilingual(active ? InventoryText::active : InventoryText::inactive),
      active ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true, parent);
  badge->setObjectName(QStringLiteral("catalog-active-badge"));
  return badge;
}

QWidget *catalogCard(const QList<QWidget *> &actions, bool active, const QStringList &details,
                     AppState &state, const QString &title) {
  auto *card = new CatalogCardFrame;
  card->setObjectName(QStringLiteral("catalog-card"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  auto *text = new QVBoxLayout;
  text->setSpacing(Spacing::xxs);
  KitLabel *name = catalogLine(title, TextRole::body, ColorRole::onSurface, card);
  setKitFont(name, TextSize::bodyMedium, 700);
  text->addWidget(name);
  for (const QString &line : details)
    text->addWidget(catalogLine(line, TextRole::caption, ColorRole::secondaryText, card));
  top->addLayout(text, 1);
  top->addWidget(activeBadge(state, active, card), 0, Qt::AlignTop);
  column->addLayout(top);
  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal, card));
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    for (QWidget *action : actions) line->addWidget(action);
    column->addLayout(line);
  }
  return card;
}

QCoro::Task<bool> saveCatalogRecord(AppState &state, Messenger messenger, QString createdText,
                                    bool creating, QString path, Json body, QString updatedText,
                                    OperationKey key) {
  const QString name = jsonText(jsonAt(body, "name"));
  QString failure;
  try {
    co_await state.sendMutation(path, body,
                                creating ? QStringLiteral("POST") : QStringLiteral("PUT"), key);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return false;
  }
  showSnackOn(messenger, (creating ? createdText : updatedText) + QStringLiteral(" · ") + name);
  co_return true;
}

Json inventoryCategoryBody(const QString &name, const QString &description, bool active) {
  Json body = Json::object();
  body["name"] = name.trimmed().toStdString();
  body["description"] = orNull(description);
  body["isActive"] = active;
  return body;
}

Json supplierBody(const QString &name, const QString &contactPerson, const QString &phone,
                  const QString &email, const QString &address, bool active) {
  Json body = Json::object();
  body["name"] = name.trimmed().toStdString();
  body["contactPerson"] = orNull(contactPerson);
  body["phone"] = orNull(phone);
  body["email"] = orNull(email);
  body["address"] = orNull(address);
  body["isActive"] = active;
  return body;
}

QCoro::Task<bool> InventoryCategoryFormSheet(QWidget *context, std::optional<Json> record,
                                             std::optional<QString> lockedMessage,
                                             FormDeleteButton::OnDelete onDelete, AppState &state,
                                             std::function<void()> lateSuccess) {
  const InventoryCategory category =
      record ? InventoryCategory::fromJson(*record) : InventoryCategory{};
  auto *body = new QWidget;
  auto active = std::make_shared<bool>(record ? category.isActive : true);
  QLineEdit *name =
      catalogField(QStringLiteral("category-name"), record ? category.name : QString(),
                   state.bilingual(InventoryText::categoryNameHint));
  name->setInputMethodHints(Qt::ImhPreferUppercase);
  QPlainTextEdit *description =
      catalogArea(QStringLiteral("category-description"), category.description.value_or(QString()),
                  state.bilingual(InventoryText::descriptionHint), 3, 5);
  SwitchRow *activeSwitch = inventoryActiveSwitch(
      QStringLiteral("category-active"), state, *active,
      state.bilingual(InventoryText::inactiveCategoriesNote), [active](bool on) { *active = on; });
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  const QString nameLabel = state.bilingual(InventoryText::categoryName);
  column->addWidget(new InventoryFieldGrid({
      {new FieldRow(nameLabel, name, true), true},
      {new FieldRow(state.bilingual(InventoryText::description), description), true},
      {activeSwitch, true},
  }));
  const QString path = recordPath(kCategoriesPath, record);
  AppState *s = &state;
  QPointer<QWidget> held(body);
  QPointer<QLineEdit> heldName(name);
  QPointer<QPlainTextEdit> heldDescription(description);
  const bool creating = !record;
  FormSheet::Submit submit = [s, held, heldName, heldDescription, active, nameLabel, creating,
                              path](OperationKey key) {
    std::function<QString()> readName = [heldName] {
      return heldName ? heldName->text() : QString();
    };
    std::function<Json()> makeBody = [heldName, heldDescription, active] {
      return inventoryCategoryBody(heldName ? heldName->text() : QString(),
                                   heldDescription ? heldDescription->toPlainText() : QString(),
                                   *active);
    };
    return submitCatalogForm(*s, held, nameLabel, std::move(readName), std::move(makeBody),
                             InventoryText::categoryCreated, InventoryText::categoryUpdated,
                             creating, path, key);
  };
  const bool saved = co_await presentCatalogSheet(
      context, state, body, name,
      state.bilingual(record ? InventoryText::editCategory : InventoryText::addCategory),
      state.bilingual(InventoryText::categorySubtitle), record.has_value(), path,
      std::move(lockedMessage), std::move(onDelete), QStringLiteral("category-form-delete"),
      std::move(submit), std::move(lateSuccess));
  co_return saved;
}

QCoro::Task<bool> SupplierFormSheet(QWidget *context, std::optional<Json> record,
                                    std::optional<QString> lockedMessage,
                                    FormDeleteButton::OnDelete onDelete, AppState &state,
                                    std::function<void()> lateSuccess) {
  const Supplier supplier = record ? Supplier::fromJson(*record) : Supplier{};
  auto *body = new QWidget;
  auto active = std::make_shared<bool>(record ? supplier.isActive : true);
  QLineEdit *name =
      catalogField(QStringLiteral("supplier-name"), record ? supplier.name : QString(),
                   state.bilingual(InventoryText::supplierNameHint));
  name->setInputMethodHints(Qt::ImhPreferUppercase);
  QLineEdit *contact =
      catalogField(QStringLiteral("supplier-contact"), supplier.contactPerson.value_or(QString()),
                   state.bilingual(InventoryText::contactPersonHint));
  contact->setInputMethodHints(Qt::ImhPreferUppercase);
  QLineEdit *phone =
      catalogField(QStringLiteral("supplier-phone"), supplier.phone.value_or(QString()),
                   state.bilingual(InventoryText::phoneHint));
  phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  QLineEdit *email =
      catalogField(QStringLiteral("supplier-email"), supplier.email.value_or(QString()),
                   state.bilingual(InventoryText::emailHint));
  email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  QPlainTextEdit *address =
      catalogArea(QStringLiteral("supplier-address"), supplier.address.value_or(QString()),
                  state.bilingual(InventoryText::addressHint), 2, 4);
  SwitchRow *activeSwitch = inventoryActiveSwitch(
      QStringLiteral("supplier-active"), state, *active,
      state.bilingual(InventoryText::inactiveSuppliersNote), [active](bool on) { *active = on; });
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  const QString nameLabel = state.bilingual(InventoryText::supplierName);
  column->addWidget(new InventoryFieldGrid({
      {new FieldRow(nameLabel, name, true), true},
      {new FieldRow(state.bilingual(InventoryText::contactPerson), contact), false},
      {new FieldRow(state.bilingual(InventoryText::phone), phone), false},
      {new FieldRow(state.bilingual(InventoryText::email), email), true},
      {new FieldRow(state.bilingual(InventoryText::address), address), true},
      {activeSwitch, true},
  }));
  const QString path = recordPath(kSuppliersPath, record);
  AppState *s = &state;
  QPointer<QWidget> held(body);
  QPointer<QLineEdit> n(name), c(contact), p(phone), e(email);
  QPointer<QPlainTextEdit> a(address);
  const bool creating = !record;
  FormSheet::Submit submit = [s, held, n, c, p, e, a, active, nameLabel, creating,
                              path](OperationKey key) {
    std::function<QString()> readName = [n] { return n ? n->text() : QString(); };
    std::function<Json()> makeBody = [n, c, p, e, a, active] {
      auto text = [](const QPointer<QLineEdit> &field) {
        return field ? field->text() : QString();
      };
      return supplierBody(text(n), text(c), text(p), text(e), a ? a->toPlainText() : QString(),
                          *active);
    };
    return submitCatalogForm(*s, held, nameLabel, std::move(readName), std::move(makeBody),
                             InventoryText::supplierCreated, InventoryText::supplierUpdated,
                             creating, path, key);
  };
  const bool saved = co_await presentCatalogSheet(
      context, state, body, name,
      state.bilingual(record ? InventoryText::editSupplier : InventoryText::addSupplier),
      state.bilingual(InventoryText::supplierSubtitle), record.has_value(), path,
      std::move(lockedMessage), std::move(onDelete), QStringLiteral("supplier-form-delete"),
      std::move(submit), std::move(lateSuccess));
  co_return saved;
}

QList<AdminColumn> inventoryCategoryColumns(AppState &state) {
  AppState *s = &state;
  QList<AdminColumn> columns;
  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(InventoryText::name);
  name.cell = [](const Json &row) -> QWidget * {
    const InventoryCategory category = InventoryCategory::fromJson(row);
    return boldName(category.name, category.description);
  };
  name.value = [](const Json &row) {
    return Json(InventoryCategory::fromJson(row).name.toStdString());
  };
  name.sortable = true;
  name.flex = 3;
  columns << name;
  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = state.bilingual(InventoryText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return catalogCell(activeBadge(*s, InventoryCategory::fromJson(row).isActive));
  };
  status.value = [](const Json &row) { return Json(InventoryCategory::fromJson(row).isActive); };
  columns << status;
  return columns;
}

QList<AdminColumn> supplierColumns(AppState &state) {
  AppState *s = &state;
  QList<AdminColumn> columns;
  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(InventoryText::name);
  name.cell = [](const Json &row) -> QWidget * { return boldName(Supplier::fromJson(row).name); };
  name.value = [](const Json &row) { return Json(Supplier::fromJson(row).name.toStdString()); };
  name.sortable = true;
  name.flex = 2;
  columns << name;
  auto plain = [](const char *key, const QString &label, std::optional<QString> Supplier::*field,
                  ColorRole ink, int flex) {
    AdminColumn column;
    column.key = QString::fromLatin1(key);
    column.label = label;
    column.cell = [field, ink](const Json &row) -> QWidget * {
      const std::optional<QString> text = Supplier::fromJson(row).*field;
      return catalogCell(catalogLine(text.value_or(QStringLiteral("-")), TextRole::body, ink));
    };
    column.value = [field](const Json &row) {
      return Json((Supplier::fromJson(row).*field).value_or(QString()).toStdString());
    };
    column.flex = flex;
    return column;
  };
  columns << plain("contactPerson", state.bilingual(InventoryText::contactPerson),
                   &Supplier::contactPerson, ColorRole::secondaryText, 1);
  columns << plain("phone", state.bilingual(InventoryText::phone), &Supplier::phone,
                   ColorRole::onSurface, 1);
  columns << plain("email", state.bilingual(InventoryText::email), &Supplier::email,
                   ColorRole::secondaryText, 2);
  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = state.bilingual(InventoryText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return catalogCell(activeBadge(*s, Supplier::fromJson(row).isActive));
  };
  status.value = [](const Json &row) { return Json(Supplier::fromJson(row).isActive); };
  columns << status;
  return columns;
}

namespace detail {

template <typename T>
CatalogScreen<T>::CatalogScreen(AppState &state, CatalogConfig config, QWidget *parent)
    : QWidget(parent), _state(state), _config(std::move(config)) {
  setObjectName(_config.keyPrefix + QStringLiteral("-catalog-screen"));
  QPointer<CatalogScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) self->_startRefresh();
      },
      this);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(_config.keyPrefix + QStringLiteral("-table"));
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

template <typename T> CatalogScreen<T>::~CatalogScreen() = default;

template <typename T> void CatalogScreen<T>::_startRefresh() {
  fireAndForget(_refresh(), QStringLiteral("Catalog load"));
}

template <typename T> bool CatalogScreen<T>::_may(const char *action) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(_config.module + QLatin1String(action));
}

template <typename T>
std::optional<QString> CatalogScreen<T>::_block(const QString &method, const QString &path,
                                                const char *action) const {
  return inventoryWriteBlock(_state, method, path, _config.module + QLatin1String(action));
}

template <typename T> QString CatalogScreen<T>::_rowPath(const Json &row) const {
  return _config.path + u'/' + QString::number(T::fromJson(row).id);
}

template <typename T> void CatalogScreen<T>::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  _update();
}

template <typename T> QWidget *CatalogScreen<T>::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(_config.title);
  fields.icon = _config.icon;
  if (!_loading)
    fields.subtitle =
        QString::number(_rows.size()) + u' ' + _state.bilingual(InventoryText::totalWord);
  QPointer<CatalogScreen> self(this);
  QPushButton *exportButton = inventoryExportButton(_state, exporting(), [self] {
    if (self && !self->exporting())
      fireAndForget(self->_export(), QStringLiteral("Catalog export"));
  });
  fields.actions << exportButton;
  if (_may(".create") && isAtLeast(this, WindowSize::medium)) {
    auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(_config.addLabel));
    create->setObjectName(_config.keyPrefix + QStringLiteral("-new"));
    setButtonKind(create, ButtonKind::primary);
    connect(create, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->_edit(std::nullopt), QStringLiteral("Catalog form"));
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
  QPointer<CatalogScreen> refreshSelf(this);
  auto *refresh = new QPushButton(kitIcon(KitIcon::refresh, ColorRole::onSurface), QString());
  refresh->setObjectName(_config.keyPrefix + QStringLiteral("-refresh"));
  refresh->setToolTip(_state.bilingual(UiText::refresh));
  refresh->setAccessibleName(_state.bilingual(UiText::refresh));
  setButtonKind(refresh, ButtonKind::outlined);
  connect(refresh, &QPushButton::clicked, this, [refreshSelf] {
    if (refreshSelf) refreshSelf->_startRefresh();
  });
  fields.actions.prepend(refresh);
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(_config.keyPrefix + QStringLiteral("-header"));
  return header;
}

template <typename T> void CatalogScreen<T>::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(_state.sessionHandle().get());
  Navigator *navigator = Navigator::of(this);
  const Json header{{"locale", locale},
                    {"count", _rows.size()},
                    {"loading", _loading},
                    {"exporting", exporting()},
                    {"create", _may(".create") && isAtLeast(this, WindowSize::medium)},
                    {"back", navigator && navigator->pages().contains(this)}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }
  _frame->showError(_error);
  const Json table{
      {"locale", locale}, {"rows", _rows}, {"loading", _loading}, {"session", sessionId}};
  if (table != _tableShown) {
    _tableShown = table;
    _setTableFields();
  }
  const bool mayCreate = _may(".create");
  const Json fab{{"locale", locale}, {"create", mayCreate}};
  if (fab != _fabShown) {
    _fabShown = fab;
    if (mayCreate) {
      QPointer<CatalogScreen> self(this);
      _frame->setFab(_state.bilingual(_config.addLabel), _config.keyPrefix + QStringLiteral("-fab"),
                     [self] {
                       if (self)
                         fireAndForget(self->_edit(std::nullopt), QStringLiteral("Catalog form"));
                     });
    } else {
      _frame->clearFab();
    }
  }
}

template <typename T> void CatalogScreen<T>::_setTableFields() {
  QPointer<CatalogScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = _config.columns(_state);
  fields.rows = _rows;
  fields.loading = _loading;
  fields.rowId = [](const Json &row) { return QString::number(T::fromJson(row).id); };
  if (_may(".edit") || _may(".delete"))
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  if (_may(".edit"))
    fields.onRowTap = [self](const Json &row) {
      if (self) fireAndForget(self->_edit(row), QStringLiteral("Catalog form"));
    };
  fields.searchable = true;
  fields.searchHint = _state.bilingual(_config.searchHint);
  fields.pageSize = 15;
  AppState *state = &_state;
  auto card = _config.cardBuilder;
  fields.cardBuilder = [state, card](const Json &row, const QList<QWidget *> &actions) {
    return card(*state, row, actions);
  };
  fields.emptyTitle = _state.bilingual(_config.emptyTitle);
  fields.emptyMessage = _state.bilingual(_config.emptyMessage);
  if (_may(".create")) {
    const QString label = _state.bilingual(_config.addLabel);
    const QString key = _config.keyPrefix + QStringLiteral("-empty-new");
    fields.emptyAction = [self, label, key]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary), label);
      button->setObjectName(key);
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) fireAndForget(self->_edit(std::nullopt), QStringLiteral("Catalog form"));
      });
      return button;
    };
  }
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

template <typename T> QList<QWidget *> CatalogScreen<T>::_rowActions(const Json &row) {
  QPointer<CatalogScreen> self(this);
  const QString id = QString::number(T::fromJson(row).id);
  const auto deleteBlock = _block(QStringLiteral("DELETE"), _rowPath(row), ".delete");
  QList<QWidget *> actions;
  if (_may(".edit"))
    actions << rowEditButton(_state, _config.keyPrefix + QStringLiteral("-edit-") + id,
                             std::nullopt, [self, row] {
                               if (self)
                                 fireAndForget(self->_edit(row), QStringLiteral("Catalog form"));
                             });
  if (_may(".delete"))
    actions << rowDeleteButton(
        _state, _config.keyPrefix + QStringLiteral("-delete-") + id, deleteBlock, [self, row] {
          if (self) fireAndForget(self->_confirmDelete(row), QStringLiteral("Catalog delete"));
        });
  return actions;
}

template <typename T> QCoro::Task<> CatalogScreen<T>::_refresh() {
  QPointer<CatalogScreen> self(this);
  AppState &state = _state;
  const QString path = _config.path;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QString failure;
  Json rows;
  try {
    rows = co_await inventoryRows(state, path);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // Only the newest load applies its answer: an older one could hide a record just saved.
  if (!self || generation != self->_loadGeneration) co_return;
  if (failure.isNull()) {
    _rows = std::move(rows);
    _error.reset();
  } else {
    _error = failure;
  }
  _loading = false;
  _update();
}

template <typename T> QCoro::Task<bool> CatalogScreen<T>::_edit(std::optional<Json> record) {
  QPointer<CatalogScreen> self(this);
  AppState &state = _state;
  const QString path = record ? _rowPath(*record) : _config.path;
  const std::optional<QString> locked = record ? _block(QStringLiteral("PUT"), path, ".edit")
                                               : _block(QStringLiteral("POST"), path, ".create");
  FormDeleteButton::OnDelete onDelete;
  if (record && !_block(QStringLiteral("DELETE"), path, ".delete")) {
    const Json row = *record;
    onDelete = [self, row] { return self ? self->_confirmDelete(row) : nothingDone(); };
  }
  std::function<void()> lateSuccess = [self] {
    if (self) self->_startRefresh();
  };
  const auto opener = _config.formOpener;
  const bool saved = co_await opener(this, std::move(record), locked, std::move(onDelete), state,
                                     std::move(lateSuccess));
  if (saved && self) co_await self->_refresh();
  co_return saved;
}

template <typename T> QCoro::Task<bool> CatalogScreen<T>::_confirmDelete(Json row) {
  const Messenger messenger = messengerOf(this);
  QPointer<CatalogScreen> self(this);
  AppState &state = _state;
  const QString path = _rowPath(row);
  const QString name = T::fromJson(row).name;
  auto deleted = std::make_shared<bool>(false);
  ConfirmDialog::Action action = [&state, path, name, messenger, deleted] {
    return deleteCatalogRecord(state, path, name, messenger, deleted);
  };
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(InventoryText::areYouSure),
      state.bilingual(_config.deleteMessage), state.bilingual(InventoryText::deleteLabel), action);
  Q_UNUSED(confirmed);
  if (*deleted && self) co_await self->_refresh();
  co_return *deleted;
}

template <typename T> QCoro::Task<> CatalogScreen<T>::_export() {
  QPointer<CatalogScreen> self(this);
  AppState &state = _state;
  const Json rows = _rows;
  const QString title = state.bilingual(_config.title);
  const auto columns = _config.columns;
  std::function<QString()> text = [&state, rows, title, columns] {
    return inventoryCsv(state, title, columns(state), rows);
  };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const QString fileName = exportFileName(_config.exportPrefix, Clock::now().date());
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

template class CatalogScreen<InventoryCategory>;
template class CatalogScreen<Supplier>;

} // namespace detail

namespace {

detail::CatalogConfig categoriesConfig() {
  detail::CatalogConfig c;
  c.path = kCategoriesPath;
  c.module = QStringLiteral("inventory");
  c.icon = KitIcon::inventory;
  c.title = InventoryText::inventoryCategories;
  c.addLabel = InventoryText::addCategory;
  c.exportPrefix = QStringLiteral("inventory_categories");
  c.searchHint = InventoryText::searchCategories;
  c.emptyTitle = InventoryText::noCategoriesYet;
  c.emptyMessage = InventoryText::createFirstCategory;
  c.deleteMessage = InventoryText::deleteCategoryMessage;
  c.keyPrefix = QStringLiteral("category");
  c.columns = &inventoryCategoryColumns;
  c.formOpener = &InventoryCategoryFormSheet;
  c.cardBuilder = [](AppState &state, const Json &row, const QList<QWidget *> &actions) {
    const InventoryCategory category = InventoryCategory::fromJson(row);
    QStringList details;
    if (category.description) details << *category.description;
    return catalogCard(actions, category.isActive, details, state, category.name);
  };
  return c;
}

detail::CatalogConfig suppliersConfig() {
  detail::CatalogConfig c;
  c.path = kSuppliersPath;
  c.module = QStringLiteral("suppliers");
  c.icon = KitIcon::storefront;
  c.title = InventoryText::suppliers;
  c.addLabel = InventoryText::addSupplier;
  c.exportPrefix = QStringLiteral("suppliers");
  c.searchHint = InventoryText::searchSuppliers;
  c.emptyTitle = InventoryText::noSuppliersYet;
  c.emptyMessage = InventoryText::addSuppliersMessage;
  c.deleteMessage = InventoryText::deleteSupplierMessage;
  c.keyPrefix = QStringLiteral("supplier");
  c.columns = &supplierColumns;
  c.formOpener = &SupplierFormSheet;
  c.cardBuilder = [](AppState &state, const Json &row, const QList<QWidget *> &actions) {
    const Supplier supplier = Supplier::fromJson(row);
    QStringList details;
    for (const auto &line : {supplier.contactPerson, supplier.phone, supplier.email})
      if (line) details << *line;
    return catalogCard(actions, supplier.isActive, details, state, supplier.name);
  };
  return c;
}

} // namespace

InventoryCategoriesScreen::InventoryCategoriesScreen(AppState &state, QWidget *parent)
    : detail::CatalogScreen<InventoryCategory>(state, categoriesConfig(), parent) {}

SuppliersScreen::SuppliersScreen(AppState &state, QWidget *parent)
    : detail::CatalogScreen<Supplier>(state, suppliersConfig(), parent) {}

} // namespace kordal
