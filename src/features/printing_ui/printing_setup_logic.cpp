/*
 * Holds the pure helpers behind the printer setup screens. They read kitchen stations from a
 * server answer, pick which Windows printers can still be added and what a new one starts as, and
 * check and tidy an edited printer before it goes back into the list. They also build the texts on
 * printer cards and on the kitchen status card, and clamp values sent as settings patches. Most
 * functions only map inputs to outputs. The exceptions are canViewSettings, which reads the
 * session, and requestKitchenTestPrint, which calls the API and then wakes the kitchen print
 * service.
 */
#include "features/printing_ui/printing_setup_logic.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "data/api_client.h"
#include "features/printing_ui/printing_ui_texts.h"
#include "ui/ui_error_text.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// Empty parts are dropped before joining, so an absent optional piece never leaves a doubled
// separator; {"a", "", "b"} gives "a · b".
QString joined(const QStringList &parts) {
  QStringList kept;
  for (const QString &part : parts)
    if (!part.isEmpty()) kept << part;
  return kept.join(QStringLiteral(" · "));
}

// The system link, and any value outside the listed cases, falls through to the "this computer"
// text.
QString linkText(const AppState &s, PrinterLink link) {
  switch (link) {
  case PrinterLink::usb: return QStringLiteral("USB OTG");
  case PrinterLink::bluetooth: return s.bilingual(PrintingText::bluetooth);
  case PrinterLink::system: break;
  }
  return s.bilingual(PrintingText::thisComputer);
}

// Only ESC/POS gets a fixed label; every other mode shows the driver-mode text.
QString modeText(const AppState &s, PrintMode mode) {
  if (mode == PrintMode::escpos) return QStringLiteral("ESC/POS");
  return s.bilingual(PrintingText::driverModeText);
}

// A number, or a text that is one once trimmed; none otherwise.
std::optional<double> numberOf(const Json &value) {
  // A string counts once trimmed, so " 12 " yields 12; booleans, null and non-numeric text yield
  // none.
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    bool ok = false;
    const double parsed = jsonText(value).trimmed().toDouble(&ok);
    if (ok) return parsed;
  }
  return std::nullopt;
}

} // namespace

// Each field accepts a camelCase or a snake_case key, and the camelCase key wins whenever it is
// present. A null name becomes an empty string, which stationsFromAnswer then rejects.
detail::Station detail::Station::fromJson(const Json &map) {
  Station s;
  s.id = jsonInt(jsonAt(map, "id"));
  const Json &name = jsonAt(map, "name");
  s.name = name.is_null() ? QString() : jsonText(name);
  const Json &autoPrint = jsonAt(map, "autoPrint");
  s.autoPrint =
      jsonBool(jsonMapRef(map).contains("autoPrint") ? autoPrint : jsonAt(map, "auto_print"));
  const Json &host = jsonMapRef(map).contains("printerHost") ? jsonAt(map, "printerHost")
                                                             : jsonAt(map, "printer_host");
  s.printerHost = jsonText(host).trimmed();
  return s;
}

QList<detail::Station> stationsFromAnswer(const Json &answer) {
  // The answer may be a bare array or an object whose "data" holds the array; anything else gives
  // an empty list.
  const Json &list = answer.is_array() ? answer : jsonAt(answer, "data");
  QList<detail::Station> stations;
  if (!list.is_array()) return stations;
  for (const Json &element : list) {
    detail::Station station = detail::Station::fromJson(jsonMap(element));
    // Entries without a positive id or with an empty name are skipped.
    if (station.id > 0 && !station.name.isEmpty()) stations << station;
  }
  return stations;
}

std::optional<detail::Station> stationById(const QList<detail::Station> &stations,
                                           std::optional<qint64> id) {
  // With no id there is nothing to look up; with duplicate ids the first match is returned.
  if (!id) return std::nullopt;
  for (const detail::Station &station : stations)
    if (station.id == *id) return station;
  return std::nullopt;
}

// The list arrives by value and the changed copy is returned; every station with the id is
// updated, and an unknown id returns the list unchanged.
QList<detail::Station> withStationAutoPrint(QList<detail::Station> stations, qint64 id,
                                            bool value) {
  for (detail::Station &station : stations)
    if (station.id == id) station.autoPrint = value;
  return stations;
}

