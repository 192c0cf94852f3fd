/*
 * Checks which network reachability states count as online, and that the fake connectivity source
 * signals only real changes.
 */
#include "platform/connectivity.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace kordal;
using Reachability = QNetworkInformation::Reachability;

TEST(Connectivity, OnlyDisconnectedIsOffline) {
  EXPECT_FALSE(SystemConnectivity::isOnlineReachability(Reachability::Disconnected));
  for (Reachability r :
       {Reachability::Unknown, Reachability::Local, Reachability::Site, Reachability::Online}) {
    EXPECT_TRUE(SystemConnectivity::isOnlineReachability(r)) << static_cast<int>(r);
  }
}

TEST(Connectivity, FakeTellsOnlyChanges) {
  FakeConnectivity fake;
  QSignalSpy spy(&fake, &Connectivity::onlineChanged);
  // The fake starts online, so this call and the repeated false emit nothing, leaving exactly two
  // signals: false, then true.
  fake.setOnline(true);
  fake.setOnline(false);
  fake.setOnline(false);
  fake.setOnline(true);
  ASSERT_EQ(spy.count(), 2);
  EXPECT_FALSE(spy.at(0).at(0).toBool());
  EXPECT_TRUE(spy.at(1).at(0).toBool());
  EXPECT_TRUE(fake.isOnline());
}
