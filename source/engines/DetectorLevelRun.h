#pragma once

#include "engines/PeakMeanSquareDetector.h"

namespace varncomp
{

// Both lanes of a peak / mean-square detector over a run of at most
// engineSubChunkLength sanitised samples: the same recursion and level
// formula as PeakMeanSquareDetector::level, sample by sample, but the square
// roots and the level mix, which no later sample depends on, run afterwards
// side by side in SIMD lanes. levels[lane][i] receives the level.
void detectorLevelRun (PeakMeanSquareState& state, double meanSquareCoeff, double peakDecayCoeff, const DetectorShape& shape,
                       const float* const* samples, int count, double* const* levels) noexcept;

template <DetectorShape shape>
void detectorLevelRun (PeakMeanSquareDetector<shape>& detector, const float* const* samples, int count, double* const* levels) noexcept
{
    detectorLevelRun (detector, detector.meanSquareCoeff, detector.peakDecayCoeff, shape, samples, count, levels);
}

} // namespace varncomp
