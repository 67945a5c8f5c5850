/*
 * Runs the RXL engine one call at a time. Each call checks its arguments, fixes the curve and
 * timing for the whole call, retargets the control ramps, then walks the block in sub-chunks. Each
 * sub-chunk goes through passes that share one SubChunk scratch. The first detects, links and
 * holds levels and peaks. The second turns levels into dB and into the level's action. The third
 * is a per-sample recursion that smooths each channel's signed action. The last writes the wet/dry
 * mix. gainState, holdCounter, peakHold and the ramps carry over from one sub-chunk and call to
 * the next.
 */
#include "engines/RXLResearch.h"

#include "engines/ControlSanitising.h"
#include "engines/DetectorLevelDbArray.h"
#include "engines/DetectorRunMemo.h"
#include "engines/EngineCallChecks.h"
#include "engines/EngineTiming.h"
#include "engines/LaneSamples.h"
#include "engines/LevelsDbMemo.h"
#include "engines/LinkedLevelsDb.h"
#include "engines/WetGainFactor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>

namespace varncomp
{
namespace
{
double decibels (double linear) noexcept
{
    // The floor of 1e-12 turns zero or a negative level into -240 dB instead of minus infinity.
    return 20.0 * std::log10 (std::max (1e-12, linear));
}

// Near 0 after a release towards a change of direction counts as 0, so the
// opposite action can start.
constexpr double directionChangeSnapDb = 0.0001;
} // namespace

RXLResearch::RXLResearch() noexcept
{
    // The engine is usable at the default rate even if prepare is never called.
    prepare (defaultEngineSampleRate);
}

void RXLResearch::prepare (double newSampleRate) noexcept
{
    // Every coefficient below uses this sanitised rate.
    sampleRate = usableEngineSampleRate (newSampleRate);
    coefficients.fill (sampleRate);
    // The held main-signal peak decays with a 50 ms time constant.
    peakHoldCoeff = onePoleCoefficient (0.050, sampleRate);
    detector.prepare (sampleRate);
    mainDetector.prepare (sampleRate);
    // State built at the old rate is cleared so that it does not carry over into the new
    // coefficients.
    reset();
}

void RXLResearch::reset() noexcept
{
    detector.clear();
    mainDetector.clear();
    // With held peaks, actions and hold counts zeroed, the next sample starts with no action and
    // no hold pending.
    std::fill (std::begin (peakHold), std::end (peakHold), 0.0);
    std::fill (std::begin (gainState), std::end (gainState), 0.0);
    std::fill (std::begin (holdCounter), std::end (holdCounter), std::uint64_t { 0 });
    linkRamp = LinearRamp {};
    rangeRamp = LinearRamp {};
    wetRamp = LinearRamp {};
    dryRamp = LinearRamp {};
    makeupRamp = LinearRamp {};
}

float RXLResearch::targetActionDb (float levelDb, float peakDb, const Parameters& params) noexcept
{
    // Reads the controls afresh on every call, so it shares no state with any engine instance.
    return RXLCurve::from (params).targetActionDb (levelDb, peakDb);
}

RXLResearch::BlockTiming RXLResearch::timingFor (const Parameters& params) const noexcept
{
    // A NaN attack becomes 0.005 ms, the table's shortest time. Values below that also read entry
    // 0, and the cap is 250 ms.
    const double attackMs = std::min (finiteOr (params.attackMs, 0.005f), 250.0f);
    // Release works the same way as attack, capped at 10 s, the table's longest entry.
    const double releaseMs = std::min (finiteOr (params.releaseMs, 0.005f), 10000.0f);
    const double holdMs = finiteOrLimited (params.holdMs, 0.0f, 0.0f, 500.0f);
    // The hold time becomes whole samples. For example, 10 ms at 48 kHz gives llround (480) = 480.
    return { coefficients.coefficientFor (attackMs), coefficients.coefficientFor (releaseMs),
             static_cast<std::uint64_t> (std::llround (sampleRate * holdMs / 1000.0)) };
}

void RXLResearch::retargetRamps (const Parameters& params) noexcept
{
    // Ramp lengths round up here, as in the signature-A engines.
    const auto length = rampLengthSamples (controlRampSeconds, sampleRate);
    // Ramps are retargeted once per call and advanced per sample. The range here uses the same
    // fallback and span as the curve's range.
    linkRamp.retarget (finiteOrLimited (params.stereoLink, 1.0f, 0.0f, 1.0f), length);
    rangeRamp.retarget (finiteOrLimited (params.rangeDb, 60.0f, 0.0f, 120.0f), length);
    wetRamp.retarget (finiteOrLimited (params.wetGain, 1.0f, 0.0f, 64.0f), length);
    dryRamp.retarget (finiteOrLimited (params.dryGain, 0.0f, 0.0f, 64.0f), length);
    // Makeup has its own ramp length, separate from the other controls.
    makeupRamp.retarget (finiteOrLimited (params.makeupDb, 0.0f, 0.0f, 12.0f), rampLengthSamples (makeupRampSeconds, sampleRate));
}

// Attack, hold and release for one channel's signed action. The result is returned but not stored:
// the caller clamps it before saving it to gainState.
double RXLResearch::smoothed (int channel, double target, const BlockTiming& timing) noexcept
{
    const double state = gainState[channel];
    auto& hold = holdCounter[channel];

    // Attack applies while the target moves further from 0 in the same direction, or starts from
    // 0. For example, state -3 and target -6 give a product of 18 and a larger magnitude. Every
    // attacking sample reloads the hold, so the hold counts from the last attack.
    if (state * target >= 0.0 && std::abs (target) > std::abs (state))
    {
        hold = timing.holdSamples;
        // A coefficient near 1 moves only a little towards the target each sample.
        return timing.attackCoeff * state + (1.0 - timing.attackCoeff) * target;
    }

    // Hold freezes the state, even when the target has turned direction.
    if (hold > 0)
    {
        --hold;
        return state;
    }

    // An action first releases to 0 before it can turn the other way.
    const bool turning = state * target < 0.0;
    // When turning, for example state -3 and target +2, the release heads for 0, not for the
    // target.
    const double released = timing.releaseCoeff * state + (1.0 - timing.releaseCoeff) * (turning ? 0.0 : target);
    // A geometric release would never reach exactly 0, so the product would stay negative and the
    // action could never change sign. Snapping lets the next sample see state 0, whose product
    // with the target is 0, so attack can start the other way.
    return turning && std::abs (released) < directionChangeSnapDb ? 0.0 : released;
}

bool RXLResearch::processWithMixFrames (float* const* channels, int numChannels, int numSamples, const Parameters& params,
                                        float* gainReductionOut, float* actionOut, const float* const* sidechain, MixFrame* frames,
                                        std::size_t frameCapacity, int sidechainChannels, EngineOutput output) noexcept
{
    // Checks the routing and buffers for call signature A.
    const auto routing = checkSignatureA (channels, numChannels, numSamples, sidechain, frames, frameCapacity, sidechainChannels);
    // The call returns before the ramps are retargeted, so a rejected call leaves all state
    // untouched.
    if (! routing.accepted)
        return false;

    // The stereo path runs only for exactly two main channels.
    const bool stereo = numChannels == 2;
    // The curve and timing are read once here and stay fixed for the whole call. The special mono
    // case covers a one-channel main signal with a two-channel detector.
    const BlockSetup setup { routing, ! stereo && routing.detectorChannels == 2, RXLCurve::from (params), timingFor (params) };
    retargetRamps (params);

    // One scratch is reused for every sub-chunk. Each pass fills the parts the next pass reads.
    SubChunk chunk;
    for (int start = 0; start < numSamples; start += engineSubChunkLength)
    {
        // Only the last sub-chunk can be shorter than engineSubChunkLength.
        const int count = std::min (engineSubChunkLength, numSamples - start);
        // The layout is chosen once per sub-chunk, so each pass is compiled separately for mono
        // and for stereo.
        if (stereo)
            processSubChunk<true> (channels, start, count, setup, gainReductionOut, actionOut, sidechain, frames, output, chunk);
        else
            processSubChunk<false> (channels, start, count, setup, gainReductionOut, actionOut, sidechain, frames, output, chunk);
    }

    return true;
}

// One sub-chunk: the input-only passes first, then the stateful recursion, then either the output
// or just the ramp advance.
template <bool stereo>
void RXLResearch::processSubChunk (float* const* channels, int start, int count, const BlockSetup& setup, float* gainReductionOut,
                                   float* actionOut, const float* const* sidechain, MixFrame* frames, EngineOutput output,
                                   SubChunk& chunk) noexcept
{
    // Detector, levels in dB and the level's part of the curve depend on the
    // input alone; they run over the whole sub-chunk before the recursion.
    detectLinkedLevels<stereo> (channels, start, count, setup, sidechain, chunk);
    // Converts the linked levels to dB, through the shared memo when one is set.
    detectorLevelDbArray (chunk.linkedLevel[0], chunk.levelDb[0], count, levelsDbMemo);
    if constexpr (stereo)
        secondChannelLevelsDb (chunk.linkedLevel[0], chunk.linkedLevel[1], chunk.levelDb[0], chunk.levelDb[1], count);
    // levelAction is a pure function of the level, so it can run ahead of the recursion for the
    // whole sub-chunk.
    for (int i = 0; i < count; ++i)
        chunk.levelAction[0][i] = setup.curve.levelAction (chunk.levelDb[0][i]);
    // The comparison is on bits, so only an identical float reuses channel 0's action. The reused
    // result is exactly what the curve would return.
    if constexpr (stereo)
    {
        // A second channel at the very same level asks for the same action.
        for (int i = 0; i < count; ++i)
            chunk.levelAction[1][i] =
                std::bit_cast<std::uint32_t> (chunk.levelDb[1][i]) == std::bit_cast<std::uint32_t> (chunk.levelDb[0][i])
                    ? chunk.levelAction[0][i]
                    : setup.curve.levelAction (chunk.levelDb[1][i]);
    }

    // The only pass that carries per-sample state forward: gainState, holdCounter and the link and
    // range ramps.
    smoothActions<stereo> (start, count, setup, gainReductionOut, actionOut, chunk);

    if (output == EngineOutput::full)
    {
        writeOutputs<stereo> (channels, start, count, frames, chunk);
        return;
    }

    // With stateOnly the wet, dry and makeup ramps still move by count samples, just as
    // writeOutputs would have moved them. This keeps them in step with the block.
    advanceRamps (count, wetRamp, dryRamp, makeupRamp);
}

// Reads detector and main lanes, runs both detectors, updates the held main peaks and blends
// levels and peaks across channels by the link amount.
template <bool stereo>
void RXLResearch::detectLinkedLevels (float* const* channels, int start, int count, const BlockSetup& setup, const float* const* sidechain,
                                      SubChunk& chunk) noexcept
{
    float detectorSamples[2][engineSubChunkLength];
    readLaneRun (channels, stereo, sidechain, setup.routing, start, count, chunk.main, detectorSamples);

    double levels[2][engineSubChunkLength];
    double mainLevels[2][engineSubChunkLength];
    const float* const samples[2] { detectorSamples[0], detectorSamples[1] };
    const float* const main[2] { chunk.main[0], chunk.main[1] };
    double* const levelLanes[2] { levels[0], levels[1] };
    double* const mainLevelLanes[2] { mainLevels[0], mainLevels[1] };
    // The detector works on the routed detector signal. mainDetector works on the main signal and
    // feeds only the held peak.
    detectorLevelRun (detector, detectorRuns, samples, count, levelLanes);
    detectorLevelRun (mainDetector, detectorRuns, main, count, mainLevelLanes);

    // The link ramp is advanced again, sample by sample, by the recursion.
    LinearRamp link = linkRamp;
    for (int i = 0; i < count; ++i)
    {
        // Both lanes are held even in mono. Each holds the largest of the decayed hold, the
        // sample's magnitude and the main detector's level.
        for (int lane = 0; lane < 2; ++lane)
            peakHold[lane] =
                std::max (peakHoldCoeff * peakHold[lane], std::max (static_cast<double> (std::abs (main[lane][i])), mainLevels[lane][i]));

        const double amount = link.advance();
        const double loudest = std::max (levels[0][i], levels[1][i]);
        if constexpr (stereo)
        {
            const double highestPeak = std::max (peakHold[0], peakHold[1]);
            for (int c = 0; c < 2; ++c)
            {
                // A link of 0 keeps each channel's own level and a link of 1 takes the loudest.
                // For example, levels 0.2 and 0.5 with a link of 0.5 give channel 0 a level of
                // 0.35.
                chunk.linkedLevel[c][i] = levels[c][i] + amount * (loudest - levels[c][i]);
                chunk.linkedPeak[c][i] = peakHold[c] + amount * (highestPeak - peakHold[c]);
            }
        }
        else
        {
            // A mono main signal with a stereo detector always takes the louder detector lane,
            // whatever the link.
            chunk.linkedLevel[0][i] = setup.monoMainStereoDetector ? loudest : levels[0][i] + amount * (loudest - levels[0][i]);
            chunk.linkedPeak[0][i] = peakHold[0];
        }
    }
}

// The per-sample recursion: finishes each target with its fade and headroom, smooths it and clamps
// it, then reports the larger action.
template <bool stereo>
void RXLResearch::smoothActions (int start, int count, const BlockSetup& setup, float* gainReductionOut, float* actionOut,
                                 SubChunk& chunk) noexcept
{
    constexpr int numChannels = stereo ? 2 : 1;
    const auto& curve = setup.curve;
    // Ramps at rest keep their values: one check for the sub-chunk instead of
    // two per sample.
    const bool rampsResting = linkRamp.remaining == 0 && rangeRamp.remaining == 0;
    // When both ramps are at rest their values cannot change, so one check covers the whole
    // sub-chunk.
    const double restingRange = rangeRamp.current;
    for (int i = 0; i < count; ++i)
    {
        // Advanced only to stay in step with the copy whose values detectLinkedLevels has already
        // used.
        if (! rampsResting)
            linkRamp.advance();
        const double range = rampsResting ? restingRange : rangeRamp.advance();

        // The held peak in dB is needed only by a boost, asked for or
        // smoothed; its logarithm is taken then, once per channel.
        double peakDb[2] {};
        bool peakKnown[2] {};
        // The peak's logarithm is computed lazily and cached per sample and channel, because a
        // pure cut never needs it.
        const auto peakDbOf = [&] (int c)
        {
            if (! peakKnown[c])
            {
                peakDb[c] = decibels (chunk.linkedPeak[c][i]);
                peakKnown[c] = true;
            }
            return peakDb[c];
        };

        for (int c = 0; c < numChannels; ++c)
        {
            double action = chunk.levelAction[c][i];
            // Only a boost is faded in and limited by the headroom above the held peak.
            if (action > 0.0)
                action = curve.boostWithinHeadroom (RXLCurve::fadedBoost (chunk.levelDb[c][i], action), static_cast<float> (peakDbOf (c)));
            // Rounds to single precision, and a non-finite target becomes 0.
            const double target = RXLCurve::finished (action);

            // Clamped to the range and, for a boost, to the headroom above
            // the held peak (which is never below 0, so a cut ignores it).
            const double state = smoothed (c, target, setup.timing);
            if (state > 0.0)
                gainState[c] = std::clamp (state, -range, std::min (range, std::max (0.0, curve.thresholdDb - peakDbOf (c))));
            else
                gainState[c] = state < -range ? -range : state;
            // Saved so that writeOutputs can use it after the recursion.
            chunk.action[c][i] = gainState[c];
        }

        // Reports whichever channel acts harder; a tie goes to channel 0.
        const double action = stereo && std::abs (gainState[1]) > std::abs (gainState[0]) ? gainState[1] : gainState[0];
        if (actionOut != nullptr)
            actionOut[start + i] = static_cast<float> (action);
        if (gainReductionOut != nullptr)
            gainReductionOut[start + i] = std::max (0.0f, -static_cast<float> (action));
    }
}

// Mixes each sample: the wet signal scaled by the action's factor plus the dry signal. It
// optionally records a MixFrame and writes the result in place.
template <bool stereo>
void RXLResearch::writeOutputs (float* const* channels, int start, int count, MixFrame* frames, const SubChunk& chunk) noexcept
{
    constexpr int numChannels = stereo ? 2 : 1;
    for (int i = 0; i < count; ++i)
    {
        // Each ramp advances exactly once per sample, matching the advanceRamps call on the
        // stateOnly path.
        const double wet = wetRamp.advance();
        const double dry = dryRamp.advance();
        const double makeup = makeupRamp.advance();

        // In mono the second gain is 0, so the second factor is unused.
        const double gains[2] { chunk.action[0][i], stereo ? chunk.action[1][i] : 0.0 };
        double factor[2] {};
        wetGainFactors (gains, numChannels, makeup, factor);

        const float x[2] { chunk.main[0][i], chunk.main[1][i] };
        if (frames != nullptr)
            frames[start + i] = { { x[0], x[1] }, { gains[0], gains[1] }, wet, dry, makeup, { factor[0], factor[1] } };

        for (int c = 0; c < numChannels; ++c)
        {
            // For example, wet 1 and dry 0 reduce this to factor x x.
            const double y = (factor[c] * wet + dry) * x[c];
            const bool representable = std::abs (y) <= static_cast<double> (std::numeric_limits<float>::max());
            // A result beyond float range, or a NaN (which fails the comparison), is written as 0
            // rather than as infinity or NaN.
            channels[c][start + i] = representable ? static_cast<float> (y) : 0.0f;
        }
    }
}

} // namespace varncomp
