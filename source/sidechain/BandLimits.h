#pragma once

#include <algorithm>
#include <cmath>

namespace varncomp
{

// Limits of a band request. The upper frequency stays below Nyquist with room
// for the cookbook forms, which degrade as w0 approaches pi.

// Below 10 Hz becomes 10 Hz; anything else at most min(0.45 x rate, 20 kHz).
inline double limitBandFrequency (double frequencyHz, double sampleRate) noexcept
{
    if (frequencyHz < 10.0)
        return 10.0;
    return std::min (frequencyHz, std::min (0.45 * sampleRate, 20000.0));
}

inline double limitBandGainDb (double gainDb) noexcept
{
    return std::clamp (gainDb, -24.0, 24.0);
}

inline double limitBandQ (double q) noexcept
{
    return std::clamp (q, 0.1, 10.0);
}

// Rates the equaliser designs for.
inline bool isUsableSampleRate (double sampleRate) noexcept
{
    return std::isfinite (sampleRate) && sampleRate >= 1000.0 && sampleRate <= 768000.0;
}

} // namespace varncomp
