/*
 * Runs one compressor frame over audio blocks, one gain law supplying targets, release scaling and
 * limiting. process checks the routing, sanitises the controls, works out attack, hold and ramp
 * timing, and retargets the control ramps once per block. It then walks the block in sub-chunks.
 * For each sub-chunk it finds linked detector levels, converts them to dB and gets the law's
 * target gains, then smooths the gains sample by sample and writes the wet/dry/makeup mix.
 * gainState, holdCounter, linkedGain and the five ramps carry over between blocks; prepare clears
 * them through reset and re-reads the sample rate.
 */
#pragma once

// Member definitions of SignatureBEngine; included only by the .cpp files that
// instantiate the frame for one gain law.

#include "engines/DetectorLevelDbArray.h"
#include "engines/DetectorRunMemo.h"
#include "engines/EngineCallChecks.h"
#include "engines/LaneSamples.h"
#include "engines/LawTargets.h"
#include "engines/LevelsDbMemo.h"
#include "engines/LinkedLevelsDb.h"
#include "engines/SignatureBEngine.h"
#include "engines/WetGainFactor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>

namespace varncomp
{
namespace signature_b_detail
{
// Sample counts are rounded down and must stay inside their 32-bit counters
// even for absurd rates.
template <typename Count>
Count flooredCount (double samples) noexcept
{
    // Clamping in double before the cast keeps the conversion in range: a count of 5e9 samples
    // becomes 2147483647 for int32 instead of an out-of-range cast.
    return static_cast<Count> (std::min (std::floor (samples), static_cast<double> (std::numeric_limits<Count>::max())));
}
} // namespace signature_b_detail

template <typename Law>
SignatureBEngine<Law>::SignatureBEngine() noexcept
{
    // Preparing at the default rate lets a constructed engine process before any prepare call.
    prepare (defaultEngineSampleRate);
}

template <typename Law>
void SignatureBEngine<Law>::prepare (double newSampleRate) noexcept
{
    // The rate is stored first because the detector, the law and timingFor all read it.
    sampleRate = usableEngineSampleRate (newSampleRate);
    detector.prepare (sampleRate);
    law.prepare (sampleRate);
    // reset follows so no smoothing state from the old rate survives; the cleared ramps also make
    // the next retargetRamps count as the first call.
    reset();
}

template <typename Law>
void SignatureBEngine<Law>::reset() noexcept
{
    detector.clear();
    law.clear();
    std::fill (std::begin (gainState), std::end (gainState), 0.0);
    std::fill (std::begin (linkedGain), std::end (linkedGain), 0.0);
    std::fill (std::begin (holdCounter), std::end (holdCounter), 0);
    linkRamp = LinearRamp {};
    rangeRamp = LinearRamp {};
    wetRamp = LinearRamp {};
    dryRamp = LinearRamp {};
    makeupRamp = LinearRamp {};
}

template <typename Law>
typename SignatureBEngine<Law>::BlockTiming SignatureBEngine<Law>::timingFor (const SignatureBControls& controls) const noexcept
{
    using signature_b_detail::flooredCount;
    // Milliseconds become seconds and sample counts, e.g. a 50 ms hold at 48000 Hz gives 2400
    // samples. rampLength is at least 1, so the divisions by it in retargetRamps and linkGains
    // never divide by zero.
    return { onePoleCoefficient (controls.attackMs / 1000.0, sampleRate),
             flooredCount<std::int32_t> (sampleRate * controls.holdMs / 1000.0),
             std::max<std::uint32_t> (1, flooredCount<std::uint32_t> (controlRampSeconds * sampleRate)) };
}

template <typename Law>
void SignatureBEngine<Law>::retargetRamps (const SignatureBControls& controls, bool stereo, std::uint32_t rampLength) noexcept
{
    // Both are read before retarget, which overwrites the ramp's target and initialised flag.
    const bool linkWasInitialised = linkRamp.initialised;
    const double previousLinkTarget = linkRamp.target;

    linkRamp.retarget (controls.linkAmount, rampLength);
    rangeRamp.retarget (controls.rangeDb, rampLength);
    wetRamp.retarget (controls.wetGain, rampLength);
    dryRamp.retarget (controls.dryGain, rampLength);
    makeupRamp.retarget (controls.makeupDb, rampLength);

    // A partial link is handled by blending detector levels, so only full stereo link needs the
    // gain merge below.
    if (! stereo || controls.linkAmount < 1.0)
        return;

    if (! linkWasInitialised)
    {
        // The first call after prepare or reset links fully at once.
        mergeChannels();
        // Both channels start from the merged state, the deeper reduction, so no fade is needed.
        linkedGain[0] = linkedGain[1] = gainState[0];
    }
    else if (previousLinkTarget < 1.0)
    {
        // Reaching full link fades both the detector link and the gain merge
        // in from nothing, so the two gain curves meet without a jump.
        linkRamp.current = 0.0;
        // With rampLength 480 the link climbs from 0 to 1 in steps of 1/480; linkGains derives its
        // merge weight from the same remaining count.
        linkRamp.step = 1.0 / static_cast<double> (rampLength);
        linkRamp.remaining = rampLength;
    }
}

template <typename Law>
inline double SignatureBEngine<Law>::releaseCoefficient (double releaseMs, double gainDb) noexcept
{
    // The law scales the release time by the current gain, and the result is kept within 5 to
    // 10000 ms, e.g. 100 ms times a factor of 3 gives 300 ms.
    const double scaledMs = std::clamp (releaseMs * Law::releaseFactor (gainDb), 5.0, 10000.0);
    return releaseMemo.coefficient (scaledMs, sampleRate);
}

template <typename Law>
double SignatureBEngine<Law>::smoothed (int channel, double target, const BlockTiming& timing, double releaseMs) noexcept
{
    // Gains are in dB and lower means more reduction, so a target at or below the state is attack.
    const double state = gainState[channel];
    auto& hold = holdCounter[channel];

    // The 1e-9 dB tolerance sends a target equal to the state to the attack
    // branch, which keeps the hold reloaded while the level sits still.
    if (state + 1e-9 >= target)
    {
        hold = timing.holdSamples;
        // One-pole step toward the target, e.g. coefficient 0.9, state 0 dB, target -10 dB gives
        // -1 dB.
        return timing.attackCoeff * state + (1.0 - timing.attackCoeff) * target;
    }

    // When the target rises above the state, the gain is held for holdSamples samples before
    // release starts.
    if (hold > 0)
    {
        --hold;
        return state;
    }

    // The release coefficient depends on the current state, not on the target.
    const double releaseCoeff = releaseCoefficient (releaseMs, state);
    return releaseCoeff * state + (1.0 - releaseCoeff) * target;
}

template <typename Law>
void SignatureBEngine<Law>::mergeChannels() noexcept
{
    // The deeper reduction and the longer remaining hold win, so the merged channel releases no
    // earlier than either one.
    gainState[0] = gainState[1] = std::min (gainState[0], gainState[1]);
    holdCounter[0] = holdCounter[1] = std::max (holdCounter[0], holdCounter[1]);
}

template <typename Law>
void SignatureBEngine<Law>::linkGains (bool stereo, bool linkWasRunning, std::uint32_t rampLength) noexcept
{
    // Below full link the gains pass through, since partial linking already happened in the
    // detector.
    if (! stereo || linkRamp.target < 1.0)
    {
        linkedGain[0] = gainState[0];
        if (stereo)
            linkedGain[1] = gainState[1];
        return;
    }

    const double lowest = std::min (gainState[0], gainState[1]);
    // E.g. rampLength 480 and 120 samples remaining give weight 0.75, moving each channel 75% of
    // the way to the lower gain. Once the ramp has stopped, the weight is 1.
    const double weight = linkWasRunning ? 1.0 - static_cast<double> (linkRamp.remaining) / static_cast<double> (rampLength) : 1.0;
    for (int c = 0; c < 2; ++c)
        linkedGain[c] = gainState[c] + weight * (lowest - gainState[c]);

    // When the ramp finishes, the states are merged so they move together from then on and
    // smoothGains can treat them as twins.
    if (linkRamp.remaining == 0)
        mergeChannels();
}

template <typename Law>
bool SignatureBEngine<Law>::process (float* const* channels, int numChannels, int numSamples, const Parameters& params,
                                     float* gainReductionOut, const float* const* sidechain, int sidechainChannels, MixFrame* frames,
                                     EngineOutput output) noexcept
{
    // A rejected routing returns false; a block with nothing to do returns true and leaves the
    // buffers untouched.
    const auto routing = checkSignatureB (channels, numChannels, numSamples, sidechain, sidechainChannels);
    if (! routing.accepted)
        return false;
    if (routing.nothingToDo)
        return true;

    const bool stereo = numChannels == 2;
    const auto controls = sanitiseSignatureB (params);
    // A mono main with a two-channel detector uses the louder detector lane.
    const BlockSetup setup { routing, ! stereo && routing.detectorChannels == 2, controls, Law::controlsFor (params),
                             timingFor (controls) };
    // The ramps are retargeted once per block, before any sub-chunk advances them.
    retargetRamps (controls, stereo, setup.timing.rampLength);

    SubChunk chunk;
    for (int start = 0; start < numSamples; start += engineSubChunkLength)
    {
        // The last sub-chunk takes whatever samples remain.
        const int count = std::min (engineSubChunkLength, numSamples - start);
        if (stereo)
            processSubChunk<true> (channels, start, count, setup, gainReductionOut, sidechain, frames, output, chunk);
        else
            processSubChunk<false> (channels, start, count, setup, gainReductionOut, sidechain, frames, output, chunk);
    }

    return true;
}

template <typename Law>
template <bool stereo>
void SignatureBEngine<Law>::processSubChunk (float* const* channels, int start, int count, const BlockSetup& setup, float* gainReductionOut,
                                             const float* const* sidechain, MixFrame* frames, EngineOutput output, SubChunk& chunk) noexcept
{
    // The detector and the law's targets depend on the input alone, so they
    // run over the whole sub-chunk before the gain recursion.
    detectLinkedLevels<stereo> (channels, start, count, setup, sidechain, chunk);
    // Only the first lane goes through detectorLevelDbArray; in stereo the second lane is
    // converted by secondChannelLevelsDb.
    detectorLevelDbArray (chunk.linkedLevel[0], chunk.levelDb[0], count, levelsDbMemo);
    if constexpr (stereo)
        secondChannelLevelsDb (chunk.linkedLevel[0], chunk.linkedLevel[1], chunk.levelDb[0], chunk.levelDb[1], count);
    computeTargets<stereo> (count, setup, chunk);
    smoothGains<stereo> (start, count, setup, gainReductionOut, chunk);

    if (output == EngineOutput::full)
    {
        writeOutputs<stereo> (channels, start, count, frames, chunk);
        return;
    }

    // Without full output, the mix ramps still advance by count so they stay where a full run
    // would leave them.
    advanceRamps (count, wetRamp, dryRamp, makeupRamp);
}

template <typename Law>
template <bool stereo>
void SignatureBEngine<Law>::detectLinkedLevels (float* const* channels, int start, int count, const BlockSetup& setup,
                                                const float* const* sidechain, SubChunk& chunk) noexcept
{
    // The stack buffers hold one full sub-chunk, and count never exceeds engineSubChunkLength.
    float detectorSamples[2][engineSubChunkLength];
    readLaneRun (channels, stereo, sidechain, setup.routing, start, count, chunk.main, detectorSamples);

    double levels[2][engineSubChunkLength];
    const float* const samples[2] { detectorSamples[0], detectorSamples[1] };
    double* const levelLanes[2] { levels[0], levels[1] };
    detectorLevelRun (detector, detectorRuns, samples, count, levelLanes);

    // The link ramp is advanced again, sample by sample, by the recursion.
    LinearRamp link = linkRamp;
    double linkAmounts[engineSubChunkLength];
    for (int i = 0; i < count; ++i)
        linkAmounts[i] = link.advance();

    const float* const main[2] { chunk.main[0], chunk.main[1] };
    law.template followMain<stereo> (main, linkAmounts, count);

    for (int i = 0; i < count; ++i)
    {
        const double loudest = std::max (levels[0][i], levels[1][i]);
        if constexpr (stereo)
        {
            for (int c = 0; c < 2; ++c)
                chunk.linkedLevel[c][i] = levels[c][i] + linkAmounts[i] * (loudest - levels[c][i]);
        }
        else
        {
            chunk.linkedLevel[0][i] = setup.monoMainStereoDetector ? loudest : levels[0][i];
        }
    }
}

template <typename Law>
template <bool stereo>
void SignatureBEngine<Law>::computeTargets (int count, const BlockSetup& setup, SubChunk& chunk) const noexcept
{
    lawTargets<Law> (chunk.levelDb[0], chunk.target[0], count, setup.lawControls);
    if constexpr (stereo)
    {
        // The law is a pure function of the level: a second channel at the
        // very same level takes the first one's target.
        for (int i = 0; i < count; ++i)
            chunk.target[1][i] = std::bit_cast<std::uint32_t> (chunk.levelDb[1][i]) == std::bit_cast<std::uint32_t> (chunk.levelDb[0][i])
                                     ? chunk.target[0][i]
                                     : static_cast<double> (Law::targetGainDb (chunk.levelDb[1][i], setup.lawControls));
    }
}

template <typename Law>
template <bool stereo>
void SignatureBEngine<Law>::smoothGains (int start, int count, const BlockSetup& setup, float* gainReductionOut, SubChunk& chunk) noexcept
{
    const auto& timing = setup.timing;
    const double releaseMs = setup.controls.releaseMs;
    // Ramps at rest keep their values: one check for the sub-chunk instead of
    // two per sample.
    const bool rampsResting = linkRamp.remaining == 0 && rangeRamp.remaining == 0;
    const double restingRange = rangeRamp.current;
    for (int i = 0; i < count; ++i)
    {
        // This is read before the advance, so on the sample whose advance ends the ramp, linkGains
        // still blends with weight 1 and then merges.
        const bool linkWasRunning = ! rampsResting && linkRamp.remaining > 0;
        if (! rampsResting)
            linkRamp.advance();
        const double range = rampsResting ? restingRange : rangeRamp.advance();
        const double target0 = chunk.target[0][i];

        if constexpr (stereo)
        {
            const double target1 = chunk.target[1][i];
            // Merged channels with one target smooth alike: the second takes
            // the first one's result and hold instead of a second release time.
            const bool twins = std::bit_cast<std::uint64_t> (gainState[0]) == std::bit_cast<std::uint64_t> (gainState[1]) &&
                               holdCounter[0] == holdCounter[1] &&
                               std::bit_cast<std::uint64_t> (target0) == std::bit_cast<std::uint64_t> (target1);
            const double first = smoothed (0, target0, timing, releaseMs);
            gainState[0] = law.limit (0, i, first, range, setup.lawControls);
            // Channel 1's smoothing is skipped for twins, so its hold is copied from channel 0's
            // update to stay in step.
            if (twins)
                holdCounter[1] = holdCounter[0];
            const double second = twins ? first : smoothed (1, target1, timing, releaseMs);
            gainState[1] = law.limit (1, i, second, range, setup.lawControls);
        }
        else
        {
            gainState[0] = law.limit (0, i, smoothed (0, target0, timing, releaseMs), range, setup.lawControls);
        }

        // Linking runs after both channels' states have been updated for this sample.
        linkGains (stereo, linkWasRunning, timing.rampLength);
        chunk.appliedGain[0][i] = linkedGain[0];
        // In mono the second lane is set to 0.
        chunk.appliedGain[1][i] = stereo ? linkedGain[1] : 0.0;

        if (gainReductionOut != nullptr)
        {
            const double applied = stereo ? std::min (linkedGain[0], linkedGain[1]) : linkedGain[0];
            // The deeper channel's reduction is reported as a positive dB value: an applied -6 dB
            // gives 6, and a boost gives 0. Laws without reportsReduction write 0.
            gainReductionOut[start + i] = Law::reportsReduction ? static_cast<float> (std::max (0.0, -applied)) : 0.0f;
        }
    }
}

template <typename Law>
template <bool stereo>
void SignatureBEngine<Law>::writeOutputs (float* const* channels, int start, int count, MixFrame* frames, const SubChunk& chunk) noexcept
{
    constexpr int numChannels = stereo ? 2 : 1;
    for (int i = 0; i < count; ++i)
    {
        const double wet = wetRamp.advance();
        const double dry = dryRamp.advance();
        const double makeup = makeupRamp.advance();

        const double gains[2] { chunk.appliedGain[0][i], chunk.appliedGain[1][i] };
        double factor[2] {};
        // The per-channel factors come from the applied gains and the makeup for this sample.
        wetGainFactors (gains, numChannels, makeup, factor);

        const float x[2] { chunk.main[0][i], chunk.main[1][i] };
        if (frames != nullptr)
            frames[start + i] = { { x[0], x[1] }, { gains[0], gains[1] }, wet, dry, makeup, { factor[0], factor[1] } };

        for (int c = 0; c < numChannels; ++c)
            channels[c][start + i] = static_cast<float> (x[c] * (factor[c] * wet + dry));
    }
}

} // namespace varncomp
