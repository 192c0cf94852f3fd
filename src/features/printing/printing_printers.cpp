/*
 * Reads and writes this PC's printer list as JSON in the preferences, under one key per tenant,
 * and decides how each printer prints. fromJson fills absent fields with defaults and toJson
 * writes them back; loadConfiguredPrinters turns a single legacy queue name into a list on first
 * read. effectiveMode, printModeOf and effectiveCut turn the optional stored fields into the mode
 * and cut actually used, and KitchenHeads picks from the list the kitchen printers that the
 * kitchen print service uses.
 */
#include "features/printing/printing_printers.h"

#include "data/preferences.h"
#include "features/printing/printing_kitchen_ticket.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace kordal {

namespace {

// The position of a matching name is the enum value, so each name table must list its names in the
// order of its enum; a non-string or unknown name gives nullopt.
template <typename E, std::size_t N>
std::optional<E> byName(const Json &value, const char *const (&names)[N]) {
  if (!value.is_string()) return std::nullopt;
  const std::string &text = value.get_ref<const std::string &>();
  for (std::size_t i = 0; i < N; ++i)
    if (text == names[i]) return static_cast<E>(i);
  return std::nullopt;
}

const char *const kRoles[] = {"receipt", "label", "kitchen"};
const char *const kModes[] = {"driver", "escpos"};
const char *const kDrawers[] = {"off", "cash", "paid"};

qint64 truncated(double value) {
  // Non-finite values give 0, and values beyond the qint64 range are clamped, so the cast never
  // overflows.
  if (!std::isfinite(value)) return 0;
  if (value >= 9.2e18) return std::numeric_limits<qint64>::max();
  if (value <= -9.2e18) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(value);
}

// A number truncated; any other value's text read as an integer.
std::optional<qint64> integerOf(const Json &value) {
  if (value.is_number_integer()) return value.get<qint64>();
  if (value.is_number()) return truncated(value.get<double>());
  bool ok = false;
  // Text such as " 12 " reads as 12, while a fraction in text such as "1.5" does not parse and
  // gives nullopt.
  const qint64 parsed = jsonText(value).trimmed().toLongLong(&ok);
  if (ok) return parsed;
  return std::nullopt;
}

double doubleOf(const Json &value) {
  if (value.is_number()) return value.get<double>();
  bool ok = false;
  const double parsed = jsonText(value).trimmed().toDouble(&ok);
  // Unreadable text gives 0, which is no offset.
  return ok ? parsed : 0;
}

} // namespace

QString printerRoleName(PrinterRole role) { return QString::fromLatin1(kRoles[int(role)]); }
QString printModeName(PrintMode mode) { return QString::fromLatin1(kModes[int(mode)]); }
QString cashDrawerName(CashDrawer drawer) { return QString::fromLatin1(kDrawers[int(drawer)]); }

PrinterLink linkOf(const QString &url) {
  if (url.startsWith(QLatin1String("usb://"))) return PrinterLink::usb;
  if (url.startsWith(QLatin1String("bt://"))) return PrinterLink::bluetooth;
  return PrinterLink::system;
}

ConfiguredPrinter::ConfiguredPrinter(QString url_, PrinterRole role_)
    : url(std::move(url_)), role(role_),
      paperSize(role_ == PrinterRole::label ? QStringLiteral("40*30mm") : QStringLiteral("80mm")) {}

