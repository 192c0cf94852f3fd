/*
 * Turns the server's order and printer-settings JSON into ReceiptData and PrinterSettings values.
 * Small readers accept both snake_case and camelCase keys, and they treat null as absent.
 * ReceiptData::fromOrder builds its lines with ReceiptItem::fromOrderItem and then reads the
 * amounts; subtotal and total use the stored values when set. Settings answers pass through
 * printerSettingsRows and then printerSettingsRowFor. fromRows and printerSettingsPatchBody both
 * share that path, so a patch starts from the same row the user sees.
 */
#include "features/printing/printing_receipt.h"

#include "core/clock.h"
#include "features/orders/model/orders_model.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// Absent stays absent; anything else as its text.
std::optional<QString> textOf(const Json &value) {
  // Null gives nullopt so callers can try another key; every other value, numbers included, goes
  // through jsonText.
  if (value.is_null()) return std::nullopt;
  return jsonText(value);
}

// Whitespace-only text counts as absent, so "  " gives nullopt rather than an empty string.
std::optional<QString> trimmedTextOf(const Json &value) {
  std::optional<QString> text = textOf(value);
  if (!text) return std::nullopt;
  QString trimmed = text->trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// Only a null value under a falls back to b; an empty string or a zero under a still wins.
const Json &first(const Json &object, std::string_view a, std::string_view b) {
  const Json &primary = jsonAt(object, a);
  return primary.is_null() ? jsonAt(object, b) : primary;
}

// A number as it is; a text trimmed and read as a number; anything else absent.
std::optional<double> optionalAmount(const Json &value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    // Surrounding whitespace is ignored, so " 12.5 " reads as 12.5; empty or non-numeric text is
    // absent rather than 0.
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (ok) return number;
  }
  return std::nullopt;
}

// A number, or a text that is a number once trimmed.
std::optional<double> numberOrNumericText(const Json &value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    bool ok = false;
    // Text that does not parse leaves ok false, which gives absent.
    const double number = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
    if (ok) return number;
  }
  return std::nullopt;
}

// A missing or null key means true; any other value goes through jsonBool, so an explicit false
// still turns the option off.
bool flagOrTrue(const Json &row, std::string_view key) {
  const Json &value = jsonAt(row, key);
  return value.is_null() ? true : jsonBool(value);
}

} // namespace

ReceiptItem ReceiptItem::fromOrderItem(const Json &item) {
  ReceiptItem line;
  const Json &nameValue = jsonFirst(item, {"name", "menu_item_name", "menuItemName"});
  line.name = textOf(nameValue).value_or(QString());
  line.variation = textOf(jsonAt(item, "variation_name"));
  // A non-empty variation is appended in parentheses, so "Latte" with "Large" prints "Latte
  // (Large)"; variation also stays set on its own.
  if (line.variation && !line.variation->isEmpty())
    line.name = line.name + QStringLiteral(" (") + *line.variation + QLatin1Char(')');
  line.quantity = static_cast<int>(jsonInt(jsonAt(item, "quantity")));
  line.unitPrice = jsonDouble(first(item, "unit_price", "unitPrice"));
  // Addons without a name, or with an empty one, are skipped.
  for (const Json &addon : jsonListRef(jsonAt(item, "addons"))) {
    const QString name = textOf(jsonAt(jsonMapRef(addon), "name")).value_or(QString());
    if (!name.isEmpty()) line.addons.append(name);
  }
  line.notes = trimmedTextOf(jsonAt(item, "notes"));
  return line;
}

double ReceiptData::subtotal() const {
  if (storedSubtotal) return *storedSubtotal;
  double sum = 0;
  for (const ReceiptItem &item : items) sum += item.unitPrice * item.quantity;
  return sum;
}

