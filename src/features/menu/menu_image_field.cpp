/*
 * An image input for menu records: a square preview, a pick button that turns into an upload
 * spinner, a remove button and a hint. pick() runs the whole flow: file dialog, extension and size
 * checks, reading the bytes, showing them at once, uploading, then applying the server's id and
 * URL, or on failure restoring the earlier ones. The upload's state sits in a shared Upload, so
 * code saving a form can await settled() for the final value even if the field is destroyed
 * mid-upload. _refresh redraws the preview and buttons from _value and the upload flag after each
 * change.
 */
#include "features/menu/menu_image_field.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "data/export_files.h"
#include "features/menu/menu_shared.h"
#include "features/menu/menu_texts.h"
#include "features/menu/menu_writes.h"
#include "features/menu/model/menu_rows.h"
#include "ui/ui_button_text.h"
#include "ui/ui_completion.h"
#include "ui/ui_error_text.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_spinner.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace kordal {

namespace {

constexpr int kImagePreviewSide = 56;
constexpr qreal kImagePreviewRadius = 10;
constexpr int kImageRowGap = Spacing::md;
constexpr int kImageButtonGap = Spacing::sm;
constexpr int kImageSpinnerSide = 16;
constexpr int kImageSpinnerInset = 12;

// One list serves as the file dialog's filter and as the extension check after picking.
const QStringList &menuImageExtensions() {
  static const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("png"), QStringLiteral("webp"),
                                      QStringLiteral("gif"), QStringLiteral("bmp")};
  return extensions;
}

// The chosen bytes, cropped to fill the square, with rounded corners.
class MenuImageBytesPreview : public QWidget {
public:
  // Bytes that do not decode give a null image, which paints as the placeholder icon.
  MenuImageBytesPreview(const QByteArray &bytes, QWidget *parent)
      : QWidget(parent), _image(QImage::fromData(bytes)) {
    setFixedSize(kImagePreviewSide, kImagePreviewSide);
  }

protected:
  // The background is filled first so transparent images and the placeholder sit on the page
  // colour inside the rounded shape.
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kImagePreviewRadius, kImagePreviewRadius);
    p.fillPath(shape, themeColor(ColorRole::pageBackground));
    p.setClipPath(shape);
    if (_image.isNull()) {
      const double side = 0.45 * kImagePreviewSide;
      const QRectF icon((width() - side) / 2, (height() - side) / 2, side, side);
      paintKitIcon(p, KitIcon::imageOutline, icon, QColor::fromRgba(kSecondaryTextGrey));
      return;
    }
    const QSizeF source = _image.size();
    // The larger ratio makes the image cover the square: a 112×56 image in 56×56 scales by
    // max(0.5, 1) = 1 and is drawn at x = -28, so both sides are cropped.
    const double scale = std::max(width() / source.width(), height() / source.height());
    const QSizeF drawn = source * scale;
    const QRectF target((width() - drawn.width()) / 2, (height() - drawn.height()) / 2,
                        drawn.width(), drawn.height());
    p.drawImage(target, _image);
  }

private:
  QImage _image;
};

// Returns a finished task so settled() has one return type whether or not it must wait.
QCoro::Task<MenuImageValue> menuImageReady(MenuImageValue value) { co_return value; }

} // namespace

// Shared by the field, its running pick and every settled() waiting for it, so each may end
// before the others.
struct MenuImageField::Upload {
  bool running = false;
  QList<Completion<MenuImageValue>> waiters;

  void finish(const MenuImageValue &value) {
    running = false;
    // The list is emptied before any waiter is settled, so a waiter added while settling is not in
    // the loop being walked.
    for (Completion<MenuImageValue> &waiter : std::exchange(waiters, {})) waiter.settle(value);
  }
};

// A row gives only the stored id and URL; bytes exist only after a pick in this session.
MenuImageValue MenuImageValue::fromRow(const Json &row) {
  MenuImageValue value;
  value.imageId = rowImageId(row);
  value.url = rowText(row, "image");
  return value;
}

// Only the text after the last dot counts, in any case: "photo.JPG" passes, "menu.png.zip" and
// names without a dot do not.
bool isMenuImageExtension(const QString &fileName) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  if (dot < 0) return false;
  return menuImageExtensions().contains(fileName.mid(dot + 1).toLower());
}