ConfiguredPrinter ConfiguredPrinter::fromJson(const Json &value) {
  const Json &o = jsonMapRef(value);
  // An unknown or absent role counts as receipt. The role sets the default paper before a
  // non-blank "paper" replaces it.
  const PrinterRole role =
      byName<PrinterRole>(jsonAt(o, "role"), kRoles).value_or(PrinterRole::receipt);
  ConfiguredPrinter p(jsonText(jsonAt(o, "url")), role);
  p.name = jsonText(jsonAt(o, "name"));
  p.driver = jsonText(jsonAt(o, "driver"));
  const QString paper = jsonText(jsonAt(o, "paper")).trimmed();
  if (!paper.isEmpty()) p.paperSize = paper;
  // rotate and mine are on only when exactly true, while enabled, auto and perUnit are on unless
  // exactly false, so a record without them gives an enabled, auto-printing, per-unit printer.
  p.rotate180 = jsonAt(o, "rotate") == Json(true);
  p.mine = jsonAt(o, "mine") == Json(true);
  p.enabled = jsonAt(o, "enabled") != Json(false);
  p.autoPrint = jsonAt(o, "auto") != Json(false);
  p.perUnit = jsonAt(o, "perUnit") != Json(false);
  p.offsetXMm = doubleOf(jsonAt(o, "dx"));
  p.offsetYMm = doubleOf(jsonAt(o, "dy"));
  p.kitchenId = integerOf(jsonAt(o, "kitchenId"));
  p.host = jsonText(jsonAt(o, "host")).trimmed();
  // An unreadable port becomes 9100; a readable one is kept here without a range check.
  p.port = integerOf(jsonAt(o, "port")).value_or(9100);
  p.mode = byName<PrintMode>(jsonAt(o, "mode"), kModes);
  p.drawer = byName<CashDrawer>(jsonAt(o, "drawer"), kDrawers);
  // cut stays unset unless it is a boolean, which leaves the choice to effectiveCut by link.
  if (const Json &cut = jsonAt(o, "cut"); cut.is_boolean()) p.cut = cut.get<bool>();
  return p;
}

Json ConfiguredPrinter::toJson() const {
  Json o = Json::object();
  o["url"] = url.toStdString();
  if (!name.isEmpty()) o["name"] = name.toStdString();
  o["role"] = printerRoleName(role).toStdString();
  o["paper"] = paperSize.toStdString();
  o["rotate"] = rotate180;
  o["dx"] = static_cast<double>(offsetXMm);
  o["dy"] = static_cast<double>(offsetYMm);
  o["enabled"] = enabled;
  o["auto"] = autoPrint;
  o["perUnit"] = perUnit;
  // kitchenId is written as null when absent, while mode, driver, cut and drawer are left out when
  // unset or empty.
  o["kitchenId"] = kitchenId ? Json(*kitchenId) : Json(nullptr);
  o["host"] = host.toStdString();
  o["port"] = port;
  o["mine"] = mine;
  if (mode) o["mode"] = printModeName(*mode).toStdString();
  if (!driver.isEmpty()) o["driver"] = driver.toStdString();
  if (cut) o["cut"] = *cut;
  if (drawer) o["drawer"] = cashDrawerName(*drawer).toStdString();
  return o;
}

bool ConfiguredPrinter::effectiveCut() const {
  if (cut) return *cut;
  // Without a saved choice, only bluetooth printers skip the cut; usb printers and system queues
  // cut.
  return link() != PrinterLink::bluetooth;
}

bool looksThermal(const QString &text) {
  static const QRegularExpression pattern(
      QStringLiteral(
          "xprinter|\\bxp-?\\s?\\d|\\bpos-?\\s?(58|76|80)|\\b(58|76|80)\\s?mm\\b|thermal|"
          "receipt|\\btm-?[tmhlu]?\\d|rongta|\\brp-?\\d|gprinter|\\bgp-?\\d|sewoo|bixolon|"
          "\\bsrp-|star tsp|\\btsp\\d|zjiang|\\bhoin|sunmi|\\bcitizen ct-|\\bct-s\\d"),
      QRegularExpression::CaseInsensitiveOption);
  // Matches case-insensitively anywhere in the text, so "POS-80", "58 mm" and "Receipt Printer"
  // all count as thermal.
  return pattern.match(text).hasMatch();
}

PrintMode queueModeFor(const QString &queueName, const std::optional<QString> &driverName) {
  return looksThermal(queueName) || looksThermal(driverName.value_or(QString()))
             ? PrintMode::escpos
             : PrintMode::driver;
}

PrintMode ConfiguredPrinter::effectiveMode() const {
  // The link check comes before the saved mode, so a usb printer whose saved mode is driver still
  // prints by ESC/POS.
  if (role == PrinterRole::label) return PrintMode::driver;
  if (link() != PrinterLink::system) return PrintMode::escpos;
  if (mode) return *mode;
  return queueModeFor(url, driver);
}

