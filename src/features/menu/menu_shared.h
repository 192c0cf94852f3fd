#pragma once
// The display pieces that several menu screens share (a row's thumbnail, the preset chips) and
// the one-line outcome of a bulk create.

#include "core/json.h"
#include "features/menu/model/menu_bulk.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace kordal {

class AppState;
class FlowLayout;
class NetworkImageCache;

// The thumbnail of a row's "image" in a square of the given logical size: the picture decoded at
// the device's pixel size when the address resolves and loads, else an image-outline placeholder.
// Rounded corners of 10, a hairline outline, a muted background.
class MenuThumb : public QWidget {
  Q_OBJECT
public:
  MenuThumb(const Json &image, int size, QWidget *parent = nullptr);

  // The address the picture is loaded from; none for a blank image.
  const std::optional<QString> &url() const { return _url; }
  // Whether the placeholder is drawn (no address, still loading, or the load failed).
  bool showsPlaceholder() const;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QSize _pixelSize() const;

  std::optional<QString> _url;
  int _size;
  QPointer<NetworkImageCache> _images;
};

// Tappable suggestion chips in a wrap; tapping one calls onSelected with its label. Each chip's
// key is "preset-<label>". With no labels the piece takes no space.
class PresetChips : public QWidget {
  Q_OBJECT
public:
  PresetChips(QStringList labels, std::function<void(const QString &)> onSelected,
              QWidget *parent = nullptr);
  // Replaces the chips.
  void setLabels(const QStringList &labels);
  const QStringList &labels() const { return _labels; }
  // Keeps the most room the chips have taken, so fewer chips move nothing below them.
  void setKeepRoom(bool keep);

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  FlowLayout *_flow = nullptr;
  QStringList _labels;
  bool _keepRoom = false;
  int _room = 0;
  std::function<void(const QString &)> _onSelected;
};

// "<n> created", "<n> failed", "<n> skipped: " with the first three entries, the stop message,
// else the first error when rows failed; joined with "  ·  "; "Nothing was created." when none.
QString bulkSummary(const AppState &appState, const BulkResult &result);
// bulkSummary in a message bar of the screen's window for 6 seconds.
inline constexpr int kBulkResultDisplayMs = 6000;
void showBulkResult(QWidget *screen, const AppState &appState, const BulkResult &result);

} // namespace kordal
