/*
 * Lists the operating system's printers through one process-wide source that can be swapped: CUPS
 * destinations off Windows, the spooler listing under _WIN32. systemPrinterSource builds the
 * platform source lazily under a mutex, and setSystemPrinterSource replaces it and empties the
 * url-to-model map. listWindowsPrinters runs the blocking listing on its own thread and awaits it
 * within the listing limit, so throws and timeouts both become an empty list. systemPrinterModel
 * answers from the model map and refills it from a fresh listing on a miss.
 */
#include "features/printing/printing_system_printers.h"

#include <QCoroFuture>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#ifdef _WIN32
#include "platform/win32/win32_spooler.h"
#else
#include <cups/cups.h>
#endif

#include <stdexcept>
#include <string>

namespace kordal {

namespace {

#ifndef _WIN32
class CupsPrinterSource final : public SystemPrinterSource {
public:
  QList<SystemPrinter> listPrinters() override {
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QList<SystemPrinter> printers;
    for (int i = 0; i < count; ++i) {
      const cups_dest_t &dest = dests[i];
      // A missing or empty option counts as none, so the name falls back to the url rather than to
      // an empty string.
      auto option = [&](const char *name) -> std::optional<QString> {
        const char *value = cupsGetOption(name, dest.num_options, dest.options);
        if (!value || !*value) return std::nullopt;
        return QString::fromUtf8(value);
      };
      SystemPrinter printer;
      printer.url = QString::fromUtf8(dest.name);
      // An instance joins the url, so queue "Front" with instance "copy" gives "Front/copy" and
      // instances of one queue get distinct urls.
      if (dest.instance) printer.url += QLatin1Char('/') + QString::fromUtf8(dest.instance);
      printer.name = option("printer-info").value_or(printer.url);
      printer.model = option("printer-make-and-model");
      printer.location = option("printer-location");
      printer.isDefault = dest.is_default != 0;
      // IPP printer-state 5 is "stopped".
      printer.isAvailable = option("printer-state").value_or(QString()) != u"5" &&
                            option("printer-is-accepting-jobs").value_or(QString()) != u"false";
      printers.append(std::move(printer));
    }
    // Frees the array cupsGetDests2 allocated; every value was already copied into a QString
    // above.
    cupsFreeDests(count, dests);
    return printers;
  }
};
#else
std::optional<QString> spoolerText(const std::string &text) {
  if (text.empty()) return std::nullopt;
  return QString::fromStdString(text);
}

class SpoolerPrinterSource final : public SystemPrinterSource {
public:
  QList<SystemPrinter> listPrinters() override {
    const win32::PrinterListing listing = win32::ListPrinters();
    // listBlocking turns this throw into an empty list.
    if (listing.error != 0)
      throw std::runtime_error("Listing printers failed (Windows error " +
                               std::to_string(listing.error) + ")");
    QList<SystemPrinter> printers;
    for (const win32::PrinterEntry &entry : listing.printers) {
      SystemPrinter printer;
      printer.url = QString::fromStdString(entry.name);
      printer.name = printer.url;
      printer.model = spoolerText(entry.driver);
      printer.location = spoolerText(entry.location);
      printer.comment = spoolerText(entry.comment);
      printer.isDefault = entry.isDefault;
      printer.isAvailable = entry.isAvailable;
      printers.append(std::move(printer));
    }
    return printers;
  }
};
#endif

// A caller holds its own shared_ptr copy of the source, so a source replaced mid-listing stays
// alive until that listing ends.
struct SourceSlot {
  QMutex mutex;
  std::shared_ptr<SystemPrinterSource> source;
};

SourceSlot &slot() {
  static SourceSlot s;
  return s;
}

// url → model ("" when the system gives none); only touched on the event loop's thread.
QHash<QString, QString> &modelMap() {
  static QHash<QString, QString> map;
  return map;
}

// Runs on the print-call thread and takes the source by value, so a swap cannot free it mid-call;
// any exception becomes an empty list.
QList<SystemPrinter> listBlocking(std::shared_ptr<SystemPrinterSource> source) {
  try {
    return source->listPrinters();
  } catch (...) {
    return {};
  }
}

} // namespace

std::shared_ptr<SystemPrinterSource> platformPrinterSource() {
#ifndef _WIN32
  return std::make_shared<CupsPrinterSource>();
#else
  return std::make_shared<SpoolerPrinterSource>();
#endif
}

void setSystemPrinterSource(std::shared_ptr<SystemPrinterSource> source) {
  {
    QMutexLocker lock(&slot().mutex);
    slot().source = std::move(source);
  }
  // Models cached from the old source would be stale, so the map is emptied.
  forgetSystemPrinterModels();
}

std::shared_ptr<SystemPrinterSource> systemPrinterSource() {
  QMutexLocker lock(&slot().mutex);
  // A null slot, at start or after setSystemPrinterSource(nullptr), is filled with the platform
  // source here.
  if (!slot().source) slot().source = platformPrinterSource();
  return slot().source;
}

PrintCallLimits &printCallLimits() {
  static PrintCallLimits limits;
  return limits;
}

QCoro::Task<QList<SystemPrinter>> listWindowsPrinters() {
  std::shared_ptr<SystemPrinterSource> source = systemPrinterSource();
  if (!source) co_return QList<SystemPrinter>{};
  QFuture<QList<SystemPrinter>> future =
      runPrintCall<QList<SystemPrinter>>([source] { return listBlocking(source); });
  // A timeout yields none and ends as an empty list, the same as a failed listing.
  std::optional<QList<SystemPrinter>> printers =
      co_await awaitPrintCall(future, printCallLimits().listing);
  co_return printers.value_or(QList<SystemPrinter>{});
}

QCoro::Task<std::optional<QString>> systemPrinterModel(QString url) {
  // On a miss the whole map is rebuilt from a new listing, so printers that are gone drop out; a
  // url that is still unknown relists on every call.
  if (!modelMap().contains(url)) {
    const QList<SystemPrinter> printers = co_await listWindowsPrinters();
    QHash<QString, QString> fresh;
    // A printer without a model maps to an empty string, so its lookup returns "" rather than
    // none.
    for (const SystemPrinter &printer : printers)
      fresh.insert(printer.url, printer.model.value_or(QString()));
    modelMap() = std::move(fresh);
  }
  const auto it = modelMap().constFind(url);
  if (it == modelMap().constEnd()) co_return std::nullopt;
  co_return *it;
}

void forgetSystemPrinterModels() { modelMap().clear(); }

bool isVirtualPrinter(const SystemPrinter &printer) {
  // Word boundaries keep "xps", "fax" and "send to" from matching inside longer words; "pdf" and
  // "onenote" match anywhere, as in "Print to PDF".
  static const QRegularExpression pattern(
      QStringLiteral("pdf|\\bxps\\b|onenote|\\bfax\\b|\\bsend ?to\\b"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern.match(printer.name).hasMatch() ||
         pattern.match(printer.model.value_or(QString())).hasMatch();
}

} // namespace kordal
