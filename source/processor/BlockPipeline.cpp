#include "processor/PluginProcessor.h"

#include "engines/RingRuns.h"
#include "processor/AutoGainMakeup.h"
#include "processor/GainConversions.h"
#include "processor/RowPeaks.h"
#include "processor/StyleTable.h"
#include "processor/WeightedSums.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float meterFloorDb = -100.0f;

float meterDb (float peak) noexcept
{
    return peak > 0.0f ? std::max (20.0f * std::log10 (peak), meterFloorDb) : meterFloorDb;
}

// Wet and dry at their lowest setting mean no signal at all.
float gainOrSilence (float db) noexcept
{
    return db <= -60.0f ? 0.0f : std::pow (10.0f, 0.05f * db);
}

float blockPeak (const juce::AudioBuffer<float>& buffer, int numChannels) noexcept
{
    float peak = 0.0f;
    for (int c = 0; c < numChannels; ++c)
        peak = std::max (peak, buffer.getMagnitude (c, 0, buffer.getNumSamples()));
    return peak;
}

// A weight of one makes that engine's output a plain copy; engine 10 is
// looked at first, then 0 to 9.
constexpr int soloOrder[VarnProcessor::numEngines] { 10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };

float finiteOrZero (double value) noexcept
{
    const auto single = static_cast<float> (value);
    return std::isfinite (single) ? single : 0.0f;
}
} // namespace

// Where the detector may listen for this block.
struct VarnProcessor::SidechainRoute
{
    bool selected = false;
    bool usable = false;
    int firstChannel = -1;
    int numChannels = 0;
};

// What one block hands to its chunks.
struct VarnProcessor::BlockSettings
{
    varncomp::Parameters base;
    varncomp::Parameters opto;
    varncomp::Parameters rxl;
    varncomp::Parameters vocal;
    varncomp::Parameters variMu;
    varncomp::Parameters upward;
    varncomp::accent::Transport transport;
    SidechainRoute sidechain;
};

// What the meters read after the last chunk.
struct VarnProcessor::OutputMeters
{
    float accentInPeak = 0.0f;
    float accentOutPeak = 0.0f;
    float lastAppliedReductionDb = 0.0f;
    float lastBypassMix = 0.0f;
};

float VarnProcessor::accentAmountTarget() const noexcept
{
    using namespace varncomp;
    if (accentBypassed.load())
        return 0.0f;
    const float surprise = rawValue (param::accentSurprise);
    if (! (std::abs (surprise) >= 1.0e-6f))
        return 0.0f;
    return std::clamp (surprise, -1.0f, 1.0f) * std::clamp (rawValue (param::accentDepth), 0.0f, 12.0f);
}

void VarnProcessor::processAudio (juce::AudioBuffer<float>& buffer, bool calledBypassed)
{
    const juce::ScopedNoDenormals noDenormals;

    const int mainBusChannels = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    const int numChannels = std::min ({ buffer.getNumChannels(), mainBusChannels, 2 });
    const int numSamples = buffer.getNumSamples();
    if (numChannels < 1 || numSamples < 1)
        return;

    inputPeakDb.store (meterDb (blockPeak (buffer, numChannels)), std::memory_order_relaxed);

    const auto settings = prepareBlock (calledBypassed);

    OutputMeters meters;
    for (int offset = 0; offset < numSamples; offset += chunkSize)
        processChunk (buffer, offset, std::min (chunkSize, numSamples - offset), numChannels, settings, meters);

    gainReductionDb.store (meters.lastAppliedReductionDb * (1.0f - meters.lastBypassMix), std::memory_order_relaxed);
    outputPeakDb.store (meterDb (blockPeak (buffer, numChannels)), std::memory_order_relaxed);
    accentInPeakDb.store (meterDb (meters.accentInPeak), std::memory_order_relaxed);
    accentOutPeakDb.store (meterDb (meters.accentOutPeak), std::memory_order_relaxed);

    publishAccentSnapshot();
}