QString printerTestKey(const ConfiguredPrinter &printer) {
  // Non-kitchen printers are keyed by URL. Kitchen printers are keyed by "kitchen:mine" or
  // "kitchen:<id>", so two kitchen printers for the same kitchen share one key. A kitchen printer
  // with no id gives "kitchen:".
  if (printer.role != PrinterRole::kitchen) return printer.url;
  if (printer.mine) return QStringLiteral("kitchen:mine");
  return QStringLiteral("kitchen:") +
         (printer.kitchenId ? QString::number(*printer.kitchenId) : QString());
}

QList<SystemPrinter> addCandidates(const QList<SystemPrinter> &windowsPrinters,
                                   const QList<ConfiguredPrinter> &printers) {
  QStringList taken;
  // Only non-kitchen printers mark a URL as taken, so a Windows printer already used for a kitchen
  // is still offered; the match is an exact string compare.
  for (const ConfiguredPrinter &printer : printers)
    if (printer.role != PrinterRole::kitchen) taken << printer.url;
  QList<SystemPrinter> candidates;
  for (const SystemPrinter &printer : windowsPrinters)
    if (!taken.contains(printer.url)) candidates << printer;
  return candidates;
}

ConfiguredPrinter newPrinterFor(const SystemPrinter &picked,
                                const QList<ConfiguredPrinter> &printers) {
  // The first printer added becomes the receipt printer; once a receipt printer exists, further
  // ones start as label printers.
  const bool hasReceipt =
      std::any_of(printers.begin(), printers.end(),
                  [](const ConfiguredPrinter &p) { return p.role == PrinterRole::receipt; });
  ConfiguredPrinter printer(picked.url, hasReceipt ? PrinterRole::label : PrinterRole::receipt);
  printer.driver = picked.model.value_or(QString());
  return printer;
}

QString pickerSubtitle(const AppState &s, const SystemPrinter &printer) {
  QStringList parts;
  if (printer.isDefault) parts << s.bilingual(PrintingText::defaultText);
  if (!printer.isAvailable) parts << s.bilingual(PrintingText::offline);
  // The location is preferred over the model. A default, offline printer at location "Bar" gives
  // the default text, the offline text and "Bar", joined with " · ".
  parts << (printer.location ? *printer.location : printer.model.value_or(QString()));
  return joined(parts);
}

QStringList paperSizesFor(PrinterRole role) {
  if (role == PrinterRole::label)
    return {QStringLiteral("40*30mm"), QStringLiteral("40*50mm"), QStringLiteral("40*60mm"),
            QStringLiteral("50*30mm")};
  return {QStringLiteral("58mm"), QStringLiteral("80mm")};
}

QString fallbackPaperFor(PrinterRole role) {
  // Each fallback is the first entry of paperSizesFor's list for the same role, so setPrinterRole
  // always lands on a listed size.
  return role == PrinterRole::label ? QStringLiteral("40*30mm") : QStringLiteral("80mm");
}

void setPrinterRole(ConfiguredPrinter &printer, PrinterRole role) {
  printer.role = role;
  // The paper is kept when valid for the new role. Receipt 80mm to label gives 40*30mm; switching
  // back gives 80mm, not an earlier 58mm.
  if (!paperSizesFor(role).contains(printer.paperSize)) printer.paperSize = fallbackPaperFor(role);
}

qint64 portFromText(const QString &text) {
  bool ok = false;
  const qint64 port = text.trimmed().toLongLong(&ok);
  // Empty or non-numeric text falls back to 9100; there is no range check, so "0" or "70000" pass
  // through.
  return ok ? port : 9100;
}

// Offsets stay within ±5 mm: 4.5 + 1 gives 5, and -5 - 0.5 stays -5.
double steppedOffset(double value, double delta) { return std::clamp(value + delta, -5.0, 5.0); }

