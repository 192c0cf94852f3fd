// Answers large enough to be decoded off the GUI thread, through a real loopback server.
#include "core/decode_worker.h"
#include "data/api_client.h"
#include "data/preferences.h"
#include "data/session_store.h"
#include "platform/secure_store.h"
#include "support/fake_api/fake_api.h"
#include "support/task_wait.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace kordal;
using kordal::fake::FakeApi;
using kordal::fake::RecordedRequest;
using kordal::fake::Reply;

namespace {

// About 300 KB of rows whose text is exactly its own dump.
std::string largeRows() {
  std::string text = "[";
  for (int id = 1; text.size() < 300 * 1024; ++id) {
    if (id > 1) text += ',';
    text += R"({"name":"Chicken biryani","id":)" + std::to_string(id) + R"(,"price":20.0})";
  }
  return text + "]";
}

QCoro::Task<> keepOutcome(QCoro::Task<ApiResponse> task, std::vector<std::string> *done,
                          std::string name) {
  try {
    co_await std::move(task);
    done->push_back(name);
  } catch (const ApiFailure &failure) {
    done->push_back(name + (failure.isCancelled() ? " cancelled" : " failed"));
  }
}

} // namespace

class ApiLargeAnswerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(_dir.isValid());
    ASSERT_TRUE(_api.start());
    _api.route("GET", "/api/tenant/large", [this](const RecordedRequest &, Json &) {
      return Reply{200, _large, "application/json"};
    });
    _api.route("GET", "/api/tenant/broken", [this](const RecordedRequest &, Json &) {
      return Reply{200, _large.substr(0, _large.size() - 1), "application/json"};
    });
    _api.route("GET", "/api/tenant/small", [](const RecordedRequest &, Json &) {
      return Reply{200, R"({"b":2,"a":1})", "application/json"};
    });
    _preferences = std::make_unique<Preferences>(_dir.filePath(QStringLiteral("preferences.ini")));
    _sessions = std::make_unique<SessionStore>(_secure, *_preferences);
    _client = std::make_unique<ApiClient>(*_sessions, _api.origin());
  }

  // Holds the decoding thread until the gate opens, so answers queue behind it.
  QCoro::Task<> holdWorker() {
    auto wait = [gate = &_gate] {
      gate->acquire();
      return 0;
    };
    co_await DecodeWorker::shared().run(wait);
  }

  const std::string _large = largeRows();
  QSemaphore _gate;
  QTemporaryDir _dir;
  FakeApi _api;
  MemorySecureStore _secure;
  std::unique_ptr<Preferences> _preferences;
  std::unique_ptr<SessionStore> _sessions;
  std::unique_ptr<ApiClient> _client;
};

TEST_F(ApiLargeAnswerTest, LargeAnswersDecodeAsSmallOnesDo) {
  const ApiResponse large =
      kordal::testing::runSync(_client->request(QStringLiteral("/api/tenant/large")));
  EXPECT_EQ(dumpJson(large.body), _large); // order, integers and "20.0" kept
  // A malformed body is kept as its text, never a crash.
  const ApiResponse broken =
      kordal::testing::runSync(_client->request(QStringLiteral("/api/tenant/broken")));
  ASSERT_TRUE(broken.body.is_string());
  EXPECT_EQ(broken.body.get<std::string>(), _large.substr(0, _large.size() - 1));
  EXPECT_EQ(kordal::testing::runSync(_client->requestJson(QStringLiteral("/api/tenant/broken"))),
            Json::object());
}

TEST_F(ApiLargeAnswerTest, AnswersKeepTheirOrderAndACancelledOneIsDropped) {
  struct Case {
    const char *name;
    bool cancelFirst; // the large answer's caller goes away while it is decoded
    std::vector<std::string> done;
  };
  const Case cases[] = {
      {"both kept", false, {"large", "small"}},
      {"first cancelled", true, {"large cancelled", "small"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> done;
    QCoro::Task<> held = holdWorker();
    CancelToken token;
    RequestOptions options;
    options.cancelToken = token;
    auto large =
        keepOutcome(_client->request(QStringLiteral("/api/tenant/large"), options), &done, "large");
    // The large answer arrived and waits for the held thread.
    ASSERT_TRUE(QTest::qWaitFor([] { return DecodeWorker::shared().pending() == 2; }, 10000));
    auto small = keepOutcome(_client->request(QStringLiteral("/api/tenant/small")), &done, "small");
    // The small answer arrived after it, so it waits too.
    (void)QTest::qWaitFor([&] { return !done.empty() || DecodeWorker::shared().pending() == 3; },
                          10000);
    EXPECT_TRUE(done.empty());
    if (c.cancelFirst) token.cancel(QStringLiteral("screen closed"));
    _gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() == 2; }, 10000));
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(DecodeWorker::shared().pending(), 0);
  }
}
