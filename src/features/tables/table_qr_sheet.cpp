/*
 * Shows one table's QR code and ordering link in an overlay dialog with copy, download and print
 * buttons, and builds PDFs of QR cards for printing. TableQrSheet opens an Overlay holding a
 * QrDialog and returns once the overlay is dismissed. Download and print go through _runBusy,
 * which disables all three buttons, turns any error into a snack and re-enables them only if the
 * dialog still exists. printQrCards builds the PDF on a one-thread pool, where qrCardsPdf encodes
 * codes in parallel on the background pool and paints each card into its box on A4 pages, then
 * hands the bytes to the print dialog.
 */
#include "features/tables/table_qr_sheet.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/background_work.h"
#include "data/export_files.h"
#include "features/printing/printing_system_printers.h"
#include "features/printing_ui/print_dialog.h"
#include "features/tables/model/tables_model.h"
#include "features/tables/table_qr.h"
#include "features/tables/tables_icons.h"
#include "features/tables/tables_texts.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_error_text.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoroFuture>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kordal {

namespace {

// The white rounded panel around the code.
class QrPanel : public QWidget {
public:
  explicit QrPanel(QWidget *parent) : QWidget(parent) {}

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the 1-pixel border on pixel centres, so it is drawn inside the
    // widget instead of being cut at the edges.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(path, Qt::white);
    p.setPen(QPen(themeColor(ColorRole::divider), 1));
    p.drawPath(path);
  }
};

QString cardTitle(const Json &table) { return tableLabel(table); }

} // namespace

