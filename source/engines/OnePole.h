#pragma once

#include <cmath>

namespace varncomp
{

// Per-sample coefficient of a one-pole smoother with time constant tau (seconds).
inline double onePoleCoefficient (double tauSeconds, double sampleRate) noexcept
{
    return std::exp (-1.0 / (tauSeconds * sampleRate));
}

} // namespace varncomp
