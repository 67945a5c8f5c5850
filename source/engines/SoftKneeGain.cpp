#include "engines/SoftKneeGain.h"

#include "engines/SignatureASanitising.h"

#include <xsimd/xsimd.hpp>

#include <cmath>

namespace varncomp
{

namespace
{
using Lanes = xsimd::batch<double>;
constexpr int laneCount = static_cast<int> (Lanes::size);

// std::max (a, b) lane by lane, NaN and signed zeros included.
Lanes maxOf (const Lanes& a, const Lanes& b) noexcept
{
    return xsimd::select (a < b, b, a);
}

// The target of each branch of softKneeGainDb is worked out and the right one
// picked: a select changes no value.
template <bool hardKnee>
Lanes targetLanes (const Lanes& levelDb, double thresholdDb, double slope, double kneeDb) noexcept
{
    const Lanes overDb = levelDb - Lanes (thresholdDb);
    const Lanes negSlope (-slope);
    if constexpr (hardKnee)
        return maxOf (Lanes (-120.0), negSlope * maxOf (Lanes (0.0), overDb));

    const Lanes halfKnee (0.5 * kneeDb);
    const Lanes intoKnee = overDb + halfKnee;
    const Lanes curved = negSlope * (intoKnee * intoKnee) / Lanes (2.0 * kneeDb);
    const Lanes straight = negSlope * overDb;
    const Lanes gain = xsimd::select (overDb >= halfKnee, straight, xsimd::select (overDb > Lanes (-0.5 * kneeDb), curved, Lanes (0.0)));
    return maxOf (Lanes (-120.0), gain);
}

template <bool hardKnee>
void fillTargets (const float* levelsDb, float* targets, int count, double thresholdDb, double slope, double kneeDb) noexcept
{
    int i = 0;
    for (; i + laneCount <= count; i += laneCount)
    {
        const auto levels = xsimd::load_as<double> (levelsDb + i, xsimd::unaligned_mode {});
        xsimd::store_as (targets + i, targetLanes<hardKnee> (levels, thresholdDb, slope, kneeDb), xsimd::unaligned_mode {});
    }
    for (; i < count; ++i)
        targets[i] =
            static_cast<float> (std::max (-120.0, softKneeGainDb (static_cast<double> (levelsDb[i]) - thresholdDb, slope, kneeDb)));
}
} // namespace

void softKneeGainTargets (const float* levelsDb, float* targets, int count, double thresholdDb, double slope, double kneeDb) noexcept
{
    if (kneeDb <= 0.0)
        fillTargets<true> (levelsDb, targets, count, thresholdDb, slope, kneeDb);
    else
        fillTargets<false> (levelsDb, targets, count, thresholdDb, slope, kneeDb);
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
