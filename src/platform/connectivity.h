#pragma once
// Whether this PC has a network link. Only a definite "disconnected" counts as offline; an
// unknown state, a local-only or a site-only link count as online, and so does a system
// without a way to tell.

#include <QNetworkInformation>
#include <QObject>

namespace kordal {

class Connectivity : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  virtual bool isOnline() const = 0;

Q_SIGNALS:
  void onlineChanged(bool online);
};

// The operating system's view, through QNetworkInformation's default backend.
class SystemConnectivity final : public Connectivity {
  Q_OBJECT
public:
  explicit SystemConnectivity(QObject *parent = nullptr);
  bool isOnline() const override { return _online; }
  // Whether a backend was found; without one the PC always counts as online.
  bool hasBackend() const { return _info != nullptr; }

  // Reachability as an online flag: everything but Disconnected is online.
  static bool isOnlineReachability(QNetworkInformation::Reachability reachability);

private:
  void update();
  QNetworkInformation *_info = nullptr;
  bool _online = true;
};

// A switch for tests and trial runs.
class FakeConnectivity final : public Connectivity {
  Q_OBJECT
public:
  explicit FakeConnectivity(bool online = true, QObject *parent = nullptr)
      : Connectivity(parent), _online(online) {}
  bool isOnline() const override { return _online; }
  // Emits onlineChanged when the value changes.
  void setOnline(bool online);

private:
  bool _online;
};

} // namespace kordal
