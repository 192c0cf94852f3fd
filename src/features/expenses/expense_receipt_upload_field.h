#pragma once
// The receipt control of the expense form: one image or PDF, checked, uploaded at once to the
// tenant's media store (collection "expense-receipts"), and the stored path handed to the form.
// It shows the receipt already stored on an expense and lets the user replace or remove it;
// removing only clears the path in the form (nothing is deleted on the server).

#include "core/operation_key.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace kordal {

class AppState;
class KitLabel;
class Spinner;

// The 112 × 112 preview: the picked bytes, the stored picture (an http(s) address through the
// shared image cache, a "data:" address decoded here), or the file tile with the name.
class ReceiptThumbnail : public QWidget {
  Q_OBJECT
public:
  static constexpr int side = 112;

  explicit ReceiptThumbnail(QWidget *parent = nullptr);
  void setInputs(bool showsPicture, std::optional<QByteArray> localBytes,
                 std::optional<QString> url, bool uploading, QString fileName);

  // A picture is drawn (or is on its way); false when the file tile is.
  bool drawsPicture() const;
  const QString &fileName() const { return _fileName; }
  const std::optional<QString> &url() const { return _url; }
  QSize decodeSize() const;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QImage _picture() const;

  bool _showsPicture = false;
  std::optional<QByteArray> _localBytes;
  QImage _localImage;
  QImage _dataImage;
  std::optional<QString> _url;
  bool _uploading = false;
  QString _fileName;
  Spinner *_spinner = nullptr;
};

class ReceiptUploadField : public QWidget {
  Q_OBJECT
public:
  // Gets the stored path of an upload, or none after Remove; never on a failure.
  using OnChanged = std::function<void(const std::optional<QString> &path)>;

  ReceiptUploadField(AppState &appState, std::optional<QString> value, OnChanged onChanged,
                     QString label, QWidget *parent = nullptr);

  const std::optional<QString> &value() const { return _value; }
  // The stored path the form holds now.
  void setValue(std::optional<QString> value);
  bool uploading() const { return _uploading; }
  // The stored path once no upload runs: at once when idle, else when the running upload ended
  // (the uploaded path, or the earlier one after a failure). May be awaited after the field is
  // gone; never throws.
  QCoro::Task<std::optional<QString>> settled() const;
  ReceiptThumbnail *thumbnail() const { return _thumbnail; }

  // Chooses, checks and uploads a file.
  QCoro::Task<> _pick();
  // Forgets the receipt.
  void _clear();

Q_SIGNALS:
  // A pick ended (refused, failed or uploaded), after its message.
  void pickEnded();

private:
  struct Upload;
  void _redraw();
  void _setUploading(bool on);

  AppState &_state;
  std::shared_ptr<Upload> _upload;
  std::optional<QString> _value;
  OnChanged _onChanged;
  bool _uploading = false;
  OperationKey _uploadKey; // every attempt of one file until it is stored
  std::optional<QByteArray> _localBytes;
  std::optional<QString> _localName;
  bool _localImage = false;

  QWidget *_receiptRow = nullptr;
  ReceiptThumbnail *_thumbnail = nullptr;
  QPushButton *_change = nullptr;
  QPushButton *_remove = nullptr;
  QPushButton *_attach = nullptr;
  QLabel *_attachIcon = nullptr;
  Spinner *_attachSpinner = nullptr;
  KitLabel *_attachTitle = nullptr;
};

} // namespace kordal
