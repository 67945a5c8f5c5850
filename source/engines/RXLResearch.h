#pragma once

#include "engines/EngineCallChecks.h"
#include "engines/EngineParameters.h"
#include "engines/EngineSubChunk.h"
#include "engines/EngineTiming.h"
#include "engines/LinearRamp.h"
#include "engines/RXLCoefficientTable.h"
#include "engines/RXLCurve.h"
#include "engines/SineCalibratedDetector.h"

#include <cstddef>
#include <cstdint>

namespace varncomp
{

class DetectorRunMemo;
class LevelsDbMemo;

// Engine 10, style "RXL (Unavailable)": a two-way engine that cuts above the
// threshold and boosts below it, with one signed action per channel
// (negative = cut, positive = boost). An action releases to 0 before it can
// change direction; boosts fade in above -90 dBFS and never lift the held
// main-signal peak above the threshold; both directions are limited by the
// range. Audio thread only; prepare() and reset() never during a call.
class RXLResearch
{
public:
    using MixFrame = varncomp::MixFrame;

    RXLResearch() noexcept;

    // Fills the coefficient table for the rate (48 kHz when it is not
    // positive and finite) and clears the running state.
    void prepare (double sampleRate) noexcept;

    // Clears the running state; the next call starts each ramp at its target.
    void reset() noexcept;

    // Processes in place. gainReductionOut and actionOut (dB per sample) and
    // frames may be null. False, with nothing changed, on the argument checks
    // of call signature A (zero samples included). With stateOnly the channels
    // and frames are left as they are.
    bool processWithMixFrames (float* const* channels, int numChannels, int numSamples, const Parameters& params, float* gainReductionOut,
                               float* actionOut, const float* const* sidechain, MixFrame* frames, std::size_t frameCapacity,
                               int sidechainChannels, EngineOutput output = EngineOutput::full) noexcept;

    // The static two-way curve: the action (dB) asked for at a detector level
    // and a held main-signal peak, both dBFS. Pure; any thread.
    static float targetActionDb (float levelDb, float peakDb, const Parameters& params) noexcept;

    // Lets the detector runs and the levels' conversion to dB go through
    // memos shared with other engines on the same thread (null: none); the
    // output is the same either way.
    void shareMemos (DetectorRunMemo* runs, LevelsDbMemo* levelsDb) noexcept
    {
        detectorRuns = runs;
        levelsDbMemo = levelsDb;
    }

private:
    struct BlockTiming
    {
        double attackCoeff;
        double releaseCoeff;
        std::uint64_t holdSamples;
    };

    // What stays fixed for a whole call.
    struct BlockSetup
    {
        DetectorRouting routing;
        bool monoMainStereoDetector;
        RXLCurve curve;
        BlockTiming timing;
    };

    // The per-sample values one sub-chunk hands from pass to pass.
    struct SubChunk
    {
        float main[2][engineSubChunkLength];
        double linkedLevel[2][engineSubChunkLength];
        double linkedPeak[2][engineSubChunkLength];
        float levelDb[2][engineSubChunkLength];
        double levelAction[2][engineSubChunkLength];
        double action[2][engineSubChunkLength];
    };

    BlockTiming timingFor (const Parameters& params) const noexcept;
    void retargetRamps (const Parameters& params) noexcept;
    double smoothed (int channel, double target, const BlockTiming& timing) noexcept;

    template <bool stereo>
    void processSubChunk (float* const* channels, int start, int count, const BlockSetup& setup, float* gainReductionOut, float* actionOut,
                          const float* const* sidechain, MixFrame* frames, EngineOutput output, SubChunk& chunk) noexcept;
    template <bool stereo>
    void detectLinkedLevels (float* const* channels, int start, int count, const BlockSetup& setup, const float* const* sidechain,
                             SubChunk& chunk) noexcept;
    template <bool stereo>
    void smoothActions (int start, int count, const BlockSetup& setup, float* gainReductionOut, float* actionOut, SubChunk& chunk) noexcept;
    template <bool stereo>
    void writeOutputs (float* const* channels, int start, int count, MixFrame* frames, const SubChunk& chunk) noexcept;

    RXLCoefficientTable coefficients;
    double sampleRate = defaultEngineSampleRate;
    double peakHoldCoeff = 0.0;
    SineCalibratedDetector detector;
    SineCalibratedDetector mainDetector;
    DetectorRunMemo* detectorRuns = nullptr;
    LevelsDbMemo* levelsDbMemo = nullptr;
    double peakHold[2] {};
    double gainState[2] {};
    std::uint64_t holdCounter[2] {};
    LinearRamp linkRamp, rangeRamp, wetRamp, dryRamp, makeupRamp;
};

} // namespace varncomp