EditorProblem editorProblem(const ConfiguredPrinter &edited, bool onThisComputer) {
  // Only kitchen printers can have a problem. The kitchen check runs first, so a printer lacking
  // both a kitchen and a URL reports pickKitchen.
  if (edited.role != PrinterRole::kitchen) return EditorProblem::none;
  // A "mine" printer serves the user's own kitchens and needs no kitchen id; an id of 0 or below
  // counts as unpicked.
  if (!edited.mine && (!edited.kitchenId || *edited.kitchenId < 1))
    return EditorProblem::pickKitchen;
  // A printer on another computer needs no local URL.
  if (onThisComputer && edited.url.isEmpty()) return EditorProblem::pickPrinter;
  return EditorProblem::none;
}

QString editorProblemText(const AppState &s, EditorProblem problem) {
  switch (problem) {
  case EditorProblem::pickKitchen: return s.bilingual(PrintingText::pickWhichKitchenIt);
  case EditorProblem::pickPrinter: return s.bilingual(PrintingText::pickThePrinter);
  case EditorProblem::none: break;
  }
  // No problem maps to an empty string.
  return {};
}

void normaliseEdited(ConfiguredPrinter &edited, bool onThisComputer) {
  // This clears fields that do not apply to the chosen setup. Non-kitchen printers are never
  // "mine"; a kitchen printer here keeps its URL and drops the host; one elsewhere keeps the host
  // and drops the URL.
  if (edited.role != PrinterRole::kitchen) {
    edited.mine = false;
  } else if (onThisComputer) {
    edited.host.clear();
  } else {
    edited.url.clear();
  }
}

int placeEditedPrinter(QList<ListedPrinter> &list, std::optional<quint64> originalId,
                       const ConfiguredPrinter &original, const ConfiguredPrinter &edited,
                       quint64 newId) {
  int at = -1;
  // The entry is found by its list id first. If that fails and the original had a URL, the first
  // entry with the same URL and role is used.
  if (originalId) {
    for (int i = 0; i < list.size() && at < 0; ++i)
      if (list[i].id == *originalId) at = i;
  }
  if (at < 0 && !original.url.isEmpty()) {
    for (int i = 0; i < list.size() && at < 0; ++i)
      if (list[i].printer.url == original.url && list[i].printer.role == original.role) at = i;
  }
  // A replaced entry keeps its own id; newId is used only when nothing matched.
  if (at >= 0) {
    list[at].printer = edited;
    return at;
  }
  // With three entries and no match, the printer is appended and index 3 is returned.
  list.append(ListedPrinter{newId, edited});
  return int(list.size()) - 1;
}

// Both keys are written with the same value.
Json printBorderPatch(bool value) { return Json{{"invoiceBorder", value}, {"printBorder", value}}; }

Json kotWaiterNamePatch(bool value) { return Json{{"kotWaiterName", value}}; }

Json logoSizePatch(double value) {
  // The size is rounded and clamped to 40–200, and non-finite input becomes 80; 37.6 gives 40 and
  // 123.4 gives 123.
  const double n =
      std::isfinite(value) ? std::round(std::clamp(std::round(value), 40.0, 200.0)) : 80.0;
  return Json{{"logoSize", static_cast<qint64>(n)}};
}

Json kotFontSizePatch(const Json &value) {
  const std::optional<double> n = numberOf(value);
  // Missing, non-numeric, zero or negative input sends null for the key. Otherwise the value is
  // rounded and clamped to 10–32: "18.6" gives 19, 50 gives 32, and 3 gives 10.
  if (!n || !std::isfinite(*n) || *n <= 0) return Json{{"kotFontSize", nullptr}};
  return Json{{"kotFontSize", static_cast<qint64>(std::clamp(std::round(*n), 10.0, 32.0))}};
}

double snappedLogoSize(double value) {
  if (!std::isfinite(value)) return 80;
  // Values snap to a grid of 4 starting at 40: 61 gives 60, 62 gives 64 (5.5 rounds up), and 201
  // gives 200.
  return std::clamp(40.0 + std::round((value - 40.0) / 4.0) * 4.0, 40.0, 200.0);
}