VarnProcessor::BlockSettings VarnProcessor::prepareBlock (bool calledBypassed) noexcept
{
    using namespace varncomp;

    inputGainSmoother.setTargetValue (gainForDecibels (rawValue (param::inputGainDb)));
    outputGainSmoother.setTargetValue (gainForDecibels (rawValue (param::outputGainDb)));
    bypassSmoother.setTargetValue (calledBypassed || rawValue (param::bypass) >= 0.5f ? 1.0f : 0.0f);

    BlockSettings settings;
    auto& base = settings.base;
    base.thresholdDb = rawValue (param::thresholdDb);
    base.slope = 1.0f - 1.0f / rawValue (param::ratio);
    base.kneeDb = rawValue (param::kneeDb);
    base.rangeDb = rawValue (param::rangeDb);
    base.attackMs = rawValue (param::attackMs);
    base.releaseMs = rawValue (param::releaseMs);
    base.holdMs = rawValue (param::holdMs);
    base.wetGain = gainOrSilence (rawValue (param::wetDb));
    base.dryGain = gainOrSilence (rawValue (param::dryDb));
    base.stereoLink = rawValue (param::stereoLink) * 0.01f;

    const bool autoGain = rawValue (param::autoGain) >= 0.5f;
    base.makeupDb = autoGain ? genericMakeupDb (base) : 0.0f;

    saturationOutput.saturator.setControls (rawValue (param::saturationEnabled) >= 0.5f, rawValue (param::saturationAmount) * 0.01f);

    applyPendingAccentRestore (true);
    updateAccentControls();
    accentAmountSmoother.setTargetValue (accentAmountTarget());

    applyAccentForget();

    settings.transport = readTransport();
    settings.sidechain = chooseSidechain();
    takeOverEqBank();

    const long style = roundChoiceTiesToEven (rawValue (param::style));
    if (styleSetsResearchAmount (style))
        versatileResearchAmount = style == 1 ? 1.0f : 0.0f;

    const auto withMakeup = [&] (float makeupDb)
    {
        auto copy = base;
        copy.makeupDb = makeupDb;
        return copy;
    };
    settings.opto = withMakeup (autoGain ? optoMakeupDb (base) : 0.0f);
    settings.rxl = withMakeup (autoGain ? rxlMakeupDb (base) : 0.0f);
    settings.vocal = withMakeup (autoGain ? vocalMakeupDb (base) : 0.0f);
    settings.variMu = withMakeup (autoGain ? variMuMakeupDb (base) : 0.0f);
    settings.upward = withMakeup (0.0f);

    stepStyleAtBlockStart (style);
    return settings;
}

void VarnProcessor::updateAccentControls() noexcept
{
    using namespace varncomp;
    accentMemory.setLiveControls (rawValue (param::accentMemoryBars), rawValue (param::accentSurprise), rawValue (param::accentTolerance),
                                  rawValue (param::accentHold));
}

varncomp::accent::Transport VarnProcessor::readTransport() noexcept
{
    varncomp::accent::Transport transport;
    auto* hostPlayHead = getPlayHead();
    if (hostPlayHead == nullptr)
        return transport;

    const auto position = hostPlayHead->getPosition();
    if (! position.hasValue())
        return transport;

    transport.playing = position->getIsPlaying();
    if (const auto bpm = position->getBpm())
    {
        transport.hasBpm = true;
        transport.bpm = *bpm;
    }
    if (const auto ppq = position->getPpqPosition())
    {
        transport.hasPpq = true;
        transport.ppqPosition = *ppq;
    }
    if (const auto barStart = position->getPpqPositionOfLastBarStart())
    {
        transport.hasBarStart = true;
        transport.barStartPpq = *barStart;
    }
    if (const auto signature = position->getTimeSignature())
    {
        transport.numerator = signature->numerator;
        transport.denominator = signature->denominator;
    }
    return transport;
}

