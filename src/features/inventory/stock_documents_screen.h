#pragma once
// The stock documents: the wastage and production form pages (a new document, or an existing
// one by its id) and their lists.

#include "app_state/state_slice.h"
#include "core/bilingual_text.h"
#include "core/json.h"
#include "features/inventory/inventory_list_screen.h"
#include "features/inventory/model/inventory_model.h"
#include "features/inventory/purchasing_form_kit.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_icons.h"
#include "ui/ui_screen_action.h"

#include <QMap>

#include <tuple>

class QPlainTextEdit;

namespace kordal {

class AdminDataTable;
struct AuthSession;
class ListPage;
class InventoryDateField;

namespace detail {

// The shared page of the two forms on the document form frame: the header fields, the lines,
// the load and its guards, the save through saveStockDocument.
class StockDocumentForm : public PurchasingFormPage {
public:
  ~StockDocumentForm() override;

  // Why Save is off: the write check, else an incomplete load; none when it may save.
  std::optional<QString> blockedReason() const override;
  const std::vector<InventoryItem> &items() const { return _items; }
  const std::vector<StockLineFields> &lines() const { return _lines; }
  QString date() const { return _date; }
  QString status() const { return _status; }

  void _addLine(std::optional<qint64> id = std::nullopt, const QString &inventoryItemId = {},
                const QString &quantity = QStringLiteral("1"), const QString &second = {});
  void _removeLine(int index);
  void _chooseItem(int index, const QString &itemId);
  QCoro::Task<> _load();
  QCoro::Task<> _save();

protected:
  struct Kind {
    bool wastage = true;
    const char *headerPath;
    const char *itemsPath;
    const char *keyPrefix; // "wst" or "prd"
    const char *cacheKey;  // "wastage-" or "production-"
    const char *linesKey;  // "wastage-items" or "production-items"
  };

  StockDocumentForm(AppState &state, std::optional<qint64> documentId, Kind kind, QWidget *parent);
  // The default second value of a line: "" (note) or "0" (unit cost).
  QString _defaultSecond() const { return _kind.wastage ? QString() : QStringLiteral("0"); }

  void _build();
  void _rebuildLines() override;
  void _fillSide() override;
  void _repaint();
  QWidget *_lineCard(int index);
  QWidget *_detailsPanel();
  QCoro::Task<> _loadDocument();
  void _fillHeader(const Json &document);
  double _productionTotal() const;

  std::optional<qint64> _documentId;
  Kind _kind;
  QLineEdit *_number = nullptr;
  QPlainTextEdit *_notes = nullptr;
  QString _date;
  QString _reason = QStringLiteral("expired");
  QString _status = QStringLiteral("draft");
  std::vector<StockLineFields> _lines;
  std::vector<InventoryItem> _items;
  InventoryDateField *_dateField = nullptr;
  FormSelect *_reasonSelect = nullptr;
  FormSelect *_statusSelect = nullptr;
  QPointer<QLabel> _closingTotal;
  QPointer<QWidget> _footerTotal;
  QWidget *_footerInfo = nullptr;
};

} // namespace detail

class WastageFormScreen : public detail::StockDocumentForm {
public:
  WastageFormScreen(AppState &state, std::optional<qint64> documentId = std::nullopt,
                    QWidget *parent = nullptr);
  QString reason() const { return _reason; }
};

class ProductionFormScreen : public detail::StockDocumentForm {
public:
  ProductionFormScreen(AppState &state, std::optional<qint64> documentId = std::nullopt,
                       QWidget *parent = nullptr);
  // The sum of every line's quantity × unit cost, complete or not.
  double productionTotal() const { return _productionTotal(); }
};

// One filter of a document list: the "all" choice first, then the options; value reads the
// document's text that a chosen option must equal.
template <typename T> struct DocumentFilter {
  QString key;
  BilingualText label;
  BilingualText allLabel;
  QList<DataTableFilterOption> options;
  std::function<QString(const T &)> value;
};

// The rows whose document passes every filter chosen in values (by key; "all" or absent lets
// every row pass), in order.
template <typename T>
Json documentRowsShown(const Json &rows, const QList<DocumentFilter<T>> &filters,
                       const QMap<QString, QString> &values);

template <typename T> struct DocumentListConfig {
  QString path;
  KitIcon icon = KitIcon::inventory;
  BilingualText title;
  BilingualText addLabel;
  QString exportPrefix;
  BilingualText searchHint;
  BilingualText emptyTitle;
  BilingualText emptyMessage;
  BilingualText deleteMessage;
  QString keyPrefix;
  std::function<qint64(const T &)> idOf;
  std::function<QString(const T &)> numberOf;
  std::function<QString(const T &)> dateOf;
  std::function<QString(const T &)> statusOf;
  std::function<QList<AdminColumn>(AppState &)> columns;
  std::function<QList<DocumentFilter<T>>(AppState &)> filters;
  // Pushes the document's form page; true when it closed after saving.
  std::function<QCoro::Task<bool>(QWidget *, AppState &, std::optional<qint64>)> pageOpener;
  // An extra line of the card, or null.
  std::function<QWidget *(AppState &, const T &)> cardExtra;
};

// The list page of one kind of stock document: filters, the CSV of the filtered rows, the form
// page to create or edit, a delete of the header after confirmation.
template <typename T> class DocumentListScreen : public InventoryListScreen {
public:
  DocumentListScreen(AppState &state, DocumentListConfig<T> config, QWidget *parent = nullptr);
  ~DocumentListScreen() override;

  const QMap<QString, QString> &filterValues() const { return _filterValues; }

  // The loaded rows that pass every filter, in order.
  Json visibleRows() const;
  // The chosen options' labels joined by " · "; empty with every filter on "all".
  QString filterText() const;
  void setFilter(const QString &key, const QString &value);

  // Pushes the document's page; true when it closed after saving (then the list reloads).
  QCoro::Task<bool> _open(std::optional<qint64> id);
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  QCoro::Task<> _export() override;

private:
  Json _tableInputs() const override;
  void _setTableFields() override;

  DocumentListConfig<T> _config;
  QMap<QString, QString> _filterValues;
};

extern template class DocumentListScreen<Wastage>;
extern template class DocumentListScreen<Production>;

class WastagesScreen : public DocumentListScreen<Wastage> {
public:
  explicit WastagesScreen(AppState &state, QWidget *parent = nullptr);
};

class ProductionsScreen : public DocumentListScreen<Production> {
public:
  explicit ProductionsScreen(AppState &state, QWidget *parent = nullptr);
};

// The columns of the two lists, also those of their CSV.
QList<AdminColumn> wastageColumns(AppState &state);
QList<AdminColumn> productionColumns(AppState &state);

} // namespace kordal
