#include "engines/RXLCurve.h"

#include "engines/ControlSanitising.h"
#include "engines/Smoothstep.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{

RXLCurve RXLCurve::from (const Parameters& params) noexcept
{
    return { finiteOr (params.thresholdDb, -18.0f), finiteOrLimited (params.kneeDb, 0.0f, 0.0f, 72.0f),
             finiteOrLimited (params.slope, 0.0f, 0.0f, 1.0f), finiteOrLimited (params.rangeDb, 60.0f, 0.0f, 120.0f) };
}

double RXLCurve::levelAction (float levelDb) const noexcept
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

float RXLCurve::fadedBoost (float levelDb, double levelAction) noexcept
{
    // Boosts fade in between -90 and -78 dBFS.
    const double level = finiteOr (levelDb, -240.0f);
    const double fade = std::clamp ((level + 90.0) / 12.0, 0.0, 1.0);
    return static_cast<float> (smoothstep (fade)) * static_cast<float> (levelAction);
}

double RXLCurve::boostWithinHeadroom (float fadedBoost, float peakDb) const noexcept
{
    const double headroom = std::max (thresholdDb - finiteOr (peakDb, -240.0f), 0.0);
    return std::min (headroom, static_cast<double> (fadedBoost));
}

float RXLCurve::finished (double action) noexcept
{
    const auto result = static_cast<float> (action);
    return std::isfinite (result) ? result : 0.0f;
}

float RXLCurve::targetActionDb (float levelDb, float peakDb) const noexcept
{
    const double action = levelAction (levelDb);
    if (! (action > 0.0))
        return finished (action);
    return finished (boostWithinHeadroom (fadedBoost (levelDb, action), peakDb));
}

} // namespace varncomp