QrDialog::QrDialog(AppState &appState, Json table, QString subdomain, QWidget *parent)
    : QWidget(parent), _appState(appState), _table(std::move(table)),
      _link(tableOrderingUrl(subdomain, _table)) {
  setObjectName(QStringLiteral("table-qr-dialog"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(10);

  auto *titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  auto *icon = new QLabel(this);
  icon->setPixmap(tablesIcon(TablesIcon::qrCode, ColorRole::primary).pixmap(22, 22));
  titleRow->addWidget(icon);
  auto *title = new ElidedLabel(tableLabel(_table), this);
  title->setObjectName(QStringLiteral("table-qr-title"));
  setKitFont(title, TextSize::titleMedium, 700);
  titleRow->addWidget(title, 1);
  column->addLayout(titleRow);

  auto *hint = new QLabel(_appState.bilingual(TablesText::qrGuestsScan), this);
  hint->setWordWrap(true);
  setKitFont(hint, TextSize::bodySmall);
  setInk(hint, ColorRole::secondaryText);
  column->addWidget(hint);

  const QString name = jsonText(jsonAt(_table, "name"));
  // A name equal to the table number is not shown again as a line of its own.
  if (!name.isEmpty() && name != tableNumberOf(_table).value_or(QString())) {
    auto *nameLine = new QLabel(name, this);
    nameLine->setObjectName(QStringLiteral("table-qr-name"));
    nameLine->setTextFormat(Qt::PlainText);
    nameLine->setAlignment(Qt::AlignHCenter);
    setInk(nameLine, ColorRole::secondaryText);
    column->addWidget(nameLine);
  }

  auto *panel = new QrPanel(this);
  auto *panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(10, 10, 10, 10);
  panelLayout->addWidget(new QrView(_link, panel));
  column->addWidget(panel, 0, Qt::AlignHCenter);

  auto *caption = new QLabel(_appState.bilingual(TablesText::orderingLink), this);
  setKitFont(caption, TextSize::bodySmall, 600);
  setInk(caption, ColorRole::secondaryText);
  column->addWidget(caption);
  auto *link = new QLabel(_link, this);
  link->setObjectName(QStringLiteral("table-qr-link"));
  link->setTextFormat(Qt::PlainText);
  link->setTextInteractionFlags(Qt::TextSelectableByMouse);
  link->setWordWrap(true);
  QFont mono = link->font();
  mono.setFamily(QStringLiteral("monospace"));
  mono.setStyleHint(QFont::Monospace);
  link->setFont(mono);
  column->addWidget(link);

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  // Each button gets its object name from key and is added to the buttons row in call order: copy,
  // download, print.
  auto makeButton = [&](const BilingualText &text, const char *key, const QIcon &glyph) {
    auto *button = new QPushButton(glyph, _appState.bilingual(text), this);
    button->setObjectName(QString::fromLatin1(key));
    buttons->addWidget(button);
    return button;
  };
  _copyButton = makeButton(TablesText::copy, "table-qr-copy",
                           tablesIcon(TablesIcon::copy, ColorRole::onSurface));
  _downloadButton = makeButton(TablesText::download, "table-qr-download",
                               kitIcon(KitIcon::download, ColorRole::onSurface));
  _printButton =
      makeButton(UiText::print, "table-qr-print", kitIcon(KitIcon::printer, ColorRole::onPrimary));
  setButtonKind(_printButton, ButtonKind::primary);
  column->addLayout(buttons);
  connect(_copyButton, &QPushButton::clicked, this, &QrDialog::copyLink);
  // The button handlers start the coroutines and do not wait for them. Errors are handled inside
  // _runBusy.
  connect(_downloadButton, &QPushButton::clicked, this,
          [this] { fireAndForget(download(), QStringLiteral("Table QR")); });
  connect(_printButton, &QPushButton::clicked, this,
          [this] { fireAndForget(print(), QStringLiteral("Table QR")); });
}

void QrDialog::copyLink() {
  QGuiApplication::clipboard()->setText(_link);
  showSnack(this, _appState.bilingual(TablesText::linkCopied));
}

QCoro::Task<> QrDialog::download() { return _runBusy(Action::download); }
QCoro::Task<> QrDialog::print() { return _runBusy(Action::print); }

void QrDialog::_setBusy(bool busy) {
  _busy = busy;
  for (QPushButton *button : {_copyButton, _downloadButton, _printButton})
    button->setEnabled(!busy);
}

// The messenger and the app state are taken before any await, so the error path does not read
// members of a dialog that may have been destroyed meanwhile.
QCoro::Task<> QrDialog::_runBusy(Action action) {
  QPointer<QrDialog> self(this);
  const Messenger messenger = messengerOf(this);
  AppState &appState = _appState;
  _setBusy(true);
  try {
    if (action == Action::download)
      co_await _download();
    else
      co_await _print();
  } catch (...) {
    const QString text = errorSnackText(appState, errorText(std::current_exception()));
    if (self) showSnackOn(messenger, text);
  }
  // The buttons are re-enabled on success and on failure, but only while the dialog exists.
  if (self) _setBusy(false);
}

QCoro::Task<> QrDialog::_download() {
  QPointer<QrDialog> self(this);
  const Messenger messenger = messengerOf(this);
  AppState &appState = _appState;
  // The file name, title and link are read before the first await; after the render only the
  // captured locals and the guarded self are used.
  const QString fileName = qrCardFileName(_table);
  const QByteArray png = co_await renderTableQrCard(
      cardTitle(_table), _appState.bilingual(TablesText::scanToOrder), _link);
  const QString path = co_await saveExportBytes(fileName, png);
  if (self) showSnackOn(messenger, savedToText(appState, path));
}

QCoro::Task<> QrDialog::_print() {
  QPointer<QrDialog> self(this);
  const QString documentName =
      QStringLiteral("table-") + tableLabel(_table) + QStringLiteral("-qr");
  const QList<QrCardText> cards{
      QrCardText{cardTitle(_table), _appState.bilingual(TablesText::scanToOrder), _link}};
  // If the dialog is gone, printQrCards gets null and prints without an owner.
  QWidget *context = self ? self.data() : nullptr;
  co_await printQrCards(context, cards, documentName);
}

QCoro::Task<> TableQrSheet(QWidget *context, AppState &appState, QString subdomain, Json table) {
  auto *overlay = new Overlay(context, Overlay::Placement::Dialog);
  overlay->setObjectName(QStringLiteral("table-qr-layer"));
  overlay->setMaximumPanelWidth(400);
  overlay->panel()->setRadius(20);
  auto *dialog = new QrDialog(appState, std::move(table), std::move(subdomain), overlay->panel());
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(dialog);
  // The dialog keeps the overlay that holds it.
  dialog->_overlay = overlay;
  // The lambda settles a copy of the dialog's completion, and that is the completion closed.wait()
  // waits on below.
  const Completion<bool> closed = dialog->_closed;
  QObject::connect(overlay, &Overlay::dismissRequested, overlay, [overlay, closed] {
    Completion<bool> result = closed;
    result.settle(true);
    // Deleting the overlay also deletes the dialog, which is a child of its panel.
    overlay->deleteLater();
  });
  overlay->open();
  // The task ends only when the overlay asks to be dismissed.
  co_await closed.wait();
}

namespace {

// A card's code, or what stopped it.
struct QrCardResult {
  std::optional<QrCardCode> code;
  std::exception_ptr error;
};

// The cards' codes are made in the background pool; the sheet itself is laid out in a pool of
// its own (never in that one, which may have a single thread).
QThreadPool &qrSheetPool() {
  // The static bool runs setMaxThreadCount exactly once, under the thread-safe initialisation of
  // function statics.
  static QThreadPool pool;
  static const bool sized = [] {
    pool.setMaxThreadCount(1);
    return true;
  }();
  (void)sized;
  return pool;
}

// Loads what the print dialog loads on its first opening (the image readers of its icons, the
// print system's plugin), so that opening it costs the GUI thread less.
bool warmQrPrintDialog() {
  (void)QImageReader::supportedImageFormats();
  (void)QPrinterInfo::defaultPrinterName();
  return true;
}

// Drops the bytes on a worker: the last free of a large buffer made on a worker gives its
// pages back to the system, which would stall the GUI thread.
void releaseQrBytes(QByteArray bytes) {
  // Only a buffer that is over 1 MiB (1 << 20 = 1,048,576 bytes) and has no other reference is
  // handed off. A smaller or shared buffer is freed where it is dropped.
  if (bytes.isDetached() && bytes.size() > (1 << 20))
    (void)QtConcurrent::run(&qrSheetPool(),
                            [bytes = std::move(bytes)]() mutable { bytes = QByteArray(); });
}

QrCardResult qrCardResult(const QrCardText &text) {
  // Code generation runs at lowered priority so the parallel work competes less with the GUI
  // thread.
  lowerThreadPriority();
  try {
    return {makeQrCardCode(text), nullptr};
  } catch (...) {
    return {std::nullopt, std::current_exception()};
  }
}

} // namespace

QByteArray qrCardsPdf(const QList<QrCardText> &cards, const QString &documentName) {
  // The codes in parallel; laying out and painting share the one PDF painter, in order.
  const QList<QrCardResult> results =
      QtConcurrent::blockingMapped(&backgroundPool(), cards, &qrCardResult);
  std::vector<QrCardLayout> laid;
  laid.reserve(size_t(results.size()));
  QList<QSizeF> sizes;
  for (const QrCardResult &result : results) {
    // The first failed card in order rethrows its own error, after all the codes have already been
    // attempted.
    if (result.error) std::rethrow_exception(result.error);
    laid.emplace_back(*result.code);
    // Sizes are in picture pixels (840 by round(2 × H)), which is what qrCardBoxes places.
    sizes.append(QSizeF(2 * QrCardLayout::width, std::lround(laid.back().height() * 2)));
  }
  const QList<QrCardBox> boxes = qrCardBoxes(sizes);

  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(documentName);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    writer.setResolution(300);
    QPainter painter;
    if (!painter.begin(&writer)) throw std::runtime_error("The PDF could not be started");
    // At 300 dpi a point is 300 / 72 ≈ 4.17 device pixels, so after this scale the painter works
    // in points, with A4 about 595 × 842 points.
    const double scale = 300.0 / 72.0; // points to device pixels
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    int page = 0;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
      const QrCardBox &card = boxes[i];
      // A card whose page differs from the current one starts a new page. The shown loop relies on
      // the boxes coming in page order.
      if (card.page != page) {
        if (!writer.newPage()) throw std::runtime_error("A new PDF page could not be started");
        page = card.page;
      }
      const QRectF box = card.box.adjusted(0.5, 0.5, -0.5, -0.5);
      painter.setPen(QPen(QColor::fromRgb(kQrCardBorder), qrsheet::border));
      painter.setBrush(Qt::white);
      painter.drawRoundedRect(box, qrsheet::radius, qrsheet::radius);
      // The card's logical pixels onto its picture's box, as its picture would be drawn there.
      painter.save();
      painter.translate(card.picture.topLeft());
      // The scale maps the card's logical size onto its box. Example: a 420-wide card in a
      // 210-point box is drawn at 0.5.
      painter.scale(card.picture.width() / (sizes[i].width() / 2),
                    card.picture.height() / (sizes[i].height() / 2));
      laid[size_t(i)].paint(painter);
      painter.restore();
    }
    if (!painter.end()) throw std::runtime_error("The PDF could not be written");
  }
  return pdf;
}

