/*
 * Tracks whether the PC is online. SystemConnectivity seeds the flag from QNetworkInformation and
 * re-checks it on reachabilityChanged; FakeConnectivity is set by hand. Both emit onlineChanged
 * only on a real change.
 */
#include "platform/connectivity.h"

namespace kordal {

SystemConnectivity::SystemConnectivity(QObject *parent) : Connectivity(parent) {
  if (QNetworkInformation::loadDefaultBackend()) _info = QNetworkInformation::instance();
  // Without a backend, _online stays true and nothing is connected, so update() can rely on _info.
  if (!_info) return;
  _online = isOnlineReachability(_info->reachability());
  connect(_info, &QNetworkInformation::reachabilityChanged, this, &SystemConnectivity::update);
}

bool SystemConnectivity::isOnlineReachability(QNetworkInformation::Reachability reachability) {
  return reachability != QNetworkInformation::Reachability::Disconnected;
}

void SystemConnectivity::update() {
  const bool online = isOnlineReachability(_info->reachability());
  if (online == _online) return;
  _online = online;
  Q_EMIT onlineChanged(online);
}

void FakeConnectivity::setOnline(bool online) {
  if (online == _online) return;
  _online = online;
  Q_EMIT onlineChanged(online);
}

} // namespace kordal

#include "moc_connectivity.cpp"
