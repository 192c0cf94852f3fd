// Parses a pasted 5 000-row Bengali menu file, as the CSV import sheet does on every keystroke.
#include "features/menu/model/menu_csv.h"
#include "features/menu/model/menu_presets.h"

#include <benchmark/benchmark.h>

namespace {

// A Bengali header, then the catalogue's dishes over and over with Bengali prices, quoted
// descriptions with commas, codes and a blank line every hundred rows.
QString bengaliMenuFile(int rows) {
  const auto &dishes = kordal::menuItemSuggestions();
  QString text = QString::fromUtf8("\uFEFFনাম,দাম,ক্যাটাগরি,বিবরণ,কোড\r\n");
  static const char16_t bengaliDigits[] = u"০১২৩৪৫৬৭৮৯";
  for (int i = 0; i < rows; ++i) {
    const kordal::MenuItemPreset &dish = dishes[i % dishes.size()];
    QString price = QString::number(dish.price + i % 7) + QStringLiteral(".50");
    for (QChar &c : price)
      if (c.isDigit()) c = QChar(bengaliDigits[c.digitValue()]);
    text += dish.bengali + u' ' + QString::number(i) + QStringLiteral(",৳") + price + u',' +
            dish.categoryBengali + QStringLiteral(",\"") + dish.bengali +
            QString::fromUtf8(", ঘরে তৈরি, \"\"স্পেশাল\"\"\",M-") + QString::number(i) +
            QStringLiteral("\r\n");
    if (i % 100 == 99) text += QStringLiteral("\r\n");
  }
  return text;
}

void BM_ParseMenuItemCsv(benchmark::State &state) {
  const QString text = bengaliMenuFile(5000);
  for (auto _ : state) {
    auto result = kordal::parseMenuItemCsv(text);
    benchmark::DoNotOptimize(result);
    if (result.rows.size() != 5000) state.SkipWithError("wrong row count");
  }
  state.counters["bytes"] = double(text.toUtf8().size());
}
BENCHMARK(BM_ParseMenuItemCsv)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
