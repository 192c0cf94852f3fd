/*
 * Builds the wastage and production list pages on top of InventoryListScreen. Each kind is
 * described by a DocumentListConfig (API path, texts, typed field readers, columns, filters, form
 * opener, card extra) that wastagesConfig or productionsConfig fills and hands to
 * DocumentListScreen<T>. The screen keeps one chosen value per filter key in _filterValues,
 * starting at "all". setFilter stores a choice and calls _update, and the table rows, the filter
 * summary and the CSV export all pass rows through documentRowsShown with those same values.
 * Opening a form pushes its page through the Navigator and reloads the list only when the page
 * closed after saving.
 */
#include "features/inventory/stock_documents_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/document_number.h"
#include "core/iso_date.h"
#include "core/number_format.h"
#include "core/typed_number.h"
#include "data/export_files.h"
#include "features/inventory/inventory_catalog_screens.h"
#include "features/inventory/inventory_document.h"
#include "features/inventory/inventory_forms.h"
#include "features/inventory/inventory_reads.h"
#include "features/inventory/inventory_texts.h"
#include "features/inventory/purchasing_list_kit.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

// A list line with a fixed vertical size policy, so it keeps its size-hint height instead of
// stretching inside a cell.
KitLabel *listLine(const QString &text, TextRole role, ColorRole ink) {
  auto *label = new KitLabel(text, role);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

// Body text at the bodyMedium size and weight 700; numberColumn uses it for the reference number.
KitLabel *boldLine(const QString &text) {
  KitLabel *label = listLine(text, TextRole::body, ColorRole::onSurface);
  setKitFont(label, TextSize::bodyMedium, 700);
  return label;
}

// Maps the raw status through stockStatusLabel to bilingual text and a purchasing tone. The object
// name lets the badge be found with findChild.
QWidget *stockStatusBadge(AppState &state, const QString &status) {
  const OrderLabel label = stockStatusLabel(status);
  auto *badge = new StatusBadge(state.bilingual(label.en, label.bn), purchasingTone(label.tone),
                                BadgeSize::sm, true);
  badge->setObjectName(QStringLiteral("stock-status-badge"));
  return badge;
}

// Takes only the text from wastageReasonLabel; the tone is always warning, whatever the label's
// own tone is.
QWidget *reasonBadge(AppState &state, const QString &reason) {
  const OrderLabel label = wastageReasonLabel(reason);
  auto *badge =
      new StatusBadge(state.bilingual(label.en, label.bn), StatusTone::warning, BadgeSize::sm);
  badge->setObjectName(QStringLiteral("wastage-reason-badge"));
  return badge;
}

// The header is always the reference-number text, whatever key is passed. The cell shows the
// number in bold, and value returns the same string as JSON.
AdminColumn numberColumn(const char *key, AppState &state, std::function<QString(const Json &)> of,
                         int flex) {
  AdminColumn column;
  column.key = QString::fromLatin1(key);
  column.label = state.bilingual(InventoryText::referenceNumber);
  column.cell = [of](const Json &row) -> QWidget * { return listCell(boldLine(of(row))); };
  column.value = [of](const Json &row) { return Json(of(row).toStdString()); };
  column.sortable = true;
  column.flex = flex;
  return column;
}

// The cell shows formatDocumentDate of the raw date, while value keeps the raw string unformatted.
AdminColumn dateColumn(const char *key, const QString &label,
                       std::function<QString(const Json &)> of) {
  AdminColumn column;
  column.key = QString::fromLatin1(key);
  column.label = label;
  column.cell = [of](const Json &row) -> QWidget * {
    return listCell(listLine(formatDocumentDate(of(row)), TextRole::body, ColorRole::onSurface));
  };
  column.value = [of](const Json &row) { return Json(of(row).toStdString()); };
  column.sortable = true;
  return column;
}

// The cell lambda holds a raw AppState pointer, so the AppState must outlive the column. Unlike
// the number and date columns, this one is not marked sortable here.
AdminColumn statusColumn(AppState &state, std::function<QString(const Json &)> of) {
  AppState *s = &state;
  AdminColumn column;
  column.key = QStringLiteral("status");
  column.label = state.bilingual(InventoryText::status);
  column.cell = [s, of](const Json &row) -> QWidget * {
    return listCell(stockStatusBadge(*s, of(row)));
  };
  column.value = [of](const Json &row) { return Json(of(row).toStdString()); };
  return column;
}

// reasons picks the label map: wastage reasons, or stock statuses. Each option shows bilingual
// text but carries the raw value, which is what documentRowsShown compares.
QList<DataTableFilterOption> labelledOptions(AppState &state, const QStringList &values,
                                             bool reasons) {
  QList<DataTableFilterOption> options;
  for (const QString &value : values) {
    const OrderLabel label = reasons ? wastageReasonLabel(value) : stockStatusLabel(value);
    options << DataTableFilterOption{state.bilingual(label.en, label.bn), value};
  }
  return options;
}

// Returns false when no Navigator is found above context. An empty result, or one that does not
// convert to true, counts as not saved.
QCoro::Task<bool> openWastageForm(QWidget *context, AppState &state, std::optional<qint64> id) {
  Navigator *navigator = Navigator::of(context);
  if (!navigator) co_return false;
  const Navigator::Result result = co_await navigator->push(new WastageFormScreen(state, id));
  co_return result && result->toBool();
}

// Same contract as openWastageForm, for the production form page.
QCoro::Task<bool> openProductionForm(QWidget *context, AppState &state, std::optional<qint64> id) {
  Navigator *navigator = Navigator::of(context);
  if (!navigator) co_return false;
  const Navigator::Result result = co_await navigator->push(new ProductionFormScreen(state, id));
  co_return result && result->toBool();
}

} // namespace

