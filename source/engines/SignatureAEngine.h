#pragma once

#include "engines/DetectorBank.h"
#include "engines/EngineParameters.h"
#include "engines/EngineTiming.h"
#include "engines/LinearRamp.h"
#include "engines/SignatureASanitising.h"

#include <cstdint>

namespace varncomp
{

class LevelsDbMemo;

// The feed-forward compressor core shared by the signature-A engines (Clean,
// Opto, Smooth, Punch, Bus, Mastering, Pumping). Design supplies what sets an
// engine apart:
//   - rules: its sanitising of Parameters;
//   - Detector: level detector with prepare, clear, clearChannel and
//     level (channel, magnitude) -> linear level;
//   - Release: release rule (see ReleaseRules.h);
//   - hasResearchDetector: whether the engine blends in the research detector
//     (only the Clean engine does; its processImpl<true> is then the only
//     instance, all others have only processImpl<false>).
//
// Everything else is common: stereo link in the detector and in the gain
// domain, a quadratic soft knee, attack / hold / release smoothing of the gain
// in dB with a range floor, and 5 ms ramps for wet, dry, range and link
// (50 ms for make-up).
//
// Audio thread only. prepare and reset run while no block is in progress.
// Nothing here allocates, locks or throws. Gains are dB; the per-sample state
// is 64-bit.
template <typename Design>
class SignatureAEngine
{
public:
    using MixFrame = varncomp::MixFrame;
    using ResearchState = varncomp::ResearchState;
    using Detector = typename Design::Detector;
    using Release = typename Design::Release;

    double sampleRate = defaultEngineSampleRate;
    Detector detector;
    Release release;
    ResearchState research;
    double gainState[2] {};          // smoothed gain change per channel, dB, <= 0
    double linkedGain[2] {};         // gain change applied after the gain-domain link, dB
    std::uint64_t holdCounter[2] {}; // hold samples left per channel
    LinearRamp wetRamp;
    LinearRamp dryRamp;
    LinearRamp makeupRamp;
    LinearRamp rangeRamp;
    LinearRamp linkRamp;

    // Sets the coefficients for the rate (an unusable rate counts as 48 kHz)
    // and clears the running state; the research detector stays switched off.
    void prepare (double newSampleRate) noexcept;

    // Clears the running state; rate, coefficients and the research switch
    // stay. The next block applies its controls at once.
    void reset() noexcept;

    // Call signature A: processes one block in place. Returns false, having
    // changed nothing, when the arguments are unusable (see checkSignatureA).
    // research / researchAmount are used by the research instance only; a null
    // research pointer there means the engine's own state. With stateOnly the
    // channels and frames are left as they are. A shared detector bank run on
    // this very sidechain lends the engine the detector chains it holds in
    // the engine's exact state; the output is the same with or without it.
    template <bool withResearch>
    bool processImpl (float* const* channels, int numChannels, int numSamples, const Parameters& params, float* gainReductionOut,
                      const float* const* sidechain, MixFrame* frames, unsigned long frameCapacity, ResearchState* researchState,
                      float researchAmount, int sidechainChannels, EngineOutput output = EngineOutput::full,
                      const DetectorBank* sharedDetector = nullptr) noexcept
    {
        static_assert (withResearch == Design::hasResearchDetector, "this engine has only the other instance");
        return processBlock (channels, numChannels, numSamples, params, gainReductionOut, sidechain, frames, frameCapacity, researchState,
                             researchAmount, sidechainChannels, output, sharedDetector);
    }

    // Adds the engine's detector chains, as they stand now, to a bank about
    // to run on the next block's sidechain.
    void enlistDetector (DetectorBank& bank, int detectorChannels) const noexcept { detector.enlist (bank, detectorChannels); }

    // Lets the levels' conversion to dB go through a memo shared with other
    // engines on the same thread (null: none); the output is the same either
    // way.
    void shareMemos (LevelsDbMemo* levelsDb) noexcept { levelsDbMemo = levelsDb; }

private:
    struct BlockSetup;
    struct SampleGains;
    struct ChunkLevels;

    // Samples per pass of the block: the work arrays of one chunk live on the
    // stack.
    static constexpr int chunkSamples = 128;

    bool processBlock (float* const* channels, int numChannels, int numSamples, const Parameters& params, float* gainReductionOut,
                       const float* const* sidechain, MixFrame* frames, unsigned long frameCapacity, ResearchState* researchState,
                       float researchAmount, int sidechainChannels, EngineOutput output, const DetectorBank* sharedDetector) noexcept;

    BlockSetup beginBlock (const Parameters& controls, int numChannels, int detectorChannels) noexcept;
    void detectChunk (float* const* channels, const float* const* sidechain, bool useSidechain, bool inputRead, int start,
                      ChunkLevels& chunk, const BlockSetup& setup, ResearchState& researchDetector,
                      const DetectorBank* sharedDetector) noexcept;
    // Runs once per sample of the detector pass, so it is always inlined too
    // (see the per-sample steps below).
    [[gnu::always_inline]] void blendResearchLevels (const double* magnitudes, double* levels, const double* peaks, const BlockSetup& setup,
                                                     ResearchState& researchDetector) noexcept;
    bool linkLevels (double* levels, const BlockSetup& setup) noexcept;
    void computeTargets (ChunkLevels& chunk, const BlockSetup& setup) const noexcept;
    void applyGains (float* const* channels, int start, const ChunkLevels& chunk, const BlockSetup& setup, float* gainReductionOut,
                     MixFrame* frames, EngineOutput output) noexcept;
    template <int numChannels, bool fullLink, bool audible>
    void applyGains (float* const* channels, int start, const ChunkLevels& chunk, const BlockSetup& setup, float* gainReductionOut,
                     MixFrame* frames) noexcept;
    // The per-sample steps are always inlined: a call in the sample loop makes
    // the loop save and reload every floating-point value it holds around it.
    [[gnu::always_inline]] SampleGains advanceControls() noexcept;
    [[gnu::always_inline]] void smoothGain (int channel, double target, double rangeDb, const BlockSetup& setup) noexcept;
    bool channelsAgree() const noexcept;
    void copyFirstChannel() noexcept;
    template <bool fullLink>
    bool linkGains (bool linkWasRunning, std::uint64_t linkRemaining, const BlockSetup& setup) noexcept;

    LevelsDbMemo* levelsDbMemo = nullptr;
};

} // namespace varncomp
