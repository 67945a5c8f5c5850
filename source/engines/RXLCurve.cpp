/*
 * Builds the RXL curve from sanitised controls and chains its stages into the whole static curve
 * for one level and one held peak.
 */
#include "engines/RXLCurve.h"

namespace varncomp
{

RXLCurve RXLCurve::from (const Parameters& params) noexcept
{
    // A non-finite threshold falls back to -18 dB; knee, slope and range fall back to 0, 0 and 60
    // and are limited to their spans.
    return { finiteOr (params.thresholdDb, -18.0f), finiteOrLimited (params.kneeDb, 0.0f, 0.0f, 72.0f),
             finiteOrLimited (params.slope, 0.0f, 0.0f, 1.0f), finiteOrLimited (params.rangeDb, 60.0f, 0.0f, 120.0f) };
}

float RXLCurve::targetActionDb (float levelDb, float peakDb) const noexcept
{
    const double action = levelAction (levelDb);
    // Zero, a cut or a NaN needs no fade or peak; finished turns a non-finite action into 0.
    if (! (action > 0.0))
        return finished (action);
    return finished (boostWithinHeadroom (fadedBoost (levelDb, action), peakDb));
}

} // namespace varncomp
