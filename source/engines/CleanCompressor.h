#pragma once

#include "engines/PeakMeanSquareDetector.h"
#include "engines/ReleaseRules.h"
#include "engines/SignatureAEngine.h"

namespace varncomp
{

struct CleanDesign
{
    static constexpr SignatureARules rules = cleanRules;
    using Detector = PeakMeanSquareDetector<DetectorShape { 0.003, 0.030, 0.5, 0.5 }>;
    using Release = FixedRelease;
    static constexpr bool hasResearchDetector = true;
};

extern template class SignatureAEngine<CleanDesign>;

// Engine 0 (styles "Clean", "Versatile" and the two unavailable ones): the
// reference compressor core with a 3 ms mean square, a 30 ms peak decay, an
// even peak / RMS mix and the set release. It alone carries the research
// detector, which the Versatile style blends in fully; the amount ramps over
// 5 ms whenever the requested amount changes.
//
// Runs only as processImpl<true>, on the research state the processor passes
// (its own `research`), and only once prepare has switched that state on.
class CleanCompressor : public SignatureAEngine<CleanDesign>
{
public:
    // Switches the research detector on with amount and target at
    // researchAmount (limited to 0 .. 1) and clears the running state.
    void prepare (double newSampleRate, float researchAmount) noexcept;

    // Clears the running state; the research amount jumps to researchAmount.
    void reset (float researchAmount) noexcept;

    // The static gain curve of the core (dB, <= 0) for a steady level in dB.
    static float gainForLevelDb (float levelDb, const Parameters& params) noexcept;
};

} // namespace varncomp
