#pragma once
// Kitchen-ticket printing on this PC, as the application state drives it: started for the
// signed-in tenant, unregistered and stopped at sign-out, woken when the server has work.
// The printing feature implements it; main builds the implementation and hands it in.

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

namespace kordal {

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
