#pragma once
// Runs a task to its end on the GUI thread's event loop; a failure gives the fallback. Starts
// the fake tenant API as a program of its own.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <QCoroTask>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

template <typename T> QCoro::Task<> benchStore(QCoro::Task<T> task, T *out, bool *done) {
  try {
    *out = co_await task;
  } catch (...) {
  }
  *done = true;
}

template <typename T> T benchRun(QCoro::Task<T> task, T fallback) {
  bool done = false;
  T value = fallback;
  QCoro::Task<> runner = benchStore<T>(std::move(task), &value, &done);
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return value;
}

// Starts the fake API program on a free port in fake and gives the origin it prints
// ("http://127.0.0.1:<port>"); empty when it did not start or print one within 10 s.
inline QString startFakeApi(QProcess &fake, const QString &program) {
  fake.setProgram(program);
  fake.setArguments({QStringLiteral("--port"), QStringLiteral("0")});
  fake.start();
  if (!fake.waitForStarted(10000)) return {};
  QElapsedTimer limit;
  limit.start();
  while (limit.elapsed() < 10000 && fake.waitForReadyRead(1000)) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(http://127\\.0\\.0\\.1:\\d+)"))
            .match(QString::fromUtf8(fake.readAll()));
    if (m.hasMatch()) return m.captured(1);
  }
  return {};
}

// The nearest-rank percentile: the smallest value with at least the fraction p (0 to 1) of the
// values at or below it; 0 for no values.
inline double percentileOf(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const auto rank = std::size_t(std::ceil(p * double(n)));
  return values[std::clamp<std::size_t>(rank, 1, n) - 1];
}
