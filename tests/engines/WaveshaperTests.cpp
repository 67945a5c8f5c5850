#include "engines/Waveshaper.h"
#include "engines/WaveshaperPaths.h"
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
using ShapeSamples = void (*) (double*, const double*, int) noexcept;

std::vector<varntest::InstructionSetPath<ShapeSamples>> pathsThisCpuRuns()
{
    return varntest::pathsThisCpuRuns<ShapeSamples> (varncomp::shapeSamplesSse2, varncomp::shapeSamplesAvx2);
}

std::vector<double> logUniform (size_t count, double lowest, double highest, unsigned seed)
{
    std::mt19937_64 generator (seed);
    std::uniform_real_distribution<double> exponent (std::log (lowest), std::log (highest));
    std::vector<double> values (count);
    for (auto& value : values)
        value = std::exp (exponent (generator));
    return values;
}

// Units in the last place of `expected` by which `actual` misses it.
double ulpsApart (double actual, double expected)
{
    const double ulp = std::nextafter (std::abs (expected), std::numeric_limits<double>::infinity()) - std::abs (expected);
    return std::abs (actual - expected) / ulp;
}

// At drive 1 the waveshaper is tanh itself (x 1 and / 1 are exact). Each
// magnitude range meets another branch or rounding hazard: the series alone,
// each side of the ln 2 / 2 step, the cancellation in 2 e^r - 1 just above
// it, large arguments near 1.
TEST (Waveshaper, HyperbolicTangentStaysWithinFourUnitsInTheLastPlace)
{
    struct Range
    {
        double lowest, highest;
    };
    const Range ranges[] { { 0x1p-28, 1e-6 }, { 1e-6, 0.17 }, { 0.17, 0.18 }, { 0.18, 0.6 }, { 0.6, 1.5 }, { 1.5, 8.0 }, { 8.0, 19.99 } };

    for (const auto& path : pathsThisCpuRuns())
        for (const auto& range : ranges)
        {
            SCOPED_TRACE (path.name + " from " + std::to_string (range.lowest));
            auto values = logUniform (20000, range.lowest, range.highest, 11);
            for (size_t i = 1; i < values.size(); i += 2)
                values[i] = -values[i];
            auto shaped = values;
            const std::vector<double> drives (values.size(), 1.0);
            path.run (shaped.data(), drives.data(), static_cast<int> (shaped.size()));

            double worst = 0.0;
            for (size_t i = 0; i < values.size(); ++i)
                worst = std::max (worst, ulpsApart (shaped[i], std::tanh (values[i])));
            EXPECT_LE (worst, 4.0);
        }
}

std::uint64_t bitsOf (double value)
{
    return std::bit_cast<std::uint64_t> (value);
}

// What the stage asks of every sample, worked out from its definition:
// non-finite -> 0, held within +-1e100, tanh (x d) / d, drive 0 passes.
TEST (Waveshaper, BoundsThenShapesEachSample)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double sample, drive, expected;
    };
    const Case cases[] {
        { nan, 3.0, 0.0 },      { inf, 3.0, 0.0 },       { -inf, 0.0, 0.0 },        { 1e300, 2.0, 0.5 },
        { -1e300, 4.0, -0.25 }, { 1e300, 0.0, 1e100 },   { -1e300, 0.0, -1e100 },   { 0.3, 0.0, 0.3 },
        { -0.0, 0.0, -0.0 },    { -0.0, 6.0, -0.0 },     { 0.0, 6.0, 0.0 },         { 25.0, 1.0, 1.0 },
        { -20.0, 1.0, -1.0 },   { 4.0, 6.0, 1.0 / 6.0 }, { 0x1p-30, 1.0, 0x1p-30 }, { -0x1p-31, 2.0, -0x1p-31 },
    };

    for (const auto& path : pathsThisCpuRuns())
        for (const auto& c : cases)
        {
            SCOPED_TRACE (path.name + ": sample " + std::to_string (c.sample) + " drive " + std::to_string (c.drive));
            double sample = c.sample;
            path.run (&sample, &c.drive, 1);
            EXPECT_EQ (bitsOf (sample), bitsOf (c.expected));
        }
}

TEST (Waveshaper, OrdinaryDrivesGiveTheCurveOfTheDefinition)
{
    const double samples[] { 0.9, -0.45, 0.01, 1.7, -3.2 };
    const double drives[] { 0.001, 0.5, 1.5, 6.0 };
    for (const auto& path : pathsThisCpuRuns())
        for (const double drive : drives)
            for (const double sample : samples)
            {
                double shaped = sample;
                path.run (&shaped, &drive, 1);
                EXPECT_NEAR (shaped, std::tanh (sample * drive) / drive, 1e-15 * std::abs (sample)) << path.name;
            }
}

// Whatever the length and whichever path, each sample comes out as it would
// alone: runs of any length share the lanes' arithmetic bit for bit.
TEST (Waveshaper, EveryLengthAndPathGivesTheSameBits)
{
    auto source = logUniform (37, 1e-3, 30.0, 5);
    std::vector<double> drives (source.size());
    for (size_t i = 0; i < source.size(); ++i)
    {
        source[i] = (i % 3 == 0) ? -source[i] : source[i];
        drives[i] = (i % 5 == 0) ? 0.0 : 0.2 * static_cast<double> (i % 7);
    }

    std::vector<double> alone = source;
    for (size_t i = 0; i < alone.size(); ++i)
        varncomp::shapeSamplesSse2 (&alone[i], &drives[i], 1);

    for (const auto& path : pathsThisCpuRuns())
        for (int length = 0; length <= static_cast<int> (source.size()); ++length)
        {
            auto run = source;
            path.run (run.data(), drives.data(), length);
            for (int i = 0; i < static_cast<int> (source.size()); ++i)
            {
                const auto at = static_cast<size_t> (i);
                const double expected = i < length ? alone[at] : source[at];
                ASSERT_EQ (bitsOf (run[at]), bitsOf (expected)) << path.name << " length " << length << " sample " << i;
            }
        }
}

} // namespace
