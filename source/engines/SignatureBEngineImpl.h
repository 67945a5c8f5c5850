#pragma once

// Member definitions of SignatureBEngine; included only by the .cpp files that
// instantiate the frame for one gain law.

#include "engines/DetectorLevelDb.h"
#include "engines/EngineCallChecks.h"
#include "engines/LaneSamples.h"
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
    return static_cast<Count> (std::min (std::floor (samples), static_cast<double> (std::numeric_limits<Count>::max())));
}
} // namespace signature_b_detail

template <typename Law>
SignatureBEngine<Law>::SignatureBEngine() noexcept
{
    prepare (defaultEngineSampleRate);
}

template <typename Law>
void SignatureBEngine<Law>::prepare (double newSampleRate) noexcept
{
    sampleRate = usableEngineSampleRate (newSampleRate);
    detector.prepare (sampleRate);
    law.prepare (sampleRate);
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
    return { onePoleCoefficient (controls.attackMs / 1000.0, sampleRate),
             flooredCount<std::int32_t> (sampleRate * controls.holdMs / 1000.0),
             std::max<std::uint32_t> (1, flooredCount<std::uint32_t> (controlRampSeconds * sampleRate)) };
}

template <typename Law>
void SignatureBEngine<Law>::retargetRamps (const SignatureBControls& controls, bool stereo, std::uint32_t rampLength) noexcept
{
    const bool linkWasInitialised = linkRamp.initialised;
    const double previousLinkTarget = linkRamp.target;

    linkRamp.retarget (controls.linkAmount, rampLength);
    rangeRamp.retarget (controls.rangeDb, rampLength);
    wetRamp.retarget (controls.wetGain, rampLength);
    dryRamp.retarget (controls.dryGain, rampLength);
    makeupRamp.retarget (controls.makeupDb, rampLength);

    if (! stereo || controls.linkAmount < 1.0)
        return;

    if (! linkWasInitialised)
    {
        // The first call after prepare or reset links fully at once.
        mergeChannels();
        linkedGain[0] = linkedGain[1] = gainState[0];
    }
    else if (previousLinkTarget < 1.0)
    {
        // Reaching full link fades both the detector link and the gain merge
        // in from nothing, so the two gain curves meet without a jump.
        linkRamp.current = 0.0;
        linkRamp.step = 1.0 / static_cast<double> (rampLength);
        linkRamp.remaining = rampLength;
    }
}

template <typename Law>
double SignatureBEngine<Law>::releaseCoefficient (double releaseMs, double gainDb) const noexcept
{
    const double scaledMs = std::clamp (releaseMs * Law::releaseFactor (gainDb), 5.0, 10000.0);
    return onePoleCoefficient (scaledMs / 1000.0, sampleRate);
}

template <typename Law>
double SignatureBEngine<Law>::smoothed (int channel, double target, const BlockTiming& timing, double releaseMs) noexcept
{
    const double state = gainState[channel];
    auto& hold = holdCounter[channel];

    // The 1e-9 dB tolerance sends a target equal to the state to the attack
    // branch, which keeps the hold reloaded while the level sits still.
    if (state + 1e-9 >= target)
    {
        hold = timing.holdSamples;
        return timing.attackCoeff * state + (1.0 - timing.attackCoeff) * target;
    }

    if (hold > 0)
    {
        --hold;
        return state;
    }

    const double releaseCoeff = releaseCoefficient (releaseMs, state);
    return releaseCoeff * state + (1.0 - releaseCoeff) * target;
}

template <typename Law>
void SignatureBEngine<Law>::mergeChannels() noexcept
{
    gainState[0] = gainState[1] = std::min (gainState[0], gainState[1]);
    holdCounter[0] = holdCounter[1] = std::max (holdCounter[0], holdCounter[1]);
}

template <typename Law>
void SignatureBEngine<Law>::linkGains (bool stereo, bool linkWasRunning, std::uint32_t rampLength) noexcept
{
    if (! stereo || linkRamp.target < 1.0)
    {
        linkedGain[0] = gainState[0];
        if (stereo)
            linkedGain[1] = gainState[1];
        return;
    }

    const double lowest = std::min (gainState[0], gainState[1]);
    const double weight = linkWasRunning ? 1.0 - static_cast<double> (linkRamp.remaining) / static_cast<double> (rampLength) : 1.0;
    for (int c = 0; c < 2; ++c)
        linkedGain[c] = gainState[c] + weight * (lowest - gainState[c]);

    if (linkRamp.remaining == 0)
        mergeChannels();
}

