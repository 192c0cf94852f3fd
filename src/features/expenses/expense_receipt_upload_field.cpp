/*
 * Implements the receipt control of the expense form. ReceiptUploadField builds two views up
 * front, a receipt row (thumbnail with Change and Remove) and an attach button, and _redraw shows
 * one of them depending on whether a file was picked or a non-empty path is stored. _pick runs as
 * a detached coroutine: it asks for a file, derives a content type from the extension, checks the
 * size, reads the bytes, marks the shared Upload as running, posts a multipart form and stores the
 * returned path. The Upload is held through a shared_ptr, so settled() waiters are released even
 * if the field is destroyed mid-upload. ReceiptThumbnail paints picked bytes, a decoded "data:"
 * picture, a cached web image or an icon tile with the name.
 */
#include "features/expenses/expense_receipt_upload_field.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "data/api_client.h"
#include "data/export_files.h"
#include "features/expenses/expenses_texts.h"
#include "features/expenses/model/expenses_form.h"
#include "ui/ui_button_text.h"
#include "ui/ui_completion.h"
#include "ui/ui_error_text.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_network_image.h"
#include "ui/ui_spinner.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextLayout>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kordal {

namespace {

// Pixel sizes for the thumbnail's corner radius, the tile icon, the name font, both spinners and
// the attach badge.
constexpr qreal kReceiptThumbRadius = 14;
constexpr int kReceiptDocIcon = 28;
constexpr double kReceiptNamePixels = 10;
constexpr int kReceiptSpinnerSide = 20;
constexpr int kReceiptBadgeSide = 40;

// The picture of a "data:" address (base64 or percent-encoded); null when it has none.
QImage receiptDataImage(const QString &url) {
  // Example: "data:image/png;base64,<payload>" gives meta "image/png;base64" (from index 5 up to
  // the comma), and its payload is base64-decoded; without the ";base64" suffix the payload is
  // percent-decoded instead. QImage::fromData yields a null image when the bytes are not a
  // readable picture.
  if (!url.startsWith(QLatin1String("data:"))) return {};
  const qsizetype comma = url.indexOf(u',');
  if (comma < 0) return {};
  const QString meta = url.mid(5, comma - 5);
  const QByteArray payload = url.mid(comma + 1).toLatin1();
  const QByteArray bytes = meta.endsWith(QLatin1String(";base64"))
                               ? QByteArray::fromBase64(payload)
                               : QByteArray::fromPercentEncoding(payload);
  return QImage::fromData(bytes);
}

// Only http and https count, compared in lower case; a relative path has an empty scheme and gives
// false, which keeps the thumbnail away from the network cache.
bool receiptWebAddress(const QString &url) {
  const QString scheme = QUrl(url).scheme().toLower();
  return scheme == u"http" || scheme == u"https";
}

// The name on at most two lines, the second cut with "…".
QStringList receiptNameLines(const QString &text, const QFont &font, int width) {
  // The first line is laid out at the width; on the second pass everything from that line's start
  // is elided to one line, and the loop stops. Example: a name needing three lines gives the first
  // line's text plus a second line ending in "…".
  QStringList lines;
  QTextLayout layout(text, font);
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    if (lines.size() == 1) {
      lines << QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
      break;
    }
    // trimmed() drops the space a word wrap leaves at the line's end.
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

// The message of an answer without a stored path.
QString receiptAnswerMessage(const Json &answer) {
  // A non-empty string "message" wins; otherwise a string answer is used as is, and any other JSON
  // is dumped as text.
  const Json &message = jsonAt(answer, "message");
  if (message.is_string() && !message.get<std::string>().empty()) return jsonText(message);
  return answer.is_string() ? jsonText(answer) : QString::fromStdString(dumpJson(answer));
}

// Posts the bytes as a multipart form to /api/tenant/media in the "expense-receipts" collection
// and passes the caller's OperationKey through to sendMutation. The arguments are taken by value
// so they live in the coroutine frame across the await.
QCoro::Task<Json> uploadExpenseReceipt(AppState &state, QByteArray bytes, QString fileName,
                                       QString contentType, OperationKey key) {
  MultipartForm form;
  form.fileBytes = std::move(bytes);
  form.fileName = std::move(fileName);
  form.contentType = std::move(contentType);
  form.fields << qMakePair(QStringLiteral("collection"), QStringLiteral("expense-receipts"));
  Json answer = co_await state.sendMutation(QStringLiteral("/api/tenant/media"), std::move(form),
                                            QStringLiteral("POST"), key);
  co_return answer;
}

// Wraps a value that is already known in a task, so settled() has one return type whether or not
// it waits.
QCoro::Task<std::optional<QString>> receiptReady(std::optional<QString> value) { co_return value; }

// The attach area: a button as tall as the badge and the two lines it holds need.
class ReceiptAttachButton final : public QPushButton {
public:
  using QPushButton::QPushButton;
  // Raises the button's own height to what its inner layout asks for, so the badge and the two
  // text lines are not clipped; without a layout the plain hint stands.
  QSize sizeHint() const override {
    const QSize own = QPushButton::sizeHint();
    return layout() ? QSize(own.width(), std::max(own.height(), layout()->sizeHint().height()))
                    : own;
  }
};

} // namespace

// Shared by the field, its running pick and every settled() waiting for it.
struct ReceiptUploadField::Upload {
  // Set before the network call and cleared by finish(); settled() reads it to choose between
  // answering at once and waiting.
  bool running = false;
  // One completion for each settled() call made while an upload runs; all of them get the same
  // value.
  QList<Completion<std::optional<QString>>> waiters;

