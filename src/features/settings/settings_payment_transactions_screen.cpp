/*
 * Lists payment transactions either for one method, given at construction and shown with its in,
 * out and balance totals above the table, or for all methods, where a method column is added. The
 * table columns, the cards and the CSV export all read rows through the same tx helpers, so the
 * stamp, description and signed amount look the same everywhere. A type filter change stores the
 * filter and reloads; _read builds the request path and cache key from the method id and the
 * filter. Export gathers its localized texts on the UI thread and builds the CSV on a worker from
 * those texts and the shared rows alone.
 */
#include "features/settings/settings_payment_transactions_screen.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/number_format.h"
#include "core/report_export.h"
#include "data/export_files.h"
#include "features/orders/model/orders_model.h"
#include "features/settings/model/payment_methods_model.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_list_parts.h"
#include "features/settings/settings_payments_texts.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_list_page.h"
#include "ui/ui_list_screen.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

enum class TxGlyph { swap, moneyIn, moneyOut };

// A transfer always gets the swap glyph, whatever its direction; other rows get an arrow chosen by
// isMoneyIn.
TxGlyph txGlyph(const Json &row) {
  using namespace SettingsPaymentsText;
  if (txType(row) == QLatin1String("transfer")) return TxGlyph::swap;
  return isMoneyIn(row) ? TxGlyph::moneyIn : TxGlyph::moneyOut;
}

// A diagonal arrow on the 24-unit grid: towards the lower left for money in, the upper right
// for money out.
void paintTxArrow(QPainter &painter, bool in, const QRectF &rect, const QColor &color) {
  using namespace SettingsPaymentsText;
  // The coordinates are on the 24-unit icon grid and are mapped into rect.
  paintOnIconGrid(painter, rect, [&](QPainter &p) {
    setIconStroke(p, color);
    if (in) {
      // The shaft runs from the top right to the bottom left, and the head's corner is at (6, 18).
      p.drawLine(QPointF(18, 6), QPointF(6, 18));
      p.drawPolyline(QPolygonF({QPointF(6, 9), QPointF(6, 18), QPointF(15, 18)}));
    } else {
      // The reverse shaft has its head's corner at (18, 6).
      p.drawLine(QPointF(6, 18), QPointF(18, 6));
      p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(18, 6), QPointF(18, 15)}));
    }
  });
}

// Transfers use the primary colour, money in success, money out error; a value outside these falls
// back to primary.
QColor txGlyphColor(TxGlyph glyph) {
  using namespace SettingsPaymentsText;
  switch (glyph) {
  case TxGlyph::swap: return themeColor(ColorRole::primary);
  case TxGlyph::moneyIn: return toneColor(StatusTone::success);
  case TxGlyph::moneyOut: return themeColor(ColorRole::error);
  }
  return themeColor(ColorRole::primary);
}

void paintTxGlyph(QPainter &painter, TxGlyph glyph, const QRectF &rect, const QColor &color) {
  using namespace SettingsPaymentsText;
  if (glyph == TxGlyph::swap) {
    paintKitIcon(painter, KitIcon::swapHoriz, rect, color);
    return;
  }
  paintTxArrow(painter, glyph == TxGlyph::moneyIn, rect, color);
}

// The glyph on a square tinted at 12 %.
class TxTile : public QWidget {
public:
  // A fixed 34 px square.
  TxTile(TxGlyph glyph, QWidget *parent = nullptr) : QWidget(parent), _glyph(glyph) {
    setFixedSize(34, 34);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor color = txGlyphColor(_glyph);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(color, 0.12));
    p.drawRoundedRect(rect(), Radius::sm, Radius::sm);
    // The 18 px glyph is offset by 8 on each axis, because (34 − 18) / 2 = 8 centres it.
    paintTxGlyph(p, _glyph, QRectF(8, 8, 18, 18), color);
  }

private:
  TxGlyph _glyph;
};

QString txText(const AppState &state, const PaymentText &text) {
  using namespace SettingsPaymentsText;
  return state.bilingual(text.en, text.bn);
}

// A null createdAt goes to formatStamp as nullopt, so a missing date gets formatStamp's empty-date
// text instead of a read of a null value.
QString txStamp(const Json &row) {
  using namespace SettingsPaymentsText;
  const Json &created = jsonAt(row, "createdAt");
  if (created.is_null()) return formatStamp(std::nullopt);
  return formatStamp(jsonText(created));
}

