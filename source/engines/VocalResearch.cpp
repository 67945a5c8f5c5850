/*
 * Implements the Vocal law and instantiates the signature-B engine over it. controlsFor derives
 * the softplus centre, sharpness and slope scale from the parameters, and targetGainDb evaluates
 * the softplus. releaseFactor eases from 1 down to 0.8 as reduction goes from 3 to 9 dB.
 */
#include "engines/VocalResearch.h"

#include "engines/ControlSanitising.h"
#include "engines/SignatureBEngineImpl.h"
#include "engines/Smoothstep.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{

template class SignatureBEngine<VocalLaw>;

VocalLaw::Controls VocalLaw::controlsFor (const Parameters& params) noexcept
{
    // Sanitised like the Vari-Mu controls, so nothing non-finite reaches the mix.
    const float slope = finiteOrLimited (params.slope, 0.0f, 0.0f, 1.0f);
    const float knee = finiteOrLimited (params.kneeDb, 6.0f, 0.0f, 72.0f);
    // Below 6 dB the scale falls linearly towards a floor of 0.02. From 6 dB up it grows as (knee
    // + 90) / 96, so 6 gives 1 and 72 gives 1.6875. Sharpness is 0.12 divided by this, so knee 6
    // gives 0.12 per dB.
    const float kneeScale = knee < 6.0f ? std::max (0.02f, knee / 6.0f) : (knee + 90.0f) / 96.0f;

    return { finiteOr (params.thresholdDb, -18.0f), std::max (0.0f, finiteOr (params.rangeDb, 60.0f)),
             slope < 0.75f ? -0.9f : -20.0f * (slope - 0.75f) - 0.9f, 0.12f / kneeScale, std::min (1.0f, slope / 0.75f) };
}

float VocalLaw::targetGainDb (float levelDb, const Controls& controls) noexcept
{
    const float over = levelDb - controls.thresholdDb - controls.centreOffsetDb;
    const float z = controls.sharpness * over;

    // Outside +-30 the softplus is its asymptote to single precision.
    float softened = 0.0f;
    if (z > 30.0f)
        softened = over;
    else if (z > -30.0f)
        softened = std::log (1.0f + std::exp (z)) / controls.sharpness;

    const float reduction = softened * controls.slopeScale;
    // The negated test also turns a NaN into 0 dB.
    if (! (reduction > 0.0f))
        return 0.0f;
    return -std::min (controls.rangeDb, reduction);
}

double VocalLaw::releaseFactor (double gainDb) noexcept
{
    const double reduction = std::max (0.0, -gainDb);
    if (reduction <= 3.0)
        return 1.0;
    if (reduction >= 9.0)
        return 0.8;
    // Example: 6 dB of reduction is halfway, giving 1 - 0.2 x 0.5 = 0.9.
    return 1.0 - 0.2 * smoothstep ((reduction - 3.0) / 6.0);
}

float VocalResearch::targetGainDb (float levelDb, const Parameters& params) noexcept
{
    return VocalLaw::targetGainDb (levelDb, VocalLaw::controlsFor (params));
}

} // namespace varncomp