  void finish(const std::optional<QString> &value) {
    running = false;
    // running is cleared first and the list is swapped out before any waiter is settled, so
    // resumed waiters see an idle upload, and the loop never walks a list that is being changed.
    for (auto &waiter : std::exchange(waiters, {})) waiter.settle(value);
  }
};

// The spinner is centred: (112 - 20) / 2 = 46 on each axis. The cache signal repaints only when
// the finished address equals the current _url.
ReceiptThumbnail::ReceiptThumbnail(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("receipt-thumbnail"));
  setFixedSize(side, side);
  _spinner = new Spinner(kReceiptSpinnerSide, 2, this);
  _spinner->move((side - kReceiptSpinnerSide) / 2, (side - kReceiptSpinnerSide) / 2);
  _spinner->hide();
  connect(&NetworkImageCache::shared(), &NetworkImageCache::finished, this,
          [this](const QString &url, QSize) {
            if (_url && url == *_url) update();
          });
}

void ReceiptThumbnail::setInputs(bool showsPicture, std::optional<QByteArray> localBytes,
                                 std::optional<QString> url, bool uploading, QString fileName) {
  // The comparisons run before the members are overwritten, so bytes or an address are decoded
  // again only when they change, not on every _redraw.
  if (localBytes != _localBytes)
    _localImage = localBytes ? QImage::fromData(*localBytes) : QImage();
  if (url != _url) _dataImage = url ? receiptDataImage(*url) : QImage();
  _showsPicture = showsPicture;
  _localBytes = std::move(localBytes);
  _url = std::move(url);
  _uploading = uploading;
  _fileName = std::move(fileName);
  setToolTip(_fileName);
  _spinner->setVisible(uploading);
  update();
}

// Size in device pixels: at a ratio of 1.5 the side of 112 becomes lround(168.0) = 168, so cached
// images are decoded at screen resolution.
QSize ReceiptThumbnail::decodeSize() const {
  const int px = static_cast<int>(std::lround(side * devicePixelRatioF()));
  return QSize(px, px);
}

// Picked bytes take precedence over the address; a null result sends paintEvent to the network
// cache or the tile.
QImage ReceiptThumbnail::_picture() const {
  if (!_showsPicture) return {};
  if (_localBytes) return _localImage;
  return _dataImage;
}

