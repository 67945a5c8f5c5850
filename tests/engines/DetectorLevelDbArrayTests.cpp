/*
 * Checks that each instruction-set path this CPU can run converts linear detector levels to
 * decibel floats that match the scalar library conversion bit for bit. A path's run writes NaN
 * where it cannot settle a value and returns how many it left that way. levelsDbThrough then lets
 * the library fill those in. The tests try edge values, a wide log-uniform sweep and levels chosen
 * to sit right at float rounding ties. They also check that such ties do trigger the guard, that
 * ordinary levels seldom do, and that the public array function writes exactly count outputs.
 */
#include "engines/DetectorLevelDb.h"
#include "engines/DetectorLevelDbArray.h"
#include "engines/DetectorLevelDbPaths.h"
#include "support/InstructionSetPaths.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
using varncomp::DecideLevelsDb;

using Path = varntest::InstructionSetPath<DecideLevelsDb>;

std::vector<Path> pathsThisCpuRuns()
{
    // Both variants go to the support helper, and each test loops over the list it returns, so a
    // path is tested only where the CPU can run it.
    return varntest::pathsThisCpuRuns<DecideLevelsDb> (varncomp::decideLevelsDbSse2, varncomp::decideLevelsDbAvx2);
}

// Every level must give the library's float, bit for bit; reports the first
// few that do not.
void expectLibraryBits (const std::vector<double>& levels, const Path& path)
{
    std::vector<float> fast (levels.size());
    // Runs the path and then has the library finish any entries the path left, so fast holds the
    // final answer the caller would get.
    varncomp::levelsDbThrough (path.run, levels.data(), fast.data(), static_cast<int> (levels.size()));
    // Reporting stops at five mismatches, so a broken path over two million levels does not flood
    // the log.
    int mismatches = 0;
    for (size_t i = 0; i < levels.size() && mismatches < 5; ++i)
    {
        const float expected = varncomp::detectorLevelDb (levels[i]);
        // Comparing bit patterns instead of using == separates -0 from +0 and lets NaN outputs
        // compare, which == would not.
        if (std::bit_cast<std::uint32_t> (fast[i]) != std::bit_cast<std::uint32_t> (expected))
        {
            ++mismatches;
            ADD_FAILURE() << path.name << ": level " << levels[i] << " gave " << fast[i] << ", the library " << expected;
        }
    }
}

// Levels whose dB lands on or right beside the midpoint between two floats:
// the cases only the library can decide.
std::vector<double> levelsAtFloatMidpoints (int count)
{
    // The fixed seed makes every run test the same levels.
    std::mt19937_64 generator (7);
    std::uniform_real_distribution<float> decibels (-240.0f, 120.0f);
    std::vector<double> levels;
    for (int i = 0; i < count; ++i)
    {
        const float below = decibels (generator);
        // below and above are adjacent floats, so their exact midpoint in double is a value that
        // float rounding must break as a tie.
        const float above = std::nextafter (below, std::numeric_limits<float>::infinity());
        const double midpoint = 0.5 * (static_cast<double> (below) + static_cast<double> (above));
        // The linear level whose dB is that midpoint: a midpoint of -6 dB gives 10^(-0.3), about
        // 0.501.
        double level = std::pow (10.0, midpoint / 20.0);
        // Steps four doubles down and then collects nine consecutive doubles, so the level nearest
        // the tie is flanked by four on each side. Each seed float therefore adds nine levels.
        for (int step = 0; step < 4; ++step)
            level = std::nextafter (level, 0.0);
        for (int step = 0; step < 9; ++step, level = std::nextafter (level, 1e300))
            levels.push_back (level);
    }
    return levels;
}

// The exponent is uniform, so every decade of level gets the same share of samples.
std::vector<double> logUniformLevels (size_t count, double lowestPower, double highestPower, unsigned seed)
{
    std::mt19937_64 generator (seed);
    std::uniform_real_distribution<double> exponent (lowestPower, highestPower);
    std::vector<double> levels (count);
    for (auto& level : levels)
        level = std::pow (10.0, exponent (generator));
    return levels;
}

