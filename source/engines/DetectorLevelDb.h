#pragma once

#include <algorithm>
#include <cmath>

namespace varncomp
{

// A detector level in dBFS as the gain laws read it: floored at 1e-12
// (-240 dB), held in single precision, and -240 should anything non-finite
// slip through.
inline float detectorLevelDb (double level) noexcept
{
    const auto db = static_cast<float> (20.0 * std::log10 (std::max (1e-12, level)));
    return std::isfinite (db) ? db : -240.0f;
}

} // namespace varncomp
