#pragma once

#include "engines/DownwardLaw.h"
#include "engines/EngineParameters.h"
#include "engines/SignatureBEngine.h"
#include "engines/SineCalibratedDetector.h"

namespace varncomp
{

// Gain law of the Vari-Mu engine: reduction = slope x over^2 / (k + over), a
// ratio that grows with the overshoot from exactly the threshold; the knee sets
// how slowly it approaches the full slope. Release slows on deep reduction.
struct VariMuLaw : DownwardLaw
{
    struct Controls
    {
        float thresholdDb;
        double slope;    // 0 .. 1
        double softness; // k of the law, from the knee
        double rangeDb;  // 0 .. 120
    };

    static constexpr DetectorShape detectorShape = sineCalibratedShape;

    static Controls controlsFor (const Parameters& params) noexcept;
    static float targetGainDb (float levelDb, const Controls& controls) noexcept;
    static double releaseFactor (double gainDb) noexcept;
};

extern template class SignatureBEngine<VariMuLaw>;

// Engine 8, style "Vari-Mu". Processes in place with call signature B; audio
// thread only, prepare() and reset() never during a call.
class VariMuResearch : public SignatureBEngine<VariMuLaw>
{
public:
    // The engine's static law at a steady detector level (dBFS): dB, <= 0.
    // Pure; any thread.
    static float targetGainDb (float levelDb, const Parameters& params) noexcept;
};

} // namespace varncomp
