/*
 * Provides the viewer's fixed zoom ladder of 47 values from 0.01 to 5.0 and steps to the
 * neighbouring value. The ladder is built once, on first use, and NextZoomStep and
 * PreviousZoomStep walk it upwards or downwards.
 */
#include "viewer/zoom_steps.h"

#include <cmath>

namespace mv {

namespace {

constexpr double kTolerance = 1e-8;

std::array<double, 47> MakeSteps() {
  std::array<double, 47> steps{};
  std::size_t n = 0;
  // Each step is computed from whole numbers so that 1.0 and its neighbours are exact.
  for (int i = 1; i <= 9; ++i) steps[n++] = i / 100.0;
  for (int i = 10; i <= 35; i += 5) steps[n++] = i / 100.0;
  for (int i = 4; i <= 19; ++i) steps[n++] = i / 10.0;
  for (int i = 10; i <= 25; ++i) steps[n++] = i / 5.0;
  return steps;
}

}  // namespace

const std::array<double, 47>& ZoomSteps() {
  static const std::array<double, 47> steps = MakeSteps();
  return steps;
}

double NextZoomStep(double zoom) {
  for (double step : ZoomSteps())
    if (step > zoom + kTolerance) return step;
  return kMaxZoom;
}

double PreviousZoomStep(double zoom) {
  const auto& steps = ZoomSteps();
  for (auto it = steps.rbegin(); it != steps.rend(); ++it)
    if (*it < zoom - kTolerance) return *it;
  return kMinZoom;
}

double ClampZoom(double zoom) {
  if (zoom >= kMaxZoom) return kMaxZoom;
  // Written as a negation so that NaN, for which every comparison fails, also becomes the minimum.
  if (!(zoom >= kMinZoom)) return kMinZoom;
  return zoom;
}

}  // namespace mv
