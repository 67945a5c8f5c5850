#pragma once

#include "engines/DetectorLevelRun.h"
#include "engines/EngineSubChunk.h"

#include <array>

namespace varncomp
{

// The last few runs of detectorLevelRun, kept so that an engine whose
// detector would make the very same run as another engine's just did (same
// coefficients, shape, state and samples, bit for bit) copies its levels and
// end state instead of stepping the chains again. A run is a pure function of
// those, so a copy never differs from the run it replaces. Engines sharing one
// memo must run on one thread, one after another. Nothing here allocates.
class DetectorRunMemo
{
public:
    void run (PeakMeanSquareState& state, double meanSquareCoeff, double peakDecayCoeff, const DetectorShape& shape,
              const float* const* samples, int count, double* const* levels) noexcept;

private:
    // Runs over at most this many samples are kept.
    static constexpr int maxSamples = engineSubChunkLength;

    struct Run
    {
        bool kept = false;
        int count = 0;
        double coefficients[2] {};
        DetectorShape shape {};
        PeakMeanSquareState before;
        PeakMeanSquareState after;
        float samples[2][maxSamples] {};
        double levels[2][maxSamples] {};
    };

    const Run* find (const PeakMeanSquareState& state, double meanSquareCoeff, double peakDecayCoeff, const DetectorShape& shape,
                     const float* const* samples, int count) const noexcept;
    void keep (const PeakMeanSquareState& before, const PeakMeanSquareState& after, double meanSquareCoeff, double peakDecayCoeff,
               const DetectorShape& shape, const float* const* samples, int count, const double* const* levels) noexcept;

    // A sidechain run and a main-signal run per chunk.
    std::array<Run, 2> runs {};
    int nextSlot = 0;
};

// detectorLevelRun through a memo, where the engine has one.
template <DetectorShape shape>
void detectorLevelRun (PeakMeanSquareDetector<shape>& detector, DetectorRunMemo* memo, const float* const* samples, int count,
                       double* const* levels) noexcept
{
    if (memo == nullptr)
        detectorLevelRun (detector, samples, count, levels);
    else
        memo->run (detector, detector.meanSquareCoeff, detector.peakDecayCoeff, shape, samples, count, levels);
}

} // namespace varncomp
