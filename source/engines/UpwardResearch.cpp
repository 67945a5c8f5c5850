/*
 * Implements the Upward engine's gain law and instantiates the signature-B engine over it.
 * controlsFor sanitises the parameters into Controls, and targetGainDb turns a steady level into a
 * boost that fades in between -90 and -78 dBFS. For each sub-chunk, followMain moves a decaying
 * peak of the main signal on in peakHold and writes each sample's linked value into linkedHold.
 * limit then reads linkedHold at the same channel and index, so followMain has to run for a
 * sub-chunk before limit is asked about its samples.
 */
#include "engines/UpwardResearch.h"

#include "engines/ControlSanitising.h"
#include "engines/DetectorRunMemo.h"
#include "engines/EngineTiming.h"
#include "engines/SignatureBEngineImpl.h"
#include "engines/Smoothstep.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace varncomp
{

// Explicit instantiation: the engine template is compiled here once, matching the extern
// declaration in the header.
template class SignatureBEngine<UpwardLaw>;

UpwardLaw::Controls UpwardLaw::controlsFor (const Parameters& params) noexcept
{
    return { finiteOr (params.thresholdDb, -18.0f), finiteOrLimited (params.slope, 0.0f, 0.0f, 1.0f),
             finiteOrLimited (params.kneeDb, 0.0f, 0.0f, 72.0f), finiteOrLimited (params.rangeDb, 60.0f, 0.0f, 120.0f) };
}

float UpwardLaw::targetGainDb (float levelDb, const Controls& controls) noexcept
{
    // A non-finite level counts as -240 dBFS, where the fade below gives no boost.
    const double level = finiteOr (levelDb, -240.0f);
    const double under = controls.thresholdDb - level;
    if (under <= 0.0)
        return 0.0f;

    const double knee = controls.kneeDb;
    // The quadratic knee meets the straight line at under = knee, where both give slope x knee /
    // 2. Example: slope 0.5 and knee 12 give 0.5 x 36 / 24 = 0.75 dB at 6 dB under, and 0.5 x (22
    // - 6) = 8 dB at 22 dB under.
    const double boost = knee > 0.0 && under < knee ? controls.slope * under * under / (2.0 * knee) : controls.slope * (under - knee / 2.0);
    const auto limitedBoost = static_cast<float> (std::clamp (boost, 0.0, controls.rangeDb));

    // Nothing below -90 dBFS, the full boost from -78 dBFS.
    const double fade = std::clamp ((level + 90.0) / 12.0, 0.0, 1.0);
    return limitedBoost * static_cast<float> (smoothstep (fade));
}

void UpwardLaw::prepare (double sampleRate) noexcept
{
    mainDetector.prepare (sampleRate);
    // peakHold decays by this factor each sample whenever the new level is lower.
    peakHoldCoeff = onePoleCoefficient (0.050, sampleRate);
    clear();
}

void UpwardLaw::clear() noexcept
{
    mainDetector.clear();
    std::fill (std::begin (peakHold), std::end (peakHold), 0.0);
    for (auto& channelHolds : linkedHold)
        std::fill (std::begin (channelHolds), std::end (channelHolds), 0.0);
}

template <bool stereo>
void UpwardLaw::followMain (const float* const* main, const double* link, int count) noexcept
{
    double mainLevels[2][engineSubChunkLength];
    double* const levelLanes[2] { mainLevels[0], mainLevels[1] };
    detectorLevelRun (mainDetector, mainRuns, main, count, levelLanes);

    for (int i = 0; i < count; ++i)
    {
        for (int lane = 0; lane < 2; ++lane)
            peakHold[lane] = std::max (peakHoldCoeff * peakHold[lane], mainLevels[lane][i]);

        if constexpr (stereo)
        {
            const double highest = std::max (peakHold[0], peakHold[1]);
            for (int c = 0; c < 2; ++c)
                linkedHold[c][i] = peakHold[c] + link[i] * (highest - peakHold[c]);
        }
        else
        {
            linkedHold[0][i] = peakHold[0];
        }
    }
}

template void UpwardLaw::followMain<false> (const float* const*, const double*, int) noexcept;
template void UpwardLaw::followMain<true> (const float* const*, const double*, int) noexcept;

double UpwardLaw::limit (int channel, int index, double gainDb, double rangeDb, const Controls& controls) const noexcept
{
    // A negative gain is a reduction, which this law never passes on.
    if (gainDb < 0.0)
        return 0.0;

    // The smallest of gain, range and headroom, the first one on a tie. The
    // headroom is never below 0, so it can only win, and its logarithm is
    // only needed, while the other two are above 0.
    const double gainOrRange = rangeDb < gainDb ? rangeDb : gainDb;
    if (! (gainOrRange > 0.0))
        return gainOrRange;
    // Headroom is the threshold minus the held peak in dB, with the peak floored at 1e-12.
    // Example: threshold -18 and a held peak of 0.05 (about -26 dB) give about 8 dB, so a 12 dB
    // boost becomes about 8.
    const double headroom = std::max (0.0, controls.thresholdDb - 20.0 * std::log10 (std::max (1e-12, linkedHold[channel][index])));
    return headroom < gainOrRange ? headroom : gainOrRange;
}

float UpwardResearch::targetBoostDb (float levelDb, const Parameters& params) noexcept
{
    return UpwardLaw::targetGainDb (levelDb, UpwardLaw::controlsFor (params));
}

} // namespace varncomp
