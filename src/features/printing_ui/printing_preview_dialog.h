#pragma once
// The receipt preview dialog: the receipt exactly as the printer gets it, and a Print button.
// Shown on the window's overlay; a press outside it or Escape closes it.

#include "features/printing/printing_receipt.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kordal {

class AppState;
class Overlay;
class ReceiptPreview;

class ReceiptPreviewDialog : public QWidget {
  Q_OBJECT
public:
  ReceiptPreviewDialog(AppState &state, ReceiptData data, std::optional<QString> notice,
                       QWidget *parent = nullptr);

  ReceiptPreview *preview() const { return _preview; }
  QPushButton *printButton() const { return _print; }
  QLabel *noticeLabel() const { return _notice; }
  QLabel *imageLabel() const { return _image; }
  QLabel *errorLabel() const { return _error; }

Q_SIGNALS:
  void closeRequested();

private:
  void _update();
  void _startPrint();

  AppState &_state;
  ReceiptPreview *_preview = nullptr;
  QLabel *_notice = nullptr;
  QStackedWidget *_stack = nullptr;
  QLabel *_image = nullptr;
  QLabel *_error = nullptr;
  QPushButton *_print = nullptr;
};

// Opens the preview above the context's window; the overlay deletes itself when closed.
Overlay *showReceiptPreview(QWidget *context, AppState &state, ReceiptData data,
                            std::optional<QString> notice = std::nullopt);
// The same, finishing when the preview has closed (also when its window goes).
QCoro::Task<> waitForReceiptPreview(QWidget *context, AppState &state, ReceiptData data,
                                    std::optional<QString> notice = std::nullopt);

} // namespace kordal
