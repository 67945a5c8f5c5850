#pragma once

#include "engines/EngineParameters.h"

namespace varncomp
{

// The RXL engine's static two-way curve, split at the one point where it
// needs the held main-signal peak: the action the level alone asks for (a
// cut, or a boost before its fade and headroom) is a pure function of the
// level, so it can be worked out for a whole run of levels at once, and only
// a boost then reads the peak. The controls are read once per call.
struct RXLCurve
{
    double thresholdDb; // -18 when not finite
    double kneeDb;      // 0 .. 72
    double slope;       // 0 .. 1
    double rangeDb;     // 0 .. 120

    static RXLCurve from (const Parameters& params) noexcept;

    // The level's action, rounded to single precision; a boost when > 0.
    double levelAction (float levelDb) const noexcept;

    // A positive levelAction faded in between -90 and -78 dBFS.
    static float fadedBoost (float levelDb, double levelAction) noexcept;

    // A faded boost that never lifts the held peak above the threshold.
    double boostWithinHeadroom (float fadedBoost, float peakDb) const noexcept;

    // The action as the engine smooths it: single precision, 0 if not finite.
    static float finished (double action) noexcept;

    // The whole curve at one level and peak.
    float targetActionDb (float levelDb, float peakDb) const noexcept;
};

} // namespace varncomp