// Follows paintEvent's choices without painting. A web address counts as a picture unless the
// cache already reports it failed, so an address that has not been requested yet, or is still
// loading, gives true.
bool ReceiptThumbnail::drawsPicture() const {
  if (!_showsPicture) return false;
  if (_localBytes) return !_localImage.isNull();
  if (!_url) return false;
  if (_url->startsWith(QLatin1String("data:"))) return !_dataImage.isNull();
  if (!receiptWebAddress(*_url)) return false;
  const auto known = NetworkImageCache::shared().peek(*_url, decodeSize());
  return !(known && known->status == NetworkImageCache::Status::failed);
}

void ReceiptThumbnail::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath shape;
  // Inset by half a pixel so the 1-pixel border stroked at the end lies inside the widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  shape.addRoundedRect(box, kReceiptThumbRadius, kReceiptThumbRadius);
  p.fillPath(shape, themeColor(ColorRole::pageBackground));
  p.save();
  p.setClipPath(shape);
  bool drawn = false;
  // Scales the source to cover the square with its aspect ratio kept, and the clip crops the
  // overflow. Example: a 200×100 image gives scale max(112/200, 112/100) = 1.12, a size of
  // 224×112, placed at x = -56, y = 0.
  const auto cover = [&](const QSizeF &source, const auto &draw) {
    const double scale = std::max(width() / source.width(), height() / source.height());
    const QSizeF size = source * scale;
    draw(QRectF((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                size.height()));
    drawn = true;
  };
  const QImage local = _picture();
  if (!local.isNull()) {
    cover(QSizeF(local.size()), [&](const QRectF &target) { p.drawImage(target, local); });
  } else if (_showsPicture && !_localBytes && _url && receiptWebAddress(*_url)) {
    const NetworkImageCache::Lookup look = NetworkImageCache::shared().request(*_url, decodeSize());
    if (look.status == NetworkImageCache::Status::ready && !look.pixmap.isNull()) {
      cover(look.pixmap.deviceIndependentSize(), [&](const QRectF &target) {
        p.drawPixmap(target, look.pixmap, QRectF(QPointF(0, 0), look.pixmap.size()));
      });
    } else if (look.status == NetworkImageCache::Status::loading) {
      drawn = true; // the picture is on its way
    }
  }
  // File tile: the icon over at most two name lines, centred as one block whose height is 28 +
  // Spacing::xs + lines × lineSpacing.
  if (!drawn) {
    const QColor muted = QColor::fromRgba(kSecondaryTextGrey);
    QFont font = this->font();
    font.setPixelSize(static_cast<int>(std::lround(kReceiptNamePixels)));
    const QFontMetrics metrics(font);
    const int textWidth = width() - 2 * Spacing::sm;
    const QStringList lines = receiptNameLines(_fileName, font, textWidth);
    const int textHeight = static_cast<int>(lines.size()) * metrics.lineSpacing();
    const int total = kReceiptDocIcon + Spacing::xs + textHeight;
    int y = (height() - total) / 2;
    paintKitIcon(p, KitIcon::receiptLong,
                 QRectF((width() - kReceiptDocIcon) / 2.0, y, kReceiptDocIcon, kReceiptDocIcon),
                 muted);
    y += kReceiptDocIcon + Spacing::xs;
    p.setFont(font);
    p.setPen(muted);
    for (const QString &line : lines) {
      p.drawText(QRect(Spacing::sm, y, textWidth, metrics.lineSpacing()), Qt::AlignCenter, line);
      y += metrics.lineSpacing();
    }
  }
  // While uploading, a 60 % opaque surface colour veils whatever was drawn; the spinner child
  // paints over it.
  if (_uploading) {
    QColor veil = themeColor(ColorRole::surface);
    veil.setAlphaF(0.6f);
    p.fillRect(rect(), veil);
  }
  // The border is drawn after restore() so the rounded clip does not cut it.
  p.restore();
  p.setPen(QPen(themeColor(ColorRole::divider), 1));
  p.drawPath(shape);
}

