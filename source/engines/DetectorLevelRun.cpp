/*
 * Steps both channels' mean-square and peak chains in the two lanes of one double batch over a
 * run, writing each sample's mixed level per channel, and stores the chains back into the state so
 * the next run continues where this one ended.
 */
#include "engines/DetectorLevelRun.h"

#include "engines/DetectorSteps.h"

#include <xsimd/xsimd.hpp>

#include <algorithm>
#include <cmath>

namespace varncomp
{
namespace
{
using Batch = xsimd::batch<double>;
// The default batch must hold exactly two doubles, one per channel; a wider default would not
// build.
static_assert (Batch::size == 2, "one lane per detector channel");
} // namespace

void detectorLevelRun (PeakMeanSquareState& state, double meanSquareCoeff, double peakDecayCoeff, const DetectorShape& shape,
                       const float* const* samples, int count, double* const* levels) noexcept
{
    // Both channels' chains step side by side, one lane each, with the scalar
    // step's operations. The level mix of each sample waits on nothing later.
    auto meanSquare = Batch::load_unaligned (state.meanSquare);
    auto peak = Batch::load_unaligned (state.peak);
    const Batch meanSquareCoefficient (meanSquareCoeff), decay (peakDecayCoeff);
    const Batch peakWeight (shape.peakWeight), rmsWeight (shape.rmsWeight), levelFactor (shape.levelFactor);
    alignas (16) double level[2];
    alignas (16) double magnitudes[2];
    for (int i = 0; i < count; ++i)
    {
        // Both channels are always read, so samples needs two channels even for mono input,
        // already made finite by the caller.
        magnitudes[0] = static_cast<double> (std::abs (samples[0][i]));
        magnitudes[1] = static_cast<double> (std::abs (samples[1][i]));
        const auto magnitude = Batch::load_aligned (magnitudes);
        meanSquare = meanSquareStep (meanSquare, magnitude, meanSquareCoefficient);
        peak = peakLanesStep (peak, magnitude, decay);
        ((peakWeight * peak + rmsWeight * xsimd::sqrt (meanSquare)) * levelFactor).store_aligned (level);
        levels[0][i] = level[0];
        levels[1][i] = level[1];
    }
    // Written back only after the loop; the lanes carry the state between samples.
    meanSquare.store_unaligned (state.meanSquare);
    peak.store_unaligned (state.peak);
}

} // namespace varncomp
