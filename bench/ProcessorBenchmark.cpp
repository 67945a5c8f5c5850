// Cost of the whole processor, reported the way audio developers read it:
// "realtime_x" is seconds of audio processed per second of CPU and
// "cpu_ms_per_s" the CPU milliseconds one second of stereo audio at 48 kHz
// costs. Shared machines drift by tens of percent from run to run, so run the
// variants as interleaved repetitions and compare their best rounds, e.g.
//   varn_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//              --benchmark_report_aggregates_only=true
// VARN_BENCH_BLOCKS=N runs each variant for exactly N blocks, so that counts
// of executed instructions (valgrind) compare like for like between builds.

#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Variant
{
    bool saturation = false;
    bool sixSteepBands = false;
    bool fadeEveryBlock = false;
};

void fillWithMusicLikeNoise (juce::AudioBuffer<float>& buffer)
{
    std::mt19937 generator (42);
    std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, noise (generator) + 0.5f * std::sin (0.01f * static_cast<float> (i)));
}

void setPlain (VarnProcessor& processor, const char* id, float plainValue)
{
    if (auto* parameter = processor.getParameterTree().getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// Three low cuts and three high cuts, each at 96 dB/oct.
void switchOnSixSteepBands (VarnProcessor& processor)
{
    for (int band = 1; band <= 6; ++band)
    {
        const auto id = [band] (const char* suffix) { return "sc_" + std::to_string (band) + "_" + suffix; };
        if (band <= 3)
            setPlain (processor, id ("shape").c_str(), 2.0f);
        else
            setPlain (processor, id ("shape_ext").c_str(), 1.0f);
        setPlain (processor, id ("freq").c_str(), band <= 3 ? 30.0f * static_cast<float> (band) : 4000.0f * static_cast<float> (band - 2));
        setPlain (processor, id ("slope").c_str(), 7.0f);
    }
}

// Gives the EQ worker thread time to publish the bank the settings ask for.
void settle (VarnProcessor& processor, juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    for (int round = 0; round < 4; ++round)
    {
        for (int b = 0; b < 8; ++b)
            processor.processBlock (block, midi);
        std::this_thread::sleep_for (std::chrono::milliseconds (40));
    }
}

void runProcessor (benchmark::State& state, Variant variant)
{
    auto processor = std::make_unique<VarnProcessor>();
    if (variant.saturation)
        setPlain (*processor, "saturation_enabled", 1.0f);
    if (variant.sixSteepBands)
        switchOnSixSteepBands (*processor);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    // One second of source material, replayed block by block.
    juce::AudioBuffer<float> source (2, static_cast<int> (sampleRate));
    fillWithMusicLikeNoise (source);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    settle (*processor, block, midi);

    // Punch and Opto in turn: every block starts a 5 ms fade.
    auto* style = processor->getParameterTree().getParameter ("style");
    const float styles[2] { style->convertTo0to1 (3.0f), style->convertTo0to1 (9.0f) };

    int position = 0;
    int blockIndex = 0;
    for (auto _ : state)
    {
        if (variant.fadeEveryBlock)
            style->setValue (styles[++blockIndex % 2]);
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, source, c, position, blockSize);
        processor->processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        position = (position + blockSize) % (source.getNumSamples() - blockSize);
    }

    const double audioSeconds = static_cast<double> (state.iterations()) * blockSize / sampleRate;
    state.counters["realtime_x"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    state.counters["cpu_ms_per_s"] = benchmark::Counter (audioSeconds * 0.001, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

double smallest (const std::vector<double>& values)
{
    return *std::min_element (values.begin(), values.end());
}

int fixedBlockCount()
{
    const char* blocks = std::getenv ("VARN_BENCH_BLOCKS");
    return blocks != nullptr ? std::max (0, std::atoi (blocks)) : 0;
}

void registerVariant (const char* name, Variant variant)
{
    auto* benchmark = benchmark::RegisterBenchmark (name, runProcessor, variant);
    if (const int blocks = fixedBlockCount(); blocks > 0)
        benchmark->Iterations (blocks);
    benchmark->Unit (benchmark::kMicrosecond)
        ->ComputeStatistics ("min", smallest)
        ->ComputeStatistics ("max", [] (const std::vector<double>& values) { return *std::max_element (values.begin(), values.end()); });
}

[[maybe_unused]] const bool registered = []
{
    registerVariant ("DefaultSettings", {});
    registerVariant ("SaturationOn", { .saturation = true });
    registerVariant ("SixBandsAt96", { .sixSteepBands = true });
    registerVariant ("FadeEveryBlock", { .fadeEveryBlock = true });
    registerVariant ("WorstCase", { .saturation = true, .sixSteepBands = true, .fadeEveryBlock = true });
    return true;
}();
} // namespace