MenuImageField::MenuImageField(AppState &appState, QString collection, MenuImageValue value,
                               std::optional<QString> label, QWidget *parent)
    : QWidget(parent), _state(appState), _collection(std::move(collection)),
      _value(std::move(value)), _upload(std::make_shared<Upload>()) {
  setObjectName(QStringLiteral("menu-image-field"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kImageButtonGap);
  if (label) {
    auto *caption = new KitLabel(*label, TextRole::body, this);
    caption->setObjectName(QStringLiteral("menu-image-label"));
    setKitFont(caption, TextSize::bodyMedium, 600);
    column->addWidget(caption);
  }

  auto *row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kImageRowGap);
  _previewSlot = new QWidget(this);
  _previewSlot->setFixedSize(kImagePreviewSide, kImagePreviewSide);
  row->addWidget(_previewSlot);

  _pickButton = new QPushButton(this);
  _pickButton->setObjectName(QStringLiteral("menu-image-pick"));
  setButtonKind(_pickButton, ButtonKind::outlined);
  // The spinner is a child of the pick button, drawn over the blank icon space while an upload
  // runs.
  _spinner = new Spinner(kImageSpinnerSide, 2, _pickButton);
  _spinner->hide();
  _remove = new QPushButton(buttonText(_state.bilingual(MenuText::remove)), this);
  _remove->setObjectName(QStringLiteral("menu-image-remove"));
  _remove->setIcon(kitIcon(KitIcon::close, ColorRole::primary));
  setButtonKind(_remove, ButtonKind::text);
  row->addWidget(_pickButton);
  row->addWidget(_remove);
  row->addStretch(1);
  column->addLayout(row);

  auto *hint = new KitLabel(_state.bilingual(MenuText::imageHint), TextRole::caption, this);
  hint->setObjectName(QStringLiteral("menu-image-hint"));
  setInk(hint, ColorRole::secondaryText);
  column->addWidget(hint);

  connect(_pickButton, &QPushButton::clicked, this,
          [this] { fireAndForget(pick(), QStringLiteral("Menu image pick")); });
  // Removal is ignored during an upload, besides the button being disabled.
  connect(_remove, &QPushButton::clicked, this, [this] {
    if (uploading()) return;
    _apply(MenuImageValue());
  });
  // The filter moves the spinner whenever the pick button is resized.
  _pickButton->installEventFilter(this);
  _refresh();
}

MenuImageField::~MenuImageField() = default;

bool MenuImageField::eventFilter(QObject *watched, QEvent *event) {
  if (watched == _pickButton && event->type() == QEvent::Resize)
    _spinner->move(kImageSpinnerInset, (_pickButton->height() - kImageSpinnerSide) / 2);
  return QWidget::eventFilter(watched, event);
}

void MenuImageField::setValue(MenuImageValue value) {
  // A change of the image id alone keeps the current preview; new bytes or a new URL make _refresh
  // build a fresh one.
  const bool previewChanged = value.bytes != _value.bytes || value.url != _value.url;
  _value = std::move(value);
  if (previewChanged) delete std::exchange(_preview, nullptr);
  _refresh();
}

bool MenuImageField::uploading() const { return _upload->running; }

QCoro::Task<MenuImageValue> MenuImageField::settled() const {
  // With no upload running, the current value is returned at once; otherwise the caller joins the
  // waiters that the upload's finish settles.
  if (!_upload->running) return menuImageReady(_value);
  Completion<MenuImageValue> waiter;
  _upload->waiters << waiter;
  return waiter.wait();
}

// Unlike setValue, this also emits changed, so it marks changes the user made.
void MenuImageField::_apply(MenuImageValue value) {
  setValue(value);
  Q_EMIT changed(_value);
}

void MenuImageField::_setUploading(bool on) {
  _upload->running = on;
  _refresh();
}

