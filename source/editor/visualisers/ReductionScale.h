#pragma once

#include "editor/refresh/AccentVisualData.h"

#include <algorithm>
#include <cmath>
#include <span>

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

// Two magnitudes of the history points at once (reductions, or the RXL cut
// and boost): their newest values, their peaks and the scale of the larger peak.
struct MagnitudePair
{
    float latestFirst = 0.0f;
    float latestSecond = 0.0f;
    float peakFirst = 0.0f;
    float peakSecond = 0.0f;
    float scaleDb = 6.0f;
};

inline MagnitudePair summariseMagnitudes (std::span<const AccentHistoryPoint> points, float AccentHistoryPoint::*first,
                                          float AccentHistoryPoint::*second)
{
    MagnitudePair pair;
    for (const auto& point : points)
    {
        pair.peakFirst = std::max (pair.peakFirst, nonNegativeOrZero (point.*first));
        pair.peakSecond = std::max (pair.peakSecond, nonNegativeOrZero (point.*second));
    }
    if (! points.empty())
    {
        pair.latestFirst = nonNegativeOrZero (points.back().*first);
        pair.latestSecond = nonNegativeOrZero (points.back().*second);
    }
    pair.scaleDb = reductionScaleFor (std::max (pair.peakFirst, pair.peakSecond));
    return pair;
}

} // namespace varncomp
