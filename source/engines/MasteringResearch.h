#pragma once

#include "engines/PeakMeanSquareDetector.h"
#include "engines/ReleaseRules.h"
#include "engines/SignatureAEngine.h"

namespace varncomp
{

struct MasteringDesign
{
    static constexpr SignatureARules rules = masteringRules;
    // (0.5 + 0.5/sqrt 2) / (0.2 + 0.8/sqrt 2): a steady sine reads as in Clean.
    using Detector = PeakMeanSquareDetector<DetectorShape { 0.008, 0.030, 0.2, 0.8, 1.1147572655570148 }>;
    using Release = FixedRelease;
    static constexpr bool hasResearchDetector = false;
};

extern template class SignatureAEngine<MasteringDesign>;

// Engine 5 (style "Mastering"): the core with an 8 ms RMS-heavy detector,
// scaled so that a steady sine reads as in the Clean engine, and the set
// release. Runs as processImpl<false> only.
class MasteringResearch : public SignatureAEngine<MasteringDesign>
{
public:
    // The static gain curve (dB, <= 0) for a steady level in dB; the same
    // curve as the Clean engine's.
    static float gainForLevelDb (float levelDb, const Parameters& params) noexcept;
};

} // namespace varncomp