// Discounts are subtracted and charges added, then the result is floored at 0. Subtotal 20,
// discount 5, tax 2 and delivery 3 give 20; a discount of 30 on a subtotal of 20 with nothing else
// gives 0.
double ReceiptData::total() const {
  if (storedTotal) return *storedTotal;
  const double value = subtotal() - discount - scheduledDiscount - marketplaceDiscount -
                       couponDiscount - loyaltyDiscount + serviceCharge + tax + deliveryFee;
  return std::max(0.0, value);
}

ReceiptData ReceiptData::fromOrder(const Json &orderValue) {
  const Json &order = jsonMapRef(orderValue);
  ReceiptData data;

  // A non-empty offline reference takes precedence, and orderNumber is read only when there is
  // none; its last fallback is the raw "id".
  if (std::optional<QString> ref = textOf(jsonAt(order, "offline_ref")); ref && !ref->isEmpty())
    data.offlineRef = ref;
  if (!data.offlineRef)
    data.orderNumber = textOf(jsonFirst(order, {"order_number", "orderNumber", "id"}));

  // Only ids of 1 or more are kept; smaller values leave orderId absent.
  if (const qint64 id = jsonInt(jsonAt(order, "id")); id >= 1) data.orderId = id;
  const Json &branch = jsonAt(order, "branch");
  // A nested branch object's id is preferred over the flat branch_id/branchId keys.
  const qint64 branchId = branch.is_object() ? jsonInt(jsonAt(branch, "id"))
                                             : jsonInt(first(order, "branch_id", "branchId"));
  if (branchId >= 1) data.branchId = branchId;

  for (const Json &item : jsonListRef(jsonAt(order, "items")))
    data.items.append(ReceiptItem::fromOrderItem(jsonMapRef(item)));

  std::optional<QDateTime> created;
  if (std::optional<QString> text = textOf(first(order, "created_at", "createdAt")))
    created = parseIsoDateTime(*text);
  // A missing or unparsable creation time falls back to Clock::now().
  data.createdAt = created ? *created : Clock::now();

  data.orderType =
      textOf(first(order, "order_type", "orderType")).value_or(QStringLiteral("order"));

  // The nested customer object is read first; the flat customerName and customerPhone keys are
  // used only when it yields nothing.
  const Json &customer = jsonMapRef(jsonAt(order, "customer"));
  data.customerName = textOf(jsonAt(customer, "name"));
  if (!data.customerName) data.customerName = textOf(jsonAt(order, "customerName"));
  data.customerPhone = textOf(jsonAt(customer, "phone"));
  if (!data.customerPhone) data.customerPhone = textOf(jsonAt(order, "customerPhone"));

  data.waiterName = textOf(jsonAt(jsonMapRef(jsonAt(order, "waiter")), "name"));

  const Json &table = jsonAt(order, "table");
  // The table may be an object carrying table_number or a plain value printed as it is.
  data.table = table.is_object() ? textOf(jsonAt(table, "table_number")) : textOf(table);

  // Only the exact text "paid" marks the order paid.
  data.paid = jsonText(first(order, "payment_status", "paymentStatus")) == u"paid";

  // Copied rather than referenced because an object method is replaced by its nested "name".
  Json method = first(order, "payment_method", "paymentMethod");
  if (method.is_object()) method = jsonAt(method, "name");
  data.paymentMethod = trimmedTextOf(method);

  data.paidAmount = optionalAmount(first(order, "paid_amount", "paidAmount"));

  const Json &marketplace = jsonMapRef(jsonAt(order, "marketplace"));
  const QString marketName = textOf(jsonAt(marketplace, "name")).value_or(QString());
  // The marketplace label is the name alone, or "name · order id" when the marketplace order id is
  // non-empty.
  if (!marketName.isEmpty()) {
    const QString marketOrder =
        textOf(first(marketplace, "order_id", "orderId")).value_or(QString());
    data.marketplace =
        marketOrder.isEmpty() ? marketName : marketName + QStringLiteral(" · ") + marketOrder;
  }

  data.storedSubtotal = jsonDouble(jsonAt(order, "subtotal"));
  data.discount = jsonDouble(first(order, "discount_amount", "discountAmount"));
  data.scheduledDiscount =
      jsonDouble(first(order, "scheduled_discount_amount", "scheduledDiscountAmount"));
  data.marketplaceDiscount =
      jsonDouble(first(order, "marketplace_discount_amount", "marketplaceDiscountAmount"));
  data.marketplaceDiscountPercentage =
      jsonDouble(first(order, "marketplace_discount_percentage", "marketplaceDiscountPercentage"));
  data.couponDiscount = jsonDouble(first(order, "coupon_discount", "couponDiscount"));
  data.loyaltyDiscount = jsonDouble(first(order, "loyalty_discount", "loyaltyDiscount"));
  data.deliveryFee = jsonDouble(first(order, "delivery_fee", "deliveryFee"));
  data.serviceCharge = jsonDouble(first(order, "service_charge_amount", "serviceChargeAmount"));
  data.serviceChargePercentage =
      jsonDouble(first(order, "service_charge_percentage", "serviceChargePercentage"));
  data.tax = jsonDouble(first(order, "tax_amount", "taxAmount"));
  data.storedTotal = jsonDouble(jsonAt(order, "total"));

  data.couponCode = trimmedTextOf(first(order, "coupon_code", "couponCode"));
  data.invoiceShareUrl = trimmedTextOf(first(order, "invoice_share_url", "invoiceShareUrl"));

  // Inside the invoice fields the camel-case key comes first.
  const Json &fields = jsonMapRef(first(order, "invoice_fields", "invoiceFields"));
  // These extras are read from the order only when the matching flag in the invoice fields is
  // true.
  if (jsonBool(first(fields, "deliveryDate", "delivery_date")))
    data.deliveryDate = trimmedTextOf(first(order, "delivery_date", "deliveryDate"));
  if (jsonBool(first(fields, "deliveryCharge", "delivery_charge")))
    data.deliveryCharge = optionalAmount(first(order, "delivery_charge", "deliveryCharge"));
  // The single "tendered" flag controls both the amount paid and the change returned.
  if (jsonBool(jsonAt(fields, "tendered"))) {
    data.customerPaid = optionalAmount(first(order, "customer_paid", "customerPaid"));
    data.returnedAmount = optionalAmount(first(order, "returned_amount", "returnedAmount"));
  }
  return data;
}

