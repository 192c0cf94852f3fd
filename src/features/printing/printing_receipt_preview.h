#pragma once
// The state behind the receipt preview: the receipt picture, made once exactly as a print
// would draw it, and a print started from the preview.

#include "features/printing/printing_receipt.h"
#include "features/printing/printing_transport.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

namespace kordal {

class AppState;

class ReceiptPreview : public QObject {
  Q_OBJECT
public:
  enum class PictureState { idle, pending, ready, failed };

  ReceiptPreview(AppState &state, ReceiptData data, QObject *parent = nullptr);

  AppState &appState() const { return _state; }
  const ReceiptData &data() const { return _data; }

  // Starts the picture on first use; later calls do nothing.
  void startPicture();
  PictureState pictureState() const { return _pictureState; }
  const QByteArray &picture() const { return _picture; }
  const QString &pictureError() const { return _pictureError; }

  bool printing() const { return _printing; }
  // Prints the receipt as any receipt prints; a layout failure answers failed. Refused (as
  // failed) while a print runs.
  QCoro::Task<PrintResult> print();

Q_SIGNALS:
  void pictureChanged();
  void printingChanged(bool printing);

private:
  static QCoro::Task<> makePicture(QPointer<ReceiptPreview> self, AppState *state,
                                   ReceiptData data);

  AppState &_state;
  ReceiptData _data;
  PictureState _pictureState = PictureState::idle;
  QByteArray _picture;
  QString _pictureError;
  bool _printing = false;
};

} // namespace kordal
