// Cost of the detector equaliser's overlapped pass on each instruction set:
// six 96 dB/oct cuts (48 sections) over about a second of noise at 48 kHz in
// 256-sample chunks. "realtime_x" is seconds of audio per second of CPU.

#include "sidechain/OverlappedSections.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int chunkLength = 256;
// 188 chunks of 256 give 48,128 samples, about 1.003 s at 48 kHz.
constexpr std::size_t audioLength = 188 * chunkLength;

varncomp::SidechainEQ::Bank sixSteepCuts()
{
    using EQ = varncomp::SidechainEQ;
    std::array<EQ::Settings, EQ::numBands> settings {};
    const double frequencies[] { 40.0, 80.0, 120.0, 8000.0, 12000.0, 16000.0 };
    // Bands 0 to 2 are low cuts at 40, 80 and 120 Hz; bands 3 to 5 are high cuts at 8, 12 and 16
    // kHz. Each has Q 1/sqrt(2) and a slope of 96.
    for (std::size_t b = 0; b < settings.size(); ++b)
        settings[b] = { b < 3 ? varncomp::SidechainShape::lowCut : varncomp::SidechainShape::highCut, frequencies[b], 0.0,
                        0.7071067811865476, 96 };
    EQ::PreparedBank bank;
    EQ::prepareBank (sampleRate, settings, bank);
    return bank.slots;
}

void overlappedPass (benchmark::State& state)
{
    // range(0) is cast straight to SectionLaneSet; the registration passes 0, 1 and 2.
    const auto set = static_cast<varncomp::SectionLaneSet> (state.range (0));
    const auto channels = static_cast<int> (state.range (1));
    // A set this CPU cannot run is reported as skipped, and its pass is never called.
    if (! varncomp::cpuRuns (set))
    {
        state.SkipWithError ("this CPU does not offer the instruction set");
        return;
    }

    const auto pass = varncomp::overlappedPassFor (set);
    auto bank = sixSteepCuts();
    std::mt19937 generator (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    // Both channels are always filled; with one channel the pass is given only the first pointer's
    // length of work.
    std::vector<std::vector<float>> audio (2, std::vector<float> (audioLength));
    for (auto& channel : audio)
        for (auto& sample : channel)
            sample = noise (generator);

    for (auto _ : state)
    {
        for (std::size_t start = 0; start < audioLength; start += chunkLength)
        {
            float* chunk[] { audio[0].data() + start, audio[1].data() + start };
            pass (bank, chunk, channels, chunkLength);
        }
        benchmark::ClobberMemory();
    }
    // Each iteration counts 48,128 / 48,000 s of audio, so the rate is audio seconds per CPU
    // second.
    state.counters["realtime_x"] = benchmark::Counter (
        static_cast<double> (state.iterations()) * static_cast<double> (audioLength) / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace

// Three sets times one or two channels make six runs.
BENCHMARK (overlappedPass)->ArgNames ({ "set", "channels" })->ArgsProduct ({ { 0, 1, 2 }, { 1, 2 } })->Unit (benchmark::kMillisecond);
