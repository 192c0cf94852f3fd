#pragma once
// The printers the operating system knows (CUPS destinations here, the spooler on Windows),
// behind a small source interface so tests can stand in for the print system; and how every
// blocking print-system call runs: on a thread of its own, awaited within a limit.

#include "core/async.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QPromise>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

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

// Lists the system's printers. Called on a print-call thread (runPrintCall).
class SystemPrinterSource {
public:
  virtual ~SystemPrinterSource() = default;
  // Throws on failure.
  virtual QList<SystemPrinter> listPrinters() = 0;
};

// The print system of this platform: CUPS (cupsGetDests2), the spooler's EnumPrintersW under
// _WIN32.
std::shared_ptr<SystemPrinterSource> platformPrinterSource();

// The source used from now on; null restores the platform's. Also forgets the model map.
void setSystemPrinterSource(std::shared_ptr<SystemPrinterSource> source);
std::shared_ptr<SystemPrinterSource> systemPrinterSource();

// How long each kind of blocking print-system call may take (tests shorten them).
struct PrintCallLimits {
  std::chrono::milliseconds job{30000};      // one raw or PDF job on a queue
  std::chrono::milliseconds pageQuery{8000}; // a driver's page for a paper size
  std::chrono::milliseconds probe{8000};     // the driver-version probe
  std::chrono::milliseconds listing{8000};   // the system's printer list
};
PrintCallLimits &printCallLimits();

// Runs a blocking print-system call on a fresh thread of its own: a call that hangs holds only
// that thread and never delays the next job. The future carries the value or the exception.
template <typename T> QFuture<T> runPrintCall(std::function<T()> call) {
  auto promise = std::make_shared<QPromise<T>>();
  promise->start();
  QFuture<T> future = promise->future();
  std::thread([promise, call = std::move(call)] {
    try {
      promise->addResult(call());
    } catch (...) {
      promise->setException(std::current_exception());
    }
    promise->finish();
  }).detach();
  return future;
}

namespace detail {
template <typename T> QCoro::Task<T> awaitedPrintCall(QFuture<T> future) {
  T value = co_await future;
  co_return value;
}
} // namespace detail

// Waits for a print call at most the limit: its value, or none after the limit (the call goes
// on by itself and its late answer is dropped). An exception of the call is raised here.
template <typename T>
QCoro::Task<std::optional<T>> awaitPrintCall(QFuture<T> future, std::chrono::milliseconds limit) {
  std::optional<T> value =
      co_await withTimeout(detail::awaitedPrintCall<T>(std::move(future)), int(limit.count()));
  co_return value;
}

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
