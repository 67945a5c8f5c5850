#pragma once

#include "engines/DownwardLaw.h"
#include "engines/EngineParameters.h"
#include "engines/SignatureBFrame.h"

namespace varncomp
{

// Gain law of the Vocal engine: a softplus in dB whose centre lies a little
// below the threshold (further below towards limiting), so reduction sets in
// gently before the threshold; release speeds up on deep reduction.
struct VocalLaw : DownwardLaw
{
    struct Controls
    {
        float thresholdDb;
        float rangeDb;        // at least 0
        float centreOffsetDb; // where the softplus is centred, relative to the threshold
        float sharpness;      // softplus slope per dB
        float slopeScale;     // min (1, slope / 0.75)
    };

    static constexpr DetectorShape detectorShape { 0.002, 0.030, 0.7, 0.3, 0.9357783286231675 };

    static Controls controlsFor (const Parameters& params) noexcept;
    static float targetGainDb (float levelDb, const Controls& controls) noexcept;
    static double releaseFactor (double gainDb) noexcept;
};

extern template class SignatureBFrame<VocalLaw>;

// Engine 7, style "Vocal". Processes in place with call signature B; audio
// thread only, prepare() and reset() never during a call.
class VocalResearch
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
    SignatureBFrame<VocalLaw> frame;
};

} // namespace varncomp
