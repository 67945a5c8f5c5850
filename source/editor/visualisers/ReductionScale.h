#pragma once

#include <cmath>

namespace varncomp
{

// Reductions and RXL actions are magnitudes: anything below zero or not a
// number means no action at all.
inline float nonNegativeOrZero (float db) noexcept
{
    return std::isfinite (db) && db > 0.0f ? db : 0.0f;
}

// The full scale of a reduction or action plot: the smallest of 6, 12 and 24 dB
// that holds the peak; larger peaks are drawn at 24 and marked as exceeding it.
inline float reductionScaleFor (float peakDb) noexcept
{
    if (peakDb <= 6.0f)
        return 6.0f;
    return peakDb <= 12.0f ? 12.0f : 24.0f;
}

} // namespace varncomp