void MenuImageField::_refresh() {
  if (!_preview) {
    // Freshly picked bytes win over the URL, so the chosen file shows while its upload runs.
    if (_value.bytes)
      _preview = new MenuImageBytesPreview(*_value.bytes, _previewSlot);
    else
      _preview = new MenuThumb(_value.url ? Json(_value.url->toStdString()) : Json(),
                               kImagePreviewSide, _previewSlot);
    _preview->setObjectName(QStringLiteral("menu-image-preview"));
    _preview->show();
  }
  const bool busy = uploading();
  const bool has = _value.hasImage();
  if (busy) {
    _pickButton->setText(buttonText(_state.bilingual(MenuText::uploading)));
    // A transparent icon of the spinner's size keeps room for the spinner, so the text does not
    // jump when the state changes.
    QPixmap blank(kImageSpinnerSide, kImageSpinnerSide);
    blank.fill(Qt::transparent);
    _pickButton->setIcon(QIcon(blank));
  } else {
    _pickButton->setText(
        buttonText(_state.bilingual(has ? MenuText::changeImage : MenuText::selectImage)));
    _pickButton->setIcon(kitIcon(KitIcon::cloudUpload, ColorRole::primary));
  }
  _pickButton->setIconSize(QSize(kImageSpinnerSide, kImageSpinnerSide));
  _pickButton->setEnabled(!busy);
  _spinner->setVisible(busy);
  _spinner->move(kImageSpinnerInset, (_pickButton->height() - kImageSpinnerSide) / 2);
  _remove->setVisible(has);
  _remove->setEnabled(!busy);
}

QCoro::Task<> MenuImageField::pick() {
  if (uploading()) co_return;
  QPointer<MenuImageField> self(this);
  const Messenger messenger = messengerOf(this);
  AppState *state = &_state;
  const QString title = state->bilingual(MenuText::selectImage);
  const std::optional<QString> path = co_await pickFileToOpen(this, title, menuImageExtensions());
  // After the dialog the field may be gone, the pick cancelled, or another upload already started.
  if (!self || !path || uploading()) co_return;

  const QString fileName = QFileInfo(*path).fileName();
  if (!isMenuImageExtension(fileName)) {
    showSnackOn(messenger, state->bilingual(MenuText::chooseImageFile));
    co_return;
  }
  const QFileInfo info(*path);
  // A file that no longer exists counts as size 0 and passes; the read below then decides.
  const qint64 length = info.exists() ? info.size() : 0;
  if (length > kMenuImageMaxBytes) {
    showSnackOn(messenger, state->bilingual(MenuText::imageTooLarge));
    co_return;
  }
  QByteArray bytes;
  try {
    bytes = co_await readPickedFileBytes(*path, kMenuImageMaxBytes);
  } catch (...) {
    // A failed read ends the pick with no message and no change.
    co_return;
  }
  if (!self || uploading()) co_return;

  // The value before the pick is kept so a failed upload can fall back to its id and URL.
  const MenuImageValue before = _value;
  // The old id and URL stay, now with the chosen bytes as preview; changed listeners may destroy
  // the field, hence the check after.
  _apply(MenuImageValue{before.imageId, before.url, bytes});
  if (!self) co_return;
  // Copies that stay valid if the field is destroyed during the upload.
  const std::shared_ptr<Upload> upload = _upload;
  const QString collection = _collection;
  // From here on, settled() waits instead of answering at once.
  _setUploading(true);

  std::optional<Json> answer;
  QString failure;
  try {
    answer = co_await uploadMenuImage(*state, bytes, collection, fileName);
  } catch (...) {
    failure = errorText(std::current_exception());
  }

  MenuImageValue outcome;
  if (answer) {
    // The server's URL wins over its file path; with neither, the outcome has no URL.
    outcome.imageId = jsonInt(jsonAt(*answer, "id"));
    const Json &url = jsonAt(*answer, "url");
    const Json &filePath = jsonAt(*answer, "filePath");
    if (!url.is_null())
      outcome.url = jsonText(url);
    else if (!filePath.is_null())
      outcome.url = jsonText(filePath);
    outcome.bytes = bytes;
  } else {
    // The id and URL the field holds now: those from before the pick.
    const MenuImageValue &current = self ? _value : before;
    outcome = MenuImageValue{current.imageId, current.url, std::nullopt};
  }
  if (!self) {
    // The field closed meanwhile: only a save that waits for it hears the outcome.
    upload->finish(outcome);
    co_return;
  }
  // Listeners of changed may destroy the field, so it is checked again before the snack.
  _apply(outcome);
  if (!self) {
    upload->finish(outcome);
    co_return;
  }
  if (answer)
    showSnackOn(messenger, state->bilingual(MenuText::imageUploaded));
  else
    showSnackOn(messenger, errorSnackText(*state, failure));
  // Waiters get the value just applied, the same one the field now shows.
  upload->finish(_value);
  _refresh();
  Q_EMIT uploadEnded(answer.has_value());
}

} // namespace kordal

#include "moc_menu_image_field.cpp"
