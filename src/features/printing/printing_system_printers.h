#pragma once
// The printers the operating system knows (CUPS destinations here, the spooler on Windows),
// behind a small source interface so tests can stand in for the print system. Blocking calls
// run on the printing layer's own thread pool, never on the global one.

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>

namespace kordal {

struct SystemPrinter {
  QString url;  // the queue name that opens it
  QString name; // the url when the system gives none
  std::optional<QString> model;
  std::optional<QString> location;
  std::optional<QString> comment;
  bool isDefault = false;
  bool isAvailable = true;
  bool operator==(const SystemPrinter &) const = default;
};

// Lists the system's printers. Called on a worker thread of printingThreadPool().
class SystemPrinterSource {
public:
  virtual ~SystemPrinterSource() = default;
  // Throws on failure.
  virtual QList<SystemPrinter> listPrinters() = 0;
};

// The print system of this platform: CUPS (cupsGetDests2), winspool under _WIN32.
std::shared_ptr<SystemPrinterSource> platformPrinterSource();

// The source used from now on; null restores the platform's. Also forgets the model map.
void setSystemPrinterSource(std::shared_ptr<SystemPrinterSource> source);
std::shared_ptr<SystemPrinterSource> systemPrinterSource();

// The pool on which blocking print-system calls run (a hung driver call holds only its threads).
QThreadPool &printingThreadPool();

// The printers the system knows; empty on any failure.
QCoro::Task<QList<SystemPrinter>> listWindowsPrinters();
inline QCoro::Task<QList<SystemPrinter>> listSystemPrinters() { return listWindowsPrinters(); }

// A printer's model by its url from the process-wide map, rebuilt from a fresh listing when
// the url is not in it; none when the system does not know the printer.
QCoro::Task<std::optional<QString>> systemPrinterModel(QString url);
// Empties the map, so the next lookup lists the printers again.
void forgetSystemPrinterModels();

// A virtual printer (PDF, XPS, OneNote, fax, "send to"): by its name, else its model.
bool isVirtualPrinter(const SystemPrinter &printer);

} // namespace kordal
