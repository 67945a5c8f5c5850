#pragma once

#include "engines/PeakMeanSquareDetector.h"

namespace varncomp
{

// The even peak / RMS mix scaled by 1 / (0.5 + 0.5 / sqrt 2), so that a
// steady sine of amplitude A reads A, with a 3 ms mean square and a 25 ms peak
// decay: the detector of the Vari-Mu, Upward and RXL engines (the last two
// also watch their main signal with it).
inline constexpr DetectorShape sineCalibratedShape { 0.003, 0.025, 0.5, 0.5, 1.17157287525381 };

using SineCalibratedDetector = PeakMeanSquareDetector<sineCalibratedShape>;

} // namespace varncomp