VarnProcessor::SidechainRoute VarnProcessor::chooseSidechain() const noexcept
{
    SidechainRoute route;
    route.selected = rawValue (varncomp::param::sidechainExternal) >= 0.5f;
    route.usable = getBusCount (true) >= 2 && getChannelCountOfBus (true, 1) >= 1;
    if (route.usable)
    {
        route.firstChannel = getChannelIndexInProcessBlockBuffer (true, 1, 0);
        route.numChannels = getChannelCountOfBus (true, 1);
    }
    return route;
}

void VarnProcessor::stepStyleAtBlockStart (long style) noexcept
{
    const int engine = varncomp::engineForStyle (style);

    if (styleResetPending)
    {
        resetEngines();
        resetStyleMix (engine);
        styleResetPending = false;
    }

    retargetStyleMix (engine);
}

void VarnProcessor::processChunk (juce::AudioBuffer<float>& buffer, int offset, int length, int numChannels, const BlockSettings& settings,
                                  OutputMeters& meters)
{
    float* mainChannels[2] {};
    for (int c = 0; c < numChannels; ++c)
    {
        mainChannels[c] = buffer.getWritePointer (c, offset);
        std::copy_n (mainChannels[c], length, dryStore[c]);
    }

    if (inputGainSmoother.isSmoothing())
    {
        for (int i = 0; i < length; ++i)
        {
            const float gain = inputGainSmoother.getNextValue();
            for (int c = 0; c < numChannels; ++c)
                mainChannels[c][i] *= gain;
        }
    }
    else
    {
        // A gain at rest is the same factor for every sample.
        const float gain = inputGainSmoother.getTargetValue();
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < length; ++i)
                mainChannels[c][i] *= gain;
    }

    const int detectorChannels = routeDetector (buffer, offset, length, numChannels, settings.sidechain);
    const float* const detector[2] { detectorBuffers[0], detectorBuffers[1] };

    detectorSpectrum.push (detector, detectorChannels, length);

    auto transport = settings.transport;
    if (transport.hasBpm && transport.hasPpq)
        transport.ppqPosition += static_cast<double> (offset) * transport.bpm / (currentSampleRate * 60.0);
    accentMemory.process (detector, detectorChannels, length, transport, accentEnvelope);

    const auto saturationLatency = saturationOutput.ready ? static_cast<std::int32_t> (saturationOutput.latency) : 0;
    for (int m = 0; m < accentMemory.markerCount; ++m)
    {
        const auto& marker = accentMemory.markers[m];
        markerCollector.push (marker, marker.onsetSample + accentMemory.delaySamples + saturationLatency);
    }

    runEngines (mainChannels, numChannels, length, detectorChannels, settings);
    mixEngines (mainChannels, numChannels, length);
    delayThroughLookahead (length);
    applyAccentStage (numChannels, length);
    saturationOutput.process (&records, numChannels, length);
    writeOutput (mainChannels, numChannels, length, meters);
}

int VarnProcessor::routeDetector (const juce::AudioBuffer<float>& buffer, int offset, int length, int numChannels,
                                  const SidechainRoute& route)
{
    const int bufferChannels = buffer.getNumChannels();
    const bool sidechainReachable = route.usable && route.firstChannel >= 0 && route.firstChannel + route.numChannels <= bufferChannels;

    // A mono main listens to both channels of a stereo sidechain.
    const int detectorChannels =
        route.selected && numChannels == 1 && route.numChannels == 2 && route.firstChannel >= 0 && route.firstChannel + 2 <= bufferChannels
            ? 2
            : numChannels;

    if (detectorChannels == 1 && lastDetectorChannels == 2)
        sidechainEQ.resetRightChannel();
    lastDetectorChannels = detectorChannels;

    const float* sources[2] {};
    for (int c = 0; c < 2; ++c)
    {
        if (! route.selected)
            sources[c] = buffer.getReadPointer (std::min (c, numChannels - 1), offset);
        else if (sidechainReachable)
            sources[c] = buffer.getReadPointer (route.firstChannel + std::min (c, route.numChannels - 1), offset);
        else
            sources[c] = silentBuffer;
    }

    for (int c = 0; c < detectorChannels; ++c)
        std::copy_n (sources[c], length, detectorBuffers[c]);

    float* const detector[2] { detectorBuffers[0], detectorBuffers[1] };
    sidechainEQ.process (detector, detectorChannels, length);
    return detectorChannels;
}

