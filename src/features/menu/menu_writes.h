#pragma once
// MenuWriter: the one object through which every menu screen writes. It knows the menu paths of
// the tenant API, decides whether the signed-in user may write at all, and sends through
// AppState::sendMutation (so every write needs a connection) and reads through
// AppState::cachedRead. A screen builds one from its loaded rows when it needs it; the writer
// keeps no state; a form's writes take the form's OperationKey, deletes the record's pending
// key. Each operation copies what it needs when it starts, so its task may outlive
// the writer; bulk creates change the caller's drafts, which must outlive the task.

#include "core/json.h"
#include "core/operation_key.h"
#include "features/menu/model/menu_bulk.h"
#include "features/menu/model/menu_item_data.h"
#include "features/menu/model/menu_rows.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace kordal {

class AppState;

// A list the item form loads: the rows, and whether the read failed or found no stored copy
// offline (the rows are then empty, and a save would write over lists it never saw).
template <typename Row> struct MenuListLoad {
  QList<Row> rows;
  bool failed = false;
  QString error; // the failure's text; empty for a missing offline copy
};

class MenuWriter {
public:
  MenuWriter(AppState &appState, Json categories, Json items);

  AppState &appState() const { return *_state; }
  const Json &categories() const { return _categories; }
  const Json &items() const { return _items; }

  // The refusal text of a write, or none when it may be sent: the demo text for the public demo
  // (whose allow-list holds no menu write), else the permission text unless the session has the
  // permission. Method and path matter only to the demo check.
  std::optional<QString>
  blockReason(const QString &permission, const QString &method = QStringLiteral("POST"),
              const QString &path = QStringLiteral("/api/tenant/categories")) const;

  QCoro::Task<> saveAddon(Json payload, std::optional<qint64> id, OperationKey key) const;
  QCoro::Task<> deleteAddon(qint64 id) const;
  // The answer (a create's "id").
  QCoro::Task<Json> saveCategory(Json payload, std::optional<qint64> id, OperationKey key) const;
  // The answer ("movedItems", "movedTo"). An empty moveTo or "auto" sends no query.
  QCoro::Task<Json> deleteCategory(qint64 id, QString moveTo) const;
  // The item request body of the form.
  static Json itemPayload(const MenuItemFormState &form) { return kordal::itemPayload(form); }
  // The item's id: the answer's "id" after a create, the given id after an update.
  QCoro::Task<qint64> saveItem(Json payload, std::optional<qint64> id, OperationKey key) const;
  // The answer ("affectedCombos").
  QCoro::Task<Json> deleteItem(qint64 id) const;
  QCoro::Task<Json> bulkDeleteItems(QList<qint64> ids) const;
  QCoro::Task<> setBranchAvailability(qint64 itemId, Json branchRows, QSet<qint64> unavailable,
                                      OperationKey key) const;
  QCoro::Task<> saveComboItems(qint64 itemId, QList<ComboItemForm> lines, OperationKey key) const;
  // Sends the named current variations in order (POST without an id, PUT with one), then
  // deletes the previous ones whose id is no longer kept; stops at the first failure. Both
  // lists are the caller's and must outlive the task: a created variation gets its id in
  // current and a deleted one leaves previous, so a retry after a failure neither creates it
  // again nor deletes it twice. Each line is a step of the key.
  QCoro::Task<> syncVariations(qint64 itemId, QList<VariationForm> &previous,
                               QList<VariationForm> &current, OperationKey key) const;
  // The item's combo lines in the server's order. Empty and failed on any failure, also offline
  // without a stored copy.
  QCoro::Task<MenuListLoad<ComboItemForm>> loadComboItems(qint64 itemId) const;
  // The item's variations by "sortOrder", the first the default when none is; failed as above.
  QCoro::Task<MenuListLoad<VariationForm>> loadVariations(qint64 itemId) const;

  // Bulk creates: one request at a time; API errors go into the drafts and the result, a
  // network failure, 401, 402 or 403 stops the batch. onProgress runs after every status change.
  // Each draft is a step of the key ("draft-<position>"); a batch without failures settles it.
  QCoro::Task<BulkResult> createCategories(QList<MenuDraft> &drafts, OperationKey key,
                                           std::function<void()> onProgress = {}) const;
  QCoro::Task<BulkResult> createItems(QList<MenuDraft> &drafts, OperationKey key,
                                      std::function<void()> onProgress = {}) const;

  qint64 nextItemSortOrder() const { return nextSortOrder(_items); }
  qint64 nextCategorySortOrder() const { return nextSortOrder(_categories); }
  QHash<QString, qint64> categoryIdsByName() const {
    return kordal::categoryIdsByName(_categories);
  }

private:
  AppState *_state;
  Json _categories;
  Json _items;
};

// POSTs the bytes to "/api/tenant/media" as a multipart form: "file" under the file name, typed
// by its extension, and "collection". The answer ("id", "url" or "filePath").
QCoro::Task<Json> uploadMenuImage(AppState &appState, QByteArray bytes, QString collection,
                                  QString fileName);

} // namespace kordal
