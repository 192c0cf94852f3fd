// Parses a pasted 10 000-line customer file, as the import dialog's count does on every keystroke.
#include "features/customers/model/customers_model.h"

#include <benchmark/benchmark.h>

namespace {

// A header with a byte-order mark, then Bengali and English names, some quoted with commas and
// doubled quotes, phones, e-mails, CRLF ends, and a blank line and a phoneless line every
// hundred lines.
QString customerFile(int lines) {
  QString text = QChar(0xFEFF) + QStringLiteral("Name,Phone,Email\r\n");
  for (int i = 0; i < lines; ++i) {
    const QString phone = QStringLiteral("017") + QString::number(10000000 + i);
    if (i % 100 == 98) {
      text += QStringLiteral("No Phone,,none@example.com\r\n\r\n");
      continue;
    }
    if (i % 3 == 0)
      text += QString::fromUtf8("রহিম উদ্দিন ") + QString::number(i) + u',' + phone +
              QStringLiteral(",\r\n");
    else if (i % 3 == 1)
      text += QStringLiteral("\"Khan, \"\"Babu\"\" ") + QString::number(i) + QStringLiteral("\",") +
              phone + QStringLiteral(",babu") + QString::number(i) +
              QStringLiteral("@example.com\r\n");
    else
      text +=
          QStringLiteral("  Nusrat Jahan  , ") + phone + QStringLiteral(" , nj@example.com \r\n");
  }
  return text;
}

void BM_ParseCustomerCsv(benchmark::State &state) {
  const QString text = customerFile(10000);
  for (auto _ : state) {
    auto rows = kordal::parseCustomerCsv(text);
    benchmark::DoNotOptimize(rows);
    if (rows.size() != 9900) state.SkipWithError("wrong row count");
  }
  state.counters["bytes"] = double(text.toUtf8().size());
}
BENCHMARK(BM_ParseCustomerCsv)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