std::optional<int> kotShownSize(bool useDefault, std::optional<double> dragValue,
                                std::optional<int> value) {
  // The default setting wins over a drag in progress, and a drag value wins over the stored size;
  // a drag of 14.6 shows 15.
  if (useDefault) return std::nullopt;
  if (dragValue) return int(std::lround(*dragValue));
  return value;
}

// With no size the thumb sits at 15; out-of-range sizes are pinned, so 40 gives 32.
int kotThumb(std::optional<int> size) { return std::clamp(size.value_or(15), 10, 32); }

QString roleText(const AppState &s, PrinterRole role) {
  switch (role) {
  case PrinterRole::label: return s.bilingual(PrintingText::itemLabels);
  case PrinterRole::kitchen: return s.bilingual(PrintingText::kitchen);
  case PrinterRole::receipt: break;
  }
  return s.bilingual(PrintingText::receipt);
}

QString printerCardTitle(const AppState &s, const ConfiguredPrinter &printer) {
  // A kitchen printer with no local URL gets the generic kitchen-printer title; otherwise the
  // name, or the URL when the name is empty.
  if (printer.role == PrinterRole::kitchen && printer.url.isEmpty())
    return s.bilingual(PrintingText::kitchenPrinter);
  return printer.name.isEmpty() ? printer.url : printer.name;
}

QString printerCardDetail(const AppState &s, const ConfiguredPrinter &printer,
                          const std::optional<detail::Station> &station) {
  QStringList parts;
  const PrinterLink link = printer.link();
  // Kitchen cards show, in order: the owner (my kitchens or the station name), then the connection
  // (link, paper and mode for a local URL, host:port, or the "from the panel" text), then the
  // station's auto-print state.
  if (printer.role == PrinterRole::kitchen) {
    if (printer.mine)
      parts << s.bilingual(PrintingText::myKitchens);
    else
      parts << (station ? station->name : s.bilingual(PrintingText::noStation));
    if (!printer.url.isEmpty()) {
      parts << linkText(s, link) << printer.paperSize;
      if (link == PrinterLink::system) parts << modeText(s, basePrintMode(printer));
    } else if (!printer.host.isEmpty()) {
      parts << printer.host + QLatin1Char(':') + QString::number(printer.port);
    } else {
      parts << s.bilingual(PrintingText::addressFromPanel);
    }
    // Auto-print belongs to the station, so it is shown only when the printer is tied to a known
    // station.
    if (!printer.mine && station)
      parts << (station->autoPrint ? s.bilingual(PrintingText::autoText)
                                   : s.bilingual(PrintingText::autoPrintOff));
    return joined(parts);
  }
  parts << roleText(s, printer.role);
  // Other cards omit the link when it is the system one. Print mode appears only for receipt
  // printers on the system link.
  if (link != PrinterLink::system) parts << linkText(s, link);
  parts << printer.paperSize;
  if (printer.role == PrinterRole::receipt && link == PrinterLink::system)
    parts << modeText(s, basePrintMode(printer));
  if (printer.rotate180) parts << QStringLiteral("180°");
  // Offsets appear as one "x/y mm" part when either axis is non-zero.
  if (printer.offsetXMm != 0 || printer.offsetYMm != 0)
    parts << dartDoubleText(printer.offsetXMm) + QLatin1Char('/') +
                 dartDoubleText(printer.offsetYMm) + QStringLiteral(" mm");
  if (printer.role == PrinterRole::label && printer.autoPrint)
    parts << s.bilingual(PrintingText::autoText);
  return joined(parts);
}

QString printKotSubtitle(const AppState &s, bool value, std::optional<bool> autoPrint) {
  if (value) return s.bilingual(PrintingText::anOrderPlacedHere);
  // A value known to be false gets its own text, while none or true shares the other "off" text.
  if (autoPrint == false) return s.bilingual(PrintingText::offAnOrderPlaced);
  return s.bilingual(PrintingText::offAnOrderPlacedHere);
}

