// Renders, packs and wraps a 60-row receipt with logo and QR code at 576 dots, and a long
// 2 500-row receipt, as the printer path does before a job is sent.

#include "bench_receipt_sale.h"
#include "features/printing/printing_receipt_renderer.h"
#include "ui/ui_theme.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace kordal;
using kordal::bench::logoPng;
using kordal::bench::saleWith;

namespace {

void BM_ReceiptJob60Rows(benchmark::State &state) {
  PrinterSettings settings;
  // Naming a logo makes the job embed the `logo` bytes passed in the loop.
  settings.logo = QStringLiteral("logo");
  const QByteArray logo = logoPng();
  // About 60 rows: the fixed rows plus the item table.
  QList<ReceiptRow> rows = buildReceiptRows(QStringLiteral("House 12, Road 5, Dhanmondi"), false,
                                            saleWith(20), "Shapla Kitchen", settings, 5);
  // Filled up to 60 rows with footer lines.
  while (rows.size() < 60) {
    // Footer rows mixing Bengali and English pad the receipt to 60 rows.
    ReceiptRow line;
    line.kind = ReceiptRowKind::center;
    line.text = QStringLiteral("আবার আসবেন — Thank you, come again");
    rows.append(line);
  }
  // The QR codes are built once, outside the loop; only `escposJob` is timed.
  const QList<ReceiptQr> codes =
      receiptQrCodes(settings, false, QStringLiteral("https://shapla.test/i/1042"));
  for (auto _ : state) {
    QByteArray job = escposJob(1, true, rows, settings, true, logo, codes, true);
    benchmark::DoNotOptimize(job);
  }
  state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_ReceiptJob60Rows)->Unit(benchmark::kMillisecond);

// Prepares and lays out a 60-item receipt once, then times only the strip rendering.
void BM_ReceiptJob2500RasterRows(benchmark::State &state) {
  PrinterSettings settings;
  const QList<ReceiptRow> rows =
      buildReceiptRows(std::nullopt, false, saleWith(60), "Shapla", settings, 5);
  const PreparedReceipt prepared = prepareReceipt(rows, settings, std::nullopt, true);
  const PaintedReceipt painted = layoutReceipt(prepared.art, {}, prepared.rows, prepared.slip,
                                               prepared.base, prepared.printable, prepared.scale);
  int largestStrip = 0;
  for (auto _ : state) {
    // The callback keeps the largest strip height it is given.
    QByteArray raster = renderStrips(painted, prepared.dots, prepared.scale, prepared.scale,
                                     [&](int, int n) { largestStrip = std::max(largestStrip, n); });
    benchmark::DoNotOptimize(raster);
    // Each 72 bytes count as one raster row; for example, 180 000 bytes report 2 500.
    state.counters["raster rows"] = double(raster.size() / 72);
  }
  state.counters["largest strip"] = largestStrip;
}
BENCHMARK(BM_ReceiptJob2500RasterRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  registerEmbeddedFonts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
