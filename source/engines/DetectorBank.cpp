/*
 * Lets several engines share the serial detector chains they would otherwise each step on the same
 * input. The calls run in order per block: begin rectifies the input and forgets all chains,
 * enlist adds each distinct (coefficient, start value) chain to one of four groups (kind times
 * channel), run steps every chain in SIMD lanes sample by sample into one table, and covers and
 * find then answer lookups against that table. Chains are merged and matched only bit for bit, so
 * a shared value is exactly what the engine would have computed itself.
 */
#include "engines/DetectorBank.h"

#include "engines/ControlSanitising.h"
#include "engines/DetectorSteps.h"

#include <xsimd/xsimd.hpp>

#include <algorithm>
#include <bit>
#include <cmath>

namespace varncomp
{
namespace
{
// The library's baseline: every lane rounds exactly as the scalar step does.
using Lanes = xsimd::batch<double, xsimd::sse2>;
// Two doubles per SSE2 batch.
constexpr int laneWidth = static_cast<int> (Lanes::size);

// Compares bit patterns, so NaN matches NaN and 0.0 differs from -0.0; two chains count as equal
// only when stepping them would give identical results.
bool sameBits (double a, double b) noexcept
{
    return std::bit_cast<std::uint64_t> (a) == std::bit_cast<std::uint64_t> (b);
}

// Rounds up to whole batches, e.g. 3 chains take 4 lanes when laneWidth is 2.
int paddedToLanes (int count) noexcept
{
    return (count + laneWidth - 1) / laneWidth * laneWidth;
}
} // namespace

void DetectorBank::begin (const float* const* detector, int detectorChannels, int size) noexcept
{
    // A block longer than maxSamples is held only in part, and covers then refuses the longer
    // size.
    channels = std::clamp (detectorChannels, 0, 2);
    samples = std::clamp (size, 0, maxSamples);
    // Until run finishes, covers and find fail.
    ran = false;
    for (int c = 0; c < 2; ++c)
        sources[c] = c < channels ? detector[c] : nullptr;
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            magnitudes[c][i] = std::abs (static_cast<double> (finiteSample (detector[c][i])));
    std::fill (std::begin (chainCount), std::end (chainCount), 0);
}

void DetectorBank::enlist (Chain kind, int channel, double coefficient, double state) noexcept
{
    // A channel outside the ones begun is ignored; its engine will find nothing and step alone.
    if (channel < 0 || channel >= channels)
        return;
    const int g = groupOf (kind, channel);
    // A second engine with the same coefficient and state shares the existing chain.
    for (int k = 0; k < chainCount[g]; ++k)
        if (sameBits (coefficients[g][k], coefficient) && sameBits (startValues[g][k], state))
            return;
    // A full group drops the chain silently; find then returns null for it.
    if (chainCount[g] == maxChainsPerGroup)
        return;
    coefficients[g][chainCount[g]] = coefficient;
    startValues[g][chainCount[g]] = state;
    ++chainCount[g];
}

void DetectorBank::run() noexcept
{
    // Zeroed, so padding lanes step with coefficient and start 0; find never returns a padding
    // lane.
    alignas (64) double laneCoefficients[maxLanes] {};
    alignas (64) double laneStarts[maxLanes] {};
    laneStride = 0;
    for (int g = 0; g < numGroups; ++g)
    {
        // Groups sit side by side, each padded to whole batches: counts 3, 1, 0, 2 give firstLane
        // 0, 4, 6, 6 and laneStride 8.
        firstLane[g] = laneStride;
        std::copy_n (coefficients[g], chainCount[g], laneCoefficients + laneStride);
        std::copy_n (startValues[g], chainCount[g], laneStarts + laneStride);
        laneStride += paddedToLanes (chainCount[g]);
    }

    // Mean-square groups come first, then the peaks; each batch of lanes
    // listens to one detector channel.
    int batchChannel[maxLanes / laneWidth] {};
    // Groups 0 and 1 are the mean squares, 2 and 3 the peaks, so the mean-square batches are a
    // prefix of all batches.
    int meanSquareBatches = 0;
    int batches = 0;
    for (int g = 0; g < numGroups; ++g)
    {
        for (int k = 0; k < paddedToLanes (chainCount[g]); k += laneWidth)
            batchChannel[batches++] = g % 2;
        if (g == groupOf (Chain::meanSquare, 1))
            meanSquareBatches = batches;
    }

    // Sample by sample, every chain in lanes side by side: the chains are
    // independent, each lane takes the scalar step's operations.
    for (int i = 0; i < samples; ++i)
    {
        // Row i holds each chain after sample i, so sample 0 starts from the enlisted start
        // values.
        const double* before = i == 0 ? laneStarts : values + (i - 1) * laneStride;
        double* after = values + i * laneStride;
        // The second magnitude is read only by channel-1 batches, which stay empty when one
        // channel was begun.
        const Lanes magnitude[2] = { Lanes (magnitudes[0][i]), Lanes (magnitudes[1][i]) };
        for (int b = 0; b < meanSquareBatches; ++b)
        {
            const int lane = b * laneWidth;
            // lane is a multiple of laneWidth in a 64-byte aligned array, so the aligned load
            // holds; the values table has no such guarantee.
            const auto coefficient = Lanes::load_aligned (laneCoefficients + lane);
            meanSquareStep (Lanes::load_unaligned (before + lane), magnitude[batchChannel[b]], coefficient).store_unaligned (after + lane);
        }
        for (int b = meanSquareBatches; b < batches; ++b)
        {
            const int lane = b * laneWidth;
            const auto coefficient = Lanes::load_aligned (laneCoefficients + lane);
            peakLanesStep (Lanes::load_unaligned (before + lane), magnitude[batchChannel[b]], coefficient).store_unaligned (after + lane);
        }
    }
    ran = true;
}

bool DetectorBank::covers (const float* const* detector, int detectorChannels, int size) const noexcept
{
    // A shorter size is a prefix of the run block and is covered; only the pointers are compared,
    // not the samples.
    if (! ran || detectorChannels != channels || size > samples)
        return false;
    for (int c = 0; c < channels; ++c)
        if (detector[c] != sources[c])
            return false;
    return true;
}

const double* DetectorBank::find (Chain kind, int channel, double coefficient, double stateBefore, int start) const noexcept
{
    if (! ran || channel < 0 || channel >= channels || start < 0 || start >= samples)
        return nullptr;
    const int g = groupOf (kind, channel);
    for (int k = 0; k < chainCount[g]; ++k)
    {
        const int lane = firstLane[g] + k;
        // The chain's value just before start: its start value, or the previous row in its lane.
        const double before = start == 0 ? startValues[g][k] : values[(start - 1) * laneStride + lane];
        if (sameBits (coefficients[g][k], coefficient) && sameBits (before, stateBefore))
            return values + start * laneStride + lane;
    }
    return nullptr;
}

} // namespace varncomp
