// Cost of the whole processor, reported the way audio developers read it:
// "realtime_x" is seconds of audio processed per second of CPU.

#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void fillWithMusicLikeNoise (juce::AudioBuffer<float>& buffer)
{
    std::mt19937 generator (42);
    std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, noise (generator) + 0.5f * std::sin (0.01f * static_cast<float> (i)));
}

void runProcessor (benchmark::State& state, bool saturation)
{
    auto processor = std::make_unique<VarnProcessor>();
    if (saturation)
        if (auto* parameter = processor->getParameterTree().getParameter ("saturation_enabled"))
            parameter->setValueNotifyingHost (1.0f);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    // One second of source material, replayed block by block.
    juce::AudioBuffer<float> source (2, static_cast<int> (sampleRate));
    fillWithMusicLikeNoise (source);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    int position = 0;
    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, source, c, position, blockSize);
        processor->processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        position = (position + blockSize) % (source.getNumSamples() - blockSize);
    }

    state.counters["realtime_x"] =
        benchmark::Counter (static_cast<double> (state.iterations()) * blockSize / sampleRate, benchmark::Counter::kIsRate);
}

void DefaultSettings (benchmark::State& state)
{
    runProcessor (state, false);
}
void SaturationOn (benchmark::State& state)
{
    runProcessor (state, true);
}

BENCHMARK (DefaultSettings)->Unit (benchmark::kMicrosecond);
BENCHMARK (SaturationOn)->Unit (benchmark::kMicrosecond);
} // namespace
