#pragma once
// The viewer's zoom limits and the fixed steps of zoom in and zoom out.
#include <array>

namespace mv {

inline constexpr double kMinZoom = 0.01;
inline constexpr double kMaxZoom = 5.0;

// 0.01 to 0.09 by 0.01, 0.10 to 0.35 by 0.05, 0.40 to 1.90 by 0.1, 2.0 to 5.0 by 0.2: 47 steps.
const std::array<double, 47>& ZoomSteps();
// The first step above zoom (with a tolerance of 1e-8), or 5.0 when there is none.
double NextZoomStep(double zoom);
// The last step below zoom (with a tolerance of 1e-8), or 0.01 when there is none.
double PreviousZoomStep(double zoom);
// 5.0 and above become 5.0, values below 0.01 (and NaN) become 0.01.
double ClampZoom(double zoom);

}  // namespace mv
