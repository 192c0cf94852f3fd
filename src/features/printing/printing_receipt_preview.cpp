/*
 * Holds the preview's picture and print state. startPicture runs makePicture once, detached; it
 * gathers the receipt content, draws it as a slip PNG and stores either the bytes or an error text
 * before signalling pictureChanged. print hands a copy of the data to printReceiptSafely and
 * brackets the wait with printingChanged.
 */
#include "features/printing/printing_receipt_preview.h"

#include "core/async.h"
#include "data/error_text.h"
#include "features/printing/printing_receipt_printer.h"
#include "features/printing/printing_receipt_renderer.h"

#include <QPointer>

namespace kordal {

ReceiptPreview::ReceiptPreview(AppState &state, ReceiptData data, QObject *parent)
    : QObject(parent), _state(state), _data(std::move(data)) {}

void ReceiptPreview::startPicture() {
  if (_pictureState != PictureState::idle) return;
  _pictureState = PictureState::pending;
  fireAndForget(makePicture(QPointer<ReceiptPreview>(this), &_state, _data),
                QStringLiteral("receipt preview"));
}

// Static, with the data passed by value, so it reads nothing from the object until the QPointer
// check after the awaits.
QCoro::Task<> ReceiptPreview::makePicture(QPointer<ReceiptPreview> self, AppState *state,
                                          ReceiptData data) {
  QByteArray png;
  QString error;
  try {
    const ReceiptContent content = co_await receiptContent(*state, data);
    const QList<ReceiptQr> codes = content.qrCodes;
    png = receiptPng(content.logo, codes, content.rows, content.settings, true).first;
    if (png.isEmpty()) error = QStringLiteral("The receipt could not be drawn");
  } catch (const std::exception &failure) {
    error = errorText(failure);
  } catch (...) {
    error = QStringLiteral("The receipt could not be drawn");
  }
  // A preview destroyed during the awaits leaves self null, so the result is dropped.
  if (!self) co_return;
  if (error.isEmpty()) {
    self->_picture = png;
    self->_pictureState = PictureState::ready;
  } else {
    self->_pictureError = error;
    self->_pictureState = PictureState::failed;
  }
  Q_EMIT self->pictureChanged();
}

QCoro::Task<PrintResult> ReceiptPreview::print() {
  if (_printing) co_return PrintResult::failed;
  QPointer<ReceiptPreview> self(this);
  AppState &state = _state;
  // Copied before awaiting so the print keeps its data even if the preview goes away.
  ReceiptData data = _data;
  _printing = true;
  Q_EMIT printingChanged(true);
  const PrintResult result = co_await printReceiptSafely(state, std::move(data));
  if (self) {
    self->_printing = false;
    Q_EMIT self->printingChanged(false);
  }
  co_return result;
}

} // namespace kordal

#include "moc_printing_receipt_preview.cpp"