QCoro::Task<PrintMode> printModeOf(ConfiguredPrinter printer) {
  // The system lookup runs only for a queue with neither a saved mode nor a driver name. An empty
  // or absent model falls back to the plain rule, which then judges by the queue name alone.
  if (!printer.mode && printer.driver.isEmpty() && !printer.url.isEmpty()) {
    const std::optional<QString> model = co_await systemPrinterModel(printer.url);
    if (model && !model->isEmpty()) {
      // The model is tried on a copy made by a JSON round trip; printer itself is a by-value
      // parameter.
      ConfiguredPrinter copy = ConfiguredPrinter::fromJson(printer.toJson());
      copy.driver = *model;
      co_return copy.effectiveMode();
    }
  }
  co_return printer.effectiveMode();
}

QString encodePrinters(const QList<ConfiguredPrinter> &printers) {
  Json list = Json::array();
  for (const ConfiguredPrinter &printer : printers) list.push_back(printer.toJson());
  return QString::fromStdString(dumpJson(list));
}

QList<ConfiguredPrinter> parseConfiguredPrinters(const QString &text) {
  QList<ConfiguredPrinter> printers;
  if (text.isEmpty()) return printers;
  const Json list = parseJson(text.toUtf8());
  if (!list.is_array()) return printers;
  for (const Json &element : list) {
    if (!element.is_object()) continue;
    ConfiguredPrinter printer = ConfiguredPrinter::fromJson(element);
    if (!printer.url.isEmpty() || printer.role == PrinterRole::kitchen)
      printers.append(std::move(printer));
  }
  return printers;
}

QString printersKey(const QString &tenantId) {
  return QStringLiteral("kordal_printers_") + tenantId;
}
QString legacyPrinterKey(const QString &tenantId) {
  return QStringLiteral("kordal_printer_") + tenantId;
}

QList<ConfiguredPrinter> loadConfiguredPrinters(Preferences &preferences, const QString &tenantId) {
  const QString key = printersKey(tenantId);
  if (preferences.contains(key)) {
    // A value of another type reads as unreadable text: an empty list, left as it is.
    return parseConfiguredPrinters(preferences.string(key).value_or(QString()));
  }
  const QString legacy = preferences.string(legacyPrinterKey(tenantId)).value_or(QString());
  if (legacy.isEmpty()) return {};
  // The legacy value becomes one receipt printer with the "80mm" default paper.
  QList<ConfiguredPrinter> migrated{ConfiguredPrinter(legacy)};
  try {
    saveConfiguredPrinters(preferences, tenantId, migrated);
  } catch (const PreferencesError &) {
    // Read again next time; the printer is still used now.
  }
  return migrated;
}

void saveConfiguredPrinters(Preferences &preferences, const QString &tenantId,
                            const QList<ConfiguredPrinter> &printers) {
  preferences.setString(printersKey(tenantId), encodePrinters(printers));
}

bool kotPrintingEnabled(Preferences &preferences, const QString &tenantId) {
  return preferences.boolean(printKotKey(tenantId)).value_or(false);
}

void setKotPrintingEnabled(Preferences &preferences, const QString &tenantId, bool value) {
  preferences.setBoolean(printKotKey(tenantId), value);
}

std::optional<ConfiguredPrinter> firstEnabledPrinter(const QList<ConfiguredPrinter> &printers,
                                                     PrinterRole role) {
  for (const ConfiguredPrinter &printer : printers)
    if (printer.enabled && printer.role == role) return printer;
  return std::nullopt;
}

KitchenHeads KitchenHeads::fromPrinters(const QList<ConfiguredPrinter> &printers) {
  KitchenHeads heads;
  for (const ConfiguredPrinter &printer : printers) {
    if (printer.role != PrinterRole::kitchen || !printer.enabled) continue;
    // A printer marked mine goes only to minePrinter, where the first one wins, even when it also
    // has a kitchen id; the others need a positive kitchen id, and later printers of an already
    // taken kitchen are skipped.
    if (printer.mine) {
      if (!heads.minePrinter) heads.minePrinter = printer;
    } else if (printer.kitchenId && *printer.kitchenId > 0 &&
               !heads.byKitchen.contains(*printer.kitchenId)) {
      heads.byKitchen.insert(*printer.kitchenId, printer);
    }
  }
  return heads;
}

} // namespace kordal
