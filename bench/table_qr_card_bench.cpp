// Renders and encodes one table QR card, as the dialog's download does; and the A4 sheet of 200
// cards as print-all makes it, the codes in parallel (goal: at most 2 s on 8 cores).

#include "features/tables/table_qr.h"
#include "features/tables/table_qr_sheet.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QThread>

#include <benchmark/benchmark.h>

using namespace kordal;

namespace {

void BM_TableQrCardPng(benchmark::State &state) {
  const QString link = QStringLiteral("https://shapla-kitchen.kordal.store/menu-items?table=17");
  for (auto _ : state) {
    QCoro::Task<QByteArray> task =
        renderTableQrCard(QStringLiteral("টেবিল ১৭"), QStringLiteral("Scan to order"), link);
    QByteArray png = QCoro::waitFor(task);
    benchmark::DoNotOptimize(png);
  }
}
BENCHMARK(BM_TableQrCardPng)->Unit(benchmark::kMillisecond);

void BM_TableQrSheetOf200(benchmark::State &state) {
  QList<QrCardText> cards;
  for (int n = 1; n <= 200; ++n)
    cards.append(
        {QStringLiteral("টেবিল %1").arg(n), QStringLiteral("Scan to order"),
         QStringLiteral("https://shapla-kitchen.kordal.store/menu-items?table=%1").arg(n)});
  for (auto _ : state) {
    QByteArray pdf = qrCardsPdf(cards, QStringLiteral("table-qr-codes"));
    benchmark::DoNotOptimize(pdf);
  }
  state.counters["threads"] = QThread::idealThreadCount();
}
BENCHMARK(BM_TableQrSheetOf200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  registerEmbeddedFonts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