// Fixed vertical size, as for the method list's lines.
KitLabel *txLine(const QString &text, TextRole role, QWidget *parent = nullptr) {
  using namespace SettingsPaymentsText;
  auto *label = new KitLabel(text, role, parent);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

// The text is already signed by txSignedAmount; the colour follows isMoneyIn, so a transfer is
// coloured by its direction too.
KitLabel *txAmountLabel(const Json &row) {
  using namespace SettingsPaymentsText;
  KitLabel *label = txLine(txSignedAmount(row), TextRole::body);
  setKitFont(label, TextSize::bodyMedium, 700);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (isMoneyIn(row))
    setInk(label, StatusTone::success);
  else
    setInk(label, ColorRole::error);
  return label;
}

// The "all" key gets the all-types text, and every other key gets its type label.
QString txTypeFilterLabel(const AppState &state, const QString &filter) {
  using namespace SettingsPaymentsText;
  if (filter == QLatin1String("all")) return state.bilingual(allTypes);
  return txText(state, txTypeLabel(filter));
}

} // namespace

// When allMethods is set, a method-name column follows the date; the other columns are the same
// for both lists.
QList<AdminColumn> transactionColumns(AppState &state, bool allMethods) {
  using namespace SettingsPaymentsText;
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn date;
  date.key = QStringLiteral("createdAt");
  date.label = state.bilingual(SettingsPaymentsText::date);
  date.cell = [](const Json &row) -> QWidget * {
    KitLabel *label = txLine(txStamp(row), TextRole::body);
    setInk(label, ColorRole::secondaryText);
    return listCell(label);
  };
  date.value = [](const Json &row) { return Json(txStamp(row).toStdString()); };
  // Sorting uses the raw createdAt through isoSortValue, not the formatted stamp, so order follows
  // time, not text.
  date.sortValue = [](const Json &row) { return isoSortValue(jsonAt(row, "createdAt")); };
  date.sortable = true;
  date.flex = 2;
  columns << date;

  if (allMethods) {
    AdminColumn method;
    method.key = QStringLiteral("paymentMethodName");
    method.label = state.bilingual(SettingsPaymentsText::method);
    method.value = [](const Json &row) { return Json(txMethodName(row).toStdString()); };
    method.sortable = true;
    columns << method;
  }

  AdminColumn type;
  type.key = QStringLiteral("type");
  type.label = state.bilingual(SettingsPaymentsText::type);
  type.cell = [s](const Json &row) -> QWidget * {
    return listCell(
        new StatusBadge(txText(*s, txTypeLabel(txType(row))), StatusTone::neutral, BadgeSize::sm));
  };
  // The value is the localized label, the same text the badge shows.
  type.value = [s](const Json &row) {
    return Json(txText(*s, txTypeLabel(txType(row))).toStdString());
  };
  columns << type;

  AdminColumn description;
  description.key = QStringLiteral("description");
  description.label = state.bilingual(SettingsPaymentsText::description);
  // The note becomes a second caption line only when it is not empty, so rows without notes stay
  // one line tall.
  description.cell = [s](const Json &row) -> QWidget * {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xxs);
    KitLabel *title = txLine(txText(*s, txDescription(row)), TextRole::body, box);
    setKitFont(title, TextSize::bodyMedium, 600);
    column->addWidget(title);
    const QString note = txNote(row);
    if (!note.isEmpty()) {
      KitLabel *noteLine = txLine(note, TextRole::caption, box);
      setInk(noteLine, ColorRole::secondaryText);
      column->addWidget(noteLine);
    }
    return box;
  };
  description.value = [s](const Json &row) {
    return Json(txText(*s, txDescription(row)).toStdString());
  };
  description.flex = 3;
  columns << description;

  AdminColumn fee;
  fee.key = QStringLiteral("fee");
  fee.label = state.bilingual(SettingsPaymentsText::fee);
  // The cell shows txFeeCell's text, while the value below is the numeric fee used for ordering.
  fee.cell = [](const Json &row) -> QWidget * {
    KitLabel *label = txLine(txFeeCell(row), TextRole::body);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setInk(label, ColorRole::secondaryText);
    return listCell(label, true);
  };
  fee.value = [](const Json &row) { return Json(txFee(row)); };
  fee.sortable = true;
  fee.numeric = true;
  columns << fee;

  AdminColumn amount;
  amount.key = QStringLiteral("amount");
  amount.label = state.bilingual(SettingsPaymentsText::amount);
  amount.cell = [](const Json &row) -> QWidget * { return listCell(txAmountLabel(row), true); };
  // The value comes from txSortAmount, not from the signed text shown in the cell.
  amount.value = [](const Json &row) { return Json(txSortAmount(row)); };
  amount.sortable = true;
  amount.numeric = true;
  columns << amount;
  return columns;
}