template <typename Law>
bool SignatureBEngine<Law>::process (float* const* channels, int numChannels, int numSamples, const Parameters& params,
                                     float* gainReductionOut, const float* const* sidechain, int sidechainChannels, MixFrame* frames,
                                     EngineOutput output) noexcept
{
    const auto routing = checkSignatureB (channels, numChannels, numSamples, sidechain, sidechainChannels);
    if (! routing.accepted)
        return false;
    if (routing.nothingToDo)
        return true;

    const bool stereo = numChannels == 2;
    const bool monoMainStereoDetector = ! stereo && routing.detectorChannels == 2;
    const auto controls = sanitiseSignatureB (params);
    const auto lawControls = Law::controlsFor (params);
    const auto timing = timingFor (controls);
    retargetRamps (controls, stereo, timing.rampLength);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto lanes = readLanes (channels, stereo, sidechain, routing, i);
        const auto& x = lanes.main;
        const auto& s = lanes.detector;

        const double level[2] { detector.level (0, std::abs (s[0])), detector.level (1, std::abs (s[1])) };

        const bool linkWasRunning = linkRamp.remaining > 0;
        const double link = linkRamp.advance();
        law.followMain (x[0], x[1], link, stereo);

        const double loudest = std::max (level[0], level[1]);
        double linkedLevel[2] { monoMainStereoDetector ? loudest : level[0], 0.0 };
        if (stereo)
            for (int c = 0; c < 2; ++c)
                linkedLevel[c] = level[c] + link * (loudest - level[c]);

        const double range = rangeRamp.advance();
        const double wet = wetRamp.advance();
        const double dry = dryRamp.advance();
        const double makeup = makeupRamp.advance();

        float levelsDb[2] {};
        detectorLevelsDb (linkedLevel, numChannels, levelsDb);
        // The law is a pure function of the level: a second channel at the
        // very same level takes the first one's target.
        double targets[2] {};
        targets[0] = Law::targetGainDb (levelsDb[0], lawControls);
        if (stereo)
            targets[1] = std::bit_cast<std::uint32_t> (levelsDb[1]) == std::bit_cast<std::uint32_t> (levelsDb[0])
                             ? targets[0]
                             : Law::targetGainDb (levelsDb[1], lawControls);
        // Merged channels with one target smooth alike: the second takes the
        // first one's result and hold instead of a second release time.
        const bool twins = stereo && std::bit_cast<std::uint64_t> (gainState[0]) == std::bit_cast<std::uint64_t> (gainState[1]) &&
                           holdCounter[0] == holdCounter[1] &&
                           std::bit_cast<std::uint64_t> (targets[0]) == std::bit_cast<std::uint64_t> (targets[1]);
        const double first = smoothed (0, targets[0], timing, controls.releaseMs);
        gainState[0] = law.limit (0, first, range, lawControls);
        if (stereo)
        {
            if (twins)
                holdCounter[1] = holdCounter[0];
            const double second = twins ? first : smoothed (1, targets[1], timing, controls.releaseMs);
            gainState[1] = law.limit (1, second, range, lawControls);
        }

        linkGains (stereo, linkWasRunning, timing.rampLength);

        if (gainReductionOut != nullptr)
        {
            const double applied = stereo ? std::min (linkedGain[0], linkedGain[1]) : linkedGain[0];
            gainReductionOut[i] = Law::reportsReduction ? static_cast<float> (std::max (0.0, -applied)) : 0.0f;
        }

        if (output == EngineOutput::stateOnly)
            continue;

        double factor[2] {};
        for (int c = 0; c < numChannels; ++c)
            factor[c] = wetGainFactor (linkedGain[c], makeup);

        if (frames != nullptr)
            frames[i] = { { x[0], x[1] }, { linkedGain[0], stereo ? linkedGain[1] : 0.0 }, wet, dry, makeup, { factor[0], factor[1] } };

        for (int c = 0; c < numChannels; ++c)
            channels[c][i] = static_cast<float> (x[c] * (factor[c] * wet + dry));
    }

    return true;
}

} // namespace varncomp
