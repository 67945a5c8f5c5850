#pragma once

#include "engines/DownwardLaw.h"
#include "engines/EngineParameters.h"
#include "engines/SignatureBFrame.h"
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

extern template class SignatureBFrame<VariMuLaw>;

// Engine 8, style "Vari-Mu". Processes in place with call signature B; audio
// thread only, prepare() and reset() never during a call.
class VariMuResearch
{
public:
    using MixFrame = varncomp::MixFrame;

    void prepare (double sampleRate) noexcept { frame.prepare (sampleRate); }
    void reset() noexcept { frame.reset(); }

    template <bool withResearch>
    requires (!withResearch) bool processImpl (float* const* channels, int numChannels, int numSamples, const Parameters& params,
                                               float* gainReductionOut, const float* const* sidechain, int sidechainChannels,
                                               MixFrame* frames) noexcept
    {
        return frame.process (channels, numChannels, numSamples, params, gainReductionOut, sidechain, sidechainChannels, frames);
    }

    // The engine's static law at a steady detector level (dBFS): dB, <= 0.
    // Pure; any thread.
    static float targetGainDb (float levelDb, const Parameters& params) noexcept;

private:
    SignatureBFrame<VariMuLaw> frame;
};

} // namespace varncomp
