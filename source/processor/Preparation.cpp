/*
 * Brings the processor to a sample rate and back to a resting state. prepareToPlay prepares every
 * engine, the accent memory, the lookahead, the saturation and the sidechain EQ for the rate,
 * reports the latency and starts the EQ worker. It then calls reset() to clear running state, and
 * finally publishes an accent snapshot. reset() can also be called alone: it reads the style, gain
 * and bypass parameters afresh, so the smoothers start at their targets rather than fading in.
 */
#include "processor/PluginProcessor.h"

#include "processor/GainConversions.h"
#include "processor/StyleTable.h"
#include "sidechain/EqSnapshot.h"

#include <algorithm>
#include <cmath>

namespace
{
double usableSampleRate (double sampleRate) noexcept
{
    // A non-finite, zero or negative rate falls back to 48 kHz.
    return std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 48000.0;
}

} // namespace

void VarnProcessor::prepareToPlay (double sampleRate, int)
{
    using namespace varncomp;
    const double fs = usableSampleRate (sampleRate);
    // The research path is on only when the style choice rounds to index 1.
    const float research = roundChoiceTiesToEven (rawValue (param::style)) == 1 ? 1.0f : 0.0f;

    cleanCompressor.prepare (fs, research);
    optoCurrent.prepare (fs);
    smoothResearch.prepare (fs);
    punchResearch.prepare (fs);
    busResearch.prepare (fs);
    masteringResearch.prepare (fs);
    pumpingResearch.prepare (fs);
    vocalResearch.prepare (fs);
    variMuResearch.prepare (fs);
    upwardResearch.prepare (fs);
    rxlResearch.prepare (fs);

    // The style fade lasts 5 ms, and at least one sample: floor(220.5) = 220 samples at 44.1 kHz.
    // An unusable rate gets 240, which is 5 ms at the 48 kHz fallback.
    styleRampLength = std::isfinite (sampleRate) && sampleRate > 0.0
                          ? std::max<std::uint64_t> (1, static_cast<std::uint64_t> (std::floor (0.005 * sampleRate)))
                          : 240;

    // Hosts prepare on every activation and block-size change: a frozen
    // groove (bars in quarters and dB, whatever the rate) outlives it, unless
    // a restore queued by a loaded state replaces it.
    const bool keepHeldGroove = rawValue (param::accentHold) >= 0.5f;
    // Copied before prepare() so that it can be put back afterwards.
    const auto heldGroove = accentMemory.grooveMemory;
    accentMemory.prepare (fs, accent::AccentMemory::Config {});
    // A queued restore wins: the held groove is reinstated only when no restore was applied.
    // Passing false waits for the restore lock instead of only trying it.
    if (! applyPendingAccentRestore (false) && keepHeldGroove)
        accentMemory.grooveMemory = heldGroove;

    // The delay grows with the rate; it is narrowed only once it is known to fit the store.
    const std::int64_t accentDelay = accentMemory.delaySamples;
    // A delay of lookaheadCapacity or more, or a negative one, leaves the lookahead at 0 samples.
    const bool lookaheadFits = accentDelay >= 0 && accentDelay < lookaheadCapacity;
    lookaheadLength = lookaheadFits ? static_cast<std::int32_t> (accentDelay) : 0; // reset() below clears the store

    const bool saturationOn = rawValue (param::saturationEnabled) >= 0.5f;
    const float saturationAmount = rawValue (param::saturationAmount) * 0.01f;
    const int mainChannels = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    saturationOutput.prepare (fs, mainChannels, saturationOn, saturationAmount);

    // The reported latency is the accent lookahead plus whatever the saturation stage adds.
    setLatencySamples (lookaheadLength + saturationOutput.latency);

    detectorSpectrum.setSampleRate (fs);

    sidechainEQ.prepare (fs);
    const auto eqValues = readEqSnapshot();
    const auto bands = eqBandSettings (eqValues);
    for (std::size_t b = 0; b < bands.size(); ++b)
        sidechainEQ.configure (b, bands[b].shape, bands[b].frequencyHz, bands[b].gainDb, bands[b].q, bands[b].slopeDbPerOct);

    eqBankRing.sampleRate.store (fs);
    eqBankRing.generation.fetch_add (1);
    // A worker that cannot start leaves the blocks to design their own banks;
    // the next preparation tries again.
    eqWorkerRunning.store (eqWorker.isThreadRunning() || eqWorker.startThread());
    eqWorker.notify();

    currentSampleRate = fs;
    inputGainSmoother.reset (fs, 0.005);
    outputGainSmoother.reset (fs, 0.005);
    bypassSmoother.reset (fs, 0.005);
    accentAmountSmoother.reset (fs, 0.02);

    // Called after the smoothers get their new ramp lengths, so that the values reset() sets use
    // the new rate.
    reset();

    // reset() cleared applied, but the equaliser was configured from these same values above, so
    // they count as applied.
    eqBankRing.appliedKey = eqValues;
    eqBankRing.applied = true;
    eqBankRing.lastNonRealtime = false;

    publishAccentSnapshot();
}

void VarnProcessor::resetEngines() noexcept
{
    // Engine 0 keeps its research path off until preparation switches it on,
    // and only takes a settled research amount.
    const bool amountIsExact = versatileResearchAmount == 0.0f || versatileResearchAmount == 1.0f;
    // The comparison is exact: an amount that is neither 0 nor 1 leaves engine 0 untouched.
    if (cleanCompressor.research.active && amountIsExact)
        cleanCompressor.reset (versatileResearchAmount);
    optoCurrent.reset();
    smoothResearch.reset();
    punchResearch.reset();
    busResearch.reset();
    masteringResearch.reset();
    pumpingResearch.reset();
    vocalResearch.reset();
    variMuResearch.reset();
    upwardResearch.reset();
    rxlResearch.reset();
}

void VarnProcessor::reset()
{
    using namespace varncomp;
    const long style = roundChoiceTiesToEven (rawValue (param::style));
    versatileResearchAmount = style == 1 ? 1.0f : 0.0f;

    resetEngines();
    accentMemory.reset();

    lookaheadStore->clear();
    lookaheadPosition = 0;

    markerCollector.resetProducer();

    resetStyleMix (engineForStyle (style));
    // Set so that the next block completes the style reset.
    styleResetPending = true;

    sidechainEQ.reset();
    lastDetectorChannels = 0;
    eqBankRing.applied = false;
    // The generation moves only once preparation has stored a rate.
    if (eqBankRing.sampleRate.load() > 0.0)
        eqBankRing.generation.fetch_add (1);

    saturationOutput.reset (rawValue (param::saturationEnabled) >= 0.5f, rawValue (param::saturationAmount) * 0.01f);

    historyCollector.resetProducer (currentSampleRate);

    inputGainSmoother.setCurrentAndTargetValue (gainForDecibels (rawValue (param::inputGainDb)));
    outputGainSmoother.setCurrentAndTargetValue (gainForDecibels (rawValue (param::outputGainDb)));
    // The bypass fade snaps to fully bypassed or fully active, with 0.5 as the threshold.
    bypassSmoother.setCurrentAndTargetValue (rawValue (param::bypass) >= 0.5f ? 1.0f : 0.0f);
    accentAmountSmoother.setCurrentAndTargetValue (accentAmountTarget());

    // The meters return to rest: no gain reduction and peaks at the -100 dB floor.
    gainReductionDb.store (0.0f);
    inputPeakDb.store (-100.0f);
    outputPeakDb.store (-100.0f);
    accentInPeakDb.store (-100.0f);
    accentOutPeakDb.store (-100.0f);
}
