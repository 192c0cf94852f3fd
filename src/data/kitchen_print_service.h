#pragma once
// Kitchen-ticket printing on this PC, as the application state drives it: started for the
// signed-in tenant, unregistered and stopped at sign-out, woken when the server has work.
// The printing feature implements it; main builds the implementation and hands it in.
// Screens read its published state here and hear of every change through `changed`.

#include "core/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kordal {

enum class KitchenPrintState {
  stopped,
  noPrinter,
  connecting,
  listening,
  offline,
  forbidden,
  outdated,
  unavailable,
};

// "KitchenPrintState.listening" and so on.
inline QString kitchenPrintStateText(KitchenPrintState state) {
  static const char *const names[] = {"stopped", "noPrinter", "connecting", "listening",
                                      "offline", "forbidden", "outdated",   "unavailable"};
  return QStringLiteral("KitchenPrintState.") + QLatin1String(names[int(state)]);
}

// A kitchen the server offers to this device.
struct KitchenOption {
  qint64 id = 0;
  QString name;
  bool autoPrint = false;
  // "id" (lenient), "name" (trimmed), "autoPrint", else "auto_print" when that is absent.
  static KitchenOption fromJson(const Json &value) {
    const Json &map = jsonMapRef(value);
    KitchenOption option;
    option.id = jsonInt(jsonAt(map, "id"));
    option.name = jsonText(jsonAt(map, "name")).trimmed();
    option.autoPrint = map.contains("autoPrint") ? jsonBool(map["autoPrint"])
                                                 : jsonBool(jsonAt(map, "auto_print"));
    return option;
  }
  bool operator==(const KitchenOption &) const = default;
};

class KitchenPrintService : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  ~KitchenPrintService() override = default;

  // Serves the tenant: returns at once; no effect when it already serves that tenant.
  virtual void start(const QString &tenantId) = 0;
  // Ends serving at once; safe when already stopped. Keeps the registration flags.
  virtual void stop() = 0;
  // Tells the server this PC no longer prints (when it registered or claimed); failures and
  // a slow server are ignored.
  virtual QCoro::Task<> unregisterDevice() = 0;
  // Ends the current pause between claims so the next claim starts at once.
  virtual QCoro::Task<> wakeNow() = 0;
  // This PC's printers were saved: they are read again and the next claim starts at once.
  virtual void printersChanged() {}
  // Registers this PC again when a tenant is served, then gives the kitchens offered to it.
  virtual QCoro::Task<QList<KitchenOption>> loadKitchenOptions() {
    QList<KitchenOption> options = kitchens();
    co_return options;
  }

  // Published state.
  virtual KitchenPrintState state() const { return KitchenPrintState::stopped; }
  // The error text that goes with offline and forbidden.
  virtual std::optional<QString> detail() const { return std::nullopt; }
  // The last printed or failed event (English), when it happened, and whether it failed.
  virtual std::optional<QString> lastMessage() const { return std::nullopt; }
  virtual std::optional<QDateTime> lastMessageAt() const { return std::nullopt; }
  virtual bool lastFailed() const { return false; }
  // Kitchens the server assigned to this device at registration (empty: none).
  virtual QList<qint64> kitchenIds() const { return {}; }
  // Kitchens the server offers to this device.
  virtual QList<KitchenOption> kitchens() const { return {}; }
  // Kitchen ids the server says this device prints for.
  virtual QList<qint64> stations() const { return {}; }
  // Kitchen ids that have a kitchen printer on this PC.
  virtual QList<qint64> localKitchenIds() const { return {}; }
  // This PC has a "My kitchens" printer.
  virtual bool hasMine() const { return false; }
  // Tickets printed since the last start.
  virtual int printedCount() const { return 0; }

  // Language hook: true prints kitchen tickets in Bengali. English until replaced.
  void setLanguageHook(std::function<bool()> hook) { _isBengali = std::move(hook); }
  bool isBengali() const { return _isBengali ? _isBengali() : false; }

Q_SIGNALS:
  void changed();

private:
  std::function<bool()> _isBengali = [] { return false; };
};

// Kitchen printing switched off: nothing is registered or printed.
class NoKitchenPrintService final : public KitchenPrintService {
  Q_OBJECT
public:
  using KitchenPrintService::KitchenPrintService;
  void start(const QString &) override {}
  void stop() override {}
  QCoro::Task<> unregisterDevice() override { co_return; }
  QCoro::Task<> wakeNow() override { co_return; }
};

} // namespace kordal
