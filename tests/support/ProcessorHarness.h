#pragma once

// Drives a VarnProcessor directly, below any plug-in wrapper, the way a host
// would: set parameters, prepare, and process a signal in blocks.

#include "processor/PluginProcessor.h"

#include <functional>
#include <memory>
#include <vector>

namespace varntest
{

using Signal = std::vector<std::vector<float>>; // [channel][sample]

class ProcessorHarness
{
public:
    ProcessorHarness();

    VarnProcessor& processor() noexcept { return *instance; }

    // Sets a parameter to a plain value, as a host automation would.
    void set (const juce::String& id, float plainValue);
    // Writes a raw value behind the parameter's back (for values a host could
    // never send, such as NaN).
    void setRaw (const juce::String& id, float value);

    void prepare (double sampleRate, int blockSize = 512);
    bool enableSidechain (const juce::AudioChannelSet& sidechain);

    // Processes `input` (main channels first, then any sidechain channels) in
    // blocks of `blockSize` and returns the main output channels.
    // `afterEachBlock`, when given, hears each block's sample count (to move a
    // scripted play head on, for instance).
    Signal process (const Signal& input, int blockSize, const std::function<void (int)>& afterEachBlock = {});

private:
    std::unique_ptr<VarnProcessor> instance;
};

// One block of `samples` samples of silence on every channel the processor has.
void processSilence (juce::AudioProcessor& processor, int samples);

Signal constant (int channels, int length, float value);
Signal sine (int channels, int length, double frequency, double sampleRate, float amplitude);
Signal noise (int channels, int length, float amplitude, unsigned seed = 1);

} // namespace varntest
