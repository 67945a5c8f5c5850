/*
 * Wraps one owned VarnProcessor so tests can set parameters, prepare it and push a multichannel
 * Signal through processBlock in fixed-size blocks, collecting only the main output channels. Free
 * helpers run one silent block and build test signals: constant, sine and seeded noise. Calls
 * follow a host's order: set parameters or the bus layout, prepare, then process.
 */
#include "support/ProcessorHarness.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace varntest
{

ProcessorHarness::ProcessorHarness() : instance (std::make_unique<VarnProcessor>()) {}

void ProcessorHarness::set (const juce::String& id, float plainValue)
{
    auto* parameter = instance->getParameterTree().getParameter (id);
    jassert (parameter != nullptr);
    // convertTo0to1 maps the plain value into the normalised range this setter takes, and the
    // notifying setter informs listeners, so the change travels the same path as host automation.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void ProcessorHarness::setRaw (const juce::String& id, float value)
{
    // Stores straight into the atomic the processor reads, skipping range conversion and listener
    // notification, so NaN or out-of-range values reach the audio code unchanged.
    instance->getParameterTree().getRawParameterValue (id)->store (value);
}

void ProcessorHarness::prepare (double sampleRate, int blockSize)
{
    // Setting rate and buffer size first means the processor already reports them while
    // prepareToPlay runs, as a wrapper would arrange.
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
}

bool ProcessorHarness::enableSidechain (const juce::AudioChannelSet& sidechain)
{
    auto layout = instance->getBusesLayout();
    // Input bus 1 is taken as the sidechain; the result is false when the processor refuses the
    // layout.
    layout.inputBuses.getReference (1) = sidechain;
    return instance->setBusesLayout (layout);
}

Signal ProcessorHarness::process (const Signal& input, int blockSize, const std::function<void (int)>& afterEachBlock)
{
    const int channels = static_cast<int> (input.size());
    // An empty input gives length 0, so the loop never runs and the output is mainChannels empty
    // channels.
    const int length = channels > 0 ? static_cast<int> (input[0].size()) : 0;
    const int mainChannels = instance->getMainBusNumInputChannels();
    // Sized by the main input bus, not by the input signal, so sidechain channels are fed in but
    // never copied out.
    Signal output (static_cast<size_t> (mainChannels), std::vector<float> (static_cast<size_t> (length)));

    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < length; start += blockSize)
    {
        const int count = std::min (blockSize, length - start);
        // The last block may be short: length 1000 with blockSize 512 gives blocks of 512 then
        // 488; avoidReallocating keeps the storage first allocated at blockSize.
        buffer.setSize (channels, count, false, false, true);
        for (int c = 0; c < channels; ++c)
            buffer.copyFrom (c, 0, input[static_cast<size_t> (c)].data() + start, count);
        instance->processBlock (buffer, midi);
        // processBlock works in place, so the buffer's first channels now hold the output.
        for (int c = 0; c < mainChannels; ++c)
            std::copy_n (buffer.getReadPointer (c), count, output[static_cast<size_t> (c)].data() + start);
        // Runs after the block's output is collected, so a play head moved here affects only the
        // next block.
        if (afterEachBlock)
            afterEachBlock (count);
    }
    return output;
}

void processSilence (juce::AudioProcessor& processor, int samples)
{
    // Sized to the larger channel count because processBlock uses one buffer for both input and
    // output.
    juce::AudioBuffer<float> buffer (std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), samples);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

Signal constant (int channels, int length, float value)
{
    return Signal (static_cast<size_t> (channels), std::vector<float> (static_cast<size_t> (length), value));
}

Signal sine (int channels, int length, double frequency, double sampleRate, float amplitude)
{
    Signal signal = constant (channels, length, 0.0f);
    for (auto& channel : signal)
        for (int i = 0; i < length; ++i)
            channel[static_cast<size_t> (i)] =
                amplitude * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate));
    return signal;
}

Signal noise (int channels, int length, float amplitude, unsigned seed)
{
    // A fixed seed makes the noise repeat across runs; the one generator runs through channel 0
    // and then channel 1, so channels differ.
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
    Signal signal = constant (channels, length, 0.0f);
    for (auto& channel : signal)
        for (auto& sample : channel)
            sample = distribution (generator);
    return signal;
}

} // namespace varntest
