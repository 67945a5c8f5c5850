#include "engines/DetectorLevelRun.h"

#include "engines/EngineSubChunk.h"

#include <xsimd/xsimd.hpp>

#include <algorithm>
#include <cmath>

namespace varncomp
{
namespace
{
using Batch = xsimd::batch<double>;

// (peakWeight x peak + rmsWeight x sqrt (meanSquare)) x levelFactor, in the
// scalar formula's order of operations.
void mixLevels (const double* peaks, const double* meanSquares, const DetectorShape& shape, int count, double* levels) noexcept
{
    constexpr int width = static_cast<int> (Batch::size);
    const Batch peakWeight (shape.peakWeight), rmsWeight (shape.rmsWeight), levelFactor (shape.levelFactor);
    int i = 0;
    for (; i + width <= count; i += width)
    {
        const auto peak = Batch::load_unaligned (peaks + i);
        const auto rms = xsimd::sqrt (Batch::load_unaligned (meanSquares + i));
        ((peakWeight * peak + rmsWeight * rms) * levelFactor).store_unaligned (levels + i);
    }
    for (; i < count; ++i)
        levels[i] = (shape.peakWeight * peaks[i] + shape.rmsWeight * std::sqrt (meanSquares[i])) * shape.levelFactor;
}
} // namespace

void detectorLevelRun (PeakMeanSquareState& state, double meanSquareCoeff, double peakDecayCoeff, const DetectorShape& shape,
                       const float* const* samples, int count, double* const* levels) noexcept
{
    double meanSquares[2][engineSubChunkLength];
    double peaks[2][engineSubChunkLength];

    // The two lanes' recursions interleave, so each hides the other's latency.
    for (int i = 0; i < count; ++i)
    {
        for (int lane = 0; lane < 2; ++lane)
        {
            const double magnitude = std::abs (samples[lane][i]);
            state.updateMeanSquare (lane, magnitude, meanSquareCoeff);
            state.peak[lane] = std::max (peakDecayCoeff * state.peak[lane], magnitude);
            meanSquares[lane][i] = state.meanSquare[lane];
            peaks[lane][i] = state.peak[lane];
        }
    }

    for (int lane = 0; lane < 2; ++lane)
        mixLevels (peaks[lane], meanSquares[lane], shape, count, levels[lane]);
}

} // namespace varncomp
