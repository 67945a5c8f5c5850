// Cost of the detector spectrum analysis per second of audio: the frames of
// one second at each rate go through the worker's analysis (windowing, two
// FFTs, dB and smoothing every 1024 frames). "cpu_per_audio_second" is the
// CPU seconds one second of audio costs.

#include "editor/sidechain/SpectrumAnalysis.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
void analyseOneSecond (benchmark::State& state)
{
    const auto rate = static_cast<double> (state.range (0));
    std::vector<varncomp::DetectorFrame> second (static_cast<std::size_t> (rate));
    for (std::size_t i = 0; i < second.size(); ++i)
    {
        const auto value = static_cast<float> (0.5 * std::sin (0.01 * static_cast<double> (i)));
        second[i] = { value, -value };
    }

    auto analysis = std::make_unique<varncomp::SpectrumAnalysis>();
    for (auto _ : state)
    {
        for (const auto& frame : second)
            benchmark::DoNotOptimize (analysis->addFrame (frame));
        benchmark::ClobberMemory();
    }
    state.counters["cpu_per_audio_second"] =
        benchmark::Counter (static_cast<double> (state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (analyseOneSecond)->Arg (48000)->Arg (192000)->Unit (benchmark::kMillisecond);
