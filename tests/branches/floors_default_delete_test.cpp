// A default floor stays undeletable when no table stands on it: its card's and its form's Delete
// buttons are off and the delete itself is refused without a request; an empty floor that is
// not the default may go.
#include "branches_fixture.h"

#include "features/branches/floors_screen.h"

namespace kordal {
namespace {

class EmptyDefaultFloorTest : public BranchesTest {
protected:
  void SetUp() override {
    BranchesTest::SetUp();
    // Stops if the base setup already failed, before the store is touched.
    if (HasFatalFailure()) return;
    // No tables anywhere; two more floors with the flag spelt as other servers send it.
    server.withStore([](Json &store) {
      store["tables"] = Json::array();
      store["floors"].push_back(
          Json{{"id", 4}, {"name", "Terrace"}, {"branchId", 1}, {"is_default", 1}});
      store["floors"].push_back(
          Json{{"id", 5}, {"name", "Annex"}, {"branchId", 1}, {"isDefault", 0}});
    });
  }
  void openFloors() {
    window->resize(1280, 860);
    floors = new FloorsScreen(*state, window.get());
    floors->resize(window->size());
    floors->show();
    window->show();
    // Also waits for the table counts, since the Delete state depends on them; five floors
    // confirms the two added ones arrived.
    ASSERT_TRUE(waitUntil([this] {
      return !floors->loading() && floors->tableCountsKnown() && floors->floors().size() == 5u;
    }));
  }
  Json floorRow(qint64 id) const {
    for (const Json &row : floors->floors())
      if (row.value("id", 0) == id) return row;
    return Json::object();
  }
  // Polls until the task is ready, then reads its value with waitFor.
  template <typename T> T finish(QCoro::Task<T> &task) {
    EXPECT_TRUE(waitUntil([&] { return task.isReady(); }));
    return QCoro::waitFor(task);
  }

  FloorsScreen *floors = nullptr;
};

// Floors 1, 2 and 4 are expected to stay undeletable even with no tables; 3 and 5 may go.
const struct {
  qint64 id;
  bool deletable;
} kEmptyFloors[] = {{1, false}, {2, false}, {4, false}, {3, true}, {5, true}};

TEST_F(EmptyDefaultFloorTest, CardDeleteIsOffForEveryDefaultFloor) {
  openFloors();
  for (const auto &c : kEmptyFloors) {
    SCOPED_TRACE(c.id);
    // Every floor has zero tables, so only the default flag can turn Delete off.
    EXPECT_EQ(floors->tableCountOf(floorRow(c.id)), 0);
    QToolButton *remove = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      return (remove = find<QToolButton>(QStringLiteral("floor-delete-") +
                                         QString::number(c.id))) != nullptr;
    }));
    EXPECT_EQ(remove->isEnabled(), c.deletable);
  }
}

TEST_F(EmptyDefaultFloorTest, FormDeleteIsOffForEveryDefaultFloor) {
  openFloors();
  for (const auto &c : kEmptyFloors) {
    SCOPED_TRACE(c.id);
    QCoro::Task<bool> shown = floors->openForm(floorRow(c.id));
    QPushButton *remove = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (remove = find<QPushButton>("floor-form-delete")); }));
    EXPECT_EQ(remove->isEnabled(), c.deletable);
    sheet()->dismiss();
    EXPECT_FALSE(finish(shown));
    ASSERT_TRUE(waitUntil([&] { return !formOpen(); }));
  }
}

TEST_F(EmptyDefaultFloorTest, DeletingAnEmptyDefaultFloorIsRefusedWithoutARequest) {
  openFloors();
  server.clearRequests();
  // Floor 1 from the base store, and floor 4 flagged with the other spelling.
  for (const qint64 id : {1, 4}) {
    SCOPED_TRACE(id);
    messages.clear();
    QCoro::Task<bool> refused = floors->_confirmDelete(floorRow(id));
    // A refusal resolves without any dialog; if a confirmation appears instead, it is cancelled so
    // the test can carry on.
    const bool refusedAtOnce = waitUntil([&] { return refused.isReady(); });
    EXPECT_TRUE(refusedAtOnce) << "the delete asked for a confirmation";
    if (!refusedAtOnce) {
      QPushButton *cancel = find<QPushButton>("confirm-dialog-cancel");
      ASSERT_NE(cancel, nullptr);
      cancel->click();
    }
    EXPECT_FALSE(finish(refused));
    EXPECT_TRUE(sawMessage(QStringLiteral("Cannot delete the default floor.")));
  }
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/floors/1").empty());
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/floors/4").empty());
  // All five floors remain.
  EXPECT_EQ(floors->floors().size(), 5u);
}

} // namespace
} // namespace kordal