// Every localized string is taken here, so the CSV builder needs no AppState; bengali comes from
// the "bn" locale and picks which half of each payment text rows use; the filter label is set only
// for a filter other than "all".
TransactionsCsvTexts transactionsCsvTexts(const AppState &state, bool allMethods,
                                          const QString &filter) {
  using namespace SettingsPaymentsText;
  TransactionsCsvTexts texts;
  texts.bengali = state.locale() == QLatin1String("bn");
  texts.allMethods = allMethods;
  if (filter != QLatin1String("all")) texts.filter = txText(state, txTypeLabel(filter));
  texts.title = state.bilingual(transactions);
  texts.summary = state.bilingual(summary);
  texts.date = state.bilingual(date);
  texts.method = state.bilingual(method);
  texts.type = state.bilingual(type);
  texts.description = state.bilingual(description);
  texts.notes = state.bilingual(notes);
  texts.fee = state.bilingual(fee);
  texts.amount = state.bilingual(amount);
  return texts;
}

// Builds one report sheet with date, an optional method, type, description, notes, fee and amount,
// the last two flagged true; it reads only texts and rows, which is what lets _export run it on a
// worker.
QString transactionsCsv(const TransactionsCsvTexts &texts, std::vector<Json> rows) {
  const bool bengali = texts.bengali;
  // Chooses the language from the stored flag, because no AppState is at hand here.
  const auto pick = [bengali](const PaymentText &text) { return bengali ? text.bn : text.en; };
  ReportSheet sheet;
  sheet.title = texts.title;
  sheet.columns.push_back({texts.date, [](const Json &row) { return txStamp(row); }});
  if (texts.allMethods)
    sheet.columns.push_back({texts.method, [](const Json &row) { return txMethodName(row); }});
  sheet.columns.push_back(
      {texts.type, [pick](const Json &row) { return pick(txTypeLabel(txType(row))); }});
  sheet.columns.push_back(
      {texts.description, [pick](const Json &row) { return pick(txDescription(row)); }});
  sheet.columns.push_back({texts.notes, [](const Json &row) { return txNote(row); }});
  sheet.columns.push_back(
      {texts.fee, [](const Json &row) { return formatMoney(txFee(row)); }, true});
  sheet.columns.push_back(
      {texts.amount, [](const Json &row) { return txSignedAmount(row); }, true});
  sheet.rows = std::move(rows);
  ReportContent content;
  content.sheets.push_back(std::move(sheet));
  ReportCsvOptions options;
  // The filter label, empty for "all", goes to the CSV through the report options.
  options.filter = texts.filter;
  return reportCsv(content, QString(), texts.summary, texts.title, options);
}

// Gathers the texts from the state first, then builds the CSV from the copied rows.
QString transactionsCsv(AppState &state, const std::vector<Json> &rows, bool allMethods,
                        const QString &filter) {
  return transactionsCsv(transactionsCsvTexts(state, allMethods, filter), rows);
}

namespace {

// Names the list and its items, turns on export with rows, and gives each row a path, name and id
// from its numeric "id".
ListScreen::Fields transactionsListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("payment-tx");
  f.listKey = QStringLiteral("payment-transactions");
  f.listName = QStringLiteral("Payment transactions");
  f.itemName = QStringLiteral("Payment transaction");
  f.exportText = SettingsPaymentsText::exportCsv;
  f.exportNeedsRows = true;
  // A row with id 42 gives "/api/tenant/payment-transactions/42".
  f.rowPath = [](const Json &row) {
    return QStringLiteral("/api/tenant/payment-transactions/") +
           QString::number(jsonInt(jsonAt(row, "id")));
  };
  f.rowName = [](const Json &row) { return txMethodName(row); };
  f.rowId = [](const Json &row) { return QString::number(jsonInt(jsonAt(row, "id"))); };
  return f;
}

} // namespace

