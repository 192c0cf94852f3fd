// Queues outbox rows in a loop and prints the id of each committed row, for the crash tests.
// Usage: kordal_outbox_writer <folder> [--max-file-bytes N]
// With a file size limit the rows are large, and the first refused write ends the program
// with exit code 3 after printing "error: " and the message.
#include "data/local_database.h"
#include "support/task_wait.h"

#include <QCoreApplication>
#include <QStringList>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <string>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: kordal_outbox_writer <folder> [--max-file-bytes N]\n");
    return 2;
  }
  std::string padding(16, 'x');
  const int limitAt = int(args.indexOf(QStringLiteral("--max-file-bytes")));
  if (limitAt > 0 && limitAt + 1 < args.size()) {
    // Past the limit a write fails with EFBIG instead of stopping the process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(args[limitAt + 1].toLongLong());
    setrlimit(RLIMIT_FSIZE, &limit);
    padding.assign(8000, 'x');
  }

  kordal::LocalDatabase db(args[1]);
  for (qint64 n = 0;; ++n) {
    try {
      const kordal::Json body = {{"n", n}, {"note", padding}};
      const auto row = kordal::testing::runSync(
          db.enqueue(body, QStringLiteral("/api/tenant/orders"), QStringLiteral("crash-tenant")));
      std::printf("%s\n", row.id.toUtf8().constData());
      std::fflush(stdout);
    } catch (const kordal::LocalDatabaseError &error) {
      std::printf("error: %s\n", error.what());
      std::fflush(stdout);
      return 3;
    }
  }
}