void VarnProcessor::runEngines (float* const* mainChannels, int numChannels, int length, int detectorChannels,
                                const BlockSettings& settings) noexcept
{
    const float* const detector[2] { detectorBuffers[0], detectorBuffers[1] };
    const auto capacity = static_cast<unsigned long> (length);

    // Weights only move inside a fade, and fades start at block boundaries:
    // an engine at weight 0 now stays unheard for the whole chunk.
    const bool fading = styleRampRemaining > 0;
    const auto heard = [this, fading] (int engine) { return fading || styleWeights[static_cast<size_t> (engine)] != 0.0; };
    const auto outputOf = [&heard] (int engine)
    { return heard (engine) ? varncomp::EngineOutput::full : varncomp::EngineOutput::stateOnly; };
    // Nobody reads an unheard engine's reduction: the mix sums the heard ones'.
    const auto reductionOf = [this, &heard] (int engine) { return heard (engine) ? engineReduction[engine] : nullptr; };

    // An unheard engine leaves its channels as they are, so all of them read
    // one shared copy of the input, kept in the first unheard engine's own
    // buffer; a heard one overwrites a copy of its own. All are taken before
    // engine 0 overwrites the host buffer.
    int sharedCopy = 0;
    for (int engine = 1; engine < numEngines; ++engine)
    {
        if (! heard (engine) && sharedCopy != 0)
            continue;
        if (! heard (engine))
            sharedCopy = engine;
        for (int c = 0; c < numChannels; ++c)
            std::copy_n (mainChannels[c], length, engineInputs[engine - 1][c]);
    }

    const auto inputsOf = [this, &heard, sharedCopy] (int engine)
    {
        auto& source = engineInputs[(heard (engine) ? engine : sharedCopy) - 1];
        return std::array<float*, 2> { source[0], source[1] };
    };

    // The seven signature-A engines listen to the same detector input: the
    // chains they hold alike are stepped once, here, before any engine runs.
    signatureADetectors.begin (detector, detectorChannels, length);
    if (cleanCompressor.research.active)
        cleanCompressor.enlistDetector (signatureADetectors, detectorChannels);
    optoCurrent.enlistDetector (signatureADetectors, detectorChannels);
    smoothResearch.enlistDetector (signatureADetectors, detectorChannels);
    punchResearch.enlistDetector (signatureADetectors, detectorChannels);
    busResearch.enlistDetector (signatureADetectors, detectorChannels);
    masteringResearch.enlistDetector (signatureADetectors, detectorChannels);
    pumpingResearch.enlistDetector (signatureADetectors, detectorChannels);
    signatureADetectors.run();

    // Engine 0 works in place on the host buffer, once preparation has switched it on.
    if (cleanCompressor.research.active)
        cleanCompressor.processImpl<true> (mainChannels, numChannels, length, settings.base, reductionOf (0), detector, engineFrames[0],
                                           capacity, &cleanCompressor.research, versatileResearchAmount, detectorChannels, outputOf (0),
                                           &signatureADetectors);

    const auto runSignatureA = [&] (auto& engine, int index, const varncomp::Parameters& params)
    {
        auto channels = inputsOf (index);
        engine.template processImpl<false> (channels.data(), numChannels, length, params, reductionOf (index), detector,
                                            engineFrames[index], capacity, nullptr, 0.0f, detectorChannels, outputOf (index),
                                            &signatureADetectors);
    };
    runSignatureA (optoCurrent, 1, settings.opto);
    runSignatureA (smoothResearch, 2, settings.base);
    runSignatureA (punchResearch, 3, settings.base);
    runSignatureA (busResearch, 4, settings.base);
    runSignatureA (masteringResearch, 5, settings.base);
    runSignatureA (pumpingResearch, 6, settings.base);

    const auto runSignatureB = [&] (auto& engine, int index, const varncomp::Parameters& params)
    {
        auto channels = inputsOf (index);
        engine.template processImpl<false> (channels.data(), numChannels, length, params, reductionOf (index), detector, detectorChannels,
                                            engineFrames[index], outputOf (index));
    };
    runSignatureB (vocalResearch, 7, settings.vocal);
    runSignatureB (variMuResearch, 8, settings.variMu);
    runSignatureB (upwardResearch, 9, settings.upward);

    auto rxlChannels = inputsOf (10);
    rxlResearch.processWithMixFrames (rxlChannels.data(), numChannels, length, settings.rxl, engineReduction[10], rxlAction, detector,
                                      engineFrames[10], capacity, detectorChannels, outputOf (10));
}

