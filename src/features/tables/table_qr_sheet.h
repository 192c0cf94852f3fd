#pragma once
// The QR dialog of one table: its code, its ordering link, and copy, download and print. A
// press outside closes it; there is no close button.

#include "core/json.h"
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

// The cards in one A4 document, handed to the system print dialog under the document name.
QCoro::Task<> printQrCards(QWidget *context, QList<QByteArray> cards, QString documentName);
// The PDF document of the cards (A4 portrait, 24 pt margins, three a row).
QByteArray qrCardsPdf(const QList<QByteArray> &cards, const QString &documentName);

// Resumes on the next turn of the event loop.
QCoro::Task<> yieldToEventLoop();

} // namespace kordal