// How many levels the fast path leaves to the library.
int undecidedCount (const std::vector<double>& levels, const Path& path)
{
    std::vector<float> decided (levels.size());
    // The run's return value is its own count of entries left as NaN.
    const int reported = path.run (levels.data(), decided.data(), static_cast<int> (levels.size()));
    int undecided = 0;
    for (const float value : decided)
        undecided += std::isnan (value) ? 1 : 0;
    // The library only looks again where the path says it left something.
    EXPECT_EQ (reported, undecided) << path.name;
    return undecided;
}

} // namespace

TEST (DetectorLevelDbArray, EveryPathGivesTheLibrarysFloatsOnEdgeLevels)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double rootTwo = std::sqrt (2.0);
    // The list covers both zeros, a negative, both infinities, NaNs of both signs, the smallest
    // denormal, 1e-12 (-240 dB) and its neighbours, and 1, √2 (about +3.01 dB) and their
    // neighbours. It also holds simple ratios and the largest double.
    const std::vector<double> edges { 0.0,
                                      -0.0,
                                      -1.0,
                                      -inf,
                                      inf,
                                      std::numeric_limits<double>::quiet_NaN(),
                                      -std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::denorm_min(),
                                      1e-300,
                                      1e-12,
                                      std::nextafter (1e-12, 0.0),
                                      std::nextafter (1e-12, 1.0),
                                      1.0,
                                      std::nextafter (1.0, 0.0),
                                      std::nextafter (1.0, 2.0),
                                      0.5,
                                      2.0,
                                      rootTwo,
                                      std::nextafter (rootTwo, 0.0),
                                      std::nextafter (rootTwo, 2.0),
                                      rootTwo / 2.0,
                                      0.1,
                                      10.0,
                                      1e6,
                                      std::numeric_limits<double>::max() };
    for (const auto& path : pathsThisCpuRuns())
        expectLibraryBits (edges, path);
}

TEST (DetectorLevelDbArray, EveryPathGivesTheLibrarysFloatsOverTheWholeRange)
{
    // Log-uniform from -260 dB to +120 dB, a little beyond the floor on both sides.
    const auto levels = logUniformLevels (1 << 21, -13.0, 6.0, 3);
    for (const auto& path : pathsThisCpuRuns())
        expectLibraryBits (levels, path);
}

TEST (DetectorLevelDbArray, LevelsAtFloatMidpointsAreLeftToTheLibraryAndComeOutExact)
{
    // 20000 seed floats times nine levels each gives 180000 levels.
    const auto levels = levelsAtFloatMidpoints (20000);
    for (const auto& path : pathsThisCpuRuns())
    {
        expectLibraryBits (levels, path);

        // The guard really was needed: some values were left undecided.
        EXPECT_GT (undecidedCount (levels, path), 0) << path.name;
    }
}

TEST (DetectorLevelDbArray, OrdinaryLevelsRarelyNeedTheLibrary)
{
    // Exponents -12 to 1 span -240 dB to +20 dB. With 65536 levels the bound is 65536 / 1000 = 65
    // undecided.
    const auto levels = logUniformLevels (1 << 16, -12.0, 1.0, 11);
    for (const auto& path : pathsThisCpuRuns())
        EXPECT_LT (undecidedCount (levels, path), static_cast<int> (levels.size()) / 1000) << path.name;
}

TEST (DetectorLevelDbArray, AnyCountAndTheLastFewLevelsAreConverted)
{
    std::vector<double> levels;
    // Eleven levels from 0.013 up to 0.143.
    for (int i = 0; i < 11; ++i)
        levels.push_back (0.013 * (i + 1));

    // Every count from empty up to eleven, so short runs and leftover tails after whole vector
    // steps are all exercised.
    for (int count = 0; count <= 11; ++count)
    {
        // Twelve slots filled with 123: one past the largest count, so decibels[count] always
        // exists and must keep its fill.
        std::vector<float> decibels (12, 123.0f);
        // The public entry, called with no path chosen.
        varncomp::detectorLevelDbArray (levels.data(), decibels.data(), count);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ (decibels[static_cast<size_t> (i)], varncomp::detectorLevelDb (levels[static_cast<size_t> (i)])) << count;
        EXPECT_EQ (decibels[static_cast<size_t> (count)], 123.0f) << "wrote past the count " << count;
    }
}
