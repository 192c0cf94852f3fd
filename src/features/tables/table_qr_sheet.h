#pragma once
// The QR dialog of one table: its code, its ordering link, and copy, download and print. A
// press outside closes it; there is no close button.

#include "core/json.h"
#include "features/tables/table_qr.h"
#include "ui/ui_completion.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QPushButton;

namespace kordal {

class AppState;
class Overlay;

class QrDialog : public QWidget {
  Q_OBJECT
public:
  QrDialog(AppState &appState, Json table, QString subdomain, QWidget *parent = nullptr);

  bool busy() const { return _busy; }
  QString link() const { return _link; }

  void copyLink();
  QCoro::Task<> download();
  QCoro::Task<> print();

private:
  friend QCoro::Task<> TableQrSheet(QWidget *, AppState &, QString, Json);
  enum class Action { download, print };
  QCoro::Task<> _runBusy(Action action);
  QCoro::Task<> _download();
  QCoro::Task<> _print();
  void _setBusy(bool busy);

  AppState &_appState;
  Json _table;
  QString _link;
  bool _busy = false;
  QPushButton *_copyButton = nullptr;
  QPushButton *_downloadButton = nullptr;
  QPushButton *_printButton = nullptr;
  QPointer<Overlay> _overlay;
  Completion<bool> _closed;
};

// Shows the dialog of the table over the context's window; completes when it closes.
QCoro::Task<> TableQrSheet(QWidget *context, AppState &appState, QString subdomain, Json table);

// The cards in one A4 document, made off the GUI thread, handed to the system print dialog
// under the document name; nothing is printed when the context was given and is gone by then.
QCoro::Task<> printQrCards(QWidget *context, QList<QrCardText> cards, QString documentName);
// The PDF document of the cards (A4 portrait, 24 pt margins, three a row), each card drawn as
// its picture would be, with its texts as text; the cards' codes are made in parallel on worker
// threads. Throws the first failing card's error, in card order.
QByteArray qrCardsPdf(const QList<QrCardText> &cards, const QString &documentName);
// qrCardsPdf on a worker thread.
QCoro::Task<QByteArray> buildQrCardsPdf(QList<QrCardText> cards, QString documentName);

} // namespace kordal
