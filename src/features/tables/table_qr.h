#pragma once
// Table QR codes: the ordering link with the built-in storefront domain, the dark-module
// rectangles of a code, the on-screen view, and the printable card picture.

#include "core/json.h"
#include "features/tables/model/table_qr_model.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;
#include <qcorotask.h>

#include <functional>
#include <memory>

namespace kordal {

// tableOrderingUrl under AppConfig::current().storefrontDomain.
QString tableOrderingUrl(const QString &subdomain, const Json &row);

// One rectangle per horizontal run of dark modules of the level-L code of the data, fitted to
// a side × side square (no quiet zone); rows top to bottom, runs left to right. Empty when the
// data cannot be encoded.
QList<QRectF> qrModuleRects(const QString &data, double side);

// What one card shows.
struct QrCardText {
  QString title;
  QString caption;
  QString link;
};

// A card's QR code, made on any thread (the render hook runs there first). Throws
// std::runtime_error when the link cannot be encoded.
struct QrCardCode {
  QrCardText text;
  QList<QRectF> modules; // qrModuleRects of the link at the code's side
};
QrCardCode makeQrCardCode(QrCardText text);

// A card laid out for painting on the thread that made it: 420 logical pixels wide.
class QrCardLayout {
public:
  static constexpr double width = 420;
  explicit QrCardLayout(const QrCardCode &code);
  ~QrCardLayout();
  QrCardLayout(QrCardLayout &&) noexcept;
  QrCardLayout &operator=(QrCardLayout &&) noexcept;
  // H of the card (its picture is round(2 × H) pixels high).
  double height() const { return _height; }
  // The white card with its top-left corner at the painter's origin, in logical pixels; text
  // stays text on a PDF painter.
  void paint(QPainter &painter) const;

private:
  struct Parts;
  std::unique_ptr<Parts> _parts;
  double _height = 0;
};

// The card picture: 840 pixels wide, round(2 × H) high, drawn at pixel ratio 2. Throws
// std::runtime_error when the link cannot be encoded.
QImage renderTableQrCardImage(const QString &title, const QString &caption, const QString &link);
// The card as PNG bytes. Throws std::runtime_error when it cannot be made.
QCoro::Task<QByteArray> renderTableQrCard(QString title, QString caption, QString link);

// Called with each card's link before the card is drawn, on the thread that draws it; a hook
// that throws fails that render (tests make a render fail there). None by default. Returns the
// hook it replaces.
using QrCardRenderHook = std::function<void(const QString &link)>;
QrCardRenderHook setQrCardRenderHookForTests(QrCardRenderHook hook);

// A 220 × 220 white square with the QR code of its data; the rectangles are recomputed only for
// new data or a new side.
class QrView : public QWidget {
  Q_OBJECT
public:
  explicit QrView(const QString &data, QWidget *parent = nullptr);
  QString data() const { return _data; }
  void setData(const QString &data);
  // How often the rectangles were computed (for tests).
  int layoutCount() const { return _layouts; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QString _data;
  double _side = -1;
  QList<QRectF> _rects;
  int _layouts = 0;
};

} // namespace kordal
