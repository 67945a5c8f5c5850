#pragma once

#include "engines/PeakMeanSquareDetector.h"
#include "engines/ReductionMemoryRelease.h"
#include "engines/SignatureAEngine.h"

namespace varncomp
{

struct BusDesign
{
    static constexpr SignatureARules rules = busRules;
    using Detector = PeakMeanSquareDetector<DetectorShape { 0.005, 0.030, 0.35, 0.65 }>;
    using Release = ReductionMemoryRelease<HalfAgainMemoryScale>;
    static constexpr bool hasResearchDetector = false;
};

extern template class SignatureAEngine<BusDesign>;

// Engine 4 (style "Bus"): the core with a 5 ms detector leaning on RMS and a
// release that takes up to one and a half times the set time after heavy
// reduction. Runs as processImpl<false> only.
class BusResearch : public SignatureAEngine<BusDesign>
{
};

} // namespace varncomp