void VarnProcessor::mixEngines (float* const* mainChannels, int numChannels, int length) noexcept
{
    // Outside a fade the weights are one-hot for the whole chunk. An engine
    // whose weight is 0 and does not move stays out of the wet and dry sums.
    const bool fading = styleRampRemaining > 0;
    int moving[numEngines] {};
    int movingCount = 0;
    for (int k = 0; k < numEngines; ++k)
        if (styleWeights[static_cast<size_t> (k)] != 0.0 || (fading && styleSteps[static_cast<size_t> (k)] != 0.0))
            moving[movingCount++] = k;

    float weights[numEngines][chunkSize];
    advanceStyleWeights (weights, length);
    const float* weightRows[numEngines] {};
    for (int k = 0; k < numEngines; ++k)
        weightRows[k] = weights[k];

    const float* movingWeights[numEngines] {};
    const float* movingReductions[numEngines] {};
    const varncomp::MixFrame* movingFrames[numEngines] {};
    for (int n = 0; n < movingCount; ++n)
    {
        movingWeights[n] = weights[moving[n]];
        movingReductions[n] = engineReduction[moving[n]];
        movingFrames[n] = engineFrames[moving[n]];
    }

    // An engine at weight 0 throughout adds exactly +0 to the applied
    // reduction, so only the engines heard are summed (and only they have
    // written their reduction for this chunk).
    varncomp::weightedSums (movingWeights, movingReductions, movingCount, length, records.appliedReductionDb);

    const int restingSolo = fading ? -1 : varncomp::firstFullWeight (weightRows, soloOrder, numEngines, 0);
    for (int c = 0; c < numChannels; ++c)
        mixChannel (mainChannels[c], c, weightRows, restingSolo, length);

    // Outside a fade one engine is mostly heard alone: its frames then need no
    // loop over the engines.
    if (movingCount == 1)
        fillRecords<1> (mainChannels, numChannels, length, movingWeights, movingFrames, weights[numEngines - 1]);
    else
        fillRecords<0> (mainChannels, numChannels, length, movingWeights, movingFrames, weights[numEngines - 1], movingCount);
}

