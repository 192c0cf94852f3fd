// Renders and encodes one table QR card, as the dialog's download and print do.

#include "features/tables/table_qr.h"
#include "ui/ui_theme.h"

#include <QApplication>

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