KitchenStatusInput kitchenStatusInputOf(const KitchenPrintService &service) {
  KitchenStatusInput in;
  // This copies the service's current values, so the view can be built and tested without the
  // service itself.
  const KitchenPrintService *printing = &service;
  in.state = printing->state();
  in.detail = printing->detail();
  in.printedCount = printing->printedCount();
  in.stations = printing->stations();
  in.localKitchenIds = printing->localKitchenIds();
  in.hasMine = printing->hasMine();
  in.lastMessage = printing->lastMessage();
  in.lastMessageAt = printing->lastMessageAt();
  in.lastFailed = printing->lastFailed();
  return in;
}

KitchenStatusView
kitchenStatusView(const AppState &s, const KitchenStatusInput &in,
                  const std::function<std::optional<QString>(qint64)> &kitchenName) {
  KitchenStatusView v;
  // Each state sets the icon, tone, title and subtitle. The listening case below may then add
  // lines and change that base.
  switch (in.state) {
  case KitchenPrintState::stopped:
    v = {KitchenStatusIcon::pause,
         SetupTone::muted,
         s.bilingual(PrintingText::kitchenPrintingIsOff),
         s.bilingual(PrintingText::itStartsWhenYou),
         {}};
    break;
  case KitchenPrintState::noPrinter:
    v = {KitchenStatusIcon::kitchen,
         SetupTone::muted,
         s.bilingual(PrintingText::noKitchenPrinterOn),
         s.bilingual(PrintingText::addAKitchenPrinter),
         {}};
    break;
  case KitchenPrintState::connecting:
    v = {KitchenStatusIcon::sync,
         SetupTone::muted,
         s.bilingual(PrintingText::connectingToKordal),
         std::nullopt,
         {}};
    break;
  case KitchenPrintState::listening:
    v = {KitchenStatusIcon::check,
         SetupTone::success,
         s.bilingual(PrintingText::readyKitchenTicketsPrint),
         in.printedCount == 0 ? s.bilingual(PrintingText::waitingForOrdersThe)
                              : s.bilingual(PrintingText::printedSinceSignIn).arg(in.printedCount),
         {}};
    break;
  case KitchenPrintState::offline:
    v = {KitchenStatusIcon::cloudOff,
         SetupTone::warning,
         s.bilingual(PrintingText::cantReachKordalRetrying),
         in.detail,
         {}};
    break;
  case KitchenPrintState::forbidden:
    v = {KitchenStatusIcon::lock,
         SetupTone::danger,
         s.bilingual(PrintingText::thisAccountCantTake),
         s.bilingual(PrintingText::signInWithAn) + in.detail.value_or(QString()) + QLatin1Char(')'),
         {}};
    break;
  case KitchenPrintState::outdated:
    v = {KitchenStatusIcon::update,
         SetupTone::danger,
         s.bilingual(PrintingText::theKordalServerNeeds),
         s.bilingual(PrintingText::aKitchenPrinterConnected),
         {}};
    break;
  case KitchenPrintState::unavailable:
    v = {KitchenStatusIcon::error,
         SetupTone::danger,
         s.bilingual(PrintingText::theKitchenPrintQueue),
         s.bilingual(PrintingText::theServersDatabaseUpdate),
         {}};
    break;
  }
  // Kitchens the lookup cannot name, or all kitchens when no lookup is given, show as "#<id>".
  const auto names = [&](const QList<qint64> &ids) {
    QStringList out;
    for (qint64 id : ids) {
      const std::optional<QString> name = kitchenName ? kitchenName(id) : std::nullopt;
      out << (name ? *name : QStringLiteral("#") + QString::number(id));
    }
    return out.join(QStringLiteral(", "));
  };
  if (in.state == KitchenPrintState::listening) {
    QList<qint64> printsFor;
    // Listed stations count as printing here when the service takes all of the user's kitchens or
    // the kitchen is one of this computer's ids.
    for (qint64 id : in.stations)
      if (in.hasMine || in.localKitchenIds.contains(id)) printsFor << id;
    if (!printsFor.isEmpty())
      v.lines << KitchenStatusLine{s.bilingual(PrintingText::printsFor) + QStringLiteral(": ") +
                                       names(printsFor),
                                   SetupTone::muted};
    if (in.hasMine && in.stations.isEmpty())
      v.lines << KitchenStatusLine{s.bilingual(PrintingText::myKitchensPrintsNothing),
                                   SetupTone::danger};
    // Without "mine", any local kitchen that the service's stations do not include is reported as
    // not printing here.
    if (!in.hasMine) {
      QList<qint64> notHere;
      for (qint64 id : in.localKitchenIds)
        if (!in.stations.contains(id)) notHere << id;
      if (!notHere.isEmpty())
        v.lines << KitchenStatusLine{s.bilingual(PrintingText::notPrintingHereRight) +
                                         names(notHere) + s.bilingual(PrintingText::aChefsDeviceIs),
                                     SetupTone::warning};
    }
    // One state on the card: a kitchen that does not print here outweighs "Ready".
    SetupTone worst = SetupTone::success;
    // Danger outranks warning, and muted lines never change the tone. One warning line turns the
    // card to warning with the cloud-off icon. The title then depends on whether any kitchen
    // prints here at all.
    for (const KitchenStatusLine &line : std::as_const(v.lines))
      if (line.tone == SetupTone::danger ||
          (line.tone == SetupTone::warning && worst != SetupTone::danger))
        worst = line.tone;
    if (worst != SetupTone::success) {
      v.tone = worst;
      v.icon = worst == SetupTone::danger ? KitchenStatusIcon::error : KitchenStatusIcon::cloudOff;
      v.title = printsFor.isEmpty() ? s.bilingual(PrintingText::kitchenTicketsDontPrint)
                                    : s.bilingual(PrintingText::someKitchensDontPrint);
    }
  }
  // The last message is added in every state, with its time in US English 12-hour form such as
  // "3:07:09 PM", and shown in danger when it failed.
  if (in.lastMessage) {
    QString text = s.bilingual(PrintingText::last) + QStringLiteral(": ") + *in.lastMessage;
    if (in.lastMessageAt)
      text += QStringLiteral(" · ") +
              QLocale(QLocale::English, QLocale::UnitedStates)
                  .toString(in.lastMessageAt->time(), QStringLiteral("h:mm:ss AP"));
    v.lines << KitchenStatusLine{text, in.lastFailed ? SetupTone::danger : SetupTone::muted};
  }
  return v;
}

