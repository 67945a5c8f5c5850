/*
 * Runs the signature-A compressor core on one block. processBlock rejects unusable calls before
 * touching any state, sanitises the controls and fixes the block's coefficients through
 * beginBlock. It then walks the block in chunks of up to 128 samples. Each chunk passes through
 * detectChunk (rectify, detector chains, research blend and level link), computeTargets (dB
 * conversion and soft-knee targets for the whole chunk) and applyGains (smoothing, gain-domain
 * link, meter and mix). The ramps, gain states and hold counters kept in the engine carry the
 * result from chunk to chunk and block to block, so the three passes must run in this order for
 * each chunk.
 */
#pragma once

#include "engines/ControlSanitising.h"
#include "engines/DetectorLevelDbArray.h"

// The body of the compressor core. Included only by the engines' own source
// files, each of which instantiates the core for its design once.

#include "engines/EngineCallChecks.h"
#include "engines/LevelsDbMemo.h"
#include "engines/LinkedLevelsDb.h"
#include "engines/ResearchDetector.h"
#include "engines/SignatureAEngine.h"
#include "engines/SoftKneeGain.h"
#include "engines/WetGainFactor.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace varncomp
{

// Built once per block by beginBlock. researchFastCoeff is left at 0 there and is filled in by
// processBlock only for the research instance.
template <typename Design>
struct SignatureAEngine<Design>::BlockSetup
{
    int numChannels;
    int detectorChannels;
    double thresholdDb;
    double slope;
    double kneeDb;
    double attackCoeff;
    double researchFastCoeff;
    std::uint64_t holdSamples;
    std::uint64_t rampLength;
    // True only with two main channels and a link target of at least 1. It picks the merging
    // variant of applyGains, including while the link ramp is still rising.
    bool fullLink;
};

// The ramped control values for one sample: advanceControls steps them, or applyGains reuses the
// resting values.
template <typename Design>
struct SignatureAEngine<Design>::SampleGains
{
    double rangeDb;
    double wet;
    double dry;
    double makeupDb;
};

// What the detector pass leaves for the gain pass, per sample of one chunk.
template <typename Design>
struct SignatureAEngine<Design>::ChunkLevels
{
    // Set per chunk to 1 .. chunkSamples; entries past it keep values from an earlier chunk and
    // are never read.
    int size = 0;
    float input[2][chunkSamples];
    // Linear levels after the research blend and the level link, overwritten in place by
    // detectChunk.
    double levels[2][chunkSamples];
    float levelsDb[2][chunkSamples];
    float targets[2][chunkSamples];
    // Whether the link ramp still had samples left before this sample's step. The gain pass runs
    // after the link ramp has already moved through the whole chunk, so it reads this value
    // instead of the ramp.
    bool linkWasRunning[chunkSamples];
    std::uint64_t linkRemaining[chunkSamples]; // the link ramp's samples left after this sample's step
};

template <typename Design>
void SignatureAEngine<Design>::prepare (double newSampleRate) noexcept
{
    // The rate must be settled before the detector and release derive their coefficients from it;
    // reset then clears only the running state.
    sampleRate = usableEngineSampleRate (newSampleRate);
    detector.prepare (sampleRate);
    release.prepare (sampleRate);
    reset();
}

template <typename Design>
void SignatureAEngine<Design>::reset() noexcept
{
    detector.clear();
    release.clear();
    // Restarting with an amount of 0 keeps the research blend off until a block retargets it.
    research_detector::restart (research, 0.0);
    for (int c = 0; c < 2; ++c)
    {
        gainState[c] = 0.0;
        linkedGain[c] = 0.0;
        holdCounter[c] = 0;
    }
    // Default ramps are uninitialised, so beginBlock skips its link-change reseed on the first
    // block after a reset.
    wetRamp = dryRamp = makeupRamp = rangeRamp = linkRamp = LinearRamp {};
}

template <typename Design>
typename SignatureAEngine<Design>::BlockSetup SignatureAEngine<Design>::beginBlock (const Parameters& controls, int numChannels,
                                                                                    int detectorChannels) noexcept
{
    // A mono block zeroes the second channel's gain, hold and release state, so a later stereo
    // block starts that channel with no reduction. The second detector channel is cleared only
    // when the detector also runs on one channel, because a stereo sidechain still feeds it.
    if (numChannels == 1)
    {
        gainState[1] = linkedGain[1] = 0.0;
        holdCounter[1] = 0;
        release.clearChannel (1);
        if (detectorChannels == 1)
            detector.clearChannel (1);
    }

    const auto rampLength = rampLengthSamples (controlRampSeconds, sampleRate);
    release.beginBlock (controls.releaseMs, sampleRate);

    wetRamp.retarget (controls.wetGain, rampLength);
    dryRamp.retarget (controls.dryGain, rampLength);
    // Make-up gets its own, longer ramp; wet, dry, range and link share the control ramp length.
    makeupRamp.retarget (controls.makeupDb, rampLengthSamples (makeupRampSeconds, sampleRate));
    rangeRamp.retarget (controls.rangeDb, rampLength);

    const double link = controls.stereoLink;
    // A changed link amount on an initialised ramp reseeds the smoothing from the gains being
    // applied. Without this, the unlinked states would jump back in once the link drops.
    if (linkRamp.initialised && link != linkRamp.target)
    {
        // A new link amount starts from the gains the channels are using.
        gainState[0] = linkedGain[0];
        gainState[1] = linkedGain[1];
    }
    linkRamp.retarget (link, rampLength);

    // Hold is rounded to the nearest sample: 10 ms at 48 kHz gives 480 samples, and 0.01 ms gives
    // llround(0.48) = 0, meaning no hold. fullLink tests the new target, not the ramp's current
    // value.
    return { numChannels,
             detectorChannels,
             controls.thresholdDb,
             controls.slope,
             controls.kneeDb,
             onePoleCoefficient (static_cast<double> (controls.attackMs) * 0.001, sampleRate),
             0.0,
             static_cast<std::uint64_t> (std::llround (static_cast<double> (controls.holdMs) * 0.001 * sampleRate)),
             rampLength,
             numChannels == 2 && link >= 1.0 };
}

template <typename Design>
inline void SignatureAEngine<Design>::blendResearchLevels ([[maybe_unused]] const double* magnitudes, [[maybe_unused]] double* levels,
                                                           [[maybe_unused]] const double* peaks, [[maybe_unused]] const BlockSetup& setup,
                                                           [[maybe_unused]] ResearchState& researchDetector) noexcept
{
    // Non-research designs compile this to nothing. The fast mean square is updated on every
    // sample even while the amount is 0, so it is current when the blend starts.
    if constexpr (Design::hasResearchDetector)
    {
        for (int d = 0; d < setup.detectorChannels; ++d)
            research_detector::updateFastMeanSquare (researchDetector, d, magnitudes[d], setup.researchFastCoeff);

        if (research_detector::advanceAmount (researchDetector) > 0.0)
            for (int d = 0; d < setup.detectorChannels; ++d)
                levels[d] = research_detector::blendedLevel (researchDetector, d, levels[d], peaks[d]);
    }
}

template <typename Design>
bool SignatureAEngine<Design>::linkLevels (double* levels, const BlockSetup& setup) noexcept
{
    // Read before advance, so the sample that finishes the ramp still counts as running.
    const bool wasRunning = linkRamp.remaining > 0;
    const double link = linkRamp.advance();
    const double loudest = std::max (levels[0], levels[1]);

    // Each level moves toward the louder one by the link amount. For example, link 0.5 with levels
    // 0.2 and 0.6 gives 0.4 and 0.6. A mono main fed by a stereo detector always takes the louder
    // level, whatever the link amount.
    if (setup.numChannels == 2)
    {
        levels[0] += link * (loudest - levels[0]);
        levels[1] += link * (loudest - levels[1]);
    }
    else if (setup.detectorChannels == 2)
    {
        levels[0] = loudest;
    }
    return wasRunning;
}

template <typename Design>
inline typename SignatureAEngine<Design>::SampleGains SignatureAEngine<Design>::advanceControls() noexcept
{
    // Each ramp steps once per sample; this runs only when at least one of them is still moving.
    const double rangeDb = rangeRamp.advance();
    const double wet = wetRamp.advance();
    const double dry = dryRamp.advance();
    const double makeupDb = makeupRamp.advance();
    return { rangeDb, wet, dry, makeupDb };
}

template <typename Design>
inline void SignatureAEngine<Design>::smoothGain (int channel, double target, double rangeDb, const BlockSetup& setup) noexcept
{
    // The release is told the state before this sample's step.
    release.beginGainStep (channel, gainState[channel]);

    double state = gainState[channel];
    // The small tolerance lets a target equal to the state count as attack,
    // which keeps reloading the hold.
    if (state + 1e-9 >= target)
    {
        holdCounter[channel] = setup.holdSamples;
        state = state * setup.attackCoeff + target * (1.0 - setup.attackCoeff);
    }
    else if (holdCounter[channel] > 0)
    {
        --holdCounter[channel];
    }
    else
    {
        const double releaseCoeff = release.coefficient (channel, state);
        state = state * releaseCoeff + target * (1.0 - releaseCoeff);
    }
    // Floors the reduction at the range: with a range of 20, the state never goes below -20, and a
    // range of 0 holds it at 0 dB.
    gainState[channel] = std::max (-rangeDb, state);
}

template <typename Design>
bool SignatureAEngine<Design>::channelsAgree() const noexcept
{
    // Compares bits, so 0.0 and -0.0 differ. The twin shortcut needs states so exactly equal that
    // one step gives the same result as two.
    return std::bit_cast<std::uint64_t> (gainState[0]) == std::bit_cast<std::uint64_t> (gainState[1]) && holdCounter[0] == holdCounter[1] &&
           release.channelsAgree();
}

template <typename Design>
void SignatureAEngine<Design>::copyFirstChannel() noexcept
{
    gainState[1] = gainState[0];
    holdCounter[1] = holdCounter[0];
    release.copyFirstChannel();
}

// Returns whether the channels merged.
template <typename Design>
template <bool fullLink>
bool SignatureAEngine<Design>::linkGains (bool linkWasRunning, std::uint64_t linkRemaining, const BlockSetup& setup) noexcept
{
    // Without full link, the applied gains are the smoothed states; in mono the second entry is
    // left as beginBlock zeroed it.
    if constexpr (! fullLink)
    {
        linkedGain[0] = gainState[0];
        if (setup.numChannels == 2)
            linkedGain[1] = gainState[1];
        return false;
    }

    // While the link ramp rises to 1 the merge fades in over the same samples.
    const double lowest = std::min (gainState[0], gainState[1]);
    // The merge weight fades in as the link ramp runs out. For example, rampLength 240 with 60
    // samples remaining gives weight 0.75, so each channel sits 75% of the way to the deeper gain.
    const double weight = linkWasRunning ? 1.0 - static_cast<double> (linkRemaining) / static_cast<double> (setup.rampLength) : 1.0;
    for (int c = 0; c < 2; ++c)
        linkedGain[c] = gainState[c] + weight * (lowest - gainState[c]);

    // The states merge only once the ramp has finished. They merge to the deeper gain and the
    // longer hold, so neither channel loses reduction or hold time.
    if (linkRemaining != 0)
        return false;

    gainState[0] = gainState[1] = lowest;
    holdCounter[0] = holdCounter[1] = std::max (holdCounter[0], holdCounter[1]);
    release.mergeChannels();
    return true;
}

template <typename Design>
void SignatureAEngine<Design>::detectChunk (float* const* channels, const float* const* sidechain, bool useSidechain, bool inputRead,
                                            int start, ChunkLevels& chunk, const BlockSetup& setup, ResearchState& researchDetector,
                                            const DetectorBank* sharedDetector) noexcept
{
    // Each detector channel's chains run over the whole chunk first (or come
    // from the bank), then the research blend and the link go sample by
    // sample: the chains depend on nothing those two change.
    double ownMagnitudes[2][chunkSamples];
    double peaks[2][chunkSamples];
    // Only the output and a detector on the main input read the input.
    // One plain loop per channel, which the compiler runs in SIMD registers.
    if (inputRead || ! useSidechain)
    {
        for (int i = 0; i < chunk.size; ++i)
            chunk.input[0][i] = finiteSample (channels[0][start + i]);
        if (setup.numChannels == 2)
            for (int i = 0; i < chunk.size; ++i)
                chunk.input[1][i] = finiteSample (channels[1][start + i]);
        else
            std::fill_n (chunk.input[1], chunk.size, 0.0f);
    }

    // A bank run on this sidechain has already rectified it.
    const double* channelMagnitudes[2] = { ownMagnitudes[0], ownMagnitudes[1] };
    // With a bank, its magnitudes for this channel and offset are used as they stand, and the
    // engine's own rectification is skipped.
    for (int d = 0; d < setup.detectorChannels; ++d)
    {
        if (sharedDetector != nullptr)
        {
            channelMagnitudes[d] = sharedDetector->magnitudesFrom (d, start);
            continue;
        }
        for (int i = 0; i < chunk.size; ++i)
        {
            // Sidechain samples pass through finiteSample just as the main input does.
            const float detected = useSidechain ? finiteSample (sidechain[d][start + i]) : chunk.input[d][i];
            ownMagnitudes[d][i] = std::abs (static_cast<double> (detected));
        }
    }

    // Default feeds mean the engine's own chains. A bank supplies chains already holding the
    // engine's state.
    DetectorFeed feeds[2] {};
    for (int d = 0; d < setup.detectorChannels; ++d)
        if (sharedDetector != nullptr)
            feeds[d] = detector.feed (*sharedDetector, d, start);
    // With a single detector channel, the second channel's arrays are zeroed, so the per-sample
    // loop below and the link read defined values.
    if (setup.detectorChannels == 1)
    {
        std::fill_n (chunk.levels[1], chunk.size, 0.0);
        std::fill_n (ownMagnitudes[1], chunk.size, 0.0);
        std::fill_n (peaks[1], chunk.size, 0.0);
    }
    double* const channelLevels[2] = { chunk.levels[0], chunk.levels[1] };
    double* const channelPeaks[2] = { peaks[0], peaks[1] };
    detector.levels (setup.detectorChannels, channelMagnitudes, channelLevels, channelPeaks, chunk.size, feeds);

    // This loop is serial because the research detector and the link ramp advance once per sample.
    for (int i = 0; i < chunk.size; ++i)
    {
        double levels[2] = { chunk.levels[0][i], chunk.levels[1][i] };
        const double sampleMagnitudes[2] = { channelMagnitudes[0][i], channelMagnitudes[1][i] };
        const double samplePeaks[2] = { peaks[0][i], peaks[1][i] };
        blendResearchLevels (sampleMagnitudes, levels, samplePeaks, setup, researchDetector);
        chunk.linkWasRunning[i] = linkLevels (levels, setup);
        // Recorded after the step, for linkGains' fade weight in the gain pass.
        chunk.linkRemaining[i] = linkRamp.remaining;
        chunk.levels[0][i] = levels[0];
        chunk.levels[1][i] = levels[1];
    }
}

template <typename Design>
void SignatureAEngine<Design>::computeTargets (ChunkLevels& chunk, const BlockSetup& setup) const noexcept
{
    // The optional memo only shortcuts the conversion; the dB values come out the same.
    detectorLevelDbArray (chunk.levels[0], chunk.levelsDb[0], chunk.size, levelsDbMemo);
    softKneeGainTargets (chunk.levelsDb[0], chunk.targets[0], chunk.size, setup.thresholdDb, setup.slope, setup.kneeDb);
    if (setup.numChannels == 1)
        return;

    // Under full link the second channel mostly carries the first one's very
    // level, and then the first one's target too.
    if (secondChannelLevelsDb (chunk.levels[0], chunk.levels[1], chunk.levelsDb[0], chunk.levelsDb[1], chunk.size) == 0)
    {
        std::copy_n (chunk.targets[0], chunk.size, chunk.targets[1]);
        return;
    }

    // The channels' levels differ, so the second channel gets its own knee targets.
    softKneeGainTargets (chunk.levelsDb[1], chunk.targets[1], chunk.size, setup.thresholdDb, setup.slope, setup.kneeDb);
}

template <typename Design>
void SignatureAEngine<Design>::applyGains (float* const* channels, int start, const ChunkLevels& chunk, const BlockSetup& setup,
                                           float* gainReductionOut, MixFrame* frames, EngineOutput output) noexcept
{
    // The dispatch is chosen once per chunk, so the sample loop of each of the six instances has
    // no branches on channel count, link mode or output.
    const bool audible = output != EngineOutput::stateOnly;
    if (setup.numChannels == 1)
        audible ? applyGains<1, false, true> (channels, start, chunk, setup, gainReductionOut, frames)
                : applyGains<1, false, false> (channels, start, chunk, setup, gainReductionOut, frames);
    else if (setup.fullLink)
        audible ? applyGains<2, true, true> (channels, start, chunk, setup, gainReductionOut, frames)
                : applyGains<2, true, false> (channels, start, chunk, setup, gainReductionOut, frames);
    else
        audible ? applyGains<2, false, true> (channels, start, chunk, setup, gainReductionOut, frames)
                : applyGains<2, false, false> (channels, start, chunk, setup, gainReductionOut, frames);
}

template <typename Design>
template <int numChannels, bool fullLink, bool audible>
void SignatureAEngine<Design>::applyGains (float* const* channels, int start, const ChunkLevels& chunk, const BlockSetup& setup,
                                           float* gainReductionOut, MixFrame* frames) noexcept
{
    // Channels in the very same state (merged by the link, or fed alike) that
    // get the same target take one gain step between them.
    bool twins = numChannels == 2 && channelsAgree();

    // Ramps at rest keep their values: one check for the chunk instead of
    // four per sample.
    const bool controlsResting = rangeRamp.remaining == 0 && wetRamp.remaining == 0 && dryRamp.remaining == 0 && makeupRamp.remaining == 0;
    // Read only when resting, in which case these values equal what advance would return.
    const SampleGains restingGains { rangeRamp.current, wetRamp.current, dryRamp.current, makeupRamp.current };

    for (int i = 0; i < chunk.size; ++i)
    {
        const int index = start + i;
        const auto gains = controlsResting ? restingGains : advanceControls();
        const float target0 = chunk.targets[0][i];
        if constexpr (numChannels == 1)
        {
            smoothGain (0, static_cast<double> (target0), gains.rangeDb, setup);
        }
        else
        {
            const float target1 = chunk.targets[1][i];
            // Float targets are compared bitwise, for the same reason as channelsAgree.
            twins = twins && std::bit_cast<std::uint32_t> (target0) == std::bit_cast<std::uint32_t> (target1);
            smoothGain (0, static_cast<double> (target0), gains.rangeDb, setup);
            // Copying gives the same state as a second step from an identical state and target, at
            // half the cost.
            if (twins)
                copyFirstChannel();
            else
                smoothGain (1, static_cast<double> (target1), gains.rangeDb, setup);
        }
        const bool merged = linkGains<fullLink> (chunk.linkWasRunning[i], chunk.linkRemaining[i], setup);
        twins = twins || merged;

        if (gainReductionOut != nullptr)
        {
            // The meter shows the deeper applied reduction as a positive dB value: linked gains of
            // -4 and -7 report 7. It never shows less than 0.
            const double applied = numChannels == 2 ? std::min (linkedGain[0], linkedGain[1]) : linkedGain[0];
            gainReductionOut[index] = static_cast<float> (std::max (0.0, -applied));
        }

        if constexpr (audible)
        {
            double factor[2] {};
            wetGainFactors (linkedGain, numChannels, gains.makeupDb, factor);

            if (frames != nullptr)
                frames[index] = { { chunk.input[0][i], chunk.input[1][i] },
                                  { linkedGain[0], numChannels == 2 ? linkedGain[1] : 0.0 },
                                  gains.wet,
                                  gains.dry,
                                  gains.makeupDb,
                                  { factor[0], factor[1] } };

            for (int c = 0; c < numChannels; ++c)
            {
                // The output is input × (wet × factor + dry). For example, wet 1 with dry 0 gives
                // only the compressed signal, and wet 0 with dry 1 passes the finite input
                // unchanged.
                const double gain = gains.wet * factor[c] + gains.dry;
                channels[c][index] = static_cast<float> (static_cast<double> (chunk.input[c][i]) * gain);
            }
        }
    }
}

template <typename Design>
bool SignatureAEngine<Design>::processBlock (float* const* channels, int numChannels, int numSamples, const Parameters& params,
                                             float* gainReductionOut, const float* const* sidechain, MixFrame* frames,
                                             unsigned long frameCapacity, ResearchState* researchState, float researchAmount,
                                             int sidechainChannels, EngineOutput output, const DetectorBank* sharedDetector) noexcept
{
    // Every check happens before any state changes, so a rejected call leaves the engine as it
    // was.
    const auto routing = checkSignatureA (channels, numChannels, numSamples, sidechain, frames, frameCapacity, sidechainChannels);
    if (! routing.accepted)
        return false;

    // Without a caller-supplied state, the research detector runs on the engine's own state.
    ResearchState& researchDetector = researchState != nullptr ? *researchState : research;
    const Parameters controls = sanitiseSignatureA (params, Design::rules);
    const auto rampLength = rampLengthSamples (controlRampSeconds, sampleRate);

    if constexpr (Design::hasResearchDetector)
    {
        research_detector::retarget (researchDetector, researchAmount, rampLength);
        // A one-channel detector leaves the second fast mean square at 0, so no stale value from a
        // stereo block remains.
        if (routing.detectorChannels == 1)
            researchDetector.fastMeanSquare[1] = 0.0;
    }

    auto setup = beginBlock (controls, numChannels, routing.detectorChannels);
    // Set after beginBlock, which leaves this coefficient at 0.
    if constexpr (Design::hasResearchDetector)
        setup.researchFastCoeff = research_detector::fastCoefficient (params.attackMs, sampleRate);

    // Three passes per chunk: the serial detector, the logarithms and gain
    // targets of the whole chunk at once, then the gain smoothing and output.
    // Only independent work changes its order.
    const bool shared =
        sharedDetector != nullptr && routing.useSidechain && sharedDetector->covers (sidechain, routing.detectorChannels, numSamples);
    ChunkLevels chunk;
    for (int start = 0; start < numSamples; start += chunkSamples)
    {
        // The last chunk may be short: 300 samples run as 128, 128 and 44. Zero samples run no
        // chunk and return true.
        chunk.size = std::min (chunkSamples, numSamples - start);
        detectChunk (channels, sidechain, routing.useSidechain, output != EngineOutput::stateOnly, start, chunk, setup, researchDetector,
                     shared ? sharedDetector : nullptr);
        computeTargets (chunk, setup);
        applyGains (channels, start, chunk, setup, gainReductionOut, frames, output);
    }
    return true;
}

} // namespace varncomp
