#pragma once

#include "engines/CoefficientMemo.h"
#include "engines/EngineTiming.h"

namespace varncomp
{

// The signature-B release coefficient of a time already scaled and limited
// (ms), as onePoleCoefficient (timeMs / 1000, sampleRate).
inline double releaseCoefficientOfMs (double timeMs, double sampleRate) noexcept
{
    return onePoleCoefficient (timeMs / 1000.0, sampleRate);
}

using ReleaseCoefficientMemo = CoefficientMemo<releaseCoefficientOfMs>;

} // namespace varncomp
