/*
 * Turns one requisition and its cached lookups into receipt rows and prints them as a slip.
 * printRequisition first awaits the tenant settings and the branch list. Both fall back to empty
 * values on failure, so a slip still prints. It then hands everything to buildRequisitionRows,
 * which emits the header, the fields, an item table or a no-lines note, optional notes, three
 * signature blocks and a print stamp. The rows become a PDF through buildSlipPdf and go to
 * printPdfOnPage; only failures from those last steps reach the caller.
 */
#include "features/inventory/requisition_print.h"

#include "app_state/app_state.h"
#include "core/iso_date.h"
#include "core/json.h"
#include "core/number_format.h"
#include "features/inventory/requisition_texts.h"
#include "features/printing/printing_driver_document.h"
#include "features/printing_ui/print_dialog.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <exception>

namespace kordal {

namespace {

// Every row maker goes through here. For gap rows the scale field carries the gap height rather
// than a text size.
ReceiptRow textRow(ReceiptRowKind kind, const QString &text, double scale) {
  ReceiptRow row;
  row.kind = kind;
  row.text = text;
  row.scale = scale;
  return row;
}

// Label on the left, value on the right, at 0.94 text scale. An empty value gives a label-only
// row, as the notes heading uses.
ReceiptRow fieldRow(const QString &label, const QString &value) {
  ReceiptRow row = textRow(ReceiptRowKind::field, label, 0.94);
  row.right = value;
  return row;
}

// gapRow(8) is a row with no text whose scale is 8.
ReceiptRow gapRow(double height) { return textRow(ReceiptRowKind::gap, {}, height); }

// Divider and table rows start with no text and the default scale.
ReceiptRow plainRow(ReceiptRowKind kind) {
  ReceiptRow row;
  row.kind = kind;
  return row;
}

} // namespace

QCoro::Task<std::pair<QString, std::optional<QString>>> requisitionPrintHeader(AppState &state) {
  try {
    // Read through the cache keyed "settings". Any std::exception thrown while reading or walking
    // the JSON lands in the catch and yields the empty pair.
    const Json answer = co_await state.cachedRead(QStringLiteral("settings"),
                                                  QStringLiteral("/api/tenant/settings/all"));
    const Json &settings = jsonMapRef(jsonAt(jsonMapRef(answer), "settings"));
    const Json &address = jsonAt(settings, "address");
    // A JSON null address becomes none. Any other value, even an empty text, is kept; trimming
    // happens later in buildRequisitionRows.
    co_return std::pair{jsonText(jsonAt(settings, "website_name")),
                        address.is_null() ? std::nullopt : std::optional(jsonText(address))};
  } catch (const std::exception &) {
    co_return std::pair{QString(), std::optional<QString>()};
  }
}

QCoro::Task<std::optional<QString>> requisitionOutletName(AppState &state,
                                                          std::optional<qint64> branchId) {
  if (!branchId) co_return std::nullopt;
  try {
    const Json answer = co_await state.cachedRead(QStringLiteral("branches"),
                                                  QStringLiteral("/api/tenant/branches"));
    // Linear search where the first branch with a matching id wins. A thrown read or parse ends in
    // none, the same as no match.
    for (const Json &row : jsonRows(answer)) {
      const Lookup branch = Lookup::fromJson(row);
      if (branch.id == *branchId) co_return branch.name;
    }
  } catch (const std::exception &) {
  }
  co_return std::nullopt;
}

QString requisitionPrintDate(const QString &text) {
  // The regex is built once per process. It checks only the shape, so "2025-02-30" passes it,
  // fails isValid and falls through to formatDocumentDate.
  static const QRegularExpression plainDay(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  const QString trimmed = text.trimmed();
  if (plainDay.match(trimmed).hasMatch()) {
    const QDate day = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    // A fixed US English locale keeps month names out of the app language: "2025-12-01" gives "Dec
    // 1, 2025".
    if (day.isValid())
      return QLocale(QLocale::English, QLocale::UnitedStates)
          .toString(day, QStringLiteral("MMM d, yyyy"));
  }
  return formatDocumentDate(text);
}

QString requisitionLineText(const RequisitionItem &line, const std::optional<Lookup> &item) {
  // Item 15 with no lookup, or with a blank name, prints "#15". A note "for brunch" makes it "#15"
  // and "for brunch" on the next line.
  QString text = item ? item->name.trimmed() : QString();
  if (text.isEmpty()) text = QLatin1Char('#') + QString::number(line.inventoryItemId);
  const QString note = line.notes.value_or(QString()).trimmed();
  if (!note.isEmpty()) text += QLatin1Char('\n') + note;
  return text;
}

QList<ReceiptRow> buildRequisitionRows(const std::optional<QString> &address, bool bn,
                                       const QHash<qint64, Lookup> &items,
                                       const QList<RequisitionItem> &lines,
                                       const std::optional<QString> &outletName,
                                       const QDateTime &printTime, const QString &requesterName,
                                       const Requisition &requisition,
                                       const QString &restaurantName) {
  // tr picks one side of each bilingual text, so the whole slip is in a single language.
  const auto tr = [bn](const BilingualText &text) { return bn ? text.bengali() : text.english(); };
  namespace T = RequisitionText;
  QList<ReceiptRow> rows;
  // Each divider is padded by a gap of 8 above and below.
  const auto divider = [&rows] {
    rows << gapRow(8) << plainRow(ReceiptRowKind::divider) << gapRow(8);
  };

  const QString name = restaurantName.trimmed();
  const QString place = address.value_or(QString()).trimmed();
  // The header block and its divider appear only when the restaurant name or the address is
  // non-blank; with both blank the slip opens at the title.
  if (!name.isEmpty()) rows << textRow(ReceiptRowKind::title, name, 1.65) << gapRow(2);
  if (!place.isEmpty()) rows << textRow(ReceiptRowKind::small, place, 0.8);
  if (!name.isEmpty() || !place.isEmpty()) divider();

  rows << textRow(ReceiptRowKind::title, tr(T::slipTitle), 1.3) << gapRow(6);
  rows << fieldRow(tr(T::numberLabel), requisition.requisitionNumber)
       << fieldRow(tr(T::date), requisitionPrintDate(requisition.requisitionDate))
       << fieldRow(tr(T::status), requisitionStatusLabel(requisition.status, bn));
  const QString outlet = outletName.value_or(QString()).trimmed();
  // The outlet row is added only when the trimmed name is non-blank.
  if (!outlet.isEmpty()) rows << fieldRow(tr(T::outlet), *outletName);
  QString requester = requesterName.trimmed();
  // A blank requester still gets a row, shown as "-".
  if (requester.isEmpty()) requester = QStringLiteral("-");
  rows << fieldRow(tr(T::requestedBy), requester);
  divider();

  if (!lines.isEmpty()) {
    // One bordered table row holds everything: the first cell list is the header, then one list
    // per line, numbered from 1. A line whose item id is not in items shows "-" as its unit.
    ReceiptRow table = plainRow(ReceiptRowKind::table);
    table.bordered = true;
    table.cells << QStringList{QStringLiteral("#"), tr(T::item), tr(T::unit), tr(T::qty)};
    int position = 0;
    for (const RequisitionItem &line : lines) {
      const auto found = items.constFind(line.inventoryItemId);
      const std::optional<Lookup> item =
          found == items.cend() ? std::nullopt : std::optional(*found);
      QString unit = item ? item->unit.trimmed() : QString();
      if (unit.isEmpty()) unit = QStringLiteral("-");
      table.cells << QStringList{QString::number(++position), requisitionLineText(line, item), unit,
                                 formatFieldNumber(line.quantity)};
    }
    rows << table;
  } else {
    // With no lines, a single text row replaces the table.
    rows << textRow(ReceiptRowKind::text, tr(T::noLines), 0.94);
  }

  const QString notes = requisition.notes.value_or(QString()).trimmed();
  // Notes print as a label-only field row followed by the trimmed text.
  if (!notes.isEmpty())
    rows << gapRow(10) << fieldRow(tr(T::notes) + QLatin1Char(':'), {}) << gapRow(2)
         << textRow(ReceiptRowKind::text, notes, 0.94);
  rows << gapRow(8);

  // The "-" placeholder is not printed under the requester's signature line, so that block is left
  // without a name. Approver and receiver never get a name.
  const QString signer = requester == QStringLiteral("-") ? QString() : requester;
  const std::pair<BilingualText, QString> blocks[] = {
      {T::requestedBy, signer}, {T::approvedBy, {}}, {T::receivedBy, {}}};
  // Each block leaves a gap of 34 to sign in, then a rule, the centred label and, when known, the
  // name.
  for (const auto &[label, who] : blocks) {
    rows << gapRow(34) << textRow(ReceiptRowKind::rule, {}, 1) << gapRow(2)
         << textRow(ReceiptRowKind::center, tr(label), 0.85);
    if (!who.isEmpty()) rows << textRow(ReceiptRowKind::small, who, 0.8);
  }
  // The stamp uses the printTime passed in, so the caller's single clock reading fixes it.
  rows << gapRow(14)
       << textRow(ReceiptRowKind::small,
                  tr(T::printed) + QStringLiteral(": ") + receiptStampText(printTime), 0.8);
  return rows;
}

QCoro::Task<> printRequisition(AppState &state, QWidget *context, QHash<qint64, Lookup> items,
                               QList<RequisitionItem> lines, QString requesterName,
                               Requisition requisition) {
  // The header and outlet lookups swallow their own failures, so a settings or branch outage only
  // blanks those parts of the slip.
  const auto [restaurantName, address] = co_await requisitionPrintHeader(state);
  const std::optional<QString> outlet = co_await requisitionOutletName(state, requisition.branchId);
  const QDateTime now = QDateTime::currentDateTime();
  // Only the exact locale "bn" switches to Bengali; any other locale prints English.
  const bool bn = state.locale() == QStringLiteral("bn");
  const QList<ReceiptRow> rows = buildRequisitionRows(address, bn, items, lines, outlet, now,
                                                      requesterName, requisition, restaurantName);
  // Drawn as text, so the slip's PDF can be searched and copied.
  const DriverDocument document = buildSlipPdf(rows, PrinterSettings{});
  // The dialog's job title is "Requisition #" plus the number, always in English.
  co_await printPdfOnPage(context, document.first,
                          QStringLiteral("Requisition #") + requisition.requisitionNumber,
                          document.second);
}

} // namespace kordal
