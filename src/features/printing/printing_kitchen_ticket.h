#pragma once
// A kitchen order ticket: what one station cooks, from a server print job or from a sale on
// this PC, laid out as receipt rows.

#include "features/printing/printing_receipt.h"
#include "features/printing/printing_receipt_rows.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace kordal {

struct KitchenTicketLine {
  QString name;
  int quantity = 1;
  std::optional<QString> notes;
  QStringList addons;

  static KitchenTicketLine fromJson(const Json &line);
  bool operator==(const KitchenTicketLine &) const = default;
};

struct KitchenTicketData {
  QString station = QStringLiteral("Kitchen");
  bool test = false;
  std::optional<QString> orderNumber;
  std::optional<QString> orderType;
  std::optional<QString> table;
  std::optional<QString> token;
  std::optional<QString> outlet;
  std::optional<QString> placedAt;
  std::optional<QString> note;
  bool reprint = false;
  bool added = false;
  bool itemsOnly = false;
  std::optional<QString> waiter;
  std::optional<int> fontSize;
  QList<KitchenTicketLine> lines;

  // The "ticket" object of a claimed print job.
  static KitchenTicketData fromJson(const Json &ticket);
  // The ticket of a sale made here. Items outside a non-empty onlyKitchenIds, and items of
  // skipKitchenIds, are left out.
  static KitchenTicketData fromReceipt(const ReceiptData &receipt, bool added,
                                       std::optional<int> fontSize, bool itemsOnly,
                                       const QSet<qint64> &onlyKitchenIds,
                                       const QSet<qint64> &skipKitchenIds, bool withWaiter);

  QList<ReceiptRow> rows(bool bn) const;
};

// "dd/MM/yyyy HH:mm" of a placed-at text (a blank between date and time allowed), no zone
// conversion; the text unchanged when it does not parse; "" when absent.
QString kotPlacedText(const std::optional<QString> &placedAt);
// "DINE-IN", "TAKEAWAY", "DELIVERY" (Bengali too); other codes upper-cased with blanks.
QString kotTypeText(const std::optional<QString> &type, bool bn);

// "kordal_print_kot_" + tenant id: this PC prints the kitchen tickets of its own sales.
QString printKotKey(const QString &tenantId);

} // namespace kordal
