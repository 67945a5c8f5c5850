#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace varncomp
{

// Rate the engines run at until their first preparation.
inline constexpr double defaultEngineSampleRate = 48000.0;

inline constexpr double controlRampSeconds = 0.005;
inline constexpr double makeupRampSeconds = 0.05;

// Per-sample factor of a one-pole smoother with time constant tau.
inline double onePoleCoefficient (double tauSeconds, double sampleRate) noexcept
{
    return std::exp (-1.0 / (tauSeconds * sampleRate));
}

// Ramp lengths of the signature-A engines round up to whole samples, and a
// ramp always takes at least one sample.
inline std::uint64_t rampLengthSamples (double seconds, double sampleRate) noexcept
{
    return std::max<std::uint64_t> (1, static_cast<std::uint64_t> (std::ceil (seconds * sampleRate)));
}

inline double usableEngineSampleRate (double sampleRate) noexcept
{
    return std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : defaultEngineSampleRate;
}

} // namespace varncomp
