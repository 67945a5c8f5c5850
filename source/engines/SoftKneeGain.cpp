#include "engines/SoftKneeGain.h"

#include "engines/SignatureASanitising.h"

#include <cmath>

namespace varncomp
{

namespace
{
// std::max (a, b) as a select, so the loops below vectorise.
inline double maxOf (double a, double b) noexcept
{
    return a < b ? b : a;
}

// Every branch of softKneeGainDb is evaluated and the right one picked: a
// select changes no value, and the levels are finite.
void hardKneeTargets (const float* levelsDb, float* targets, int count, double thresholdDb, double slope) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const double overDb = static_cast<double> (levelsDb[i]) - thresholdDb;
        targets[i] = static_cast<float> (maxOf (-120.0, -slope * maxOf (0.0, overDb)));
    }
}

void softKneeTargets (const float* levelsDb, float* targets, int count, double thresholdDb, double slope, double kneeDb) noexcept
{
    const double halfKnee = 0.5 * kneeDb;
    const double lowerEdge = -0.5 * kneeDb;
    const double twoKnees = 2.0 * kneeDb;
    for (int i = 0; i < count; ++i)
    {
        const double overDb = static_cast<double> (levelsDb[i]) - thresholdDb;
        const double intoKnee = overDb + halfKnee;
        const double curved = -slope * (intoKnee * intoKnee) / twoKnees;
        const double straight = -slope * overDb;
        const double gain = overDb >= halfKnee ? straight : (overDb > lowerEdge ? curved : 0.0);
        targets[i] = static_cast<float> (maxOf (-120.0, gain));
    }
}
} // namespace

void softKneeGainTargets (const float* levelsDb, float* targets, int count, double thresholdDb, double slope, double kneeDb) noexcept
{
    if (kneeDb <= 0.0)
        hardKneeTargets (levelsDb, targets, count, thresholdDb, slope);
    else
        softKneeTargets (levelsDb, targets, count, thresholdDb, slope, kneeDb);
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
