/*
 * Reads kitchen station records, builds their save body, and merges the print-status answer into
 * what each station's printer cell and row actions show. The printer fields accept camelCase or
 * snake_case keys through field(). kitchenDraftOf fills the form from a record, and kitchenPayload
 * turns the form back into a body. parseKitchenPrintStatus joins live devices to kitchen ids.
 * kitchenPrints decides both whether a printer cell is screen-only and whether test printing is
 * offered.
 */
#include "features/settings/model/settings_kitchens_model.h"

#include "features/settings/model/settings_model.h"

#include <string_view>

namespace kordal {

namespace {

const Json &field(const Json &row, std::string_view camel, std::string_view snake) {
  if (row.is_object() && row.contains(camel)) return jsonAt(row, camel);
  return jsonAt(row, snake);
}

std::optional<QString> optionalText(const Json &value) {
  if (value.is_null()) return std::nullopt;
  return jsonText(value);
}

// A number truncated, else a text read as a decimal integer, else 0.
qint64 statusKitchenId(const Json &value) {
  if (value.is_number()) return jsonInt(value);
  // A text like "12a" or "" fails the base-10 read and gives 0, which the status loop skips.
  if (!value.is_string()) return 0;
  bool ok = false;
  const qint64 id = jsonText(value).toLongLong(&ok, 10);
  return ok ? id : 0;
}

} // namespace

// The id is not checked, so 0 gives ".../kitchens/0".
QString kitchenPath(qint64 id) { return kKitchensPath + QLatin1Char('/') + QString::number(id); }

qint64 kitchenId(const Json &row) { return jsonInt(jsonAt(row, "id")); }

QString kitchenName(const Json &row) { return jsonText(jsonAt(row, "name")); }

QString kitchenDescription(const Json &row) { return jsonText(jsonAt(row, "description")); }

bool kitchenActive(const Json &row) { return sharedFlag(jsonAt(row, "isActive")); }

QString kitchenPrinterHost(const Json &row) {
  return jsonText(field(row, "printerHost", "printer_host")).trimmed();
}

qint64 kitchenPrinterPort(const Json &row) {
  const qint64 port = jsonInt(field(row, "printerPort", "printer_port"));
  return port > 0 ? port : kDefaultKitchenPort;
}

QString kitchenPrinterPaper(const Json &row) {
  const Json &paper = field(row, "printerPaper", "printer_paper");
  return paper.is_string() && jsonText(paper) == QLatin1String("58mm") ? QStringLiteral("58mm")
                                                                       : QStringLiteral("80mm");
}

bool kitchenAutoPrint(const Json &row) { return sharedFlag(field(row, "autoPrint", "auto_print")); }

bool kitchenPrints(const Json &row) {
  return !kitchenPrinterHost(row).isEmpty() || kitchenAutoPrint(row);
}

KitchenDraft kitchenDraftOf(const std::optional<Json> &row) {
  KitchenDraft draft;
  // Without a row the KitchenDraft defaults stand: active, 80mm paper, no automatic printing,
  // empty texts.
  if (!row) return draft;
  draft.name = kitchenName(*row);
  draft.description = kitchenDescription(*row);
  draft.active = kitchenActive(*row);
  draft.host = kitchenPrinterHost(*row);
  // The port stays empty without a host, so a screen-only kitchen's form shows no 9100; with a
  // host but no stored port it shows 9100.
  if (!draft.host.isEmpty()) draft.port = QString::number(kitchenPrinterPort(*row));
  draft.paper = kitchenPrinterPaper(*row);
  draft.autoPrint = kitchenAutoPrint(*row);
  return draft;
}

Json kitchenPayload(const KitchenDraft &draft) {
  Json body = Json::object();
  body["name"] = draft.name.trimmed().toStdString();
  const QString description = draft.description.trimmed();
  // A blank description is sent as null, never as "".
  body["description"] = description.isEmpty() ? Json() : Json(description.toStdString());
  body["isActive"] = draft.active;
  const QString host = draft.host.trimmed();
  if (host.isEmpty()) {
    body["printerHost"] = nullptr;
    body["printerPort"] = nullptr;
    body["printerPaper"] = nullptr;
  } else {
    bool ok = false;
    // Any decimal integer typed is sent unchanged; "abc" or a blank port becomes 9100.
    const qint64 port = draft.port.trimmed().toLongLong(&ok, 10);
    body["printerHost"] = host.toStdString();
    body["printerPort"] = ok ? port : kDefaultKitchenPort;
    // Compared exactly, so anything but "58mm" is saved as 80mm.
    body["printerPaper"] = draft.paper == QLatin1String("58mm") ? "58mm" : "80mm";
  }
  // Sent even without a host; kitchenPrints still counts such a station as printing.
  body["autoPrint"] = draft.autoPrint;
  return body;
}

KitchenPrintStatusMap parseKitchenPrintStatus(const Json &answer) {
  KitchenPrintStatusMap map;
  if (!answer.is_object()) return map;
  const Json &devices = jsonAt(answer, "devices");
  const Json &data = jsonAt(answer, "data");
  // With either array missing the whole map is empty, device lists included.
  if (!devices.is_array() || !data.is_array()) return map;

  QMap<qint64, QStringList> deviceLists;
  for (const Json &element : devices) {
    const Json device = jsonMap(element);
    // Devices not marked live add nothing.
    if (!jsonBool(jsonAt(device, "live"))) continue;
    QStringList parts;
    for (const char *key : {"userName", "name"}) {
      const QString part = jsonText(jsonAt(device, key));
      if (!part.isEmpty()) parts << part;
    }
    // Example: userName "Front", name "Tab 2" gives "Front · Tab 2"; with neither, "—".
    const QString label = parts.isEmpty() ? QStringLiteral("—") : parts.join(QStringLiteral(" · "));
    const Json &ids = jsonAt(device, "kitchenIds");
    if (!ids.is_array()) continue;
    // A device that lists the same kitchen twice adds its label twice.
    for (const Json &id : ids) deviceLists[jsonInt(id)] << label;
  }

  for (const Json &element : data) {
    const Json row = jsonMap(element);
    const qint64 id = statusKitchenId(jsonAt(row, "kitchenId"));
    // A status row with no usable id (0 or below) is dropped.
    if (id < 1) continue;
    KitchenPrintStatus status;
    status.status = optionalText(jsonAt(row, "status"));
    status.lastError = optionalText(jsonAt(row, "lastError"));
    status.at = optionalText(jsonAt(row, "at"));
    // take() removes the list so that the last loop sees only kitchens with live devices and no
    // status row. A later row with the same id replaces the earlier one and gets no devices, since
    // they were already taken.
    status.liveDevices = deviceLists.take(id);
    map.insert(id, status);
  }
  // These kitchens get only their devices; their status stays none, so their cell badge is never
  // notPrinting.
  for (auto it = deviceLists.cbegin(); it != deviceLists.cend(); ++it) {
    KitchenPrintStatus status;
    status.liveDevices = it.value();
    map.insert(it.key(), status);
  }
  return map;
}

KitchenPrinterCellView kitchenPrinterCellView(const Json &row,
                                              const std::optional<KitchenPrintStatus> &status) {
  KitchenPrinterCellView view;
  if (!kitchenPrints(row)) {
    view.fromScreen = true;
    return view;
  }
  const QString host = kitchenPrinterHost(row);
  if (!host.isEmpty())
    view.address = host + QLatin1Char(':') + QString::number(kitchenPrinterPort(row));
  // Only "failed" gives notPrinting, and it overrides the auto-print setting.
  const bool failed = status && status->status == QStringLiteral("failed");
  view.badge = failed                  ? KitchenPrinterBadge::notPrinting
               : kitchenAutoPrint(row) ? KitchenPrinterBadge::autoPrint
                                       : KitchenPrinterBadge::manual;
  if (status) {
    view.at = status->at;
    view.liveDevices = status->liveDevices;
    if (failed && status->lastError) view.error = *status->lastError;
  }
  return view;
}

KitchenRowActions kitchenRowActions(const Json &row, bool canEdit, bool canDelete) {
  KitchenRowActions actions;
  actions.toggle = canEdit;
  // Test print needs a printing station as well as edit rights.
  actions.testPrint = canEdit && kitchenPrints(row);
  actions.edit = canEdit;
  actions.remove = canDelete;
  return actions;
}

} // namespace kordal