// For example "250" gives 200, 39.6 gives 40, and "abc" or an infinite value gives 80.
double readLogoSize(const Json &value) {
  const std::optional<double> number = numberOrNumericText(value);
  if (!number || !std::isfinite(*number)) return 80;
  return std::clamp(std::round(*number), 40.0, 200.0);
}

// For example 0 or -3 gives none, 8 gives 10, and " 14.4 " gives 14.
std::optional<int> readKotFontSize(const Json &value) {
  const std::optional<double> number = numberOrNumericText(value);
  if (!number || !std::isfinite(*number) || *number <= 0) return std::nullopt;
  return static_cast<int>(std::clamp(std::round(*number), 10.0, 32.0));
}

PrinterSettings PrinterSettings::fromJson(const Json &rowValue) {
  const Json &row = jsonMapRef(rowValue);
  PrinterSettings s;
  s.paperSize = trimmedTextOf(jsonAt(row, "paperSize")).value_or(QStringLiteral("80mm"));
  s.headerText = trimmedTextOf(jsonAt(row, "headerText"));
  s.footerText = trimmedTextOf(jsonAt(row, "footerText"));
  const double font = jsonDouble(jsonAt(row, "fontSize"));
  // A non-positive font size falls back to 12.
  s.fontSize = font > 0 ? font : 12;
  s.printQrCode = jsonBool(jsonAt(row, "printQrCode"));
  s.qrContent = trimmedTextOf(jsonAt(row, "qrContent"));
  s.printInvoiceQr = jsonBool(jsonAt(row, "printInvoiceQr"));
  s.autoPrint = jsonBool(jsonAt(row, "autoPrint"));
  const qint64 copies = jsonInt(jsonAt(row, "printCopies"));
  // Copies below 1 become 1, and large counts are capped at INT32_MAX before narrowing to int.
  s.printCopies = copies < 1 ? 1 : static_cast<int>(std::min<qint64>(copies, INT32_MAX));
  s.includeOrderTime = flagOrTrue(row, "includeOrderTime");
  s.includeWaiterName = flagOrTrue(row, "includeWaiterName");
  s.includeTableNumber = flagOrTrue(row, "includeTableNumber");
  s.showRestaurantName = flagOrTrue(row, "showRestaurantName");
  s.showAddress = flagOrTrue(row, "showAddress");
  // The newer key decides whenever it is present, even as null.
  s.invoiceBorder = row.contains("invoiceBorder") ? jsonBool(row["invoiceBorder"])
                                                  : jsonBool(jsonAt(row, "printBorder"));
  s.logo = trimmedTextOf(jsonAt(row, "logo"));
  s.logoSize = readLogoSize(jsonAt(row, "logoSize"));
  s.receiptCompact = jsonBool(jsonAt(row, "receiptCompact"));
  s.kitchenItemsOnly = jsonBool(jsonAt(row, "kitchenItemsOnly"));
  s.kotWaiterName = jsonBool(jsonAt(row, "kotWaiterName"));
  s.kotFontSize = readKotFontSize(jsonAt(row, "kotFontSize"));
  return s;
}