// Columns in order: number (flex 2), date, reason, status. Every cell parses the row into a
// Wastage again.
QList<AdminColumn> wastageColumns(AppState &state) {
  AppState *s = &state;
  QList<AdminColumn> columns;
  columns << numberColumn(
      "wastageNumber", state, [](const Json &row) { return Wastage::fromJson(row).wastageNumber; },
      2);
  columns << dateColumn("wastageDate", state.bilingual(InventoryText::wastageDateColumn),
                        [](const Json &row) { return Wastage::fromJson(row).wastageDate; });
  AdminColumn reason;
  reason.key = QStringLiteral("reason");
  reason.label = state.bilingual(InventoryText::reason);
  reason.cell = [s](const Json &row) -> QWidget * {
    const auto value = Wastage::fromJson(row).reason;
    // An absent or empty reason shows a grey dash in the cell, while value returns an empty
    // string.
    if (!value || value->isEmpty())
      return listCell(listLine(QStringLiteral("-"), TextRole::body, ColorRole::secondaryText));
    return listCell(reasonBadge(*s, *value));
  };
  reason.value = [](const Json &row) {
    return Json(Wastage::fromJson(row).reason.value_or(QString()).toStdString());
  };
  columns << reason;
  columns << statusColumn(state, [](const Json &row) { return Wastage::fromJson(row).status; });
  return columns;
}

// Columns in order: number (flex 2), date, status, notes (flex 2).
QList<AdminColumn> productionColumns(AppState &state) {
  QList<AdminColumn> columns;
  columns << numberColumn(
      "productionNumber", state,
      [](const Json &row) { return Production::fromJson(row).productionNumber; }, 2);
  columns << dateColumn("productionDate", state.bilingual(InventoryText::productionDateColumn),
                        [](const Json &row) { return Production::fromJson(row).productionDate; });
  columns << statusColumn(state, [](const Json &row) { return Production::fromJson(row).status; });
  AdminColumn notes;
  notes.key = QStringLiteral("notes");
  notes.label = state.bilingual(InventoryText::notes);
  // Empty or absent notes show "-" in the cell, but value exports an empty string.
  notes.cell = [](const Json &row) -> QWidget * {
    const QString text = Production::fromJson(row).notes.value_or(QString());
    return listCell(listLine(text.isEmpty() ? QStringLiteral("-") : text, TextRole::body,
                             ColorRole::secondaryText));
  };
  notes.value = [](const Json &row) {
    return Json(Production::fromJson(row).notes.value_or(QString()).toStdString());
  };
  notes.flex = 2;
  columns << notes;
  return columns;
}

