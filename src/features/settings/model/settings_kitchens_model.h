#pragma once
// Kitchen stations as the kitchens settings page reads and writes them: the record readers, the
// save body, the print-status answer and what a station's printer cell shows. Nothing here throws.

#include "core/json.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace kordal {

inline const QString kKitchensPath = QStringLiteral("/api/tenant/kitchens");
inline const QString kKitchensCacheKey = QStringLiteral("kitchens");
inline const QString kKitchensPrintStatusPath = QStringLiteral("/api/tenant/kitchens/print-status");
inline const QString kKitchensPrintStatusCacheKey = QStringLiteral("kitchens-print-status");
inline constexpr qint64 kDefaultKitchenPort = 9100;

// "/api/tenant/kitchens/<id>".
QString kitchenPath(qint64 id);

// Readers of one kitchen record; a camelCase key is read first, its snake_case twin only when
// the first is absent.
qint64 kitchenId(const Json &row);
QString kitchenName(const Json &row);
QString kitchenDescription(const Json &row);
bool kitchenActive(const Json &row);
// Trimmed; "" when absent or null.
QString kitchenPrinterHost(const Json &row);
// The port when above 0, else 9100.
qint64 kitchenPrinterPort(const Json &row);
// "58mm" only for exactly that text, else "80mm".
QString kitchenPrinterPaper(const Json &row);
bool kitchenAutoPrint(const Json &row);
// With a host or printing automatically: the station prints somewhere, not only on a screen.
bool kitchenPrints(const Json &row);

// What the form holds when it is saved.
struct KitchenDraft {
  QString name;
  QString description;
  bool active = true;
  QString host;
  QString port;
  QString paper = QStringLiteral("80mm");
  bool autoPrint = false;
};
// The draft of a new kitchen, or of the row being edited (the port only with a host).
KitchenDraft kitchenDraftOf(const std::optional<Json> &row);
// The save body: name, description, isActive, printerHost, printerPort, printerPaper, autoPrint.
// Without a host the three printer keys are null; a port that is no decimal integer is 9100.
Json kitchenPayload(const KitchenDraft &draft);

// The print status of one kitchen.
struct KitchenPrintStatus {
  std::optional<QString> status;
  std::optional<QString> lastError;
  std::optional<QString> at;
  QStringList liveDevices;
  bool operator==(const KitchenPrintStatus &) const = default;
};
using KitchenPrintStatusMap = QMap<qint64, KitchenPrintStatus>;
// The {"devices", "data"} answer as kitchen id → status; anything else gives an empty map.
KitchenPrintStatusMap parseKitchenPrintStatus(const Json &answer);

// What a printer cell shows, before its texts are chosen.
enum class KitchenPrinterBadge { notPrinting, autoPrint, manual };
struct KitchenPrinterCellView {
  // No host and no automatic printing: only "From a screen", nothing else.
  bool fromScreen = false;
  // "host:port" when there is a host; empty means the desktop app's printer.
  QString address;
  KitchenPrinterBadge badge = KitchenPrinterBadge::manual;
  std::optional<QString> at;
  QStringList liveDevices;
  // The last error, only for a failed status with one.
  QString error;
  bool operator==(const KitchenPrinterCellView &) const = default;
};
KitchenPrinterCellView kitchenPrinterCellView(const Json &row,
                                              const std::optional<KitchenPrintStatus> &status);

// Which row actions exist and which are refused. A block is the guard's text.
struct KitchenRowActions {
  bool toggle = false;
  bool testPrint = false;
  bool edit = false;
  bool remove = false;
  bool operator==(const KitchenRowActions &) const = default;
};
KitchenRowActions kitchenRowActions(const Json &row, bool canEdit, bool canDelete);

} // namespace kordal
