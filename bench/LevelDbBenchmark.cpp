// Cost of turning detector levels into dB, per level: the library one value
// at a time against the array conversion the engines use.

#include "engines/DetectorLevelDb.h"
#include "engines/DetectorLevelDbArray.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr int levelCount = 256;

std::vector<double> musicLikeLevels()
{
    // A fixed seed makes every run convert the same 256 levels, so the two variants below are
    // timed on identical input.
    std::mt19937_64 generator (5);
    std::uniform_real_distribution<double> exponent (-4.0, 0.3);
    std::vector<double> levels (levelCount);
    for (auto& level : levels)
        level = std::pow (10.0, exponent (generator));
    return levels;
}

template <bool wholeArray>
void convertLevels (benchmark::State& state)
{
    const auto levels = musicLikeLevels();
    std::vector<float> decibels (levelCount);
    for (auto _ : state)
    {
        if constexpr (wholeArray)
            varncomp::detectorLevelDbArray (levels.data(), decibels.data(), levelCount);
        else
            for (int i = 0; i < levelCount; ++i)
                decibels[static_cast<size_t> (i)] = varncomp::detectorLevelDb (levels[static_cast<size_t> (i)]);
        // The results are never read otherwise; this keeps the compiler from dropping the
        // conversions.
        benchmark::DoNotOptimize (decibels.data());
    }
    // Each iteration converts 256 levels, so the reported rate is levels per second.
    state.SetItemsProcessed (state.iterations() * levelCount);
}

} // namespace

BENCHMARK_TEMPLATE (convertLevels, false)->Name ("LevelDb/OneAtATime");
BENCHMARK_TEMPLATE (convertLevels, true)->Name ("LevelDb/WholeArray");