QCoro::Task<QByteArray> buildQrCardsPdf(QList<QrCardText> cards, QString documentName) {
  // The error travels as a value: the future would wrap it in QUnhandledException.
  struct Built {
    QByteArray pdf;
    std::exception_ptr error;
  };
  // qrCardsPdf blocks on the background pool, so it runs on the separate sheet pool; running it on
  // the background pool could leave no thread for the codes it waits on.
  QFuture<Built> future = QtConcurrent::run(
      &qrSheetPool(), [cards = std::move(cards), documentName = std::move(documentName)] {
        lowerThreadPriority();
        try {
          return Built{qrCardsPdf(cards, documentName), nullptr};
        } catch (...) {
          return Built{QByteArray(), std::current_exception()};
        }
      });
  const Built built = co_await future;
  // A failure is rethrown here, on the awaiting side, with its original type.
  if (built.error) std::rethrow_exception(built.error);
  co_return built.pdf;
}

QCoro::Task<> printQrCards(QWidget *context, QList<QrCardText> cards, QString documentName) {
  QPointer<QWidget> owner(context);
  const bool owned = context != nullptr;
  // The warm-up starts before the PDF is built, so both run at the same time.
  QFuture<bool> warm = runPrintCall<bool>(&warmQrPrintDialog);
  QByteArray pdf = co_await buildQrCardsPdf(std::move(cards), documentName);
  // The dialog loads the same parts: it waits for them (a hung print system only delays it).
  (void)co_await awaitPrintCall(warm, printCallLimits().listing);
  // A null context never counts as closed, so it still prints; only a context that existed and is
  // gone stops the print.
  if (owned && !owner) { // its page closed: nothing is printed
    releaseQrBytes(std::move(pdf));
    co_return;
  }
  try {
    co_await printPdfDocument(owner.data(), pdf, documentName);
  } catch (...) {
    // The bytes are handed off before the error propagates, as on the normal path below.
    releaseQrBytes(std::move(pdf));
    throw;
  }
  releaseQrBytes(std::move(pdf));
}

} // namespace kordal

#include "moc_table_qr_sheet.cpp"
