#pragma once

#include "engines/PeakMeanSquareDetector.h"
#include "engines/ReductionMemoryRelease.h"
#include "engines/SignatureAEngine.h"

namespace varncomp
{

struct OptoDesign
{
    static constexpr SignatureARules rules = optoRules;
    using Detector = PeakMeanSquareDetector<DetectorShape { 0.003, 0.030, 0.5, 0.5 }>;
    using Release = ReductionMemoryRelease<DoublingMemoryScale>;
    static constexpr bool hasResearchDetector = false;
};

extern template class SignatureAEngine<OptoDesign>;

// Engine 1 (style "Opto"): the core with the Clean detector, a knee of at
// least 18 dB and a release that takes up to twice the set time after the
// channel has been held down by 12 dB or more (averaged over 200 ms).
// Runs as processImpl<false> only.
class OptoCurrent : public SignatureAEngine<OptoDesign>
{
};

} // namespace varncomp
