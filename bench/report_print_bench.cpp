// The A4 print of a 200-, 2 000- and 5 000-row, 8-column sheet with figures: the time to the
// finished PDF, its size and pages, and the longest stall of the GUI thread while it is built (a
// 0 ms timer stamps every turn of the event loop). Prints the median and the worst of the
// rounds beside the aims: for 2 000 rows at most 560 KB (twice a browser's print of the same
// rows) and 3.2 s (the browser's time); a stall under 100 ms.
#include "features/reports/report_print.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using kordal::Json;

kordal::ReportContent sheetOfRows(int rows, int columns) {
  kordal::ReportContent content;
  content.stats = {{"Billed", "৳62,00,000"},
                   {"Collected", "৳61,00,000"},
                   {"Due", "৳1,00,000"},
                   {"Orders", "1,200"},
                   {"Avg order value", "৳5,167"}};
  kordal::ReportSheet sheet;
  sheet.title = QStringLiteral("Top selling items");
  for (int c = 0; c < columns; ++c) {
    const std::string key = "c" + std::to_string(c);
    sheet.columns.push_back({QStringLiteral("Column %1").arg(c),
                             [key](const Json &row) { return kordal::jsonText(row.at(key)); },
                             c > 0});
  }
  for (int r = 0; r < rows; ++r) {
    Json row = Json::object();
    // Every third name is Bengali and long enough to wrap in the first column.
    row["c0"] = r % 3 == 0 ? "কাচ্চি বিরিয়ানি স্পেশাল হাফ প্লেট " + std::to_string(r)
                           : "Chicken biryani " + std::to_string(r);
    for (int c = 1; c < columns; ++c) row["c" + std::to_string(c)] = std::to_string(r * 37 + c);
    sheet.rows.push_back(std::move(row));
  }
  content.sheets.push_back(std::move(sheet));
  return content;
}

struct Round {
  double total = 0;
  double stall = 0;
  qsizetype bytes = 0;
};

QCoro::Task<> buildOnce(kordal::ReportContent content, QByteArray *pdf, bool *done) {
  QStringList header;
  header << QStringLiteral("Shapla Kitchen") << QStringLiteral("Sales")
         << QStringLiteral("1 Jun 2025 – 30 Jun 2025")
         << QStringLiteral("Generated on 1 Jul 2025, 09:00");
  const QString summary = QStringLiteral("Summary");
  *pdf = co_await kordal::buildReportPdf(std::move(content), header, summary);
  *done = true;
}

Round runRound(const kordal::ReportContent &content) {
  Round round;
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  QTimer beat;
  beat.setInterval(0);
  QObject::connect(&beat, &QTimer::timeout, &beat, [&] {
    const qint64 now = clock.nsecsElapsed();
    round.stall = std::max(round.stall, double(now - last) / 1e6);
    last = now;
  });
  beat.start();
  QByteArray pdf;
  bool done = false;
  QCoro::Task<> task = buildOnce(content, &pdf, &done);
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents);
  const qint64 end = clock.nsecsElapsed();
  round.stall = std::max(round.stall, double(end - last) / 1e6);
  round.total = double(end) / 1e6;
  round.bytes = pdf.size();
  return round;
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  kordal::registerEmbeddedFonts();
  runRound(sheetOfRows(50, 8)); // warm the font caches
  for (const int rows : {200, 2000, 5000}) {
    const kordal::ReportContent content = sheetOfRows(rows, 8);
    const int rounds = rows >= 5000 ? 3 : 5;
    std::vector<double> totals;
    std::vector<double> stalls;
    qsizetype bytes = 0;
    for (int i = 0; i < rounds; ++i) {
      const Round round = runRound(content);
      totals.push_back(round.total);
      stalls.push_back(round.stall);
      bytes = round.bytes;
    }
    std::sort(totals.begin(), totals.end());
    std::sort(stalls.begin(), stalls.end());
    std::printf("report PDF, %d rows x 8 columns: median %.0f ms (worst %.0f ms), %.0f KB%s\n",
                rows, totals[totals.size() / 2], totals.back(), double(bytes) / 1024.0,
                rows == 2000 ? " (aim: at most 3200 ms and 560 KB)" : "");
    std::printf("  longest GUI stall: median %.1f ms, worst %.1f ms (aim: under 100 ms)\n",
                stalls[stalls.size() / 2], stalls.back());
  }
  return 0;
}
