/*
 * Keeps the registered gallery samples in a function-local static list, so registrations from
 * other files' static initialisers find it built. gallerySamples stable-sorts a copy by name.
 */
#include "gallery_samples.h"

#include <algorithm>

namespace kordal {

namespace {

std::vector<GallerySample> &registry() {
  static std::vector<GallerySample> samples;
  return samples;
}

} // namespace

bool registerGallerySample(GallerySample sample) {
  registry().push_back(std::move(sample));
  return true;
}

std::vector<GallerySample> gallerySamples() {
  std::vector<GallerySample> samples = registry();
  std::stable_sort(samples.begin(), samples.end(),
                   [](const GallerySample &a, const GallerySample &b) { return a.name < b.name; });
  return samples;
}

} // namespace kordal
