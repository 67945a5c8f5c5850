#pragma once

#include "engines/PeakMeanSquareDetector.h"
#include "engines/ReductionMemoryRelease.h"
#include "engines/SignatureAEngine.h"

namespace varncomp
{

struct SmoothDesign
{
    static constexpr SignatureARules rules = smoothRules;
    using Detector = PeakMeanSquareDetector<DetectorShape { 0.012, 0.030, 0.1, 0.9 }>;
    using Release = ReductionMemoryRelease<DoublingMemoryScale>;
    static constexpr bool hasResearchDetector = false;
};

extern template class SignatureAEngine<SmoothDesign>;

// Engine 2 (style "Smooth"): the core with an RMS-heavy 12 ms detector and
// the Opto engine's programme-dependent release (up to twice the set time).
// Runs as processImpl<false> only.
class SmoothResearch : public SignatureAEngine<SmoothDesign>
{
};

} // namespace varncomp
