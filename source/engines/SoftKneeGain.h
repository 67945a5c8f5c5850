#pragma once

#include "engines/EngineParameters.h"

#include <algorithm>

namespace varncomp
{

// Static gain change (dB, <= 0) of the compressor core for a level overDb above
// the threshold: a quadratic knee of width kneeDb centred on the threshold,
// a straight line of -slope above it. A knee of 0 is a hard knee.
inline double softKneeGainDb (double overDb, double slope, double kneeDb) noexcept
{
    if (kneeDb <= 0.0)
        return -slope * std::max (0.0, overDb);
    if (overDb >= 0.5 * kneeDb)
        return -slope * overDb;
    if (overDb > -0.5 * kneeDb)
    {
        const double intoKnee = overDb + 0.5 * kneeDb;
        return -slope * (intoKnee * intoKnee) / (2.0 * kneeDb);
    }
    return 0.0;
}

// The core's gain targets for `count` detector levels in dB:
// float (max (-120, softKneeGainDb (level - thresholdDb, slope, kneeDb))),
// bit for bit, worked out branch-free so the loop runs in SIMD lanes.
void softKneeGainTargets (const float* levelsDb, float* targets, int count, double thresholdDb, double slope, double kneeDb) noexcept;

// The core's gain computer for a steady input at levelDb, without time
// behaviour and floored at the range: what the target-curve display draws.
// Reads threshold, slope, knee and range only; any float values are accepted.
// Pure, callable from any thread.
float softKneeCurveGainDb (float levelDb, const Parameters& params) noexcept;

} // namespace varncomp
