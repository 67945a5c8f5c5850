#include "engines/SoftKneeGain.h"

#include "engines/SignatureASanitising.h"

#include <cmath>

namespace varncomp
{

float softKneeCurveGainDb (float levelDb, const Parameters& params) noexcept
{
    // The curve follows the Clean engine's own reading of the controls.
    const Parameters curve = sanitiseSignatureA (params, cleanRules);
    const double level = std::isfinite (levelDb) ? static_cast<double> (levelDb) : -240.0;
    const double gain = softKneeGainDb (level - curve.thresholdDb, curve.slope, curve.kneeDb);
    return static_cast<float> (std::max (gain, -static_cast<double> (curve.rangeDb)));
}

} // namespace varncomp
