#pragma once

#include <cmath>

namespace varncomp::accent
{

// The rate every accent unit runs at when the host gives an unusable one.
inline constexpr double fallbackSampleRate = 48000.0;

// The given rate when it is finite and positive, otherwise the fallback.
inline double usableSampleRate (double sampleRate) noexcept
{
    return std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : fallbackSampleRate;
}

} // namespace varncomp::accent