namespace {

// Turns the typed idOf and numberOf readers into JSON-row readers by parsing T on each call; the
// section texts are the same for both kinds.
template <typename T> ListScreen::Fields documentListFields(const DocumentListConfig<T> &config) {
  // The functions are copied out first so the lambdas do not refer to config, which the
  // constructor moves into _config after this runs.
  const auto idOf = config.idOf;
  const auto numberOf = config.numberOf;
  return inventoryListFields(
      config.keyPrefix, QStringLiteral("inventory"), QStringLiteral("Stock documents"),
      QStringLiteral("Stock document"), config.path, config.addLabel, config.deleteMessage,
      [idOf](const Json &row) { return idOf(T::fromJson(row)); },
      [numberOf](const Json &row) { return numberOf(T::fromJson(row)); });
}

// Copies the display texts of the config into the base screen's text set.
template <typename T> InventoryListTexts documentListTexts(const DocumentListConfig<T> &config) {
  InventoryListTexts t;
  t.path = config.path;
  t.title = config.title;
  t.icon = config.icon;
  t.searchHint = config.searchHint;
  t.emptyTitle = config.emptyTitle;
  t.emptyMessage = config.emptyMessage;
  return t;
}

} // namespace

// Each configured filter starts at "all" before _start builds the table, so the first table
// already sees every filter key. The filters are read from _config because config itself has been
// moved from by this point.
template <typename T>
DocumentListScreen<T>::DocumentListScreen(AppState &state, DocumentListConfig<T> config,
                                          QWidget *parent)
    : InventoryListScreen(state, documentListFields(config), documentListTexts(config), parent),
      _config(std::move(config)) {
  setObjectName(_config.keyPrefix + QStringLiteral("-list-screen"));
  for (const DocumentFilter<T> &filter : _config.filters(state))
    _filterValues.insert(filter.key, QStringLiteral("all"));
  _start(_makeTable());
}

template <typename T> DocumentListScreen<T>::~DocumentListScreen() = default;

// Keeps the rows whose document matches every chosen filter, in their original order, pushing the
// unchanged JSON row. Example: with values {status: "draft", reason: "all"}, a row passes only if
// its status is "draft", whatever its reason. A key missing from values counts as "all".
template <typename T>
Json documentRowsShown(const Json &rows, const QList<DocumentFilter<T>> &filters,
                       const QMap<QString, QString> &values) {
  Json shown = Json::array();
  for (const Json &row : jsonListRef(rows)) {
    const T document = T::fromJson(row);
    bool passes = true;
    for (const DocumentFilter<T> &filter : filters) {
      const QString chosen = values.value(filter.key, QStringLiteral("all"));
      // The first failing filter rejects the row, so later filters are not evaluated.
      if (chosen != u"all" && filter.value(document) != chosen) {
        passes = false;
        break;
      }
    }
    if (passes) shown.push_back(row);
  }
  return shown;
}

// Explicit instantiations let other files call documentRowsShown for both document types, since
// the header only declares the template.
template Json documentRowsShown<Wastage>(const Json &, const QList<DocumentFilter<Wastage>> &,
                                         const QMap<QString, QString> &);
template Json documentRowsShown<Production>(const Json &, const QList<DocumentFilter<Production>> &,
                                            const QMap<QString, QString> &);

// The filter list is rebuilt from the config on each call, because its option labels depend on
// AppState.
template <typename T> Json DocumentListScreen<T>::visibleRows() const {
  return documentRowsShown<T>(rows(), _config.filters(_state), _filterValues);
}

// Example: status chosen as "draft" and reason left on "all" gives just the label of the "draft"
// option. A chosen value with no matching option is shown raw.
template <typename T> QString DocumentListScreen<T>::filterText() const {
  QStringList parts;
  for (const DocumentFilter<T> &filter : _config.filters(_state)) {
    const QString chosen = _filterValues.value(filter.key, QStringLiteral("all"));
    if (chosen == u"all") continue;
    QString label = chosen;
    for (const DataTableFilterOption &option : filter.options)
      if (option.value == chosen) {
        label = option.label;
        break;
      }
    parts << label;
  }
  return parts.join(QStringLiteral(" · "));
}

template <typename T>
void DocumentListScreen<T>::setFilter(const QString &key, const QString &value) {
  _filterValues.insert(key, value);
  _update();
}

// The filter choices as a JSON object of key to chosen value.
template <typename T> Json DocumentListScreen<T>::_tableInputs() const {
  Json filters = Json::object();
  for (auto it = _filterValues.cbegin(); it != _filterValues.cend(); ++it)
    filters[it.key().toStdString()] = it.value().toStdString();
  return filters;
}

