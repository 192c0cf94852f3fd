// Jobs through the real CUPS calls to a private cupsd whose queue writes to a file
// (tests/printing/printing_cupsd.sh, started by CTest). Skipped when there is no such cupsd.

#include "features/printing/printing_transport.h"

#include "support/event_wait.h"
#include "support/task_wait.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace kordal {
namespace {

using testing::runSync;

class RealCups : public ::testing::Test {
protected:
  void SetUp() override {
    // Both variables must be set and the cupsd directory must hold a "ready" file before any test
    // runs; if any of the three is missing, the whole fixture is skipped instead of failing.
    _dir = QString::fromLocal8Bit(qgetenv("KORDAL_TEST_CUPSD"));
    _queue = QString::fromLocal8Bit(qgetenv("KORDAL_TEST_CUPS_QUEUE"));
    if (_dir.isEmpty() || _queue.isEmpty() || !QFile::exists(_dir + QStringLiteral("/ready")))
      GTEST_SKIP() << "no private cupsd (run through ctest with cupsd installed)";
    // The queue writes to the same out file for every test, so it is removed first; otherwise
    // bytes left by an earlier job could satisfy the device checks.
    QFile::remove(device());
  }
  QString device() const { return _dir + QStringLiteral("/out"); }
  QByteArray deviceBytes() const {
    QFile file(device());
    // An unopenable or not-yet-created file reads as empty, so the polling in deviceHolds keeps
    // waiting until cupsd creates the file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The device file is written by cupsd after the job was accepted; wait for all of it.
  bool deviceHolds(const QByteArray &bytes) {
    return waitUntil([&] { return deviceBytes() == bytes; }, 20000);
  }
  QString _dir;
  QString _queue;
};

// Byte i is (7i + i/256) & 0xFF. Since 7 is odd, 7i mod 256 takes all 256 values across each run
// of 256 consecutive i, so every byte value appears; for example, i = 1 gives 7 and i = 256 gives
// 1793 & 0xFF = 1.
QByteArray everyByteValue(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 256) & 0xFF);
  return bytes;
}

TEST_F(RealCups, RawJobReachesTheDeviceExactly) {
  // Larger than one write chunk, with NUL, ESC and every other byte value.
  const QByteArray job =
      QByteArray("\x1b@", 2) + everyByteValue(300 * 1024) + QByteArray("\x1dV\x00", 3);
  // The error is cleared first, so a leftover error from an earlier send cannot make the has_value
  // check below fail.
  RawPrinter::clearLastError();
  EXPECT_EQ(runSync(RawPrinter::sendRaw(_queue, job, QStringLiteral("Receipt 42"))),
            PrintResult::done)
      << RawPrinter::lastError().value_or(QString()).toStdString();
  EXPECT_FALSE(RawPrinter::lastError().has_value());
  // The whole file must equal the job, so a truncated or reordered write fails; the message
  // reports how many bytes arrived.
  EXPECT_TRUE(deviceHolds(job)) << "device has " << deviceBytes().size() << " of " << job.size()
                                << " bytes";
}

TEST_F(RealCups, PdfJobReachesTheDeviceUnchanged) {
  QByteArray pdf;
  {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QSizeF(40, 30), QPageSize::Millimeter));
    // At the closing brace the painter is destroyed first, which ends the document, and then the
    // writer and the buffer go; only after that does pdf hold a complete file for the %PDF check.
    QPainter painter(&writer);
    painter.drawText(QPointF(20, 40), QStringLiteral("Labels 7"));
    writer.newPage();
    painter.drawRect(QRectF(10, 10, 100, 60));
  }
  ASSERT_TRUE(pdf.startsWith("%PDF"));
  // The PDF goes through printPdfToQueue to the file-backed queue, and the device must end up with
  // the PDF byte for byte.
  EXPECT_EQ(runSync(printPdfToQueue(_queue, pdf, QStringLiteral("Labels 7"))), PrintResult::done);
  EXPECT_TRUE(deviceHolds(pdf)) << "device has " << deviceBytes().size() << " of " << pdf.size()
                                << " bytes";
}

TEST_F(RealCups, PdfJobOfTwoCopiesIsAccepted) {
  QByteArray pdf;
  {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    // The missing queue is rejected when it is opened: the result is failed and the last error
    // names the queue in quotes, before any bytes are written.
    painter.drawText(QPointF(20, 40), QStringLiteral("Report"));
  }
  const std::optional<QString> error =
      runSync(sendPdfToPrinter(_queue, pdf, QStringLiteral("sales_2025-03-01"), 2));
  EXPECT_FALSE(error.has_value()) << error.value_or(QString()).toStdString();
  // Only a prefix match is required because with two copies the device may hold more than one copy
  // of the PDF.
  EXPECT_TRUE(waitUntil([&] { return deviceBytes().startsWith(pdf); }, 20000))
      << "device has " << deviceBytes().size() << " bytes";
}

TEST_F(RealCups, AMissingQueueFailsAtOpening) {
  EXPECT_EQ(
      runSync(RawPrinter::sendRaw(QStringLiteral("no-such-queue"), "x", QStringLiteral("Receipt"))),
      PrintResult::failed);
  const QString error = RawPrinter::lastError().value_or(QString());
  EXPECT_TRUE(error.startsWith(QStringLiteral("Opening printer \"no-such-queue\" failed")))
      << error.toStdString();
}

} // namespace
} // namespace kordal
