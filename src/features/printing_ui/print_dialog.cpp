#include "features/printing_ui/print_dialog.h"

#include "features/printing/printing_system_printers.h"
#include "features/printing/printing_transport.h"
#include "features/printing_ui/print_rendered.h"
#include "platform/raw_print_queue.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoroSignal>
#include <QLineEdit>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kordal {

namespace {

PrintDialogScript &script() {
  static PrintDialogScript current;
  return current;
}

// The system dialog is laid out for the platform's style; under the app's style sheet its
// buttons, boxes and fields need more room than it gives them. Each gets at least its size hint,
// a field at least the room of its text, and the dialog grows to hold them.
void fitDialogToTexts(QDialog *dialog) {
  for (QWidget *widget : dialog->findChildren<QWidget *>()) {
    if (!qobject_cast<QAbstractButton *>(widget) && !qobject_cast<QComboBox *>(widget) &&
        !qobject_cast<QLineEdit *>(widget))
      continue;
    QSize least = widget->minimumSize().expandedTo(widget->sizeHint());
    if (auto *field = qobject_cast<QLineEdit *>(widget)) {
      const QFontMetrics metrics = field->fontMetrics();
      const int frame =
          field->sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17;
      least.setWidth(std::max(least.width(), frame + metrics.horizontalAdvance(field->text())));
    }
    widget->setMinimumSize(least);
  }
  dialog->adjustSize();
}

// Opens the dialog, runs the script and waits; whether the user accepted it.
QCoro::Task<bool> runDialog(QWidget *context, std::shared_ptr<QPrinter> printer, QString title) {
  QPointer<QPrintDialog> dialog =
      new QPrintDialog(printer.get(), context ? context->window() : nullptr);
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  dialog->setWindowTitle(title);
  dialog->open();
  fitDialogToTexts(dialog);
  if (script()) script()(dialog);
  // A script may already have closed it.
  int result = dialog->result();
  if (dialog->isVisible()) result = co_await qCoro(dialog.data(), &QDialog::finished);
  if (dialog) dialog->deleteLater();
  co_return result == QDialog::Accepted;
}

// The rendered path on the dialog's own printer, so the driver keeps what the user set there.
QCoro::Task<> paintOnChosenPrinter(std::shared_ptr<QPrinter> printer, QByteArray pdf, int copies) {
  QFuture<std::optional<QString>> future = runPrintCall<std::optional<QString>>(
      [printer, pdf = std::move(pdf), copies] { return paintPdfOnPrinter(*printer, pdf, copies); });
  const std::optional<std::optional<QString>> error =
      co_await awaitPrintCall(future, printCallLimits().job);
  if (!error) throw std::runtime_error("The print system did not answer in time");
  if (*error) throw std::runtime_error((*error)->toStdString());
}

void writeFile(const QString &path, const QByteArray &bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw std::runtime_error(file.errorString().toStdString());
}

} // namespace

PrintDialogScript setPrintDialogScript(PrintDialogScript next) {
  PrintDialogScript previous = std::move(script());
  script() = std::move(next);
  return previous;
}

QCoro::Task<> printPdfDocument(QWidget *context, QByteArray pdf, QString jobName,
                               QString unsupportedText) {
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer->setDocName(jobName);
  printer->setPageSize(QPageSize(QPageSize::A4));
  if (!co_await runDialog(context, printer, jobName)) co_return;
  if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
    writeFile(printer->outputFileName(), pdf);
    co_return;
  }
  if (!unsupportedText.isEmpty() && !queuesPrintPdf())
    throw std::runtime_error(unsupportedText.toStdString());
  if (pdfJobsRendered()) {
    co_await paintOnChosenPrinter(printer, std::move(pdf), printer->copyCount());
    co_return;
  }
  const std::optional<QString> error =
      co_await sendPdfToPrinter(printer->printerName(), pdf, jobName, printer->copyCount());
  if (error) throw std::runtime_error(error->toStdString());
}

QCoro::Task<> printPdfOnPage(QWidget *context, QByteArray pdf, QString jobName,
                             DriverPageFormat page) {
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer->setDocName(jobName);
  printer->setPageSize(QPageSize(QSizeF(page.width, page.height), QPageSize::Point));
  printer->setPageMargins(QMarginsF(0, 0, 0, 0));
  if (!co_await runDialog(context, printer, jobName)) co_return;
  if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
    writeFile(printer->outputFileName(), pdf);
    co_return;
  }
  const QString queue = printer->printerName();
  const int copies = std::max(1, printer->copyCount());
  // printPdfToQueue's results, with the failing step's own text for a refused job.
  if (queue.trimmed().isEmpty())
    throw std::runtime_error(printResultText(PrintResult::noPrinter).toStdString());
  if (!queuesPrintPdf())
    throw std::runtime_error(printResultText(PrintResult::unsupported).toStdString());
  if (pdfJobsRendered()) {
    co_await paintOnChosenPrinter(printer, std::move(pdf), copies);
    co_return;
  }
  for (int copy = 0; copy < copies; ++copy) {
    const std::optional<QString> error = co_await sendPdfToPrinter(queue, pdf, jobName);
    if (error) throw std::runtime_error(error->toStdString());
  }
}

} // namespace kordal
