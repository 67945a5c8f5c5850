#pragma once

#include "engines/PeakMeanSquareDetector.h"
#include "engines/ReleaseRules.h"
#include "engines/SignatureAEngine.h"

#include <algorithm>

namespace varncomp
{

// Pumping releases faster the deeper it is compressing: 1.15 times the set
// time with no reduction down to 0.45 times it from 6 dB of reduction on,
// along a smoothstep. The set time is scaled as given, unlimited; only the
// scaled time is kept within 5 .. 10000 ms.
class PumpingRelease : public MemorylessRelease
{
public:
    void beginBlock (float releaseMs, double sampleRate) noexcept
    {
        setMs = static_cast<double> (releaseMs);
        rate = sampleRate;
    }

    double coefficient (int, double gainStateDb) noexcept
    {
        const double depth = std::clamp (std::min (120.0, std::max (0.0, -gainStateDb)) / 6.0, 0.0, 1.0);
        const double deep = depth * depth * (3.0 - 2.0 * depth);
        return memo.coefficient (setMs * (1.15 * (1.0 - deep) + 0.45 * deep), rate);
    }

private:
    double setMs = 100.0;
    double rate = defaultEngineSampleRate;
    ScaledReleaseMemo memo;
};

struct PumpingDesign
{
    static constexpr SignatureARules rules = pumpingRules;
    // (0.5 + 0.5/sqrt 2) / (0.85 + 0.15/sqrt 2): a steady sine reads as in Clean.
    using Detector = PeakMeanSquareDetector<DetectorShape { 0.001, 0.030, 0.85, 0.15, 0.89277662343099 }>;
    using Release = PumpingRelease;
    static constexpr bool hasResearchDetector = false;
};

extern template class SignatureAEngine<PumpingDesign>;

// Engine 6 (style "Pumping"): the core with a fast, peak-heavy detector and a
// release that swings the gain back quickly after each loud event. Runs as
// processImpl<false> only.
class PumpingResearch : public SignatureAEngine<PumpingDesign>
{
};

} // namespace varncomp
