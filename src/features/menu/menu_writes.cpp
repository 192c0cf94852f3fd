/*
 * Sends the menu's writes (categories, items, add-ons, variations, combo lines, branch
 * availability, image uploads) to the tenant API through AppState, and reads an item's variation
 * and combo lists through its cache. MenuWriter keeps the AppState and the category and item rows
 * given at construction; its methods forward to file-local coroutines. The bulk creates use those
 * rows to skip duplicates and hand out slugs and sort orders, then POST each selected draft in
 * turn under a step of the operation key, updating the draft's status and calling onProgress. Form
 * saves use sendMutation under the caller's key; row deletes go through sendRowWrite.
 */
#include "features/menu/menu_writes.h"

#include "app_state/app_state.h"
#include "data/api_client.h"
#include "data/error_text.h"
#include "features/menu/menu_texts.h"
#include "ui/ui_page_tasks.h"

namespace kordal {

namespace {

const QString kCategories = QStringLiteral("/api/tenant/categories");
const QString kMenuItems = QStringLiteral("/api/tenant/menu-items");
const QString kAddons = QStringLiteral("/api/tenant/addons");
const QString kVariations = QStringLiteral("/api/tenant/menu-variations");

// ("/api/tenant/addons", 7) gives "/api/tenant/addons/7".
QString menuIdPath(const QString &collection, qint64 id) {
  return collection + u'/' + QString::number(id);
}

// The state is taken by pointer and the rest by value, so the arguments live in the coroutine
// frame and stay valid across the await.
QCoro::Task<> menuSend(AppState *state, QString path, std::optional<Json> body, QString method,
                       OperationKey key) {
  co_await state->sendMutation(std::move(path), std::move(body), std::move(method), key);
}

// Keeps the server's answer; saveCategory returns it to its caller.
QCoro::Task<Json> menuSendForAnswer(AppState *state, QString path, std::optional<Json> body,
                                    QString method, OperationKey key) {
  Json answer =
      co_await state->sendMutation(std::move(path), std::move(body), std::move(method), key);
  co_return answer;
}

// A write to one record outside a form (a row's delete), under the record's pending key.
QCoro::Task<Json> menuRowWrite(AppState *state, QString path, std::optional<Json> body,
                               QString method) {
  Json answer = co_await sendRowWrite(*state, std::move(path), std::move(body), std::move(method));
  co_return answer;
}

// Like menuRowWrite but drops the answer.
QCoro::Task<> menuRowSend(AppState *state, QString path, std::optional<Json> body, QString method) {
  co_await sendRowWrite(*state, std::move(path), std::move(body), std::move(method));
}

QCoro::Task<qint64> menuSaveItem(AppState *state, Json payload, std::optional<qint64> id,
                                 OperationKey key) {
  if (id) {
    co_await state->sendMutation(menuIdPath(kMenuItems, *id), std::move(payload),
                                 QStringLiteral("PUT"), key);
    // On PUT the given id is returned unchanged; the answer is not read.
    const qint64 given = *id;
    co_return given;
  }
  const Json answer =
      co_await state->sendMutation(kMenuItems, std::move(payload), QStringLiteral("POST"), key);
  // On POST the new id comes from the answer's "id".
  const qint64 created = jsonInt(jsonAt(answer, "id"));
  co_return created;
}

QCoro::Task<> menuSyncVariations(AppState *state, qint64 itemId, QList<VariationForm> *previous,
                                 QList<VariationForm> *current, OperationKey key) {
  // kept holds the ids still in the form; removed holds earlier ids no longer there. Previous ids
  // {3, 5} and current {3, new} give removed {5}.
  QSet<qint64> kept;
  for (const VariationForm &variation : *current)
    if (variation.id) kept.insert(*variation.id);
  QList<qint64> removed;
  for (const VariationForm &variation : *previous)
    if (variation.id && !kept.contains(*variation.id)) removed << *variation.id;
  // position counts only sent rows, so blank names leave no gap: "S", "", "L" get positions 0 and
  // 1.
  qint64 position = 0;
  for (qsizetype i = 0; i < current->size(); ++i) {
    const VariationForm variation = current->at(i);
    if (variation.name.trimmed().isEmpty()) continue;
    Json body = variationBody(itemId, variation, position++);
    // The step key follows the row's index in current, so "L" above is sent as "variation-2".
    const OperationKey line = key.step(QStringLiteral("variation-") + QString::number(i));
    if (variation.id) {
      co_await state->sendMutation(menuIdPath(kVariations, *variation.id), std::move(body),
                                   QStringLiteral("PUT"), line);
      continue;
    }
    const Json answer =
        co_await state->sendMutation(kVariations, std::move(body), QStringLiteral("POST"), line);
    const std::optional<Json> created = createdRecord(answer);
    // Writing the new id back makes a later sync PUT this row instead of POSTing it again; the
    // size check guards against the caller's list shrinking during the await.
    if (created && i < current->size()) (*current)[i].id = recordId(jsonAt(*created, "id"));
  }
  // Deletes run after all creates and updates. Each deleted id leaves previous, so a rerun after a
  // failed delete does not repeat the ones that succeeded.
  for (const qint64 id : removed) {
    co_await state->sendMutation(
        menuIdPath(kVariations, id), std::nullopt, QStringLiteral("DELETE"),
        key.step(QStringLiteral("variation-delete-") + QString::number(id)));
    previous->removeIf([id](const VariationForm &v) { return v.id == id; });
  }
}

// The cached read of one of the item's lists; failed for an error or a missing offline copy.
QCoro::Task<Json> menuItemListRead(AppState *state, QString cacheKey, QString path, bool *failed,
                                   QString *error) {
  // A null answer marks the load failed without an error text; a thrown error sets both.
  Json answer;
  try {
    answer = co_await state->cachedRead(std::move(cacheKey), std::move(path));
    *failed = answer.is_null();
  } catch (...) {
    *failed = true;
    *error = errorText(std::current_exception());
  }
  co_return answer;
}

QCoro::Task<MenuListLoad<ComboItemForm>> menuLoadComboItems(AppState *state, qint64 itemId) {
  MenuListLoad<ComboItemForm> load;
  const Json answer = co_await menuItemListRead(
      state, QStringLiteral("menu-combo-items-") + QString::number(itemId),
      menuIdPath(kMenuItems, itemId) + QStringLiteral("/combo-items"), &load.failed, &load.error);
  // Rows are parsed only on success, so a failed load returns an empty list.
  if (!load.failed)
    for (const Json &row : jsonRows(answer)) load.rows << ComboItemForm::fromRow(row);
  co_return load;
}

QCoro::Task<MenuListLoad<VariationForm>> menuLoadVariations(AppState *state, qint64 itemId) {
  MenuListLoad<VariationForm> load;
  const Json answer = co_await menuItemListRead(
      state, QStringLiteral("menu-variations-") + QString::number(itemId),
      menuIdPath(kMenuItems, itemId) + QStringLiteral("/variations"), &load.failed, &load.error);
  if (!load.failed) load.rows = variationsFromRows(answer);
  co_return load;
}

// A failed request of a bulk create: the draft shows error, the first message is kept; true
// when the batch stops here (the draft then counts as neither created nor failed).
bool menuBulkFailure(const std::exception_ptr &error, MenuDraft &draft, BulkResult &result) {
  // The draft shows error whether or not the batch stops.
  draft.status = DraftStatus::error;
  try {
    std::rethrow_exception(error);
  } catch (const ApiFailure &failure) {
    if (!result.firstError) result.firstError = failure.message();
    // A stopping failure returns before failed is counted, so the draft is neither created nor
    // failed.
    if (failureStopsBatch(failure.isNetwork(), failure.statusCode())) {
      result.stopMessage = failure.message();
      return true;
    }
  } catch (...) {
    // A failure that is not an ApiFailure never stops the batch.
    if (!result.firstError) result.firstError = errorText(std::current_exception());
  }
  ++result.failed;
  return false;
}

void menuProgress(const std::function<void()> &onProgress) {
  if (onProgress) onProgress();
}

QCoro::Task<BulkResult> menuCreateCategories(AppState *state, Json categories,
                                             QList<MenuDraft> *drafts,
                                             std::function<void()> onProgress,
                                             OperationKey operation) {
  BulkResult result;
  // Existing slugs and names seed the duplicate checks; names are compared as trimmed, lower-cased
  // keys.
  QSet<QString> slugs = slugSet(categories);
  QSet<QString> names;
  for (const QString &name : categoryIdsByName(categories).keys()) names.insert(name);
  // The sort order advances only on success: with next 4, A created gets 4, B fails, C gets 5.
  qint64 sortOrder = nextSortOrder(categories);
  // index counts every draft, selected or not, so the step key "draft-<i>" follows the draft's
  // place in the whole list.
  qsizetype index = -1;
  for (MenuDraft &draft : *drafts) {
    ++index;
    if (!draft.selected) continue;
    const QString key = draft.name.trimmed().toLower();
    // An empty name is skipped with the same "already exists" note.
    if (key.isEmpty() || names.contains(key)) {
      draft.status = DraftStatus::skipped;
      result.skipped << draft.name + QStringLiteral(" — ") +
                            state->bilingual(MenuText::alreadyExists);
      menuProgress(onProgress);
      continue;
    }
    // The name is recorded before sending, so a second draft with the same name in this batch is
    // skipped even if the first fails.
    names.insert(key);
    draft.status = DraftStatus::creating;
    menuProgress(onProgress);
    const QString description = draft.description.trimmed();
    // A blank description is sent as null.
    Json body{{"name", draft.name.trimmed().toStdString()},
              {"slug", uniqueSlug(draft.name, slugs).toStdString()},
              {"description", description.isEmpty() ? Json() : Json(description.toStdString())},
              {"isActive", true},
              {"sortOrder", sortOrder}};
    std::exception_ptr error;
    try {
      co_await state->sendMutation(
          kCategories, std::move(body), QStringLiteral("POST"),
          operation.step(QStringLiteral("draft-") + QString::number(index)));
      draft.status = DraftStatus::done;
      ++sortOrder;
      ++result.created;
    } catch (...) {
      error = std::current_exception();
    }
    if (error && menuBulkFailure(error, draft, result)) {
      menuProgress(onProgress);
      break;
    }
    menuProgress(onProgress);
  }
  // The key is settled only when no draft failed and the batch did not stop; skipped drafts do not
  // prevent it.
  if (result.failed == 0 && !result.stopMessage) operation.settle();
  co_return result;
}

QCoro::Task<BulkResult> menuCreateItems(AppState *state, Json categories, Json items,
                                        QList<MenuDraft> *drafts, std::function<void()> onProgress,
                                        OperationKey operation) {
  BulkResult result;
  // chosen points at the selected drafts; positions keeps their indexes in the full list for the
  // step keys.
  QList<MenuDraft *> chosen;
  QList<qsizetype> positions;
  for (qsizetype i = 0; i < drafts->size(); ++i)
    if ((*drafts)[i].selected) {
      chosen << &(*drafts)[i];
      positions << i;
    }
  QSet<QString> itemSlugs = slugSet(items);
  QSet<QString> categorySlugs = slugSet(categories);
  QHash<QString, qint64> ids = categoryIdsByName(categories);
  qint64 categorySortOrder = nextSortOrder(categories);
  qint64 itemSortOrder = nextSortOrder(items);

  // Missing categories, one per trimmed, lower-cased name, under its first spelling.
  QStringList missing;
  QSet<QString> missingKeys;
  for (const MenuDraft *draft : chosen) {
    const QString name = draft->category.trimmed();
    const QString key = name.toLower();
    if (name.isEmpty() || ids.contains(key) || missingKeys.contains(key)) continue;
    missingKeys.insert(key);
    missing << name;
  }
  for (const QString &name : missing) {
    Json body{{"name", name.toStdString()},
              {"slug", uniqueSlug(name, categorySlugs).toStdString()},
              {"description", nullptr},
              {"isActive", true},
              {"sortOrder", categorySortOrder}};
    try {
      const Json answer = co_await state->sendMutation(
          kCategories, std::move(body), QStringLiteral("POST"),
          operation.step(QStringLiteral("category-") + name.toLower()));
      ++result.categoriesCreated;
      ids.insert(name.toLower(), jsonInt(jsonAt(answer, "id")));
      ++categorySortOrder;
    } catch (const ApiFailure &failure) {
      if (!result.firstError) result.firstError = failure.message();
      if (failureStopsBatch(failure.isNetwork(), failure.statusCode())) {
        result.stopMessage = failure.message();
        // Stops before any item is sent; the drafts keep their earlier statuses.
        co_return result;
      }
    }
  }

  for (qsizetype n = 0; n < chosen.size(); ++n) {
    MenuDraft *draft = chosen[n];
    // A draft category of " Drinks " looks up "drinks"; 0 means no id, including a blank category.
    const qint64 categoryId = ids.value(draft->category.trimmed().toLower(), 0);
    if (categoryId == 0) {
      draft->status = DraftStatus::skipped;
      result.skipped << draft->name + QStringLiteral(" — ") +
                            state->bilingual(MenuText::noCategory);
      menuProgress(onProgress);
      continue;
    }
    draft->status = DraftStatus::creating;
    menuProgress(onProgress);
    Json body =
        draftItemPayload(categoryId, draft->code, draft->description, draft->name, draft->price,
                         uniqueSlug(draft->name.trimmed(), itemSlugs), itemSortOrder);
    std::exception_ptr error;
    try {
      co_await state->sendMutation(
          kMenuItems, std::move(body), QStringLiteral("POST"),
          operation.step(QStringLiteral("draft-") + QString::number(positions[n])));
      draft->status = DraftStatus::done;
      ++itemSortOrder;
      ++result.created;
    } catch (...) {
      error = std::current_exception();
    }
    if (error && menuBulkFailure(error, *draft, result)) {
      menuProgress(onProgress);
      break;
    }
    menuProgress(onProgress);
  }
  if (result.failed == 0 && !result.stopMessage) operation.settle();
  co_return result;
}

} // namespace

// The rows are taken once here; the bulk creates check duplicates against them, not against later
// changes.
MenuWriter::MenuWriter(AppState &appState, Json categories, Json items)
    : _state(&appState), _categories(jsonRows(std::move(categories))),
      _items(jsonRows(std::move(items))) {}

std::optional<QString> MenuWriter::blockReason(const QString &permission, const QString &method,
                                               const QString &path) const {
  const auto &session = _state->sessionHandle();
  // The demo check comes first, so a refused demo write shows the demo text even when the
  // permission is held; with no session the permission text is returned.
  if (session && session->demo && !AppState::demoAllows(method, path))
    return _state->bilingual(MenuText::demoCannotChangeMenu);
  if (session && session->can(permission)) return std::nullopt;
  return _state->bilingual(MenuText::noPermission).arg(permission);
}

QCoro::Task<> MenuWriter::saveAddon(Json payload, std::optional<qint64> id,
                                    OperationKey key) const {
  // An id means PUT to that record; none means POST to the collection.
  if (id)
    return menuSend(_state, menuIdPath(kAddons, *id), std::move(payload), QStringLiteral("PUT"),
                    key);
  return menuSend(_state, kAddons, std::move(payload), QStringLiteral("POST"), key);
}

QCoro::Task<> MenuWriter::deleteAddon(qint64 id) const {
  return menuRowSend(_state, menuIdPath(kAddons, id), std::nullopt, QStringLiteral("DELETE"));
}

QCoro::Task<Json> MenuWriter::saveCategory(Json payload, std::optional<qint64> id,
                                           OperationKey key) const {
  if (id)
    return menuSendForAnswer(_state, menuIdPath(kCategories, *id), std::move(payload),
                             QStringLiteral("PUT"), key);
  return menuSendForAnswer(_state, kCategories, std::move(payload), QStringLiteral("POST"), key);
}

// The path, including where items go, comes from deleteCategoryPath.
QCoro::Task<Json> MenuWriter::deleteCategory(qint64 id, QString moveTo) const {
  return menuRowWrite(_state, deleteCategoryPath(id, moveTo), std::nullopt,
                      QStringLiteral("DELETE"));
}

QCoro::Task<qint64> MenuWriter::saveItem(Json payload, std::optional<qint64> id,
                                         OperationKey key) const {
  return menuSaveItem(_state, std::move(payload), id, key);
}

QCoro::Task<Json> MenuWriter::deleteItem(qint64 id) const {
  return menuRowWrite(_state, menuIdPath(kMenuItems, id), std::nullopt, QStringLiteral("DELETE"));
}

// Posts {"ids": [...]} to the bulk-delete path; an empty list is still sent.
QCoro::Task<Json> MenuWriter::bulkDeleteItems(QList<qint64> ids) const {
  Json list = Json::array();
  for (qint64 id : ids) list.push_back(id);
  return menuRowWrite(_state, kMenuItems + QStringLiteral("/bulk-delete"), Json{{"ids", list}},
                      QStringLiteral("POST"));
}

QCoro::Task<> MenuWriter::setBranchAvailability(qint64 itemId, Json branchRows,
                                                QSet<qint64> unavailable, OperationKey key) const {
  return menuSend(_state, menuIdPath(kMenuItems, itemId) + QStringLiteral("/branch-availability"),
                  branchAvailabilityBody(jsonRows(branchRows), unavailable), QStringLiteral("PUT"),
                  key);
}

QCoro::Task<> MenuWriter::saveComboItems(qint64 itemId, QList<ComboItemForm> lines,
                                         OperationKey key) const {
  return menuSend(_state, menuIdPath(kMenuItems, itemId) + QStringLiteral("/combo-items"),
                  comboItemsBody(lines), QStringLiteral("PUT"), key);
}

// previous and current are passed on as pointers, so the caller must keep both lists alive until
// the task finishes.
QCoro::Task<> MenuWriter::syncVariations(qint64 itemId, QList<VariationForm> &previous,
                                         QList<VariationForm> &current, OperationKey key) const {
  return menuSyncVariations(_state, itemId, &previous, &current, key);
}

QCoro::Task<MenuListLoad<ComboItemForm>> MenuWriter::loadComboItems(qint64 itemId) const {
  return menuLoadComboItems(_state, itemId);
}

QCoro::Task<MenuListLoad<VariationForm>> MenuWriter::loadVariations(qint64 itemId) const {
  return menuLoadVariations(_state, itemId);
}

// Uses the category rows taken at construction.
QCoro::Task<BulkResult> MenuWriter::createCategories(QList<MenuDraft> &drafts, OperationKey key,
                                                     std::function<void()> onProgress) const {
  return menuCreateCategories(_state, _categories, &drafts, std::move(onProgress), key);
}

QCoro::Task<BulkResult> MenuWriter::createItems(QList<MenuDraft> &drafts, OperationKey key,
                                                std::function<void()> onProgress) const {
  return menuCreateItems(_state, _categories, _items, &drafts, std::move(onProgress), key);
}

QCoro::Task<Json> uploadMenuImage(AppState &appState, QByteArray bytes, QString collection,
                                  QString fileName) {
  // One file with a content type chosen from its name, plus a "collection" field, sent to the
  // media path.
  MultipartForm form;
  form.fileBytes = std::move(bytes);
  form.contentType = contentTypeForFileName(fileName);
  form.fileName = std::move(fileName);
  form.fields << qMakePair(QStringLiteral("collection"), std::move(collection));
  Json answer =
      co_await sendRowWrite(appState, QStringLiteral("/api/tenant/media"), std::move(form));
  co_return answer;
}

} // namespace kordal
