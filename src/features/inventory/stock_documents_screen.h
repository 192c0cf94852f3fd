#pragma once
// The stock documents: the wastage and production form pages (a new document, or an existing
// one by its id) and their lists.

#include "core/json.h"
#include "features/inventory/model/inventory_model.h"
#include "features/purchasing/purchasing_forms.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace kordal {

class AppState;
class DocumentScaffold;
class FormSelect;
class InventoryDateField;

namespace detail {

// One editable line; the page owns its two edits.
struct StockLineFields {
  std::optional<qint64> id;
  QString inventoryItemId;
  QPointer<QLineEdit> quantity;
  QPointer<QLineEdit> second; // the note (wastage) or the unit cost (production)
  QPointer<QLabel> total;     // production: the line's total
};

// The shared page of the two forms: the header fields, the lines, the load and its guards, the
// save through saveStockDocument.
class StockDocumentForm : public QWidget {
public:
  ~StockDocumentForm() override;

  bool loading() const { return _loading; }
  bool saving() const { return _saving; }
  const std::optional<QString> &error() const { return _error; }
  // Why Save is off: the write check, else an incomplete load; none when it may save.
  std::optional<QString> blockedReason() const;
  DocumentScaffold *scaffold() const { return _scaffold; }
  const std::vector<InventoryItem> &items() const { return _items; }
  const std::vector<StockLineFields> &lines() const { return _lines; }
  QString date() const { return _date; }
  QString status() const { return _status; }
  const DocumentSaveState &saveState() const { return *_memo; }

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

  StockDocumentForm(AppState &state, std::optional<qint64> documentId, Kind kind,
                    QWidget *parent);
  // The default second value of a line: "" (note) or "0" (unit cost).
  QString _defaultSecond() const { return _kind.wastage ? QString() : QStringLiteral("0"); }

  void _build();
  void _rebuildLines();
  void _scheduleRebuild();
  void _repaint();
  void _updateHeading();
  void _updateBlocked();
  QWidget *_lineCard(int index);
  QWidget *_detailsPanel();
  QCoro::Task<> _loadDocument();
  void _fillHeader(const Json &document);
  double _productionTotal() const;
  void _setSaving(bool saving);

  AppState &_state;
  std::optional<qint64> _documentId;
  Kind _kind;
  QLineEdit *_number = nullptr;
  QPlainTextEdit *_notes = nullptr;
  QString _date;
  QString _reason = QStringLiteral("expired");
  QString _status = QStringLiteral("draft");
  std::vector<StockLineFields> _lines;
  std::vector<InventoryItem> _items;
  bool _loading = true;
  bool _saving = false;
  bool _loadIncomplete = false;
  std::optional<QString> _error;
  std::shared_ptr<DocumentSaveState> _memo = std::make_shared<DocumentSaveState>();
  DocumentScaffold *_scaffold = nullptr;
  QWidget *_errorHolder = nullptr;
  QVBoxLayout *_linesColumn = nullptr;
  QWidget *_linesPanel = nullptr;
  InventoryDateField *_dateField = nullptr;
  FormSelect *_reasonSelect = nullptr;
  FormSelect *_statusSelect = nullptr;
  QPointer<QLabel> _closingTotal;
  QPointer<QWidget> _footerTotal;
  QWidget *_footerInfo = nullptr;
  bool _rebuildPending = false;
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

} // namespace kordal
