#pragma once

// The SIMD body of softKneeGainTargets. Included only by the per-architecture
// source files, each of which instantiates it for its own instruction set.
// Nothing here calls a non-template inline function: code built for a wider
// instruction set must never be what baseline callers link against.

#include <xsimd/xsimd.hpp>

#include <cstddef>

namespace varncomp::soft_knee_lanes
{

// std::max (a, b) lane by lane, NaN and signed zeros included.
template <class Arch>
xsimd::batch<double, Arch> maxOf (const xsimd::batch<double, Arch>& a, const xsimd::batch<double, Arch>& b) noexcept
{
    return xsimd::select (a < b, b, a);
}

// The target of each branch of softKneeGainDb is worked out and the right one
// picked: a select changes no value.
template <class Arch, bool hardKnee>
xsimd::batch<double, Arch> targetLanes (const xsimd::batch<double, Arch>& levelDb, double thresholdDb, double slope, double kneeDb) noexcept
{
    using Lanes = xsimd::batch<double, Arch>;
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

// One batch of levels to targets, through doubles: float to double is exact
// and double to float rounds as a cast does.
template <class Arch, bool hardKnee>
[[gnu::always_inline]] inline void targetBatch (const float* levelsDb, float* targets, double thresholdDb, double slope,
                                                double kneeDb) noexcept
{
    using Lanes = xsimd::batch<double, Arch>;
    constexpr std::size_t lanes = Lanes::size;
    alignas (64) double values[lanes];
    for (std::size_t lane = 0; lane < lanes; ++lane)
        values[lane] = static_cast<double> (levelsDb[lane]);
    targetLanes<Arch, hardKnee> (Lanes::load_aligned (values), thresholdDb, slope, kneeDb).store_aligned (values);
    for (std::size_t lane = 0; lane < lanes; ++lane)
        targets[lane] = static_cast<float> (values[lane]);
}

template <class Arch, bool hardKnee>
void fillTargets (const float* levelsDb, float* targets, int count, double thresholdDb, double slope, double kneeDb) noexcept
{
    constexpr std::size_t lanes = xsimd::batch<double, Arch>::size;
    const auto total = static_cast<std::size_t> (count > 0 ? count : 0);

    std::size_t i = 0;
    for (; i + lanes <= total; i += lanes)
        targetBatch<Arch, hardKnee> (levelsDb + i, targets + i, thresholdDb, slope, kneeDb);
    if (i == total)
        return;

    // The last few levels go through one padded batch.
    float paddedLevels[lanes] {};
    float paddedTargets[lanes];
    for (std::size_t lane = 0; i + lane < total; ++lane)
        paddedLevels[lane] = levelsDb[i + lane];
    targetBatch<Arch, hardKnee> (paddedLevels, paddedTargets, thresholdDb, slope, kneeDb);
    for (std::size_t lane = 0; i + lane < total; ++lane)
        targets[i + lane] = paddedTargets[lane];
}

template <class Arch>
void softKneeGainTargets (const float* levelsDb, float* targets, int count, double thresholdDb, double slope, double kneeDb) noexcept
{
    if (kneeDb <= 0.0)
        fillTargets<Arch, true> (levelsDb, targets, count, thresholdDb, slope, kneeDb);
    else
        fillTargets<Arch, false> (levelsDb, targets, count, thresholdDb, slope, kneeDb);
}

} // namespace varncomp::soft_knee_lanes
