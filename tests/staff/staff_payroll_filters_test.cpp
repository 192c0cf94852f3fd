// The payroll page's filters as a user picks them: the three figures and the CSV export hold only
// the records that pass both filters, and the export is named after today.
#include "core/clock.h"
#include "features/staff/salaries_screen.h"
#include "staff_fixture.h"
#include "ui/ui_page_blocks.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>

namespace kordal {

// Fixes the clock at noon on 2025-06-10, so the export file name and the page's idea of today are
// the same on every run.
class PayrollFiltersTest : public StaffTest {
protected:
  void SetUp() override {
    StaffTest::SetUp();
    Clock::setOverride([] { return QDateTime(QDate(2025, 6, 10), QTime(12, 0)); });
  }
  void TearDown() override {
    // Cleared before the base teardown so later tests get the real clock again.
    Clock::setOverride({});
    StaffTest::TearDown();
  }
  void openPayroll() {
    page = new SalariesScreen(*state, window.get());
    page->resize(window->size());
    page->show();
    window->show();
    // The fixture data is expected to yield exactly four salary records.
    ASSERT_TRUE(waitUntil([this] { return !page->loading() && page->records().size() == 4; }));
  }
  // Picks the option of the table's filter box as a user does, and waits for the page to take
  // it.
  void pick(const char *key, const char *value) {
    const QString wanted = QString::fromLatin1(value);
    // A box of an earlier build may wait for its deletion.
    QComboBox *box = nullptr;
    int index = -1;
    // The box is looked up again on every try, after flushing pending deletions, so a box from an
    // earlier table build that is only awaiting deletion cannot be picked. The option is matched
    // by its data, not its label.
    ASSERT_TRUE(waitUntil([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      box = page->table()->filterBox(QString::fromLatin1(key));
      index = box ? box->findData(wanted) : -1;
      return index >= 0;
    })) << key
        << " " << value;
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to reach the
    // page's handler the way a user's pick would.
    Q_EMIT box->activated(index);
    // Any key other than "month" is checked against the status filter.
    ASSERT_TRUE(waitUntil([&] {
      return (std::string(key) == "month" ? page->monthFilter() : page->statusFilter()) == wanted;
    })) << key
        << " " << value;
  }
  // The value of the figure card of that key, once the card shows it.
  QString figure(const char *key) const {
    QString text;
    // The wait's result is ignored, so an empty text is returned if the card never shows a value.
    waitUntil([&] {
      StatCard *card = find<StatCard>(key);
      QLabel *value = card ? card->findChild<QLabel *>(QStringLiteral("stat-card-value")) : nullptr;
      text = value ? value->text() : QString();
      return !text.isEmpty();
    });
    return text;
  }
  QString exportPath() const {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
        .filePath(QStringLiteral("payroll_2025-06-10.csv"));
  }

  SalariesScreen *page = nullptr;
};

// In each row outstanding is total minus paid; for all months and statuses, 117,300 less 60,000
// leaves 57,300. April has no paid record, so every figure is zero.
TEST_F(PayrollFiltersTest, FiguresAddOnlyTheFilteredRecords) {
  const struct {
    const char *month;
    const char *status;
    const char *total;
    const char *paid;
    const char *outstanding;
  } cases[] = {
      {"all", "all", "৳117,300.00", "৳60,000.00", "৳57,300.00"},
      {"2025-03", "all", "৳71,500.00", "৳60,000.00", "৳11,500.00"},
      {"all", "pending", "৳45,800.00", "৳0.00", "৳45,800.00"},
      {"2025-03", "partial", "৳26,500.00", "৳15,000.00", "৳11,500.00"},
      {"2025-04", "paid", "৳0.00", "৳0.00", "৳0.00"},
  };
  // The page is opened once and both filters are set in each case, so a case never inherits a
  // filter from the one before.
  openPayroll();
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.month) + " " + c.status);
    pick("month", c.month);
    pick("status", c.status);
    // All three figures must match together. On failure the message prints the values the cards
    // show.
    EXPECT_TRUE(waitUntil([&] {
      return figure("salary-figure-total") == QString::fromUtf8(c.total) &&
             figure("salary-figure-paid") == QString::fromUtf8(c.paid) &&
             figure("salary-figure-outstanding") == QString::fromUtf8(c.outstanding);
    })) << figure("salary-figure-total").toStdString()
        << " | " << figure("salary-figure-paid").toStdString() << " | "
        << figure("salary-figure-outstanding").toStdString();
  }
}

TEST_F(PayrollFiltersTest, ExportWritesOnlyTheFilteredRecordsUnderTodaysName) {
  const struct {
    const char *month;
    const char *status;
    const char *text;
  } cases[] = {
      {"2025-03", "partial",
       "\uFEFFPayroll\r\nMarch 2025\r\nPartial\r\n\r\nPayroll\r\n"
       "Employee,Month,Overtime,Total,Paid,Remaining,Status\r\n"
       "Nusrat Jahan,2025-03,1h 30m · ৳500.00,26500.0,15000.0,11500.0,Partial"},
      {"all", "pending",
       "\uFEFFPayroll\r\n\r\nPending\r\n\r\nPayroll\r\n"
       "Employee,Month,Overtime,Total,Paid,Remaining,Status\r\n"
       "Babul Sheikh,2025-04,0h 45m,30800.0,0.0,30800.0,Pending\r\n"
       "Jamal Mia,2025-05,0h,15000.0,0.0,15000.0,Pending"},
  };
  openPayroll();
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.month) + " " + c.status);
    // The old file is removed and the messages cleared, so the waits below can only succeed on
    // this case's export.
    QFile::remove(exportPath());
    messages.clear();
    pick("month", c.month);
    pick("status", c.status);
    QPushButton *button = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      button = find<QPushButton>("salary-export");
      return button && button->isEnabled();
    }));
    button->click();
    // Waits for the export to finish and for its file to exist.
    ASSERT_TRUE(waitUntil([this] { return !page->exporting() && QFile::exists(exportPath()); }));
    EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + exportPath()));
    QFile file(exportPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(exportPath());
    // Compared byte for byte. The file opens with a byte-order mark and uses CRLF line ends with
    // no final one. The title, month and status lines come first, with an empty month line for
    // "all". Amounts are written without grouping.
    EXPECT_EQ(file.readAll().toStdString(), std::string(c.text));
  }
  // Removes the last export so no file from this test is left in the downloads folder.
  QFile::remove(exportPath());
}

} // namespace kordal
