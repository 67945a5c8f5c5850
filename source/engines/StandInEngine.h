/*
 * Passes the main signal through the same call signatures as the real engines. Each process entry
 * point first runs the engine call checks and returns false when they reject the call. Otherwise
 * it hands the block to passThrough, which zeroes non-finite samples in place, reports zero gain
 * reduction and writes mix frames with unity wet gain. The engine keeps no state, so prepare and
 * reset do nothing.
 */
#pragma once

#include "engines/EngineCallChecks.h"
#include "engines/EngineParameters.h"

#include <cmath>
#include <cstddef>

namespace varncomp
{

// Stand-in for an engine that is not built yet: it passes the main signal
// through unchanged and reports no gain change.
class StandInEngine
{
public:
    using MixFrame = varncomp::MixFrame;
    using ResearchState = varncomp::ResearchState;

    ResearchState research;

    // There is no rate-dependent or running state to set up or clear.
    void prepare (double) noexcept {}
    void reset() noexcept {}

    template <bool withResearch>
    bool processImpl (float* const* channels,
                      int numChannels,
                      int numSamples,
                      const Parameters&,
                      float* gainReductionOut,
                      const float* const* sidechain,
                      MixFrame* frames,
                      unsigned long frameCapacity,
                      ResearchState*,
                      float,
                      int sidechainChannels) noexcept
    {
        // The signature-A checks also validate frames against frameCapacity before anything is
        // written.
        if (! checkSignatureA (channels, numChannels, numSamples, sidechain, frames, frameCapacity, sidechainChannels).accepted)
            return false;
        passThrough (channels, numChannels, numSamples, gainReductionOut, frames);
        return true;
    }

    // Signature B.
    template <bool withResearch>
    bool processImpl (float* const* channels,
                      int numChannels,
                      int numSamples,
                      const Parameters&,
                      float* gainReductionOut,
                      const float* const* sidechain,
                      int sidechainChannels,
                      MixFrame* frames) noexcept
    {
        // Signature-B routing can accept a block yet report nothing to do; then the buffers and
        // outputs are left untouched and true is returned.
        const auto routing = checkSignatureB (channels, numChannels, numSamples, sidechain, sidechainChannels);
        if (! routing.accepted)
            return false;
        if (! routing.nothingToDo)
            passThrough (channels, numChannels, numSamples, gainReductionOut, frames);
        return true;
    }

    bool processWithMixFrames (float* const* channels,
                               int numChannels,
                               int numSamples,
                               const Parameters&,
                               float* gainReductionOut,
                               float* actionOut,
                               const float* const* sidechain,
                               MixFrame* frames,
                               std::size_t frameCapacity,
                               int sidechainChannels) noexcept
    {
        if (! checkSignatureA (channels, numChannels, numSamples, sidechain, frames, frameCapacity, sidechainChannels).accepted)
            return false;
        passThrough (channels, numChannels, numSamples, gainReductionOut, frames);
        // An action output, when given, reads 0 for every sample.
        if (actionOut != nullptr)
            for (int i = 0; i < numSamples; ++i)
                actionOut[i] = 0.0f;
        return true;
    }

private:
    static void passThrough (float* const* channels, int numChannels, int numSamples, float* gainReductionOut, MixFrame* frames) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // The value-initialised frame leaves the gains, dry, makeup and factors at zero and
            // unused input lanes at 0.
            MixFrame frame {};
            for (int c = 0; c < numChannels; ++c)
            {
                float& sample = channels[c][i];
                // A NaN or infinite sample is replaced with 0 in the buffer itself, so the frame
                // records the cleaned value.
                if (! std::isfinite (sample))
                    sample = 0.0f;
                frame.input[c] = sample;
            }
            // A wet gain of 1 marks the frame as fully passed, with no gain change.
            frame.wetGain = 1.0;
            if (frames != nullptr)
                frames[i] = frame;
            if (gainReductionOut != nullptr)
                gainReductionOut[i] = 0.0f;
        }
    }
};

} // namespace varncomp
