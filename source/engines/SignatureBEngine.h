#pragma once

#include "engines/EngineCallChecks.h"
#include "engines/EngineParameters.h"
#include "engines/EngineSubChunk.h"
#include "engines/EngineTiming.h"
#include "engines/LinearRamp.h"
#include "engines/PeakMeanSquareDetector.h"
#include "engines/ReleaseCoefficientMemo.h"

#include <cstdint>

namespace varncomp
{

class DetectorRunMemo;
class LevelsDbMemo;

// The controls the shared body of the Vocal, Vari-Mu and Upward engines reads,
// with non-finite values replaced and its limits applied. The gain
// laws sanitise threshold, slope, knee and range by their own rules.
struct SignatureBControls
{
    double attackMs;   // 0.005 .. 250
    double releaseMs;  // before the law's release factor; limited after it
    double holdMs;     // 0 .. 500
    double linkAmount; // 0 .. 1
    double rangeDb;    // 0 .. 60, the range ramp's target
    double wetGain;    // linear, 0 .. 64
    double dryGain;    // linear, 0 .. 10
    double makeupDb;   // 0 .. 12
};

SignatureBControls sanitiseSignatureB (const Parameters& params) noexcept;

// The engine body shared by the engines of call signature B (Vocal, Vari-Mu,
// Upward): a two-lane detector, stereo link in the detector and in the gain
// domain, attack / hold / release smoothing of the gain in dB, five ramps and
// the per-sample mix frame. The gain law supplies what sets each engine apart:
//   - detectorShape, and reportsReduction (false: gainReductionOut stays 0);
//   - Controls controlsFor (params): its own reading of threshold, slope,
//     knee and range, once per call;
//   - targetGainDb (levelDb, controls): the static law, dB;
//   - releaseFactor (gainDb): how the release time scales with the gain;
//   - prepare, clear, followMain<stereo> (main lanes, link amounts, count)
//     once per sub-chunk for any state of its own that follows the input,
//     and limit (channel, index, gainDb, rangeDb, controls) after smoothing;
//     index is the sample's place in the current sub-chunk.
//
// Each call runs in sub-chunks: the detector, the levels in dB and the law's
// targets, which depend on the input alone, are worked out for the whole
// sub-chunk first, then the gain recursion, then the output.
//
// Sample counts are rounded down (ramps, hold), unlike the signature-A
// engines, and all five ramps take 5 ms, make-up included. Audio thread only;
// prepare() and reset() never run during a call.
template <typename Law>
class SignatureBEngine
{
public:
    using MixFrame = varncomp::MixFrame;

    SignatureBEngine() noexcept;

    // A rate that is not positive and finite is taken as 48 kHz.
    void prepare (double newSampleRate) noexcept;

    // Clears every running value; the next call starts each ramp at its target.
    void reset() noexcept;

    // Call signature B: processes one block in place. False, with nothing
    // changed, for invalid arguments; true with nothing done for zero samples.
    // These engines have no research instance. With stateOnly the channels
    // and frames are left as they are.
    template <bool withResearch>
    bool processImpl (float* const* channels, int numChannels, int numSamples, const Parameters& params, float* gainReductionOut,
                      const float* const* sidechain, int sidechainChannels, MixFrame* frames,
                      EngineOutput output = EngineOutput::full) noexcept
    {
        static_assert (! withResearch, "the signature-B engines have no research instance");
        return process (channels, numChannels, numSamples, params, gainReductionOut, sidechain, sidechainChannels, frames, output);
    }

    // Lets the detector runs and the levels' conversion to dB go through
    // memos shared with other engines on the same thread (null: none); the
    // output is the same either way.
    void shareMemos (DetectorRunMemo* runs, LevelsDbMemo* levelsDb) noexcept
    {
        detectorRuns = runs;
        levelsDbMemo = levelsDb;
        if constexpr (requires { law.shareDetectorRuns (runs); })
            law.shareDetectorRuns (runs);
    }

private:
    bool process (float* const* channels, int numChannels, int numSamples, const Parameters& params, float* gainReductionOut,
                  const float* const* sidechain, int sidechainChannels, MixFrame* frames, EngineOutput output) noexcept;

    struct BlockTiming
    {
        double attackCoeff;
        std::int32_t holdSamples;
        std::uint32_t rampLength;
    };

    // What stays fixed for a whole call.
    struct BlockSetup
    {
        DetectorRouting routing;
        bool monoMainStereoDetector;
        SignatureBControls controls;
        typename Law::Controls lawControls;
        BlockTiming timing;
    };

    // The per-sample values one sub-chunk hands from pass to pass.
    struct SubChunk
    {
        float main[2][engineSubChunkLength];
        double linkedLevel[2][engineSubChunkLength];
        float levelDb[2][engineSubChunkLength];
        double target[2][engineSubChunkLength];
        double appliedGain[2][engineSubChunkLength];
    };

    BlockTiming timingFor (const SignatureBControls& controls) const noexcept;
    void retargetRamps (const SignatureBControls& controls, bool stereo, std::uint32_t rampLength) noexcept;
    // Runs on every release sample of the gain recursion, so it is always
    // inlined: a call there makes the loop save and reload its values.
    [[gnu::always_inline]] double releaseCoefficient (double releaseMs, double gainDb) noexcept;
    double smoothed (int channel, double target, const BlockTiming& timing, double releaseMs) noexcept;
    void mergeChannels() noexcept;
    void linkGains (bool stereo, bool linkWasRunning, std::uint32_t rampLength) noexcept;

    template <bool stereo>
    void processSubChunk (float* const* channels, int start, int count, const BlockSetup& setup, float* gainReductionOut,
                          const float* const* sidechain, MixFrame* frames, EngineOutput output, SubChunk& chunk) noexcept;
    template <bool stereo>
    void detectLinkedLevels (float* const* channels, int start, int count, const BlockSetup& setup, const float* const* sidechain,
                             SubChunk& chunk) noexcept;
    template <bool stereo>
    void computeTargets (int count, const BlockSetup& setup, SubChunk& chunk) const noexcept;
    template <bool stereo>
    void smoothGains (int start, int count, const BlockSetup& setup, float* gainReductionOut, SubChunk& chunk) noexcept;
    template <bool stereo>
    void writeOutputs (float* const* channels, int start, int count, MixFrame* frames, const SubChunk& chunk) noexcept;

    double sampleRate = defaultEngineSampleRate;
    PeakMeanSquareDetector<Law::detectorShape> detector;
    Law law;
    double gainState[2] {};
    double linkedGain[2] {};
    std::int32_t holdCounter[2] {};
    LinearRamp linkRamp, rangeRamp, wetRamp, dryRamp, makeupRamp;
    ReleaseCoefficientMemo releaseMemo;
    DetectorRunMemo* detectorRuns = nullptr;
    LevelsDbMemo* levelsDbMemo = nullptr;
};

} // namespace varncomp