// The Upload is created here, so settled() works before any pick; _redraw at the end picks which
// of the two views is visible.
ReceiptUploadField::ReceiptUploadField(AppState &appState, std::optional<QString> value,
                                       OnChanged onChanged, QString label, QWidget *parent)
    : QWidget(parent), _state(appState), _upload(std::make_shared<Upload>()),
      _value(std::move(value)), _onChanged(std::move(onChanged)) {
  setObjectName(QStringLiteral("receipt-field"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::sm);
  auto *caption = new KitLabel(label, TextRole::body, this);
  caption->setObjectName(QStringLiteral("receipt-label"));
  setKitFont(caption, 13, 600);
  column->addWidget(caption);

  _receiptRow = new QWidget(this);
  auto *row = new QHBoxLayout(_receiptRow);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Spacing::md);
  _thumbnail = new ReceiptThumbnail(_receiptRow);
  row->addWidget(_thumbnail, 0, Qt::AlignTop);
  auto *buttons = new QVBoxLayout;
  buttons->setSpacing(Spacing::sm);
  _change = new QPushButton(kitIcon(KitIcon::cloudUpload, ColorRole::primary),
                            buttonText(_state.bilingual(ExpensesText::changeReceipt)), _receiptRow);
  _change->setObjectName(QStringLiteral("receipt-change"));
  setButtonKind(_change, ButtonKind::outlined);
  _remove = new QPushButton(kitIcon(KitIcon::close, ColorRole::error),
                            buttonText(_state.bilingual(ExpensesText::remove)), _receiptRow);
  _remove->setObjectName(QStringLiteral("receipt-remove"));
  setButtonKind(_remove, ButtonKind::text);
  setInk(_remove, ColorRole::error);
  buttons->addWidget(_change, 0, Qt::AlignLeft);
  buttons->addWidget(_remove, 0, Qt::AlignLeft);
  buttons->addStretch(1);
  row->addLayout(buttons);
  row->addStretch(1);
  column->addWidget(_receiptRow);

  _attach = new ReceiptAttachButton(this);
  _attach->setObjectName(QStringLiteral("receipt-attach"));
  setButtonKind(_attach, ButtonKind::outlined);
  // The attach button holds its own layout of badge and texts, which is what ReceiptAttachButton
  // sizes to.
  auto *area = new QHBoxLayout(_attach);
  area->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  area->setSpacing(Spacing::md);
  auto *badge = new QWidget(_attach);
  badge->setFixedSize(kReceiptBadgeSide, kReceiptBadgeSide);
  _attachIcon = new QLabel(badge);
  _attachIcon->setPixmap(
      kitIconPixmap(KitIcon::attach, themeColor(ColorRole::primary), 22, devicePixelRatioF()));
  _attachIcon->setGeometry(0, 0, kReceiptBadgeSide, kReceiptBadgeSide);
  _attachIcon->setAlignment(Qt::AlignCenter);
  _attachSpinner = new Spinner(kReceiptSpinnerSide, 2, badge);
  // (40 - 20) / 2 = 10 centres the spinner where the icon sits in the badge.
  _attachSpinner->move((kReceiptBadgeSide - kReceiptSpinnerSide) / 2,
                       (kReceiptBadgeSide - kReceiptSpinnerSide) / 2);
  _attachSpinner->hide();
  area->addWidget(badge);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xs);
  _attachTitle = new KitLabel(QString(), TextRole::body, _attach);
  _attachTitle->setObjectName(QStringLiteral("receipt-attach-title"));
  setKitFont(_attachTitle, TextSize::bodyMedium, 700);
  auto *note =
      new KitLabel(_state.bilingual(ExpensesText::receiptNote), TextRole::caption, _attach);
  note->setObjectName(QStringLiteral("receipt-attach-note"));
  setInk(note, ColorRole::secondaryText);
  texts->addWidget(_attachTitle);
  texts->addWidget(note);
  area->addLayout(texts, 1);
  column->addWidget(_attach);

  // Attach and Change start the same pick detached; _pick returns at once while an upload is
  // running.
  connect(_attach, &QPushButton::clicked, this,
          [this] { fireAndForget(_pick(), QStringLiteral("Receipt pick")); });
  connect(_change, &QPushButton::clicked, this,
          [this] { fireAndForget(_pick(), QStringLiteral("Receipt pick")); });
  connect(_remove, &QPushButton::clicked, this, [this] { _clear(); });
  _redraw();
}

