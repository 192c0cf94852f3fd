/*
 * Picks the receipt printer and prints on it. printReceipt takes the given head or asks
 * resolveReceiptPrinter, which prefers the first enabled configured receipt printer and otherwise
 * picks a system printer. It then awaits receiptContent for settings, header, invoice QR link,
 * rows and logo. In ESC/POS mode the content becomes raster bytes with the drawer kick inside the
 * job and is sent raw; otherwise a driver PDF is printed and, once done, a separate drawer pulse
 * follows. printReceiptSafely turns any exception into failed.
 */
#include "features/printing/printing_receipt_printer.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/printing/printing_driver_document.h"
#include "features/printing/printing_escpos.h"
#include "features/printing/printing_receipt_logo.h"
#include "features/printing/printing_receipt_renderer.h"
#include "features/printing/printing_settings.h"
#include "features/printing/printing_texts.h"

#include <QSet>

namespace kordal {

// label selects the label-printer texts for done and noPrinter; the noPrinter receipt text has a
// separate Windows variant.
QString printResultMessage(const AppState &state, PrintResult result, bool label) {
  switch (result) {
  case PrintResult::done:
    return label ? state.bilingual(PrintText::labelsSentToThe)
                 : state.bilingual(PrintText::receiptSentToThe);
  case PrintResult::unsupported: return state.bilingual(PrintText::thisKindOfPrinting);
  case PrintResult::noPrinter:
    return label ? state.bilingual(PrintText::noLabelPrinterSet)
#ifdef _WIN32
                 : state.bilingual(PrintText::noPrinterFoundAdd);
#else
                 : state.bilingual(PrintText::noPrinterFoundAddOne);
#endif
  case PrintResult::failed: return state.bilingual(PrintText::printingFailedCheckThe);
  case PrintResult::bluetoothOff: return state.bilingual(PrintText::bluetoothIsOffTurn);
  }
  // Reached for a value no case matches; the text is then empty.
  return {};
}

CashDrawer defaultCashDrawer(const QString &url) {
  // Example: a Bluetooth url gives off, so the drawer stays shut by default; any other link gives
  // paid.
  return linkOf(url) == PrinterLink::bluetooth ? CashDrawer::off : CashDrawer::paid;
}

CashDrawer cashDrawerOf(const ConfiguredPrinter &printer) {
  // An explicit drawer choice on the printer wins; only an unset one falls back to the link
  // default.
  return printer.drawer.value_or(defaultCashDrawer(printer.url));
}

bool isCashMethod(const std::optional<QString> &method) {
  const QString name = method.value_or(QString()).trimmed().toLower();
  // Matches by substring, so a name such as "Cash on delivery" counts; an absent method gives an
  // empty name and never matches.
  return name.contains(QStringLiteral("cash")) || name.contains(QStringLiteral("নগদ"));
}

bool cashDrawerOpens(CashDrawer drawer, bool paid, const std::optional<QString> &method) {
  // An unpaid receipt never opens the drawer, whatever the setting.
  if (!paid) return false;
  switch (drawer) {
  case CashDrawer::paid: return true;
  case CashDrawer::cash: return isCashMethod(method);
  case CashDrawer::off: return false;
  }
  return false;
}

QString printTenantKey(const AppState &state) {
  const std::optional<AuthSession> session = state.session();
  // An absent session, an absent tenant id and an empty one all map to the same fixed key, which
  // then selects the configured printer list.
  if (session && session->tenantId && !session->tenantId->isEmpty()) return *session->tenantId;
  return QStringLiteral("unknown-tenant");
}

SystemPrinter systemPrinterForUrl(const QString &url) {
  SystemPrinter printer;
  printer.url = url;
  printer.name = url;
  printer.isDefault = false;
  printer.isAvailable = true;
  return printer;
}

QCoro::Task<std::optional<SystemPrinter>> pickWindowsReceiptPrinter(Preferences &preferences,
                                                                    QString tenant) {
  // Order: an enabled receipt printer wins; a disabled receipt printer blocks any pick; otherwise
  // a real system default, then a single thermal-looking printer, then the default even if
  // virtual, or none.
  const QList<ConfiguredPrinter> configured = loadConfiguredPrinters(preferences, tenant);
  if (const std::optional<ConfiguredPrinter> enabled =
          firstEnabledPrinter(configured, PrinterRole::receipt))
    co_return systemPrinterForUrl(enabled->url);
  QSet<QString> taken;
  for (const ConfiguredPrinter &printer : configured) {
    if (printer.role == PrinterRole::receipt)
      co_return std::nullopt; // switched off: never replaced
    // Urls already configured for another role are kept out of the candidates.
    if (!printer.url.isEmpty()) taken.insert(printer.url);
  }
  const QList<SystemPrinter> listed = co_await listWindowsPrinters();
  QList<SystemPrinter> candidates;
  for (const SystemPrinter &printer : listed)
    if (!taken.contains(printer.url)) candidates.append(printer);
  std::optional<SystemPrinter> fallback;
  for (const SystemPrinter &printer : candidates) {
    if (printer.isDefault) {
      fallback = printer;
      break;
    }
  }
  // A non-virtual default is taken at once; a virtual default is only the last resort.
  if (fallback && !isVirtualPrinter(*fallback)) co_return fallback;
  QList<SystemPrinter> thermal;
  for (const SystemPrinter &printer : candidates)
    if (!isVirtualPrinter(printer) &&
        (looksThermal(printer.name) || looksThermal(printer.model.value_or(QString()))))
      thermal.append(printer);
  // Only exactly one thermal-looking candidate is chosen; with none or several the default
  // (possibly virtual, possibly none) is returned.
  if (thermal.size() == 1) co_return thermal.first();
  co_return fallback;
}

QCoro::Task<std::optional<ResolvedReceiptPrinter>> resolveReceiptPrinter(Preferences &preferences,
                                                                         QString tenant) {
  const QList<ConfiguredPrinter> configured = loadConfiguredPrinters(preferences, tenant);
  if (const std::optional<ConfiguredPrinter> found =
          firstEnabledPrinter(configured, PrinterRole::receipt)) {
    ResolvedReceiptPrinter resolved;
    resolved.printer = systemPrinterForUrl(found->url);
    // A configured printer's mode comes from effectivePrintMode; configured is kept so
    // printReceipt can read its drawer and cut settings.
    resolved.mode = co_await effectivePrintMode(*found);
    resolved.configured = *found;
    co_return resolved;
  }
  const std::optional<SystemPrinter> picked =
      co_await pickWindowsReceiptPrinter(preferences, tenant);
  if (!picked) co_return std::nullopt;
  ResolvedReceiptPrinter resolved;
  resolved.printer = *picked;
  // A picked printer's mode is guessed from its name or model: thermal-looking goes ESC/POS,
  // unless dropsRaw reports that its queue discards raw data, in which case the driver path is
  // used.
  const bool thermal =
      looksThermal(picked->name) || looksThermal(picked->model.value_or(QString()));
  resolved.mode = thermal ? PrintMode::escpos : PrintMode::driver;
  if (resolved.mode == PrintMode::escpos) {
    const bool drops = co_await RawPrinter::dropsRaw(picked->url);
    if (drops) resolved.mode = PrintMode::driver;
  }
  co_return resolved;
}

QCoro::Task<RestaurantHeader> restaurantHeader(AppState &state) {
  RestaurantHeader header;
  try {
    const Json answer = co_await state.cachedRead(QStringLiteral("settings"),
                                                  QStringLiteral("/api/tenant/settings/all"));
    const Json &settings = jsonAt(answer, "settings");
    const Json &name = jsonAt(settings, "website_name");
    if (!name.is_null()) header.name = jsonText(name);
    const Json &address = jsonAt(settings, "address");
    if (!address.is_null()) header.address = jsonText(address);
  } catch (...) {
    header = RestaurantHeader{};
  }
  co_return header;
}

namespace {

QCoro::Task<std::optional<QString>> rereadInvoiceLink(AppState &state, qint64 orderId) {
  try {
    const Json order = co_await state.orderDetails(orderId);
    // Exceptions from the read or from parsing become none; withTimeout in the caller bounds how
    // long the re-read may take.
    co_return ReceiptData::fromOrder(order).invoiceShareUrl;
  } catch (...) {
    co_return std::nullopt;
  }
}

} // namespace

QCoro::Task<std::optional<QString>> invoiceShareUrl(AppState &state, ReceiptData data,
                                                    PrinterSettings settings) {
  // A link already on the receipt is used even for offline orders or with the invoice QR switched
  // off.
  if (data.invoiceShareUrl) co_return data.invoiceShareUrl;
  // Offline orders have no server order to re-read.
  if (data.offlineRef || !settings.printInvoiceQr) co_return std::nullopt;
  const std::optional<qint64> orderId =
      data.orderId ? data.orderId : state.orderIdByNumber(data.orderNumber);
  if (!orderId) co_return std::nullopt;
  const int limit = int(ReceiptPrinter::orderReadLimit.count());
  // The outer optional is empty on timeout, the inner one when the order had no link or the read
  // failed; both give none.
  std::optional<std::optional<QString>> link =
      co_await withTimeout(rereadInvoiceLink(state, *orderId), limit);
  if (!link) co_return std::nullopt;
  co_return *link;
}

double posMenuVatPercentage(const AppState &state) {
  const JsonPtr &menu = state.posMenu();
  if (!menu) return 0;
  return jsonDouble(jsonAt(jsonAt(*menu, "vat"), "vatPercentage"));
}

QCoro::Task<ReceiptContent> receiptContent(AppState &state, ReceiptData data,
                                           std::optional<PrinterSettings> config) {
  ReceiptContent content;
  if (config) {
    content.settings = *config;
  } else {
    // Without given settings they are loaded for the receipt's branch.
    content.settings = co_await loadPrinterSettings(state, data.branchId);
  }
  const RestaurantHeader header = co_await restaurantHeader(state);
  const bool bn = state.locale() == QStringLiteral("bn");
  const std::optional<QString> link = co_await invoiceShareUrl(state, data, content.settings);
  content.qrCodes = receiptQrCodes(content.settings, bn, link);
  const double vat = posMenuVatPercentage(state);
  content.rows = buildReceiptRows(header.address, bn, data, header.name, content.settings, vat);
  // Loaded through the shared per-source cache; none when the settings name no logo or loading
  // fails.
  content.logo = co_await ReceiptLogo::load(content.settings.logo, state.api().origin());
  co_return content;
}

QString receiptJobName(const ReceiptData &data) {
  if (data.orderNumber && !data.orderNumber->isEmpty())
    return QStringLiteral("Receipt ") + *data.orderNumber;
  return QStringLiteral("Receipt");
}

QByteArray renderEscPosReceipt(std::optional<int> copies, bool cut, const QList<ReceiptRow> &rows,
                               const PrinterSettings &settings, bool drawer,
                               const std::optional<QByteArray> &logo,
                               const QList<ReceiptQr> &qrCodes, bool slip) {
  return escposJob(copies, cut, rows, settings, drawer, logo, qrCodes, slip);
}

namespace {

QCoro::Task<> sendDrawerPulse(QString url) {
  co_await RawPrinter::sendRaw(url, cashDrawerPulse(), QStringLiteral("Cash drawer"));
}

} // namespace

QCoro::Task<PrintResult> printReceipt(AppState &state, ReceiptData data,
                                      std::optional<PrinterSettings> config,
                                      std::optional<int> copies,
                                      std::optional<ConfiguredPrinter> head) {
  ResolvedReceiptPrinter target;
  if (head) {
    target.printer = systemPrinterForUrl(head->url);
    target.mode = co_await effectivePrintMode(*head);
    target.configured = head;
  } else {
    std::optional<ResolvedReceiptPrinter> resolved =
        co_await resolveReceiptPrinter(state.preferences(), printTenantKey(state));
    if (!resolved) co_return PrintResult::noPrinter;
    target = std::move(*resolved);
  }
  const ReceiptContent content = co_await receiptContent(state, data, config);
  // The configured drawer choice wins; a printer without one, including a picked system printer,
  // uses the link default, the same rule as cashDrawerOf.
  const CashDrawer drawer = target.configured && target.configured->drawer
                                ? *target.configured->drawer
                                : defaultCashDrawer(target.printer.url);
  const bool opens = cashDrawerOpens(drawer, data.paid, data.paymentMethod);
  const QString jobName = receiptJobName(data);
  const QString url = target.printer.url;

  if (target.mode == PrintMode::escpos) {
    // Without configuration, Bluetooth printers are not cut.
    const bool cut = target.configured ? target.configured->effectiveCut()
                                       : linkOf(url) != PrinterLink::bluetooth;
    // slip is true, so the job uses the slip layout with logo, QR codes and the drawer kick in the
    // same bytes.
    const QByteArray bytes = renderEscPosReceipt(copies, cut, content.rows, content.settings, opens,
                                                 content.logo, content.qrCodes, true);
    PrintResult result = co_await RawPrinter::sendRaw(url, bytes, jobName);
    co_return result;
  }

  DriverDocument document =
      co_await buildDriverDocument(content.rows, content.settings, copies, queueDriverQuery(url),
                                   content.logo, content.qrCodes, true);
  PrintResult result = co_await printPdfDirect(target.printer, std::move(document.first), jobName);
  // The PDF cannot carry the kick, so a separate raw pulse is sent detached after a done print;
  // its outcome does not change the answer.
  if (opens && result == PrintResult::done)
    fireAndForget(sendDrawerPulse(url), QStringLiteral("cash drawer"));
  co_return result;
}

QCoro::Task<PrintResult> printReceiptSafely(AppState &state, ReceiptData data,
                                            std::optional<PrinterSettings> config,
                                            std::optional<int> copies,
                                            std::optional<ConfiguredPrinter> head) {
  try {
    PrintResult result =
        co_await printReceipt(state, std::move(data), std::move(config), copies, std::move(head));
    co_return result;
  } catch (...) {
    co_return PrintResult::failed;
  }
}

} // namespace kordal
