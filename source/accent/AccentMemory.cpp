/*
 * Turns the detector signal into a per-sample accent envelope. prepare() derives sample counts
 * from the rate and config, clears the remembered groove and the running state, and must run
 * before process(), which reads those counts. process() drops open windows and bars when the clock
 * reports a jump, then works in runs of at most HitDetector::maxRun samples. For each run it mixes
 * the input to mono, has the detector analyse the run, and then, sample by sample, advances the
 * clock, follows bar lines, opens lane windows on onsets and scores finished hits. Finally it
 * writes the event envelope. Markers are cleared at the start of each call.
 */
#include "accent/AccentMemory.h"

#include "accent/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace varncomp::accent
{
namespace
{
constexpr std::int32_t fewestBars = 1;
constexpr std::int32_t mostBars = 8;
constexpr float defaultMemoryBars = 4.0f;
constexpr float defaultTolerance = 0.5f;
constexpr float surpriseDeadZone = 1.0e-6f;

// The early window never reaches further back than an eighth of a quarter,
// however slow the tempo.
constexpr double longestEarlyWindowQuarters = 0.125;
// The early window must cover a hit window that is still open at the line.
constexpr double earlyWindowBeyondHitWindowMs = 5.0;

float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

float finiteOrSilence (float sample) noexcept
{
    return std::isfinite (sample) ? sample : 0.0f;
}

// Tolerance 0 halves every window, 0.5 keeps it, 1 doubles it.
SurpriseWindows windowsForTolerance (const SurpriseWindows& windows, float tolerance) noexcept
{
    // For example, tolerance 0 gives exp2(-1) = 0.5, tolerance 0.25 gives about 0.707 and
    // tolerance 1 gives 2. limitLiveControls() has already clamped the tolerance to 0..1 before
    // this runs.
    const double factor = std::exp2 (2.0 * (std::min (static_cast<double> (tolerance), 1.0) - 0.5));
    return { windows.timingNearMs * factor, windows.timingFarMs * factor, windows.levelNearDb * factor, windows.levelFarDb * factor };
}
} // namespace

void AccentMemory::prepare (double newSampleRate, const Config& newConfig) noexcept
{
    config = newConfig;
    clock.prepare (newSampleRate);
    detector.prepare (newSampleRate, config.detector);

    sampleRate = usableSampleRate (newSampleRate);
    envelopeRampMs = config.envelopeRampMs;
    releaseShare = config.releaseShare;
    minEnvelopeMs = config.minEnvelopeMs;
    maxEnvelopeMs = config.maxEnvelopeMs;
    // At 48 kHz this is 48000 * 1.5 / 1000 = 72. It is kept at least 1 because the envelope ramp
    // divides by rampSamples.
    rampSamples = std::max<std::int64_t> (1, std::llround (sampleRate * envelopeRampMs / 1000.0));
    // The default delay is rampSamples + windowSamples. Since an event starts at onset +
    // delaySamples - rampSamples, the default places its start windowSamples after the hit's
    // onset.
    delaySamples = config.delaySamples >= 0 ? config.delaySamples : rampSamples + detector.windowSamples;
    // For example, windowMs 20 makes this at least 25 ms, even if the config asks for less.
    earlyWindowMs = std::max (config.detector.windowMs + earlyWindowBeyondHitWindowMs, config.earlyWindowMs);

    // limitLiveControls() must follow the config assignment, because it scales config.windows into
    // workingWindows.
    grooveMemory.clear();
    limitLiveControls();
    reset();
}

void AccentMemory::reset() noexcept
{
    clock.reset();
    detector.reset();
    eventCount = 0;
    barParked = false;
    barOpen = false;
    earlyHits.count = 0;
    for (auto& lane : pending)
        lane.measuring = false;
    sampleCounter = 0;
    markerCount = 0;
}

void AccentMemory::setLiveControls (float memoryBarsValue, float surpriseValue, float tolerancePercent, float holdValue) noexcept
{
    // Rounds to the nearest bar count, so 3.6 becomes 4. NaN or infinity falls back to 4 bars
    // before the clamp to 1..8.
    const float bars = std::nearbyint (finiteOr (memoryBarsValue, defaultMemoryBars));
    memoryBars = static_cast<std::int32_t> (std::clamp (bars, static_cast<float> (fewestBars), static_cast<float> (mostBars)));
    surprise = std::abs (surpriseValue) < surpriseDeadZone ? 0.0f : surpriseValue;
    // For example, 50 percent becomes 0.5. limitLiveControls() then clamps the value and replaces
    // non-finite values with 0.5.
    tolerance = tolerancePercent * 0.01f;
    hold = holdValue >= 0.5f;
    limitLiveControls();
}

void AccentMemory::limitLiveControls() noexcept
{
    memoryBars = std::clamp (memoryBars, fewestBars, mostBars);
    surprise = std::clamp (finiteOr (surprise, 0.0f), -1.0f, 1.0f);
    tolerance = std::clamp (finiteOr (tolerance, defaultTolerance), 0.0f, 1.0f);
    workingWindows = windowsForTolerance (config.windows, tolerance);
}

void AccentMemory::process (const float* const* channels, int numChannels, int numSamples, const Transport& transport,
                            float* accentOut) noexcept
{
    markerCount = 0;
    // Windows and bars opened on the old grid are dropped before any sample of this call is
    // placed.
    if (clock.beginBlock (transport))
    {
        dropOpenWindows();
        dropBarsOnRelock();
    }

    // A null channel array counts as zero channels, so monoInputs() fills the run with silence.
    const int usableChannels = channels == nullptr ? 0 : numChannels;
    // Runs are capped at maxRun because processRun() holds its mono buffer on the stack at that
    // size.
    for (int runStart = 0; runStart < numSamples; runStart += HitDetector::maxRun)
        processRun (channels, usableChannels, runStart, std::min (HitDetector::maxRun, numSamples - runStart), accentOut);
}

void AccentMemory::processRun (const float* const* channels, int numChannels, int runStart, int runLength, float* accentOut) noexcept
{
    // The detector's filters and envelopes depend on nothing else here, so
    // they run over the whole run first.
    float mono[HitDetector::maxRun];
    monoInputs (channels, numChannels, runStart, runLength, mono);
    HitDetector::Analysis analysis;
    detector.analyse (mono, runLength, analysis);

    for (int n = 0; n < runLength; ++n)
    {
        const int i = runStart + n;
        const auto sample = clock.advance();
        // Bars are followed before hits are handled, so a hit finishing on a bar line's sample is
        // stored after the new bar has opened.
        followBars (sample);

        // Most samples start and end no hit, and leave the lanes alone.
        const auto masks = detector.step (analysis, n, sampleCounter);
        if (masks.onsets != 0 || masks.finished != 0)
        {
            for (int k = 0; k < HitDetector::laneCount; ++k)
            {
                if ((masks.onsets >> k) & 1u)
                    startHitWindow (k, sample);

                auto& lane = pending[k];
                if (((masks.finished >> k) & 1u) && lane.measuring)
                {
                    // Cleared before handleHit() so that isStillMeasuring() no longer counts this
                    // lane, which lets a parked bar settle on this hit.
                    lane.measuring = false;
                    handleHit (lane.query, detector.lanes[static_cast<size_t> (k)].hit);
                }
            }
        }

        // Besides returning the value, envelopeAt() drops events that have ended at this sample.
        accentOut[i] = envelopeAt (sampleCounter);
        ++sampleCounter;
    }
}

void AccentMemory::monoInputs (const float* const* channels, int numChannels, int start, int count, float* mono) const noexcept
{
    // Both channels must be non-null for the stereo mix; otherwise channel 0 is used alone if it
    // is present.
    if (numChannels >= 2 && channels[0] != nullptr && channels[1] != nullptr)
    {
        // Halved before the sum, so that two loud channels cannot overflow into silence.
        for (int n = 0; n < count; ++n)
            mono[n] = 0.5f * finiteOrSilence (channels[0][start + n]) + 0.5f * finiteOrSilence (channels[1][start + n]);
    }
    else if (numChannels >= 1 && channels[0] != nullptr)
    {
        for (int n = 0; n < count; ++n)
            mono[n] = finiteOrSilence (channels[0][start + n]);
    }
    else
    {
        std::fill_n (mono, count, 0.0f);
    }
}

void AccentMemory::followBars (const GrooveClock::Sample& sample) noexcept
{
    if (! sample.valid)
        return;
    if (! barOpen)
        openFirstBar (sample);
    else if (sample.newBar)
        closeBar (sample);
}

void AccentMemory::startHitWindow (int lane, const GrooveClock::Sample& sample) noexcept
{
    auto& entry = pending[lane];
    // A window opened while the clock is invalid is never measured, so its hit is not handled.
    entry.measuring = sample.valid;
    entry.query = SurpriseScorer::Query { sample.barIndex, sample.positionInBar, sample.barLength, sample.msPerQuarter };
    if (! sample.valid)
        return;

    // At 500 ms per quarter with a 50 ms early window this gives 0.1 quarters. At 200 ms per
    // quarter it gives 0.25, which is capped to 0.125. The 1e-9 floor avoids dividing by zero.
    const double earlyQuarters = std::min (earlyWindowMs / std::max (sample.msPerQuarter, 1.0e-9), longestEarlyWindowQuarters);
    // In a 4-quarter bar with earlyQuarters 0.1, position 3.95 is beyond 3.9, so the hit moves to
    // the next bar at position -0.05.
    if (sample.positionInBar > sample.barLength - earlyQuarters)
    {
        entry.query.barNumber += 1;
        entry.query.position -= sample.barLength;
    }
}

// The clock jumped or stopped: windows opened on the old grid would place
// their hits wrongly.
void AccentMemory::dropOpenWindows() noexcept
{
    // Clears both the detector's lanes and the pending windows, so no hit from the old grid
    // finishes later.
    for (auto& lane : detector.lanes)
        lane.measuring = false;
    for (auto& lane : pending)
        lane.measuring = false;
}

void AccentMemory::handleHit (SurpriseScorer::Query query, const HitDetector::Hit& hit) noexcept
{
    query.lane = hit.lane;
    query.levelDb = hit.levelDb;
    query.prominence = hit.prominence;

    // Scored before it is stored: its own bar is not yet committed anyway.
    const float score = SurpriseScorer::score (query, grooveMemory, memoryBars, workingWindows);
    storeHit (query.barNumber, { static_cast<float> (query.position), hit.lane, hit.levelDb, hit.prominence });

    // Weak hits earn a share of the score; from the full-scale prominence on, all of it.
    const double share = std::min (static_cast<double> (hit.prominence) / std::max (config.prominenceFullScale, 1.0e-6), 1.0);
    const auto treatment = static_cast<float> (std::max (static_cast<double> (score), 0.0) * share);
    const float amount = std::clamp (treatment, 0.0f, 1.0f);
    if (amount > 0.0f)
        scheduleEvent (hit.onsetSample, query.msPerQuarter, amount);

    // Every handled hit is reported, treated or not, with the unclamped treatment.
    report (query, hit, score, treatment);
}

void AccentMemory::report (const SurpriseScorer::Query& query, const HitDetector::Hit& hit, float score, float amount) noexcept
{
    // Past maxMarkers, further hits in the same call still count but are not reported.
    if (markerCount >= maxMarkers)
        return;
    markers[markerCount++] = Marker { hit.onsetSample,
                                      query.barNumber,
                                      static_cast<float> (query.position),
                                      static_cast<float> (query.barLength),
                                      score,
                                      amount,
                                      hit.lane,
                                      hit.levelDb,
                                      hit.prominence };
}

} // namespace varncomp::accent