// When idle, the current value is returned at once; otherwise a completion is queued on the shared
// Upload and settled by finish().
QCoro::Task<std::optional<QString>> ReceiptUploadField::settled() const {
  if (!_upload->running) return receiptReady(_value);
  Completion<std::optional<QString>> waiter;
  _upload->waiters << waiter;
  return waiter.wait();
}

// Replaces the stored path and redraws; onChanged is not called.
void ReceiptUploadField::setValue(std::optional<QString> value) {
  _value = std::move(value);
  _redraw();
}

void ReceiptUploadField::_setUploading(bool on) {
  _uploading = on;
  _redraw();
}

void ReceiptUploadField::_redraw() {
  // An empty string counts as no receipt. A PDF pick keeps no local bytes, so while it uploads
  // with no earlier path, the attach button with its spinner stays visible.
  const bool has = _localBytes.has_value() || (_value && !_value->isEmpty());
  _receiptRow->setVisible(has);
  _attach->setVisible(!has);
  _change->setEnabled(!_uploading);
  _remove->setEnabled(!_uploading);
  setEnabledOrDimmed(_attach, !_uploading, 0.6);
  _attachIcon->setVisible(!_uploading);
  _attachSpinner->setVisible(_uploading);
  _attachTitle->setText(
      _state.bilingual(_uploading ? ExpensesText::uploading : ExpensesText::attachReceipt));

  // A stored SVG is shown as its file tile, as a freshly picked one is; a "data:" picture is
  // decoded here.
  const bool storedPicture =
      _value &&
      ((isImagePath(_value) &&
        !_value->section(u'?', 0, 0).endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) ||
       _value->startsWith(QLatin1String("data:image/")));
  // For a picked file, _localImage decides. For a stored one, the query is cut before the suffix
  // test, so "…/r.svg?v=2" is shown as a tile.
  const bool picture = _localBytes ? _localImage : storedPicture;
  // Name order: the picked file's name, then the last path segment of the value ("receipts/a.pdf"
  // gives "a.pdf"), then "PDF" when both are empty.
  QString name;
  if (_localName)
    name = *_localName;
  else if (_value && !_value->isEmpty())
    name = _value->section(u'/', -1);
  if (name.isEmpty()) name = QStringLiteral("PDF");
  // The thumbnail receives the value passed through resolveMediaUrl with the API origin, not the
  // raw stored value.
  const std::optional<QString> url =
      _value ? resolveMediaUrl(*_value, _state.api().origin()) : std::nullopt;
  _thumbnail->setInputs(picture, _localBytes, url, _uploading, name);
}

void ReceiptUploadField::_clear() {
  _localBytes.reset();
  _localName.reset();
  // Clears picked and stored state alike and reports nullopt through onChanged; Remove is disabled
  // while an upload runs.
  _localImage = false;
  _value.reset();
  _redraw();
  if (_onChanged) _onChanged(std::nullopt);
}

