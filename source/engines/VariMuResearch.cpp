/*
 * Implements the Vari-Mu law and instantiates the signature-B engine over it. controlsFor
 * sanitises the parameters and maps the knee to the law's softness, targetGainDb applies the law,
 * and releaseFactor lengthens release as reduction deepens.
 */
#include "engines/VariMuResearch.h"

#include "engines/ControlSanitising.h"
#include "engines/SignatureBEngineImpl.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{

template class SignatureBEngine<VariMuLaw>;

VariMuLaw::Controls VariMuLaw::controlsFor (const Parameters& params) noexcept
{
    return { finiteOr (params.thresholdDb, -18.0f), finiteOrLimited (params.slope, 0.0f, 0.0f, 1.0f),
             finiteOrLimited (params.kneeDb, 6.0f, 0.0f, 72.0f) / 6.0 * 6.666666666666667,
             finiteOrLimited (params.rangeDb, 60.0f, 0.0f, 120.0f) };
}

float VariMuLaw::targetGainDb (float levelDb, const Controls& controls) noexcept
{
    const double over = static_cast<double> (finiteOr (levelDb, -240.0f)) - controls.thresholdDb;
    if (over <= 0.0)
        return 0.0f;
    // Example: slope 0.75, 10 dB over and k 6.67 give 0.75 x 100 / 16.67 = 4.5 dB.
    const double reduction = controls.slope * over * over / (controls.softness + over);
    return -static_cast<float> (std::clamp (reduction, 0.0, controls.rangeDb));
}

double VariMuLaw::releaseFactor (double gainDb) noexcept
{
    const double reduction = std::max (0.0, -gainDb);
    // Example: 10 dB of reduction gives 1 + 0.5 tanh (1), about 1.38; the factor approaches 1.5.
    return reduction <= 2.0 ? 1.0 : 1.0 + 0.5 * std::tanh ((reduction - 2.0) * 0.125);
}

float VariMuResearch::targetGainDb (float levelDb, const Parameters& params) noexcept
{
    return VariMuLaw::targetGainDb (levelDb, VariMuLaw::controlsFor (params));
}

} // namespace varncomp
