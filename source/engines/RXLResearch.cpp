#include "engines/RXLResearch.h"

#include "engines/ControlSanitising.h"
#include "engines/DetectorLevelDb.h"
#include "engines/EngineCallChecks.h"
#include "engines/EngineTiming.h"
#include "engines/LaneSamples.h"
#include "engines/Smoothstep.h"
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
    return 20.0 * std::log10 (std::max (1e-12, linear));
}

// Near 0 after a release towards a change of direction counts as 0, so the
// opposite action can start.
constexpr double directionChangeSnapDb = 0.0001;
} // namespace

RXLResearch::RXLResearch() noexcept
{
    prepare (defaultEngineSampleRate);
}

void RXLResearch::prepare (double newSampleRate) noexcept
{
    sampleRate = usableEngineSampleRate (newSampleRate);
    coefficients.fill (sampleRate);
    peakHoldCoeff = onePoleCoefficient (0.050, sampleRate);
    detector.prepare (sampleRate);
    mainDetector.prepare (sampleRate);
    reset();
}

void RXLResearch::reset() noexcept
{
    detector.clear();
    mainDetector.clear();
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
    const double level = finiteOr (levelDb, -240.0f);
    const double threshold = finiteOr (params.thresholdDb, -18.0f);
    const double knee = finiteOrLimited (params.kneeDb, 0.0f, 0.0f, 72.0f);

    double over = level - threshold;
    if (knee > 0.0)
    {
        const double size = std::abs (over);
        over = size < knee / 2.0 ? over * size / knee : std::copysign (size - knee / 4.0, over);
    }

    const double slope = finiteOrLimited (params.slope, 0.0f, 0.0f, 1.0f);
    const double range = finiteOrLimited (params.rangeDb, 60.0f, 0.0f, 120.0f);
    double action = static_cast<float> (std::clamp (-slope * over, -range, range));

    if (action > 0.0)
    {
        // Boosts fade in between -90 and -78 dBFS and stop at the threshold.
        const double fade = std::clamp ((level + 90.0) / 12.0, 0.0, 1.0);
        const float boost = static_cast<float> (smoothstep (fade)) * static_cast<float> (action);
        const double headroom = std::max (threshold - finiteOr (peakDb, -240.0f), 0.0);
        action = std::min (headroom, static_cast<double> (boost));
    }

    const auto result = static_cast<float> (action);
    return std::isfinite (result) ? result : 0.0f;
}

RXLResearch::BlockTiming RXLResearch::timingFor (const Parameters& params) const noexcept
{
    const double attackMs = std::min (finiteOr (params.attackMs, 0.005f), 250.0f);
    const double releaseMs = std::min (finiteOr (params.releaseMs, 0.005f), 10000.0f);
    const double holdMs = finiteOrLimited (params.holdMs, 0.0f, 0.0f, 500.0f);
    return { coefficients.coefficientFor (attackMs), coefficients.coefficientFor (releaseMs),
             static_cast<std::uint64_t> (std::llround (sampleRate * holdMs / 1000.0)) };
}

void RXLResearch::retargetRamps (const Parameters& params) noexcept
{
    // Ramp lengths round up here, as in the signature-A engines.
    const auto length = rampLengthSamples (controlRampSeconds, sampleRate);
    linkRamp.retarget (finiteOrLimited (params.stereoLink, 1.0f, 0.0f, 1.0f), length);
    rangeRamp.retarget (finiteOrLimited (params.rangeDb, 60.0f, 0.0f, 120.0f), length);
    wetRamp.retarget (finiteOrLimited (params.wetGain, 1.0f, 0.0f, 64.0f), length);
    dryRamp.retarget (finiteOrLimited (params.dryGain, 0.0f, 0.0f, 64.0f), length);
    makeupRamp.retarget (finiteOrLimited (params.makeupDb, 0.0f, 0.0f, 12.0f), rampLengthSamples (makeupRampSeconds, sampleRate));
}

double RXLResearch::smoothed (int channel, double target, const BlockTiming& timing) noexcept
{
    const double state = gainState[channel];
    auto& hold = holdCounter[channel];

    if (state * target >= 0.0 && std::abs (target) > std::abs (state))
    {
        hold = timing.holdSamples;
        return timing.attackCoeff * state + (1.0 - timing.attackCoeff) * target;
    }

    if (hold > 0)
    {
        --hold;
        return state;
    }

    // An action first releases to 0 before it can turn the other way.
    const bool turning = state * target < 0.0;
    const double released = timing.releaseCoeff * state + (1.0 - timing.releaseCoeff) * (turning ? 0.0 : target);
    return turning && std::abs (released) < directionChangeSnapDb ? 0.0 : released;
}

