#pragma once
// Small pieces of the support pages: the rounded card, badge tones, the image thumbnail and the
// multi-select image pick.

#include "features/support/model/support_model.h"
#include "ui/ui_theme.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace kordal {

class AppState;

// The kit's tone of a vocabulary tone (same names and order).
StatusTone supportTone(OrderTone tone);

// A rounded box in the surface colour with the divider colour as its edge, or filled with a
// colour at an opacity (and an edge at another) when tinted.
class SupportPanel : public QWidget {
  Q_OBJECT
public:
  explicit SupportPanel(int radius, QWidget *parent = nullptr);
  // Fill with the role at fillAlpha and an edge at edgeAlpha (0: none).
  void setTint(ColorRole role, double fillAlpha, double edgeAlpha);
  // Fill with the page background, no edge.
  void setMuted();

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  int _radius;
  enum class Look { card, tint, muted } _look = Look::card;
  ColorRole _tintRole = ColorRole::primary;
  double _fillAlpha = 0;
  double _edgeAlpha = 0;
};

// An attachment's picture, S × S with corners of 12, decoded at S × the pixel ratio; the name and
// size as tooltip; the image-not-supported icon when it cannot be loaded. onTap: none for no tap.
class SupportThumbnail : public QWidget {
  Q_OBJECT
public:
  SupportThumbnail(SupportAttachment attachment, int side, std::function<void()> onTap = {},
                   QWidget *parent = nullptr);
  const SupportAttachment &attachment() const { return _attachment; }
  QSize decodeSize() const;
  bool failed() const;

protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  SupportAttachment _attachment;
  int _side;
  std::function<void()> _onTap;
};

struct PickedSupportImage {
  QString path;
  QString name; // the base name
};
// The platform's multi-select picker limited to jpg, jpeg, png, webp, gif and bmp.
QCoro::Task<QList<PickedSupportImage>> pickSupportImages(QWidget *context, QString title);

} // namespace kordal
