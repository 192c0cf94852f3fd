#pragma once
// The printers set up on this PC for one restaurant: the record, its JSON form, the stored
// list per tenant in the preferences, the print-mode and cut rules, the kitchen view of the
// list, and the "Print KOT on this PC" switch.

#include "core/json.h"
#include "features/printing/printing_system_printers.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace kordal {

class Preferences;

enum class PrinterRole { receipt, label, kitchen };
enum class PrinterLink { usb, bluetooth, system };
enum class PrintMode { driver, escpos };
enum class CashDrawer { off, cash, paid };

QString printerRoleName(PrinterRole role);
QString printModeName(PrintMode mode);
QString cashDrawerName(CashDrawer drawer);

// "usb://…" → usb, "bt://…" → bluetooth, else a system queue. Case-sensitive, not trimmed.
PrinterLink linkOf(const QString &url);

struct ConfiguredPrinter {
  QString url;
  QString name;
  PrinterRole role = PrinterRole::receipt;
  QString paperSize;
  bool rotate180 = false;
  double offsetXMm = 0;
  double offsetYMm = 0;
  bool enabled = true;
  bool autoPrint = true;
  bool perUnit = true;
  std::optional<qint64> kitchenId;
  QString host;
  qint64 port = 9100; // as stored; checked before it is used to connect
  bool mine = false;
  std::optional<PrintMode> mode;
  QString driver;
  std::optional<bool> cut;
  std::optional<CashDrawer> drawer;

  // Paper "40*30mm" for a label printer, else "80mm".
  explicit ConfiguredPrinter(QString url = {}, PrinterRole role = PrinterRole::receipt);

  static ConfiguredPrinter fromJson(const Json &object);
  Json toJson() const;

  PrinterLink link() const { return linkOf(url); }
  bool effectiveCut() const;
  // The base rule: labels by driver; usb and bluetooth by ESC/POS; a queue by its saved mode,
  // else by its names.
  PrintMode effectiveMode() const;
  bool hasWindowsQueue() const { return !url.isEmpty(); }

  bool operator==(const ConfiguredPrinter &) const = default;
};

inline PrintMode basePrintMode(const ConfiguredPrinter &printer) { return printer.effectiveMode(); }

// escpos when the thermal-name pattern matches the queue name, else the driver name.
PrintMode queueModeFor(const QString &queueName, const std::optional<QString> &driverName);
// The thermal-name pattern anywhere in the text.
bool looksThermal(const QString &text);

// The print mode of a configured printer: without a saved mode or driver name, the system's
// model of its queue stands in for the driver name (the stored printer is not changed).
QCoro::Task<PrintMode> printModeOf(ConfiguredPrinter printer);

// The JSON text of the list.
QString encodePrinters(const QList<ConfiguredPrinter> &printers);
// The stored text: empty or not a JSON array gives an empty list; objects only; printers
// without a url are kept only for the kitchen role.
QList<ConfiguredPrinter> parseConfiguredPrinters(const QString &text);

QString printersKey(const QString &tenantId);
QString legacyPrinterKey(const QString &tenantId);

// This PC's printers of the tenant. A stored text (even empty) is parsed and never rewritten
// here; without it a legacy single queue name becomes one receipt printer, stored at once.
QList<ConfiguredPrinter> loadConfiguredPrinters(Preferences &preferences, const QString &tenantId);
// Throws PreferencesError when the list cannot be stored.
void saveConfiguredPrinters(Preferences &preferences, const QString &tenantId,
                            const QList<ConfiguredPrinter> &printers);
inline QList<ConfiguredPrinter> loadPrinters(Preferences &p, const QString &tenant) {
  return loadConfiguredPrinters(p, tenant);
}
inline void savePrinters(Preferences &p, const QString &tenant,
                         const QList<ConfiguredPrinter> &list) {
  saveConfiguredPrinters(p, tenant, list);
}

// The "Print KOT on this PC" switch; false when never stored.
bool kotPrintingEnabled(Preferences &preferences, const QString &tenantId);
// Throws PreferencesError when it cannot be stored.
void setKotPrintingEnabled(Preferences &preferences, const QString &tenantId, bool value);

// The first enabled printer of the role, in list order.
std::optional<ConfiguredPrinter> firstEnabledPrinter(const QList<ConfiguredPrinter> &printers,
                                                     PrinterRole role);
inline bool isReceiptRole(const ConfiguredPrinter &printer) {
  return printer.role == PrinterRole::receipt;
}

// The kitchen printers of the list as the kitchen print service uses them.
struct KitchenHeads {
  QHash<qint64, ConfiguredPrinter> byKitchen; // the first enabled printer of each kitchen
  std::optional<ConfiguredPrinter> minePrinter;
  bool isEmpty() const { return byKitchen.isEmpty() && !minePrinter; }
  static KitchenHeads fromPrinters(const QList<ConfiguredPrinter> &printers);
};

} // namespace kordal
