#pragma once
// The one system print dialog for finished PDF documents. It is opened with open() and awaited
// on finished; the same prepared bytes go to the chosen queue as one job (the dialog's copies
// as its copies option; where the queue takes no PDF, the pages rendered onto the dialog's own
// printer, print_rendered.h), or into the chosen file once. Throws std::runtime_error when the
// queue refuses the job or the file cannot be written; a cancelled dialog does nothing.

#include "features/printing/printing_driver_page.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>

class QPrintDialog;
class QWidget;

namespace kordal {

// Called with each print dialog right after it opened (tests accept or reject it there);
// nothing by default. Returns the script it replaces.
using PrintDialogScript = std::function<void(QPrintDialog *)>;
PrintDialogScript setPrintDialogScript(PrintDialogScript script);

// Opens the dialog over the context's window with the job name and A4 proposed. Where this PC
// cannot get a PDF to a queue at all, a queue job fails with unsupportedText when one is given.
QCoro::Task<> printPdfDocument(QWidget *context, QByteArray pdf, QString jobName,
                               QString unsupportedText = {});

// Opens the dialog with the job name and the page proposed. The same bytes go to the chosen queue
// as printPdfToQueue sends them, one job per copy (where the queue takes no PDF, one rendered job
// of the copies), or into the chosen file. A refused job is
// thrown with the failing step's text ("Starting the print job failed (CUPS error 1)"); no queue
// or a PC that cannot print a PDF with the result's name ("PrintResult.unsupported").
QCoro::Task<> printPdfOnPage(QWidget *context, QByteArray pdf, QString jobName,
                             DriverPageFormat page);

} // namespace kordal
