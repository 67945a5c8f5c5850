#pragma once

#include "engines/ControlSanitising.h"
#include "engines/EngineParameters.h"
#include "engines/Smoothstep.h"

#include <algorithm>
#include <cmath>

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

// Called per sample and channel: defined here so that the engine inlines them.

inline double RXLCurve::levelAction (float levelDb) const noexcept
{
    const double level = finiteOr (levelDb, -240.0f);
    double over = level - thresholdDb;
    if (kneeDb > 0.0)
    {
        const double size = std::abs (over);
        over = size < kneeDb / 2.0 ? over * size / kneeDb : std::copysign (size - kneeDb / 4.0, over);
    }
    return static_cast<float> (std::clamp (-slope * over, -rangeDb, rangeDb));
}

inline float RXLCurve::fadedBoost (float levelDb, double levelAction) noexcept
{
    // Boosts fade in between -90 and -78 dBFS.
    const double level = finiteOr (levelDb, -240.0f);
    const double fade = std::clamp ((level + 90.0) / 12.0, 0.0, 1.0);
    return static_cast<float> (smoothstep (fade)) * static_cast<float> (levelAction);
}

inline double RXLCurve::boostWithinHeadroom (float fadedBoost, float peakDb) const noexcept
{
    const double headroom = std::max (thresholdDb - finiteOr (peakDb, -240.0f), 0.0);
    return std::min (headroom, static_cast<double> (fadedBoost));
}

inline float RXLCurve::finished (double action) noexcept
{
    const auto result = static_cast<float> (action);
    return std::isfinite (result) ? result : 0.0f;
}

} // namespace varncomp
