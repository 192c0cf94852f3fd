/*
 * Builds the add and edit sheet for one inventory item and turns its inputs into the request body.
 * The sheet's dropdowns write into a shared ItemDraft, and the text and number fields are reached
 * through guarded pointers. The submit callback first reads the three number fields by their
 * rules, then hands closures to submitItem. submitItem checks the required fields, re-reads the
 * record on an edit to reconcile the stock level, and saves through saveCatalogRecord.
 * inventoryItemBody shapes every value: trimmed text, null for an empty SKU or a "none" choice,
 * quantities with two or three decimals and the cost with two.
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
#include "ui/ui_form_save.h"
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

// "none" and any text that is not a base-10 integer give null; "42" gives 42.
Json choiceId(const QString &choice) {
  if (choice == u"none") return Json();
  bool ok = false;
  const qint64 id = choice.toLongLong(&ok, 10);
  return ok ? Json(id) : Json();
}

Json fixed2Of(const QString &text) {
  // Only the leading number of the text is used before it is formatted with two decimals.
  return Json(formatFixed2(parseLeadingDouble(text)).toStdString());
}

// Stock is counted to the gram: two decimals, or three when the quantity has a third.
Json quantityOf(const QString &text) {
  const double value = parseLeadingDouble(text);
  // Rounds to thousandths and checks the last of them. Example: "1.2345" gives 1234.5 thousandths,
  // rounded to 1235; 1235 % 10 is 5, so the result is "1.235". "12.500" gives 12500, whose last
  // digit is 0, so it goes through fixed2Of instead.
  const qint64 thousandths = qRound64(value * 1000.0);
  if (thousandths % 10 != 0)
    return Json(QString::number(double(thousandths) / 1000.0, 'f', 3).toStdString());
  return fixed2Of(text);
}

// A field read by its rule, as plain digits for the body.
QString plainNumber(const QPointer<InventoryNumberField> &field) {
  // A field that is gone or refused yields an empty string; 12.5 yields "12.500", which quantityOf
  // or fixed2Of then re-reads.
  const std::optional<double> value = field ? field->value() : std::nullopt;
  return value ? QString::number(*value, 'f', 3) : QString();
}

// Completes at once with false, giving the submit callback a task to return when nothing is to be
// saved.
QCoro::Task<bool> refused() { co_return false; }

// The form's values while the sheet is open.
struct ItemDraft {
  QString unit;
  QString category;
  QString supplier;
  bool active = true;
};

QCoro::Task<bool> submitItem(AppState &state, QPointer<QWidget> body, std::function<Json()> make,
                             std::function<QString()> name, std::function<QString()> unit,
                             bool creating, QString path, Json opened,
                             std::function<bool()> stockEdited, OperationKey key,
                             std::shared_ptr<QString> savedName) {
  // The body is gone once the sheet has closed; then nothing is checked or saved.
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  auto required = [&state, &messenger](const BilingualText &label) {
    showSnackOn(messenger,
                state.bilingual(label) + u' ' + state.bilingual(InventoryText::isRequired));
  };
  // The name is checked before the unit, so only one snack shows when both are blank.
  if (name().trimmed().isEmpty()) {
    required(InventoryText::itemName);
    co_return false;
  }
  if (unit().trimmed().isEmpty()) {
    required(InventoryText::unit);
    co_return false;
  }
  Json sent = make();
  // Only an edit re-reads the record; a create posts the body as make built it.
  if (!creating) {
    // The stock level moves with every stock document: an untouched one is the server's now.
    const bool edited = stockEdited();
    const QStringList stock{QStringLiteral("currentStock")};
    Json fresh;
    QString failure;
    // The exception is turned into text inside the catch and handled after it, so the snack and
    // the early return happen outside the handler.
    try {
      fresh = co_await readFreshRecord(state, path);
    } catch (...) {
      failure = errorText(std::current_exception());
    }
    if (!failure.isNull()) {
      showSnackOn(messenger, errorSnackText(state, failure));
      co_return false;
    }
    // currentStock goes in one list when the stock field was left untouched and in the other when
    // it was edited; every other field is passed as make built it.
    FreshBody freshened =
        freshenBody(opened, fresh, std::move(sent), edited ? QStringList() : stock,
                    edited ? stock : QStringList());
    // Any field the server changed since the sheet opened stops the save and shows the
    // changed-on-server message.
    if (!freshened.changedOnServer.isEmpty()) {
      showSnackOn(messenger, changedOnServerText(state));
      co_return false;
    }
    sent = std::move(freshened.body);
  }
  const bool saved =
      co_await saveCatalogRecord(state, messenger, creating, path, std::move(sent), key, savedName);
  co_return saved;
}

} // namespace

Json inventoryItemBody(const QString &name, const QString &sku, const QString &categoryChoice,
                       const QString &supplierChoice, const QString &unit,
                       const QString &currentStock, const QString &minimumStock,
                       const QString &unitCost, bool active) {
  Json body = Json::object();
  // Name, SKU and unit are trimmed; an SKU that is blank after trimming is sent as null.
  body["name"] = name.trimmed().toStdString();
  const QString trimmedSku = sku.trimmed();
  body["sku"] = trimmedSku.isEmpty() ? Json() : Json(trimmedSku.toStdString());
  body["inventoryCategoryId"] = choiceId(categoryChoice);
  body["supplierId"] = choiceId(supplierChoice);
  body["unit"] = unit.trimmed().toStdString();
  // Both stock levels keep a third decimal only when one is present, while the cost always has
  // two.
  body["currentStock"] = quantityOf(currentStock);
  body["minimumStock"] = quantityOf(minimumStock);
  body["unitCost"] = fixed2Of(unitCost);
  body["isActive"] = active;
  return body;
}

QCoro::Task<std::optional<QString>> InventoryItemFormSheet(
    QWidget *context, std::vector<InventoryCategory> categories, std::optional<InventoryItem> item,
    std::optional<QString> lockedMessage, FormDeleteButton::OnDelete onDelete, AppState &state,
    std::vector<Supplier> suppliers, std::function<void(const QString &)> onLateSuccess) {
  const bool editing = item.has_value();
  const InventoryItem record = item.value_or(InventoryItem{});
  auto draft = std::make_shared<ItemDraft>();
  // A new item, or an edited one with no unit, starts with "kg"; category and supplier fall back
  // to the "none" choice, which choiceId sends as null.
  draft->unit = editing && !record.unit.isEmpty() ? record.unit : QStringLiteral("kg");
  draft->category = editing && record.inventoryCategoryId
                        ? QString::number(*record.inventoryCategoryId)
                        : QStringLiteral("none");
  draft->supplier =
      editing && record.supplierId ? QString::number(*record.supplierId) : QStringLiteral("none");
  draft->active = editing ? record.isActive : true;

  auto field = [](const QString &text, const QString &hint, const char *key) {
    auto *edit = new QLineEdit(text);
    edit->setPlaceholderText(hint);
    edit->setObjectName(QString::fromLatin1(key));
    return edit;
  };
  // A new item's number fields start at "0" whatever the default record holds; an edited item
  // shows its stored values through formatFieldNumber.
  auto numberText = [editing](double value) {
    return editing ? formatFieldNumber(value) : QStringLiteral("0");
  };
  QLineEdit *name = field(editing ? record.name : QString(),
                          state.bilingual(InventoryText::itemNameHint), "item-name");
  name->setInputMethodHints(Qt::ImhPreferUppercase);
  QLineEdit *sku = field(editing ? record.sku.value_or(QString()) : QString(),
                         state.bilingual(InventoryText::skuHint), "item-sku");
  QLineEdit *current = new QLineEdit(numberText(record.currentStock));
  QLineEdit *minimum = new QLineEdit(numberText(record.minimumStock));
  QLineEdit *cost = new QLineEdit(numberText(record.unitCost));

  QList<FormSelectOption> units;
  for (const QString &unit : inventoryUnits()) units << FormSelectOption{unit, unit};
  // Both lists start with a "none" option, so the item can be left without a category or supplier;
  // every other option's value is the id in decimal.
  QList<FormSelectOption> categoryOptions{
      {state.bilingual(InventoryText::none), QStringLiteral("none")}};
  for (const auto &c : categories)
    categoryOptions << FormSelectOption{c.name, QString::number(c.id)};
  QList<FormSelectOption> supplierOptions{
      {state.bilingual(InventoryText::none), QStringLiteral("none")}};
  for (const auto &s : suppliers)
    supplierOptions << FormSelectOption{s.name, QString::number(s.id)};

  auto *currentField = new InventoryNumberField(
      QStringLiteral("item-current"), current,
      state.bilingual(editing ? InventoryText::currentStock : InventoryText::initialStock));
  auto *minimumField = new InventoryNumberField(
      QStringLiteral("item-min"), minimum, state.bilingual(InventoryText::minStock), std::nullopt,
      state.bilingual(InventoryText::minStockNote));
  auto *costField =
      new InventoryNumberField(QStringLiteral("item-cost"), cost,
                               state.bilingual(InventoryText::unitCost), QStringLiteral("৳"));
  // Both stock fields share one refusal text and are read as quantities; the cost is read as money
  // with its own refusal.
  const QString quantityRefusal = state.bilingual(InventoryText::stockQuantityInvalid);
  currentField->setRule(kTypedQuantity, quantityRefusal);
  minimumField->setRule(kTypedQuantity, quantityRefusal);
  costField->setRule(kTypedMoney, state.bilingual(InventoryText::unitCostInvalid));

  const QString nameLabel = state.bilingual(InventoryText::itemName);
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  // The name field and the active switch take full rows; the other fields pair up when the grid
  // has two columns.
  column->addWidget(new InventoryFieldGrid({
      {new FieldRow(nameLabel, name, true), true},
      {new FieldRow(state.bilingual(InventoryText::sku), sku), false},
      {new InventoryDropdown(
           QStringLiteral("item-unit"), state.bilingual(InventoryText::unit) + QStringLiteral(" *"),
           draft->unit, units, [draft](const QString &v) { draft->unit = v; },
           state.bilingual(InventoryText::selectUnit)),
       false},
      {new InventoryDropdown(
           QStringLiteral("item-category"), state.bilingual(InventoryText::category),
           draft->category, categoryOptions, [draft](const QString &v) { draft->category = v; },
           state.bilingual(InventoryText::selectCategory)),
       false},
      {new InventoryDropdown(
           QStringLiteral("item-supplier"), state.bilingual(InventoryText::supplier),
           draft->supplier, supplierOptions, [draft](const QString &v) { draft->supplier = v; },
           state.bilingual(InventoryText::selectSupplier)),
       false},
      {currentField, false},
      {minimumField, false},
      {costField, false},
      {inventoryActiveSwitch(QStringLiteral("item-active"), state, draft->active,
                             state.bilingual(InventoryText::inactiveItemsNote),
                             [draft](bool on) { draft->active = on; }),
       true},
  }));

  // An edit targets the item's own path and a create targets the collection; the same path guards
  // the sheet, with PUT or POST to match.
  const QString path = editing ? inventoryItemPath(record.id) : inventoryItemsPath();
  AppState *s = &state;
  // The submit closure may run after the widgets are deleted, so it reaches them only through
  // QPointers and treats a null one as empty text or as a refusal.
  QPointer<QWidget> held(body);
  QPointer<QLineEdit> n(name), k(sku), c(current);
  QPointer<InventoryNumberField> cf(currentField), mf(minimumField), uf(costField);
  // opened keeps the stock as loaded and openedStock the text first shown, so stockEdited compares
  // text: any text that differs from the first shown, even one for the same number, counts as
  // edited.
  const Json opened{{"currentStock", record.currentStock}};
  const QString openedStock = numberText(record.currentStock);
  auto savedName = std::make_shared<QString>();
  FormSheet::Submit submit = [s, held, n, k, c, cf, mf, uf, draft, editing, path, opened,
                              openedStock, savedName](OperationKey key) {
    auto text = [](const QPointer<QLineEdit> &edit) { return edit ? edit->text() : QString(); };
    // A number is read whole or refused under its field, never in part.
    if (!cf || !mf || !uf || !readInventoryNumberFields({cf.data(), mf.data(), uf.data()}))
      return refused();
    // The body is built inside submitItem only after the required-field checks pass, from the
    // draft and the fields as they are at that moment.
    std::function<Json()> make = [n, k, cf, mf, uf, draft, text] {
      return inventoryItemBody(text(n), text(k), draft->category, draft->supplier, draft->unit,
                               plainNumber(cf), plainNumber(mf), plainNumber(uf), draft->active);
    };
    std::function<QString()> readName = [n, text] { return text(n); };
    std::function<QString()> readUnit = [draft] { return draft->unit; };
    std::function<bool()> stockEdited = [c, openedStock, text] { return text(c) != openedStock; };
    return submitItem(*s, held, std::move(make), std::move(readName), std::move(readUnit), !editing,
                      path, opened, std::move(stockEdited), key, savedName);
  };

  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(editing ? InventoryText::editItem : InventoryText::addItem);
  params.subtitle = state.bilingual(InventoryText::itemSubtitle);
  params.body = body;
  params.guardMethod = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
  params.guardPath = path;
  params.lockedMessage = std::move(lockedMessage);
  addFormDelete(params, state, std::move(onDelete), QStringLiteral("item-form-delete"), true);
  params.onSubmit = std::move(submit);
  // The sheet's result comes from saveRecordSheet; savedName is shared with it, and onLateSuccess
  // is passed along unchanged.
  co_return co_await saveRecordSheet(context, std::move(params), name, savedName,
                                     std::move(onLateSuccess));
}

} // namespace kordal