// Without a method the screen lists all methods. The totals are built only for a single method,
// and _start runs last, after the body has its parts.
PaymentTransactionsScreen::PaymentTransactionsScreen(AppState &state, std::optional<Json> method,
                                                     QWidget *parent)
    : ListScreen(state, transactionsListFields(), parent), _method(std::move(method)) {
  setObjectName(QStringLiteral("settings-payment-transactions"));
  // The method passes through jsonMap before any reader below sees it.
  if (_method) *_method = jsonMap(*_method);
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  if (_method) column->addWidget(_totals());
  column->addWidget(_makeTable());
  _start(body);
}

PaymentTransactionsScreen::~PaymentTransactionsScreen() = default;

QWidget *PaymentTransactionsScreen::route(AppState &state) {
  return new PaymentTransactionsScreen(state);
}

// Nothing on this screen is blocked from writing.
std::optional<QString> PaymentTransactionsScreen::writeBlock(const QString &method) const {
  Q_UNUSED(method);
  return std::nullopt;
}

// The screen has no form, so opening one does nothing.
QCoro::Task<> PaymentTransactionsScreen::_openForm(std::optional<Json> editing) {
  Q_UNUSED(editing);
  co_return;
}

QWidget *PaymentTransactionsScreen::_totals() {
  using namespace SettingsPaymentsText;
  auto *totals = new QWidget;
  totals->setObjectName(QStringLiteral("payment-tx-totals"));
  // The row layout starts left to right, and its direction changes with the window size.
  auto *row = new QBoxLayout(QBoxLayout::LeftToRight, totals);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Spacing::md);
  const struct {
    const char *key;
    const BilingualText *label;
    const char *field;
    KitIcon icon;
    StatusTone tone;
  } cards[] = {
      {"payment-tx-total-in", &totalIn, "totalIn", KitIcon::download, StatusTone::success},
      {"payment-tx-total-out", &totalOut, "totalOut", KitIcon::cloudUpload, StatusTone::danger},
      {"payment-tx-balance", &balance, "balance", KitIcon::wallet, StatusTone::neutral}};
  for (const auto &card : cards) {
    StatCard::Fields figure;
    figure.label = _state.bilingual(*card.label);
    // The figures come from the method JSON given at construction, not from the loaded
    // transactions.
    figure.value = formatMoney(jsonDouble(jsonAt(*_method, card.field)));
    figure.icon = card.icon;
    figure.tone = card.tone;
    auto *stat = new StatCard(std::move(figure));
    stat->setObjectName(QString::fromLatin1(card.key));
    row->addWidget(stat, 1);
  }
  // Medium windows and wider show the three cards side by side; smaller ones stack them.
  new SizeClassWatch(totals, [row](WindowSize size) {
    row->setDirection(isAtLeast(size, WindowSize::medium) ? QBoxLayout::LeftToRight
                                                          : QBoxLayout::TopToBottom);
  });
  // The direction is also set once at creation from the screen's current size.
  row->setDirection(isAtLeast(this, WindowSize::medium) ? QBoxLayout::LeftToRight
                                                        : QBoxLayout::TopToBottom);
  return totals;
}

// No method means the all-methods list, for which no id is sent.
std::optional<qint64> PaymentTransactionsScreen::_methodId() const {
  if (!_method) return std::nullopt;
  return jsonInt(jsonAt(*_method, "id"));
}

// Setting the current filter again does nothing; a new one updates the page and reloads detached.
void PaymentTransactionsScreen::setFilter(const QString &filter) {
  if (filter == _filter) return;
  _filter = filter;
  _update();
  fireAndForget(_load(), QStringLiteral("Payment transactions load"));
}

QCoro::Task<ListRead> PaymentTransactionsScreen::_read() {
  // Path and cache key both come from the method id and filter, so each method and filter pair
  // reads and caches on its own.
  const QString path = transactionsPath(_methodId(), _filter);
  const QString key = transactionsCacheKey(_methodId(), _filter);
  const PageRead read = co_await readForPage(_state, key, path);
  ListRead list;
  if (read.failure)
    list.failure = *read.failure;
  else
    list.reply = read.reply.is_array() ? read.reply : Json::array();
  co_return list;
}

