#pragma once
// The samples of the kit gallery. A sample is a named function that builds one component (or a
// small arrangement of them) for an application state; the gallery renders each sample in the
// light and dark theme and in English and Bengali.
//
// To add samples, create tools/kit_gallery/gallery_samples_<part>.cpp with
//   const bool registered = kordal::registerGallerySample({.name = "...", .build = ...});

#include "app_state/app_state.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace kordal {

struct GallerySample {
  QString name = {};                               // file name stem: lower case and dashes
  std::function<QWidget *(AppState &)> build = {}; // the gallery takes ownership
  int windowWidth = 1280;                          // sets the window's size class
  int height = 0;                                  // 0: the sample's own height
  double textScale = 1.0;                          // the app's text scale while rendering
  bool motion = false;                             // render with animations allowed
  // Runs after the sample is shown and laid out, before the picture is taken.
  std::function<void(QWidget *)> afterShow = {};
};

// Adds a sample; returns true so a file can register at start-up. Names must be unique.
bool registerGallerySample(GallerySample sample);
// The samples in name order.
std::vector<GallerySample> gallerySamples();

} // namespace kordal