bool canViewSettings(const AppState &state) {
  const auto &session = state.sessionHandle();
  // Without a session the answer is false.
  return session && session->can(QStringLiteral("settings.view"));
}

QCoro::Task<std::optional<QString>> requestKitchenTestPrint(AppState &state, qint64 kitchenId) {
  AppState *s = &state;
  RequestOptions options;
  options.method = QStringLiteral("POST");
  // Any thrown error ends the task with its text; the response body is not used.
  try {
    const QString path = QStringLiteral("/api/tenant/kitchens/") + QString::number(kitchenId) +
                         QStringLiteral("/test-print");
    ApiResponse answer = co_await s->api().request(path, options);
    Q_UNUSED(answer);
  } catch (...) {
    const QString message = errorText(std::current_exception());
    co_return message;
  }
  // The wake is awaited only after the request succeeds; a failed request has already returned.
  // None means success.
  co_await s->kitchenPrint().wakeNow();
  co_return std::nullopt;
}

// Builds a fixed paid dine-in order for table 4 with two items, covering a non-Latin name, a
// variation and an addon. createdAt is taken at call time, so each test shows the current time.
ReceiptData printerTestReceipt() {
  ReceiptData data;
  ReceiptItem tea;
  tea.name = QStringLiteral("ব্রাউন সুগার বোবা মিল্ক টি");
  tea.quantity = 1;
  tea.unitPrice = 260;
  tea.variation = QStringLiteral("S");
  tea.addons = {QStringLiteral("Extra pearls")};
  ReceiptItem naan;
  naan.name = QStringLiteral("Butter naan");
  naan.quantity = 1;
  naan.unitPrice = 40;
  data.items = {tea, naan};
  data.createdAt = QDateTime::currentDateTime();
  data.orderNumber = QStringLiteral("TEST");
  data.orderType = QStringLiteral("dine-in");
  data.table = QStringLiteral("4");
  data.paid = true;
  return data;
}

} // namespace kordal
