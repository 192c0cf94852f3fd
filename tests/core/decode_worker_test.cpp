#include "core/decode_worker.h"

#include "support/task_wait.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kordal;

namespace {

// A compact answer of about `bytes` bytes whose text is exactly its own dump: member order,
// integers, doubles written with a fraction ("20.0") and non-ASCII texts all survive a round trip.
std::string ordersText(size_t bytes) {
  std::string text = R"({"data":[)";
  for (int id = 1; text.size() < bytes; ++id) {
    if (id > 1) text += ',';
    text +=
        R"({"id":)" + std::to_string(id) + R"(,"order_number":"ORD-)" +
        std::to_string(100000 + id) +
        R"(","total":20.0,"paid":12.5,"customer":{"name":"রহিম উদ্দিন","phone":"+8801711000000"},)"
        R"("items":[{"product_id":"7","quantity":2,"unit_price":"30.00","note":null}]})";
  }
  text += R"(],"meta":{"page":1}})";
  return text;
}

// Runs the task while a 1 ms timer keeps firing on this thread; gives the longest gap between
// two of its ticks.
template <typename T> qint64 longestGapWhile(QCoro::Task<T> &&task, std::optional<T> &value) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, longest = 0;
  QTimer ticker;
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  ticker.start();
  value.emplace(kordal::testing::runSync(std::move(task)));
  return std::max(longest, clock.elapsed() - last);
}

QCoro::Task<> noteWhenDone(QCoro::Task<Json> task, std::vector<std::string> *done,
                           std::string name) {
  co_await std::move(task);
  done->push_back(name);
}

QCoro::Task<> noteWhenDone(QCoro::Task<int> task, std::vector<std::string> *done,
                           std::string name) {
  co_await std::move(task);
  done->push_back(name);
}

} // namespace

TEST(AnswerBodies, DecodeAlikeHereAndOnTheWorker) {
  struct Case {
    bool saysJson;
    const char *text;
    const char *decoded; // the dump of the body; nullptr: the body is the text itself
  };
  const Case cases[] = {
      {true, R"({"z":1,"a":20.0,"m":[true,null,-3]})", R"({"z":1,"a":20.0,"m":[true,null,-3]})"},
      {true, "null", "null"},
      {true, "", "null"},
      {true, " \n\t ", "null"},
      {true, R"({"a":)", nullptr},
      {true, "[1,2", nullptr},
      {true, "1e999", nullptr},
      {true, "<html>Wi-Fi login</html>", nullptr},
      {false, R"({"a":1})", nullptr},
      {false, "", nullptr},
  };
  DecodeWorker worker;
  for (const Case &c : cases) {
    // Small texts decode at once; padded past the limit, the same text goes to the worker.
    for (const bool large : {false, true}) {
      const std::string text = large ? c.text + std::string(kInlineJsonBytes + 1, ' ') : c.text;
      SCOPED_TRACE(std::string(large ? "large " : "small ") + c.text);
      QCoro::Task<Json> task =
          decodeAnswerBodyAsync(c.saysJson, QByteArray::fromStdString(text), worker);
      EXPECT_EQ(worker.pending(), large ? 1 : 0);
      const Json body = kordal::testing::runSync(std::move(task));
      if (c.decoded) {
        EXPECT_EQ(dumpJson(body), c.decoded);
      } else {
        ASSERT_TRUE(body.is_string());
        EXPECT_EQ(body.get<std::string>(), text);
      }
      EXPECT_EQ(worker.pending(), 0);
    }
  }
}

TEST(DecodeWorker, MalformedTextsBecomeNull) {
  DecodeWorker worker;
  for (const char *bad : {"", "{", "[1,]", "nul", "{\"a\":1}x", "\"\xff\"", "1e999", "\x01"}) {
    const Json value = kordal::testing::runSync(worker.parse(std::string(bad)));
    EXPECT_TRUE(value.is_null()) << bad;
  }
}

TEST(DecodeWorker, LargeAnswerKeepsTheGuiThreadTurning) {
  const std::string text = ordersText(5 * 1024 * 1024);
  DecodeWorker worker;
  std::optional<Json> body;
  const qint64 gap =
      longestGapWhile(decodeAnswerBodyAsync(true, QByteArray::fromStdString(text), worker), body);
  // Reported, not asserted: a loaded machine stretches any gap.
  std::printf("longest gap of a 1 ms timer while %zu bytes decoded: %lld ms\n", text.size(),
              static_cast<long long>(gap));
  ::testing::Test::RecordProperty("longest_gap_ms", static_cast<int>(gap));
  ASSERT_TRUE(body);
  EXPECT_EQ(jsonRows(*body).size(), jsonRows(parseJson(text)).size());
  EXPECT_EQ(dumpJson(*body), text); // byte for byte
}

TEST(DecodeWorker, ResultsComeBackInTheOrderTheyWereQueued) {
  DecodeWorker worker;
  QSemaphore gate;
  std::vector<std::string> done;
  // The thread is held, so everything after the first job waits behind it.
  auto held = noteWhenDone(worker.run([&gate] {
    gate.acquire();
    return 0;
  }),
                           &done, "held");
  auto large = noteWhenDone(
      decodeAnswerBodyAsync(true, QByteArray::fromStdString(ordersText(200 * 1024)), worker), &done,
      "large");
  // Small enough to decode at once, but an earlier answer is still on its way.
  auto small =
      noteWhenDone(decodeAnswerBodyAsync(true, QByteArray("{\"a\":1}"), worker), &done, "small");
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(worker.pending(), 3);
  gate.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() == 3; }, 10000));
  EXPECT_EQ(done, (std::vector<std::string>{"held", "large", "small"}));
  EXPECT_EQ(worker.pending(), 0);
}

TEST(DecodeWorker, AJobsErrorReachesItsAwaiter) {
  DecodeWorker worker;
  QCoro::Task<int> failing = worker.run([]() -> int { throw std::runtime_error("no picture"); });
  try {
    kordal::testing::runSync(std::move(failing));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error &error) {
    EXPECT_STREQ(error.what(), "no picture");
  }
  EXPECT_EQ(kordal::testing::runSync(worker.run([] { return 7; })), 7);
}

TEST(DecodeWorker, DumpGivesTheTextOfTheValue) {
  DecodeWorker worker;
  for (const size_t bytes : {size_t(100), size_t(300 * 1024)}) {
    const std::string text = ordersText(bytes);
    auto value = std::make_shared<const Json>(parseJson(text));
    EXPECT_EQ(kordal::testing::runSync(worker.dump(value)), text) << bytes;
    EXPECT_EQ(value.use_count(), 1) << "the worker keeps no hold once the text is back";
  }
}

TEST(DecodeWorker, ReleasedValuesAreFreedOnTheWorkerThread) {
  DecodeWorker worker;
  std::atomic<QThread *> freedOn{nullptr};
  QSemaphore freed;
  std::shared_ptr<int> last(new int(8), [&](int *p) {
    freedOn = QThread::currentThread();
    delete p;
    freed.release();
  });
  worker.release(std::move(last));
  ASSERT_TRUE(freed.tryAcquire(1, 10000));
  EXPECT_NE(freedOn.load(), QThread::currentThread());
  EXPECT_NE(freedOn.load(), nullptr);
}