// The QPointer makes a filter change that arrives after the screen is destroyed do nothing. Each
// filter offers "all" first, then the config's options, with the current choice taken from
// _filterValues.
template <typename T> void DocumentListScreen<T>::_setTableFields() {
  QPointer<DocumentListScreen> self(this);
  AdminDataTableFields fields = _inventoryTable(_tableBasics(visibleRows()));
  fields.columns = _config.columns(_state);
  for (const DocumentFilter<T> &filter : _config.filters(_state)) {
    DataTableFilter shown;
    shown.key = filter.key;
    shown.label = _state.bilingual(filter.label);
    shown.value = _filterValues.value(filter.key, QStringLiteral("all"));
    shown.options << DataTableFilterOption{_state.bilingual(filter.allLabel),
                                           QStringLiteral("all")};
    shown.options << filter.options;
    const QString key = filter.key;
    shown.onChanged = [self, key](const QString &value) {
      if (self) self->setFilter(key, value);
    };
    fields.filters << shown;
  }
  table()->setFields(std::move(fields));
}

// Builds the shared catalog card with the formatted date as its one detail and the document number
// as its title, then swaps in the status badge and adds the optional extra line.
template <typename T>
QWidget *DocumentListScreen<T>::_card(const Json &row, const QList<QWidget *> &actions) {
  AppState *state = &_state;
  const DocumentListConfig<T> &config = _config;
  const T document = T::fromJson(row);
  QStringList details{formatDocumentDate(config.dateOf(document))};
  QWidget *card = catalogCard(actions, true, details, *state, config.numberOf(document));
  card->setObjectName(config.keyPrefix + QStringLiteral("-card"));
  // The status badge in place of the active one.
  if (auto *badge = card->findChild<QWidget *>(QStringLiteral("catalog-active-badge"))) {
    QWidget *status = stockStatusBadge(*state, config.statusOf(document));
    // The swap happens only when the badge's parent layout has a box layout as its first item;
    // otherwise the active badge stays. replaceWidget does not delete the old widget, so it is
    // deleted explicitly.
    if (QLayout *layout = badge->parentWidget()->layout())
      if (auto *top = qobject_cast<QBoxLayout *>(layout->itemAt(0)->layout())) {
        top->replaceWidget(badge, status);
        delete badge;
      }
  }
  // The extra widget goes at index 1, right after the card's first item, and only when the card's
  // layout is a QVBoxLayout. A null extra adds nothing.
  if (config.cardExtra)
    if (QWidget *extra = config.cardExtra(*state, document))
      if (auto *column = qobject_cast<QVBoxLayout *>(card->layout()))
        column->insertWidget(1, extra, 0, Qt::AlignLeft);
  return card;
}

// The opener is copied before the await, and self guards the reload, because the screen may be
// destroyed while the form page is open.
template <typename T> QCoro::Task<bool> DocumentListScreen<T>::_open(std::optional<qint64> id) {
  QPointer<DocumentListScreen> self(this);
  const auto opener = _config.pageOpener;
  const bool saved = co_await opener(this, _state, id);
  if (saved && self) co_await self->_load();
  co_return saved;
}

// An edited row supplies its id; without one the form opens for a new document. The saved flag is
// not needed here because _open already reloads.
template <typename T> QCoro::Task<> DocumentListScreen<T>::_openForm(std::optional<Json> editing) {
  std::optional<qint64> id;
  if (editing) id = _config.idOf(T::fromJson(*editing));
  const bool saved = co_await _open(id);
  Q_UNUSED(saved);
}

// pick captures copies of the filters and the current values, so a filter change while the export
// runs does not change which rows are written. The CSV uses the same columns as the table, and
// filterText as its filter description.
template <typename T> QCoro::Task<> DocumentListScreen<T>::_export() {
  std::function<Json(const Json &)> pick = [filters = _config.filters(_state),
                                            values = _filterValues](const Json &rows) {
    return documentRowsShown<T>(rows, filters, values);
  };
  co_await _exportRows(_config.exportPrefix, _config.columns(_state), filterText(),
                       std::move(pick));
}

// These definitions match the extern template declarations in the header.
template class DocumentListScreen<Wastage>;
template class DocumentListScreen<Production>;