// The mix's record of each sample: the wet and dry parts the engines heard
// add up to, per channel, beside the output and the controls. The applied
// reduction is already in. `engines` fixes the number of engines heard at
// compile time; 0 takes it from `count`.
template <int engines>
void VarnProcessor::fillRecords (float* const* mainChannels, int numChannels, int length, const float* const* movingWeights,
                                 const varncomp::MixFrame* const* movingFrames, const float* rxlWeights, int count) noexcept
{
    const int heardCount = engines > 0 ? engines : count;

    // Sums from +0, engine by engine in the listed order. Each engine's frame
    // fields are first gathered into rows so that the sums run along rows; a
    // part adds only where it is heard, and choosing between the sums
    // changes no value.
    double wetSums[2][chunkSize];
    double drySums[2][chunkSize];
    for (int c = 0; c < numChannels; ++c)
    {
        std::fill_n (wetSums[c], length, 0.0);
        std::fill_n (drySums[c], length, 0.0);
    }
    for (int n = 0; n < heardCount; ++n)
    {
        double wetGains[chunkSize];
        double dryGains[chunkSize];
        double inputs[2][chunkSize];
        double wetFactors[2][chunkSize];
        const varncomp::MixFrame* frames = movingFrames[n];
        for (int i = 0; i < length; ++i)
        {
            wetGains[i] = frames[i].wetGain;
            dryGains[i] = frames[i].dryGain;
            for (int c = 0; c < numChannels; ++c)
            {
                inputs[c][i] = frames[i].input[c];
                wetFactors[c][i] = frames[i].wetFactor[c];
            }
        }

        const float* weights = movingWeights[n];
        for (int c = 0; c < numChannels; ++c)
        {
            for (int i = 0; i < length; ++i)
            {
                const double weight = weights[i];
                const double wetTerm = wetFactors[c][i] * (wetGains[i] * (inputs[c][i] * weight));
                const double dryTerm = inputs[c][i] * weight * dryGains[i];
                wetSums[c][i] = weight != 0.0 && wetGains[i] != 0.0 ? wetSums[c][i] + wetTerm : wetSums[c][i];
                drySums[c][i] = weight != 0.0 && dryGains[i] != 0.0 ? drySums[c][i] + dryTerm : drySums[c][i];
            }
        }
    }

    for (int c = 0; c < numChannels; ++c)
    {
        for (int i = 0; i < length; ++i)
        {
            records.wet[c][i] = finiteOrZero (wetSums[c][i]);
            records.dryPart[c][i] = finiteOrZero (drySums[c][i]);
        }
        std::copy_n (mainChannels[c], length, records.output[c]);
        std::copy_n (dryStore[c], length, records.dryInput[c]);
    }
    // A mono chunk's second channel is silent, also on its way through the delays.
    for (int c = numChannels; c < 2; ++c)
        for (float* row : { records.output[c], records.wet[c], records.dryInput[c], records.dryPart[c] })
            std::fill_n (row, length, 0.0f);

    // Smoothers at rest give their target on every sample.
    if (! outputGainSmoother.isSmoothing() && ! bypassSmoother.isSmoothing())
    {
        std::fill_n (records.outputGain, length, outputGainSmoother.getTargetValue());
        std::fill_n (records.bypassMix, length, bypassSmoother.getTargetValue());
    }
    else
    {
        for (int i = 0; i < length; ++i)
            records.outputGain[i] = outputGainSmoother.getNextValue();
        for (int i = 0; i < length; ++i)
            records.bypassMix[i] = bypassSmoother.getNextValue();
    }

    for (int i = 0; i < length; ++i)
        records.actionDb[i] = rxlWeights[i] * rxlAction[i];
}

// One channel of the mixed output, written over engine 0's output in the host
// buffer. With one engine at full weight for the whole chunk that is a copy.
void VarnProcessor::mixChannel (float* mixed, int channel, const float* const* weightRows, int restingSolo, int length) noexcept
{
    const float* outputs[numEngines] { mixed };
    for (int k = 1; k < numEngines; ++k)
        outputs[k] = engineInputs[k - 1][channel];

    if (restingSolo >= 0)
    {
        if (restingSolo != 0)
            std::copy_n (outputs[restingSolo], length, mixed);
        return;
    }

    float sums[chunkSize];
    varncomp::weightedSums (weightRows, outputs, numEngines, length, sums);
    for (int i = 0; i < length; ++i)
    {
        const int solo = varncomp::firstFullWeight (weightRows, soloOrder, numEngines, i);
        mixed[i] = solo >= 0 ? outputs[solo][i] : sums[i];
    }
}

void VarnProcessor::delayThroughLookahead (int length) noexcept
{
    // Without the look-ahead (an accent delay too long for the store) the
    // audio passes undelayed while each accent event still reaches its peak
    // one accent delay after its hit's onset: the accent gain then lands on
    // the audio 11.5 ms after the hit, not on the hit itself.
    if (lookaheadLength <= 0)
        return;

    const auto rows = records.mixedRows();
    const auto storeRows = lookaheadStore->mixedRows();
    lookaheadPosition = varncomp::delayRowsThroughRing (rows.data(), storeRows.data(), static_cast<int> (rows.size()), length,
                                                        lookaheadLength, lookaheadPosition);
}

