#pragma once
// The form field for one image: a preview, a pick button that uploads the chosen file at once to
// a media collection of the tenant ("category-images", "menu-item-images", "branding",
// "storefront", "gallery"), and "Remove". The field saves nothing else: its owner reads the value
// (or listens to changed) and puts the media id into its own payload.
//
// Use from a form:
//   auto *image = new MenuImageField(state, QStringLiteral("category-images"),
//                                    MenuImageValue::fromRow(row), std::nullopt, parent);
//   ...in the save coroutine, before building the payload:
//   const MenuImageValue picture = co_await image->settled(); // waits for a running upload
//
// settled() may be awaited after the field is gone (a sheet dismissed while saving): the task
// keeps what it needs and ends with the upload's outcome. An upload that ends after its field
// was destroyed reports nothing else.

#include "core/json.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace kordal {

class AppState;
class Spinner;

// One image as a form holds it. MenuImageValue() stands for no image.
struct MenuImageValue {
  std::optional<qint64> imageId;   // the media id of the stored image
  std::optional<QString> url;      // the stored image's URL or storage path, as the API gave it
  std::optional<QByteArray> bytes; // the chosen file's content, for a local preview

  // True when it has bytes or a url.
  bool hasImage() const { return bytes.has_value() || url.has_value(); }
  // The value of an existing row: "imageId" (rowImageId) and the text of "image" (rowText),
  // without bytes.
  static MenuImageValue fromRow(const Json &row);

  bool operator==(const MenuImageValue &other) const = default;
};

// Files up to this size are uploaded (5 MiB; exactly this many bytes is accepted).
inline constexpr qint64 kMenuImageMaxBytes = 5'242'880;
// The lower-cased extensions the field accepts.
bool isMenuImageExtension(const QString &fileName);

class MenuImageField : public QWidget {
  Q_OBJECT
public:
  // label: a caption shown above the field when given.
  MenuImageField(AppState &appState, QString collection, MenuImageValue value = {},
                 std::optional<QString> label = std::nullopt, QWidget *parent = nullptr);
  ~MenuImageField() override;

  const MenuImageValue &value() const { return _value; }
  // Replaces the value the field shows (no changed signal).
  void setValue(MenuImageValue value);
  const QString &collection() const { return _collection; }

  // True from the moment a file is accepted until its upload ended.
  bool uploading() const;
  // The value once no upload runs: at once when idle, else when the running upload ended (the
  // uploaded value, or the previous id and URL after a failure). Never throws.
  QCoro::Task<MenuImageValue> settled() const;

  // The choose-and-upload flow the pick button runs: picker, extension and size checks, the
  // preview, the upload, the message bars.
  QCoro::Task<> pick();

Q_SIGNALS:
  // Every new value: the empty one on "Remove", the preview as soon as a file is accepted, the
  // uploaded value, the value without bytes after a failed upload. The field shows it already.
  void changed(const kordal::MenuImageValue &value);
  // An upload ended (after changed for its outcome).
  void uploadEnded(bool succeeded);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  struct Upload;
  void _apply(MenuImageValue value);
  void _refresh();
  void _setUploading(bool on);

  AppState &_state;
  QString _collection;
  MenuImageValue _value;
  std::shared_ptr<Upload> _upload;
  QWidget *_previewSlot = nullptr;
  QWidget *_preview = nullptr;
  QPushButton *_pickButton = nullptr;
  QPushButton *_remove = nullptr;
  Spinner *_spinner = nullptr;
};

} // namespace kordal
