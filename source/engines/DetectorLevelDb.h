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

// detectorLevelDb of one or two channels' levels. Under full stereo link both
// channels mostly carry the very same level, and the second then takes the
// first one's value instead of a second logarithm.
inline void detectorLevelsDb (const double* levels, int numChannels, float* levelsDb) noexcept
{
    levelsDb[0] = detectorLevelDb (levels[0]);
    if (numChannels == 2)
        levelsDb[1] = levels[1] == levels[0] ? levelsDb[0] : detectorLevelDb (levels[1]);
}

} // namespace varncomp