void VarnProcessor::applyAccentStage (int numChannels, int length) noexcept
{
    std::copy_n (records.appliedReductionDb, length, records.styleReductionDb);
    const float* const outputs[2] { records.output[0], records.output[1] };
    varncomp::largestFiniteMagnitudes (outputs, numChannels, length, records.accentInPeak);

    // An amount at rest that lifts nothing leaves every record as it is.
    const float restingAmount = accentAmountSmoother.getTargetValue();
    if (! accentAmountSmoother.isSmoothing() && ! (std::isfinite (restingAmount) && restingAmount != 0.0f))
    {
        std::copy_n (records.accentInPeak, length, records.accentOutPeak);
        return;
    }

    liftAccents (numChannels, length);
    // A record the accent gain left alone keeps its peak.
    varncomp::largestFiniteMagnitudes (outputs, numChannels, length, records.accentOutPeak);
}

void VarnProcessor::liftAccents (int numChannels, int length) noexcept
{
    for (int i = 0; i < length; ++i)
    {
        // The envelope is the current one: it meets audio that entered one
        // look-ahead earlier, so the gain lands on the hit it was made for.
        const float amountDb = accentAmountSmoother.getNextValue();
        const float envelope = accentEnvelope[i];
        if (! (envelope > 0.0f && std::isfinite (amountDb) && amountDb != 0.0f))
            continue;

        const double accentDb = static_cast<double> (std::min (envelope, 1.0f)) * static_cast<double> (amountDb);
        const double gain = std::pow (10.0, accentDb / 20.0);
        for (int c = 0; c < numChannels; ++c)
        {
            float& output = records.output[c][i];
            float& wet = records.wet[c][i];
            const float dryPart = records.dryPart[c][i];
            const auto lifted = static_cast<float> (dryPart + (output - dryPart) * gain);
            if (std::isfinite (lifted))
                output = lifted;
            const auto liftedWet = static_cast<float> (wet * gain);
            if (std::isfinite (liftedWet))
                wet = liftedWet;
        }
        float& applied = records.appliedReductionDb[i];
        applied = std::max (0.0f, static_cast<float> (applied - accentDb));
    }
}

void VarnProcessor::writeOutput (float* const* mainChannels, int numChannels, int length, OutputMeters& meters) noexcept
{
    const float* bypass = records.bypassMix;
    for (int c = 0; c < numChannels; ++c)
    {
        const float* output = records.output[c];
        const float* dryInput = records.dryInput[c];
        float* destination = mainChannels[c];
        for (int i = 0; i < length; ++i)
        {
            const float processed = output[i] * records.outputGain[i];
            const float blended = processed * (1.0f - bypass[i]) + dryInput[i] * bypass[i];
            destination[i] = bypass[i] >= 1.0f ? dryInput[i] : (bypass[i] <= 0.0f ? processed : blended);
        }
    }

    float inputLevels[chunkSize];
    float outputLevels[chunkSize];
    const float* const dryInputs[2] { records.dryInput[0], records.dryInput[1] };
    varncomp::largestFiniteMagnitudes (dryInputs, numChannels, length, inputLevels);
    varncomp::largestFiniteMagnitudes (mainChannels, numChannels, length, outputLevels);

    const varncomp::HistoryRows history { { inputLevels, outputLevels, records.accentInPeak, records.accentOutPeak },
                                          records.styleReductionDb,
                                          records.appliedReductionDb,
                                          records.actionDb,
                                          bypass };
    historyCollector.accumulate (history, length);

    // Peaks are +0 or more, as largestOf needs.
    meters.accentInPeak = varncomp::largestOf (records.accentInPeak, length, meters.accentInPeak);
    meters.accentOutPeak = varncomp::largestOf (records.accentOutPeak, length, meters.accentOutPeak);
    meters.lastAppliedReductionDb = records.appliedReductionDb[length - 1];
    meters.lastBypassMix = bypass[length - 1];
}
