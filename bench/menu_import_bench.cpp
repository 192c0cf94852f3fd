// The menu CSV import sheet offscreen with a pasted 5 000-row file: one keystroke in the box
// (reparse, status line, preview rebuilt and painted). Prints its figures; the aim is under 50 ms.
#include "features/menu/menu_authoring_sheets.h"
#include "features/menu/model/menu_csv.h"
#include "gallery_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <cstdio>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  using namespace kordal;
  GalleryState gallery;
  // Row i has price 50 + i % 700 and category i % 40. For i = 1 that is price 51 and category 1,
  // and i = 700 wraps the price to 50.
  QString text = QStringLiteral("name,price,category,description,code\n");
  for (int i = 1; i <= 5000; ++i)
    text += QStringLiteral("চিকেন ডিশ %1,%2,ক্যাটাগরি %3,বিবরণ %1,C-%1\n")
                .arg(i)
                .arg(50 + i % 700)
                .arg(i % 40);

  CsvImportSheet sheet(gallery.state(), QStringLiteral("Import items from CSV"),
                       &menuItemCsvTemplate, &parseItemCsvDrafts, {}, {});
  sheet.resize(680, 760);
  sheet.show();
  QElapsedTimer timer;
  timer.start();
  // The paste figure covers setPlainText and the preview's repaint together.
  sheet.box()->setPlainText(text);
  sheet.review()->view()->viewport()->repaint();
  const double paste = timer.nsecsElapsed() / 1e6;

  // Puts the cursor at the end, so the typed keys extend the text after the last row.
  QTextCursor cursor = sheet.box()->textCursor();
  cursor.movePosition(QTextCursor::End);
  sheet.box()->setTextCursor(cursor);
  // Eight characters per round over three rounds, so n ends at 24. Return after each round starts
  // a new line that the next round types into.
  const char *keys = "Fries,80";
  double total = 0, worst = 0;
  int n = 0;
  for (int round = 0; round < 3; ++round) {
    for (const char *k = keys; *k; ++k) {
      timer.restart();
      QTest::keyClick(sheet.box(), *k);
      sheet.review()->view()->viewport()->repaint();
      const double ms = timer.nsecsElapsed() / 1e6;
      total += ms;
      worst = std::max(worst, ms);
      ++n;
    }
    QTest::keyClick(sheet.box(), Qt::Key_Return);
  }
  std::printf("paste of 5000 rows: %.1f ms\n", paste);
  std::printf("keystroke (reparse, status, preview): mean %.1f ms, worst %.1f ms over %d keys\n",
              total / n, worst, n);
  // Reports the drafts and status left after all the typing.
  std::printf("rows ready: %d; status: %s\n", int(sheet.drafts().size()),
              qPrintable(sheet.statusText()));
  return 0;
}
