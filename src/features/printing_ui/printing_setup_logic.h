#pragma once
// The rules of the Printers screen that need no window: kitchen stations, test keys, the
// Windows printer picker's offer, the editor's paper, validation and normalising rules, the
// receipt-settings patches and slider values, the card texts and the kitchen print status.

#include "core/json.h"
#include "data/kitchen_print_service.h"
#include "features/printing/printing_printers.h"
#include "features/printing/printing_receipt.h"
#include "features/printing/printing_system_printers.h"
#include "features/settings/settings_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kordal {

class AppState;

namespace detail {

// A kitchen as the Printers screen knows it.
struct Station {
  qint64 id = 0;
  QString name;
  bool autoPrint = false;
  QString printerHost;
  static Station fromJson(const Json &map);
  bool operator==(const Station &) const = default;
};

} // namespace detail

// The stations of a kitchens answer (a list, or the "data" list of a map): ids above 0 with a
// name.
QList<detail::Station> stationsFromAnswer(const Json &answer);
// The first station with the id; none for none.
std::optional<detail::Station> stationById(const QList<detail::Station> &stations,
                                           std::optional<qint64> id);
// The list with that station's autoPrint replaced.
QList<detail::Station> withStationAutoPrint(QList<detail::Station> stations, qint64 id, bool value);

// "kitchen:mine", "kitchen:" + the kitchen id, else the url.
QString printerTestKey(const ConfiguredPrinter &printer);

// Windows printers that no receipt or label printer of this PC uses yet.
QList<SystemPrinter> addCandidates(const QList<SystemPrinter> &windowsPrinters,
                                   const QList<ConfiguredPrinter> &printers);
// The new printer for a picked Windows printer: labels beside any receipt printer.
ConfiguredPrinter newPrinterFor(const SystemPrinter &picked,
                                const QList<ConfiguredPrinter> &printers);
// "Default", "Offline" and the location (else the model) joined with " · ".
QString pickerSubtitle(const AppState &state, const SystemPrinter &printer);

// Paper sizes offered for a role, in order, and the one used when the current is not offered.
QStringList paperSizesFor(PrinterRole role);
QString fallbackPaperFor(PrinterRole role);
// Sets the role; a paper the new role does not offer becomes its fallback.
void setPrinterRole(ConfiguredPrinter &printer, PrinterRole role);
// The port typed: trimmed, as an integer, else 9100.
qint64 portFromText(const QString &text);
// value + delta clamped to -5..5.
double steppedOffset(double value, double delta);

enum class EditorProblem { none, pickKitchen, pickPrinter };
EditorProblem editorProblem(const ConfiguredPrinter &edited, bool onThisComputer);
QString editorProblemText(const AppState &state, EditorProblem problem);
// Kept only one address: not kitchen → mine off; kitchen on this computer → no host; else no url.
void normaliseEdited(ConfiguredPrinter &edited, bool onThisComputer);

// One entry of the screen's list: the printer and the identity of the object on screen.
struct ListedPrinter {
  quint64 id = 0;
  ConfiguredPrinter printer;
};
// Puts the saved copy in place of the entry with the original's identity, else (when the
// original had a url) the first with its url and role, else appends it. The index used.
int placeEditedPrinter(QList<ListedPrinter> &list, std::optional<quint64> originalId,
                       const ConfiguredPrinter &original, const ConfiguredPrinter &edited,
                       quint64 newId);

// Receipt settings patches.
Json printBorderPatch(bool value);
Json kotWaiterNamePatch(bool value);
// {"logoSize": n}: rounded, clamped to 40..200; 80 for a value that is not finite.
Json logoSizePatch(double value);
// {"kotFontSize": n}: rounded into 10..32; null for null, not a number, not finite, not above 0.
Json kotFontSizePatch(const Json &value);
// A drag position on the logo slider: 40 + a whole number of 4 px steps, within 40..200.
double snappedLogoSize(double value);
// The KOT slider's size: none with the default chosen, else the drag rounded, else the value.
std::optional<int> kotShownSize(bool useDefault, std::optional<double> dragValue,
                                std::optional<int> value);
// The thumb: the size, else 15, clamped to 10..32.
int kotThumb(std::optional<int> size);

// Card texts.
QString roleText(const AppState &state, PrinterRole role);
QString printerCardTitle(const AppState &state, const ConfiguredPrinter &printer);
QString printerCardDetail(const AppState &state, const ConfiguredPrinter &printer,
                          const std::optional<detail::Station> &station);
QString printKotSubtitle(const AppState &state, bool value, std::optional<bool> autoPrint);

// What the kitchen print status card shows of the service.
struct KitchenStatusInput {
  KitchenPrintState state = KitchenPrintState::stopped;
  std::optional<QString> detail;
  int printedCount = 0;
  QList<qint64> stations;
  QList<qint64> localKitchenIds;
  bool hasMine = false;
  std::optional<QString> lastMessage;
  std::optional<QDateTime> lastMessageAt;
  bool lastFailed = false;
};
enum class SetupTone { muted, success, warning, danger };
struct KitchenStatusLine {
  QString text;
  SetupTone tone = SetupTone::muted;
  bool operator==(const KitchenStatusLine &) const = default;
};
enum class KitchenStatusIcon { pause, kitchen, sync, check, cloudOff, lock, update, error };
struct KitchenStatusView {
  KitchenStatusIcon icon = KitchenStatusIcon::pause;
  SetupTone tone = SetupTone::muted;
  QString title;
  std::optional<QString> detail;
  QList<KitchenStatusLine> lines;
};
KitchenStatusInput kitchenStatusInputOf(const KitchenPrintService &service);
KitchenStatusView
kitchenStatusView(const AppState &state, const KitchenStatusInput &input,
                  const std::function<std::optional<QString>(qint64)> &kitchenName);

// The session may "settings.view" (false when signed out); canEditSettings is the settings
// guard's.
bool canViewSettings(const AppState &state);

// Queues a test slip for the kitchen and wakes the kitchen print service. None on success, else
// the failure's message.
QCoro::Task<std::optional<QString>> requestKitchenTestPrint(AppState &state, qint64 kitchenId);

// The test receipt printed by a receipt or label printer's test.
ReceiptData printerTestReceipt();

} // namespace kordal