QCoro::Task<> ReceiptUploadField::_pick() {
  // A second pick while an upload runs is ignored.
  if (_uploading) co_return;
  // self catches destruction across each await; the messenger and the state pointer are copied out
  // so messages and texts stay reachable afterwards.
  QPointer<ReceiptUploadField> self(this);
  const Messenger messenger = messengerOf(this);
  AppState *state = &_state;
  std::optional<QString> path;
  try {
    path = co_await pickFileToOpen(this, state->bilingual(ExpensesText::attachReceipt),
                                   receiptExtensions());
  } catch (...) {
    if (self) showSnackOn(messenger, errorText(std::current_exception()));
    co_return;
  }
  // A cancelled dialog, a destroyed field or an upload that began meanwhile all end here without a
  // message.
  if (!self || !path || _uploading) co_return;

  const QFileInfo info(*path);
  const QString fileName = info.fileName();
  // The text after the last dot picks the content type: "scan.JPG" passes "JPG", and a name
  // without a dot passes nullopt. An unknown type is refused before anything is read.
  const qsizetype dot = fileName.lastIndexOf(u'.');
  const std::optional<QString> contentType =
      receiptContentType(dot < 0 ? std::nullopt : std::optional<QString>(fileName.mid(dot + 1)));
  if (!contentType) {
    showSnackOn(messenger, state->bilingual(ExpensesText::chooseReceiptFile));
    Q_EMIT pickEnded();
    co_return;
  }
  // A quick check against the limit from the file's info; a missing file counts as 0 bytes here.
  // The read itself also gets the limit and can throw PickedFileTooLarge.
  const qint64 length = info.exists() ? info.size() : 0;
  if (length > kReceiptMaxBytes) {
    showSnackOn(messenger, state->bilingual(ExpensesText::receiptTooLarge));
    Q_EMIT pickEnded();
    co_return;
  }
  QByteArray bytes;
  QString readFailure;
  bool tooLarge = false;
  try {
    bytes = co_await readPickedFileBytes(*path, kReceiptMaxBytes);
  } catch (const PickedFileTooLarge &) {
    tooLarge = true;
  } catch (...) {
    readFailure = errorText(std::current_exception());
  }
  if (!self) co_return;
  if (tooLarge || !readFailure.isNull()) {
    showSnackOn(messenger,
                tooLarge ? state->bilingual(ExpensesText::receiptTooLarge) : readFailure);
    Q_EMIT pickEnded();
    co_return;
  }
  if (_uploading) co_return;

  // Only types that show a picture keep their bytes for the thumbnail; other types keep just the
  // name.
  const bool picture = receiptTypeShowsPicture(*contentType);
  _localBytes = picture ? std::optional<QByteArray>(bytes) : std::nullopt;
  _localName = fileName;
  _localImage = picture;
  // The shared Upload and the earlier value are held locally, so the end of the upload can settle
  // the waiters with them even when the field is gone.
  const std::shared_ptr<Upload> upload = _upload;
  const std::optional<QString> before = _value;
  upload->running = true;
  _setUploading(true);

  QString storedPath;
  QString failure;
  // settle() is called on this copy only after a non-empty path arrives.
  OperationKey key = _uploadKey;
  try {
    const Json answer = co_await uploadExpenseReceipt(*state, bytes, fileName, *contentType, key);
    const Json &filePath = jsonAt(answer, "filePath");
    // The path comes from "filePath", else from "url"; if both are missing or empty, the answer's
    // message, prefixed with "Exception: ", becomes the failure.
    storedPath = filePath.is_null() ? QString() : jsonText(filePath);
    if (storedPath.isEmpty()) {
      const Json &url = jsonAt(answer, "url");
      storedPath = url.is_null() ? QString() : jsonText(url);
    }
    if (storedPath.isEmpty())
      throw std::runtime_error(
          QString(QStringLiteral("Exception: ") + receiptAnswerMessage(answer)).toStdString());
    key.settle();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self) {
    // The field went meanwhile: only a save waiting for it hears the outcome.
    upload->finish(failure.isNull() ? std::optional<QString>(storedPath) : before);
    co_return;
  }
  if (failure.isNull()) {
    _value = storedPath;
    // onChanged may destroy this field, hence the second check; then the waiters still get the new
    // path and no message is shown.
    if (_onChanged) _onChanged(storedPath);
    if (!self) {
      upload->finish(storedPath);
      co_return;
    }
    showSnackOn(messenger, state->bilingual(ExpensesText::receiptUploaded));
  } else {
    // On failure the picked preview is dropped, and _value, untouched during the upload, keeps the
    // earlier path that the waiters receive.
    _localBytes.reset();
    _localName.reset();
    _localImage = false;
    showSnackOn(messenger, errorSnackText(*state, failure));
  }
  // Waiters are settled before _setUploading(false) redraws and before pickEnded is emitted.
  upload->finish(_value);
  _setUploading(false);
  Q_EMIT pickEnded();
}

} // namespace kordal

#include "moc_expense_receipt_upload_field.cpp"
