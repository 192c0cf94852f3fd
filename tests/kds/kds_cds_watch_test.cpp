// The customer display chimes when an order becomes ready to collect: its new-order watch looks
// at the ready orders of the board's answer, never at the others the same answer carries.
#include "features/kds/kds_cds_screen.h"
#include "features/kds/kds_display_board.h"
#include "platform/alert_sound.h"
#include "state/state_test_fixture.h"

namespace kordal {
namespace {

class CdsReadyWatchTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
    window.resize(1400, 900);
    window.show();
  }
  void TearDown() override {
    delete cds;
    StateTest::TearDown();
  }
  // The customer board's next answers.
  void answerReady(const char *rows) {
    server.clearFaults();
    server.addFault("GET", "/api/tenant/cds/orders",
                    fake::Fault::answer(200, dumpJson(Json{{"data", Json::parse(rows)}})));
  }
  // One read of the customer board, after the one that runs.
  void readAgain() {
    DisplayBoard *board = cds->readyBoard();
    ASSERT_TRUE(waitUntil([&] { return !board->busy(); }));
    const int before = board->generation();
    await(board->refresh(true));
    ASSERT_TRUE(waitUntil([&] { return board->generation() > before && !board->busy(); }));
  }

  QWidget window;
  QPointer<CdsScreen> cds;
  CountingAlertSound sound;
};

TEST_F(CdsReadyWatchTest, OnlyOrdersTurningReadyChime) {
  answerReady(R"([{"id": 1, "status": "ready"}, {"id": 2, "status": "preparing"}])");
  // No poll of its own during the test: every read is one the test asks for.
  cds = new CdsScreen(*state, &window, 3600000);
  cds->resize(1400, 900);
  cds->show();
  ASSERT_TRUE(waitUntil(
      [&] { return cds->readyBoard()->generation() >= 1 && !cds->readyBoard()->busy(); }));
  EXPECT_EQ(sound.count(), 0) << "the first read never chimes";

  const struct {
    const char *what;
    const char *rows;
    int chimes;
  } reads[] = {
      {"an order that is not ready joins", R"([{"id": 1, "status": "ready"},
          {"id": 2, "status": "preparing"}, {"id": 9, "status": "served"},
          {"id": 10}])",
       0},
      {"an order already listed turns ready", R"([{"id": 1, "status": "ready"},
          {"id": 2, "status": "ready"}, {"id": 9, "status": "served"}, {"id": 10}])",
       1},
      {"nothing turns ready", R"([{"id": 1, "status": "ready"}, {"id": 2, "status": "ready"},
          {"id": 9, "status": "cancelled"}, {"id": 11, "status": "pending"}])",
       0},
      {"two orders leave and one more is ready", R"([{"id": 2, "status": "ready"},
          {"id": 11, "status": "ready"}])",
       1},
  };
  for (const auto &read : reads) {
    SCOPED_TRACE(read.what);
    sound.reset();
    answerReady(read.rows);
    readAgain();
    EXPECT_EQ(sound.count(), read.chimes);
  }
}

} // namespace
} // namespace kordal