PageHeader::Fields PaymentTransactionsScreen::_headerTexts() {
  using namespace SettingsPaymentsText;
  PageHeader::Fields fields;
  fields.title = _state.bilingual(transactions);
  // A single-method list adds " — " and the method's name to the title.
  if (_method) fields.title += QStringLiteral(" — ") + methodName(*_method);
  fields.subtitle = _state.bilingual(transactionsSubtitle);
  fields.icon = KitIcon::swapHoriz;
  return fields;
}

QCoro::Task<> PaymentTransactionsScreen::_export() {
  // Made on a worker over the shared rows, from the texts taken here.
  std::function<QString()> text = [texts = transactionsCsvTexts(_state, !_method, _filter),
                                   rows = sharedRows()] {
    // The shared rows are copied into a vector inside the worker, not on the UI thread.
    return transactionsCsv(texts, std::vector<Json>(rows->begin(), rows->end()));
  };
  co_await _exportCsv(QStringLiteral("payment-transactions"), std::move(text),
                      ExportTextOn::worker);
}

Json PaymentTransactionsScreen::_tableInputs() const {
  // The current filter is the table's input.
  return Json{{"filter", _filter.toStdString()}};
}

Json PaymentTransactionsScreen::_stripInputs() const { return Json{{"online", _state.isOnline()}}; }

QList<QWidget *> PaymentTransactionsScreen::_strips(ListPage::StripPlace place) {
  return settingsOfflineStrips(_state, place);
}

void PaymentTransactionsScreen::_setTableFields() {
  using namespace SettingsPaymentsText;
  QPointer<PaymentTransactionsScreen> self(this);
  AdminDataTableFields fields = _tableBasics();
  // The method column is asked for only when no single method was given.
  fields.columns = transactionColumns(_state, !_method.has_value());
  fields.searchHint = _state.bilingual(searchTransactions);
  DataTableFilter filter;
  filter.key = QStringLiteral("type");
  filter.label = _state.bilingual(allTypes);
  filter.value = _filter;
  // The filter calls setFilter only while the screen still exists.
  filter.onChanged = [self](const QString &value) {
    if (self) self->setFilter(value);
  };
  // "all" is the first option, then one for each type from txFilterTypes, in its order.
  filter.options << DataTableFilterOption{txTypeFilterLabel(_state, QStringLiteral("all")),
                                          QStringLiteral("all")};
  for (const QString &type : txFilterTypes())
    filter.options << DataTableFilterOption{txTypeFilterLabel(_state, type), type};
  fields.filters << filter;
  fields.emptyTitle = _state.bilingual(noTransactions);
  fields.emptyMessage = _state.bilingual(noTransactionsMessage);
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

// Cards ignore actions; each holds the glyph tile, the bold description, a caption and the amount
// on the right.
QWidget *PaymentTransactionsScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  using namespace SettingsPaymentsText;
  Q_UNUSED(actions);
  auto *card = new ListRowCard;
  auto *line = new QHBoxLayout(card);
  line->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  line->setSpacing(Spacing::md);
  line->addWidget(new TxTile(txGlyph(row), card), 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  KitLabel *title = txLine(txText(_state, txDescription(row)), TextRole::body, card);
  setKitFont(title, TextSize::bodyMedium, 700);
  texts->addWidget(title);
  // The caption joins the stamp, then the method name, note and fee when present, with " · "; a
  // row with no name or note and a fee of 10 gives the stamp, " · ", the fee label, ": " and
  // formatMoney(10).
  QStringList parts{txStamp(row)};
  if (const QString name = txMethodName(row); !name.isEmpty()) parts << name;
  if (const QString note = txNote(row); !note.isEmpty()) parts << note;
  if (txFee(row) > 0)
    parts << _state.bilingual(fee) + QStringLiteral(": ") + formatMoney(txFee(row));
  KitLabel *sub = txLine(parts.join(QStringLiteral(" · ")), TextRole::caption, card);
  sub->setObjectName(QStringLiteral("payment-tx-card-line"));
  setInk(sub, ColorRole::secondaryText);
  texts->addWidget(sub);
  line->addLayout(texts, 1);
  KitLabel *amountLabel = txAmountLabel(row);
  // The amount label is made without a parent, so the card is set as its parent here.
  amountLabel->setParent(card);
  line->addWidget(amountLabel, 0, Qt::AlignVCenter);
  return card;
}

} // namespace kordal

#include "moc_settings_payment_transactions_screen.cpp"