bool RXLResearch::processWithMixFrames (float* const* channels, int numChannels, int numSamples, const Parameters& params,
                                        float* gainReductionOut, float* actionOut, const float* const* sidechain, MixFrame* frames,
                                        std::size_t frameCapacity, int sidechainChannels, EngineOutput output) noexcept
{
    const auto routing = checkSignatureA (channels, numChannels, numSamples, sidechain, frames, frameCapacity, sidechainChannels);
    if (! routing.accepted)
        return false;

    const bool stereo = numChannels == 2;
    const bool monoMainStereoDetector = ! stereo && routing.detectorChannels == 2;
    const double threshold = finiteOr (params.thresholdDb, -18.0f);
    const auto timing = timingFor (params);
    retargetRamps (params);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto lanes = readLanes (channels, stereo, sidechain, routing, i);
        const auto& x = lanes.main;
        const auto& s = lanes.detector;

        double level[2] {};
        for (int lane = 0; lane < 2; ++lane)
        {
            level[lane] = detector.level (lane, std::abs (s[lane]));
            const double mainLevel = mainDetector.level (lane, std::abs (x[lane]));
            peakHold[lane] = std::max (peakHoldCoeff * peakHold[lane], std::max (static_cast<double> (std::abs (x[lane])), mainLevel));
        }

        const double link = linkRamp.advance();
        const double range = rangeRamp.advance();
        const double wet = wetRamp.advance();
        const double dry = dryRamp.advance();
        const double makeup = makeupRamp.advance();

        const double loudest = std::max (level[0], level[1]);
        const double highestPeak = std::max (peakHold[0], peakHold[1]);
        double linkedLevel[2] {};
        double linkedPeak[2] {};
        for (int c = 0; c < numChannels; ++c)
        {
            linkedLevel[c] = monoMainStereoDetector ? loudest : level[c] + link * (loudest - level[c]);
            linkedPeak[c] = stereo ? peakHold[c] + link * (highestPeak - peakHold[c]) : peakHold[0];
        }
        float levelDb[2] {};
        detectorLevelsDb (linkedLevel, numChannels, levelDb);
        // Fully linked channels mostly share one peak: one logarithm then.
        double peakDb[2] {};
        peakDb[0] = decibels (linkedPeak[0]);
        peakDb[1] = stereo && linkedPeak[1] != linkedPeak[0] ? decibels (linkedPeak[1]) : peakDb[0];

        // The curve is a pure function of level and peak: a second channel
        // with the very same pair takes the first one's target.
        double targets[2] {};
        targets[0] = targetActionDb (levelDb[0], static_cast<float> (peakDb[0]), params);
        if (stereo)
            targets[1] = std::bit_cast<std::uint32_t> (levelDb[1]) == std::bit_cast<std::uint32_t> (levelDb[0]) &&
                                 std::bit_cast<std::uint64_t> (peakDb[1]) == std::bit_cast<std::uint64_t> (peakDb[0])
                             ? targets[0]
                             : targetActionDb (levelDb[1], static_cast<float> (peakDb[1]), params);

        for (int c = 0; c < numChannels; ++c)
        {
            const double headroom = std::max (0.0, threshold - peakDb[c]);
            gainState[c] = std::clamp (smoothed (c, targets[c], timing), -range, std::min (range, headroom));
        }

        const double action = stereo && std::abs (gainState[1]) > std::abs (gainState[0]) ? gainState[1] : gainState[0];
        if (actionOut != nullptr)
            actionOut[i] = static_cast<float> (action);
        if (gainReductionOut != nullptr)
            gainReductionOut[i] = std::max (0.0f, -static_cast<float> (action));

        if (output == EngineOutput::stateOnly)
            continue;

        double factor[2] {};
        for (int c = 0; c < numChannels; ++c)
            factor[c] = wetGainFactor (gainState[c], makeup);

        if (frames != nullptr)
            frames[i] = { { x[0], x[1] }, { gainState[0], stereo ? gainState[1] : 0.0 }, wet, dry, makeup, { factor[0], factor[1] } };

        for (int c = 0; c < numChannels; ++c)
        {
            const double y = (factor[c] * wet + dry) * x[c];
            const bool representable = std::abs (y) <= static_cast<double> (std::numeric_limits<float>::max());
            channels[c][i] = representable ? static_cast<float> (y) : 0.0f;
        }
    }

    return true;
}

} // namespace varncomp
