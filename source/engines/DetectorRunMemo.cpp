/*
 * Wraps detectorLevelRun with a small ring of remembered runs. A run whose count, coefficients,
 * shape, starting state and both channels' samples all match a kept run bit for bit gets that
 * run's levels and end state copied instead of recomputed; any other run is computed and then
 * kept, replacing the slot nextSlot points at. Since the inputs match exactly and the computation
 * depends on nothing else, a hit gives what a fresh run would.
 */
#include "engines/DetectorRunMemo.h"

#include <algorithm>
#include <cstring>

namespace varncomp
{
namespace
{
// Byte comparison, so NaN payloads match and 0.0 differs from -0.0, as in a bit-for-bit key.
bool sameBits (const void* a, const void* b, std::size_t bytes) noexcept
{
    return std::memcmp (a, b, bytes) == 0;
}

bool sameShape (const DetectorShape& a, const DetectorShape& b) noexcept
{
    // The five shape values packed so one comparison covers them all.
    const double first[] { a.meanSquareSeconds, a.peakDecaySeconds, a.peakWeight, a.rmsWeight, a.levelFactor };
    const double second[] { b.meanSquareSeconds, b.peakDecaySeconds, b.peakWeight, b.rmsWeight, b.levelFactor };
    return sameBits (first, second, sizeof (first));
}

bool sameState (const PeakMeanSquareState& a, const PeakMeanSquareState& b) noexcept
{
    return sameBits (a.meanSquare, b.meanSquare, sizeof (a.meanSquare)) && sameBits (a.peak, b.peak, sizeof (a.peak));
}
} // namespace

void DetectorRunMemo::run (PeakMeanSquareState& state, double meanSquareCoeff, double peakDecayCoeff, const DetectorShape& shape,
                           const float* const* samples, int count, double* const* levels) noexcept
{
    // Counts a slot cannot hold bypass the memo; a count of zero or less leaves the state
    // untouched.
    if (count <= 0 || count > maxSamples)
    {
        detectorLevelRun (state, meanSquareCoeff, peakDecayCoeff, shape, samples, count, levels);
        return;
    }

    if (const auto* kept = find (state, meanSquareCoeff, peakDecayCoeff, shape, samples, count))
    {
        for (int lane = 0; lane < 2; ++lane)
            std::copy_n (kept->levels[lane], count, levels[lane]);
        // The end state is restored as if the run had just been computed.
        state = kept->after;
        return;
    }

    // Kept before the run overwrites the state, since the key needs the starting state.
    const PeakMeanSquareState before = state;
    detectorLevelRun (state, meanSquareCoeff, peakDecayCoeff, shape, samples, count, levels);
    keep (before, state, meanSquareCoeff, peakDecayCoeff, shape, samples, count, levels);
}

const DetectorRunMemo::Run* DetectorRunMemo::find (const PeakMeanSquareState& state, double meanSquareCoeff, double peakDecayCoeff,
                                                   const DetectorShape& shape, const float* const* samples, int count) const noexcept
{
    const double coefficients[] { meanSquareCoeff, peakDecayCoeff };
    // count floats per lane are compared; a kept run of another length never matches.
    const auto bytes = sizeof (float) * static_cast<std::size_t> (count);
    // Unfilled slots have kept false and are skipped.
    for (const auto& kept : runs)
        if (kept.kept && kept.count == count && sameBits (kept.coefficients, coefficients, sizeof (coefficients)) &&
            sameShape (kept.shape, shape) && sameState (kept.before, state) && sameBits (kept.samples[0], samples[0], bytes) &&
            sameBits (kept.samples[1], samples[1], bytes))
            return &kept;
    return nullptr;
}

void DetectorRunMemo::keep (const PeakMeanSquareState& before, const PeakMeanSquareState& after, double meanSquareCoeff,
                            double peakDecayCoeff, const DetectorShape& shape, const float* const* samples, int count,
                            const double* const* levels) noexcept
{
    // Round robin: with n slots, the (n + 1)th kept run replaces the first, whether or not it was
    // ever hit.
    auto& slot = runs[static_cast<std::size_t> (nextSlot)];
    nextSlot = (nextSlot + 1) % static_cast<int> (runs.size());
    slot.kept = true;
    slot.count = count;
    slot.coefficients[0] = meanSquareCoeff;
    slot.coefficients[1] = peakDecayCoeff;
    slot.shape = shape;
    slot.before = before;
    slot.after = after;
    for (int lane = 0; lane < 2; ++lane)
    {
        std::copy_n (samples[lane], count, slot.samples[lane]);
        std::copy_n (levels[lane], count, slot.levels[lane]);
    }
}

} // namespace varncomp