namespace {

// Wastage lists have two filters, status and reason. The reason filter reads an absent reason as
// an empty string, so such rows pass only when reason is on "all". The card extra is the reason
// badge, shown only when a reason is set.
DocumentListConfig<Wastage> wastagesConfig() {
  DocumentListConfig<Wastage> c;
  c.path = QStringLiteral("/api/tenant/wastages");
  c.icon = KitIcon::bin;
  c.title = InventoryText::wastages;
  c.addLabel = InventoryText::newWastage;
  c.exportPrefix = QStringLiteral("wastages");
  c.searchHint = InventoryText::searchWastages;
  c.emptyTitle = InventoryText::noWastagesYet;
  c.emptyMessage = InventoryText::wastagesEmptyMessage;
  c.deleteMessage = InventoryText::deleteWastageMessage;
  c.keyPrefix = QStringLiteral("wastage");
  c.idOf = [](const Wastage &w) { return w.id; };
  c.numberOf = [](const Wastage &w) { return w.wastageNumber; };
  c.dateOf = [](const Wastage &w) { return w.wastageDate; };
  c.statusOf = [](const Wastage &w) { return w.status; };
  c.columns = &wastageColumns;
  c.filters = [](AppState &state) {
    QList<DocumentFilter<Wastage>> filters;
    filters << DocumentFilter<Wastage>{QStringLiteral("status"), InventoryText::status,
                                       InventoryText::allStatuses,
                                       labelledOptions(state, wastageStatuses(), false),
                                       [](const Wastage &w) { return w.status; }};
    filters << DocumentFilter<Wastage>{
        QStringLiteral("reason"), InventoryText::reason, InventoryText::allReasons,
        labelledOptions(state, wastageReasons(), true),
        [](const Wastage &w) { return w.reason.value_or(QString()); }};
    return filters;
  };
  c.pageOpener = &openWastageForm;
  c.cardExtra = [](AppState &state, const Wastage &w) -> QWidget * {
    if (!w.reason || w.reason->isEmpty()) return nullptr;
    return reasonBadge(state, *w.reason);
  };
  return c;
}

// Production lists have only a status filter. The card extra shows the notes as plain wrapped
// text, or nothing when they are empty.
DocumentListConfig<Production> productionsConfig() {
  DocumentListConfig<Production> c;
  c.path = QStringLiteral("/api/tenant/productions");
  c.icon = KitIcon::kitchen;
  c.title = InventoryText::productions;
  c.addLabel = InventoryText::newProduction;
  c.exportPrefix = QStringLiteral("productions");
  c.searchHint = InventoryText::searchProductions;
  c.emptyTitle = InventoryText::noProductionsYet;
  c.emptyMessage = InventoryText::productionsEmptyMessage;
  c.deleteMessage = InventoryText::deleteProductionMessage;
  c.keyPrefix = QStringLiteral("production");
  c.idOf = [](const Production &p) { return p.id; };
  c.numberOf = [](const Production &p) { return p.productionNumber; };
  c.dateOf = [](const Production &p) { return p.productionDate; };
  c.statusOf = [](const Production &p) { return p.status; };
  c.columns = &productionColumns;
  c.filters = [](AppState &state) {
    QList<DocumentFilter<Production>> filters;
    filters << DocumentFilter<Production>{QStringLiteral("status"), InventoryText::status,
                                          InventoryText::allStatuses,
                                          labelledOptions(state, productionStatuses(), false),
                                          [](const Production &p) { return p.status; }};
    return filters;
  };
  c.pageOpener = &openProductionForm;
  c.cardExtra = [](AppState &, const Production &p) -> QWidget * {
    const QString notes = p.notes.value_or(QString());
    if (notes.isEmpty()) return nullptr;
    auto *label = new QLabel(notes);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Caps the notes at two lines plus 2 pixels. For example, a line spacing of 18 gives a maximum
    // of 38 pixels; longer notes are clipped.
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
    setInk(label, ColorRole::secondaryText);
    return label;
  };
  return c;
}

} // namespace

// Only supplies the wastage config; all behaviour comes from DocumentListScreen<Wastage>.
WastagesScreen::WastagesScreen(AppState &state, QWidget *parent)
    : DocumentListScreen<Wastage>(state, wastagesConfig(), parent) {}

// Only supplies the production config to DocumentListScreen<Production>.
ProductionsScreen::ProductionsScreen(AppState &state, QWidget *parent)
    : DocumentListScreen<Production>(state, productionsConfig(), parent) {}

} // namespace kordal