// A bare array is the list itself; an object supplies "data", else "rows". Any other shape gives
// an empty array, and each row passes through jsonMap.
Json printerSettingsRows(const Json &answer) {
  Json list = answer;
  if (answer.is_object()) list = first(answer, "data", "rows");
  Json rows = Json::array();
  if (!list.is_array()) return rows;
  for (const Json &row : list) rows.push_back(jsonMap(row));
  return rows;
}

// The first row whose branchId matches wins; with no branch or no match, the first row is used.
Json printerSettingsRowFor(const Json &rows, std::optional<qint64> branchId) {
  if (!rows.is_array() || rows.empty()) return nullptr;
  if (branchId) {
    for (const Json &row : rows)
      if (jsonInt(jsonAt(row, "branchId")) == *branchId) return row;
  }
  return rows.front();
}

PrinterSettings PrinterSettings::fromRows(const Json &answer, std::optional<qint64> branchId) {
  const Json row = printerSettingsRowFor(printerSettingsRows(answer), branchId);
  // No rows at all gives the default settings rather than an error.
  if (row.is_null()) return PrinterSettings{};
  return fromJson(row);
}

Json printerSettingsPatchBody(const Json &answer, std::optional<qint64> branchId,
                              const Json &patch) {
  const Json rows = printerSettingsRows(answer);
  const Json shown = printerSettingsRowFor(rows, branchId);
  Json body = Json::object();
  // The body starts as a copy of the row the user sees; with no rows it starts empty.
  if (shown.is_object()) {
    for (const auto &[key, value] : shown.items()) body[key] = value;
  }
  // Runs whenever the copied row's branchId differs from the selected branch.
  if (branchId && jsonInt(jsonAt(body, "branchId")) != *branchId) {
    // The selected branch has no row of its own: a new row for it, not the other branch's.
    body.erase("id");
    body["branchId"] = *branchId;
  }
  // The patch goes last, so its keys overwrite copied ones, id and branchId included.
  for (const auto &[key, value] : jsonMapRef(patch).items()) body[key] = value;
  return body;
}

// For example "58mm" gives 58. "..." matches but does not parse, so it gives 80, as does text
// without digits. The regex is static, so it is built once.
double paperWidthMm(const QString &paperSize) {
  static const QRegularExpression run(QStringLiteral("[0-9.]+"));
  const QRegularExpressionMatch match = run.match(paperSize);
  if (!match.hasMatch()) return 80;
  bool ok = false;
  const double width = match.captured(0).toDouble(&ok);
  return ok ? width : 80;
}

} // namespace kordal
