#include "engines/SoftKneeGain.h"

#include "engines/InstructionSets.h"
#include "engines/SignatureASanitising.h"
#include "engines/SoftKneeGainPaths.h"

#include <cmath>

namespace varncomp
{

namespace
{
using GainTargets = void (*) (const float*, float*, int, double, double, double) noexcept;

// Chosen once, when the library loads, never on the audio thread.
const GainTargets widestGainTargets = cpuRunsAvx2() ? softKneeGainTargetsAvx2 : softKneeGainTargetsSse2;
} // namespace

void softKneeGainTargets (const float* levelsDb, float* targets, int count, double thresholdDb, double slope, double kneeDb) noexcept
{
    widestGainTargets (levelsDb, targets, count, thresholdDb, slope, kneeDb);
}

float softKneeCurveGainDb (float levelDb, const Parameters& params) noexcept
{
    // The curve follows the Clean engine's own reading of the controls.
    const Parameters curve = sanitiseSignatureA (params, cleanRules);
    const double level = std::isfinite (levelDb) ? static_cast<double> (levelDb) : -240.0;
    const double gain = softKneeGainDb (level - curve.thresholdDb, curve.slope, curve.kneeDb);
    return static_cast<float> (std::max (gain, -static_cast<double> (curve.rangeDb)));
}

} // namespace varncomp
