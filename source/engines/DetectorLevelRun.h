#pragma once

#include "engines/PeakMeanSquareDetector.h"

namespace varncomp
{

// Both lanes of a peak / mean-square detector over a run of at most
// engineSubChunkLength sanitised samples: the same recursion and level
// formula as PeakMeanSquareDetector::level, sample by sample, with the two
// lanes side by side in one SIMD register. levels[lane][i] receives the
// level.
void detectorLevelRun (PeakMeanSquareState& state, double meanSquareCoeff, double peakDecayCoeff, const DetectorShape& shape,
                       const float* const* samples, int count, double* const* levels) noexcept;

template <DetectorShape shape>
void detectorLevelRun (PeakMeanSquareDetector<shape>& detector, const float* const* samples, int count, double* const* levels) noexcept
{
    detectorLevelRun (detector, detector.meanSquareCoeff, detector.peakDecayCoeff, shape, samples, count, levels);
}

} // namespace varncomp
