#include "engines/SoftKneeGain.h"
#include "engines/SoftKneeGainPaths.h"
#include "support/InstructionSetPaths.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

// The array form of the core's gain targets must give, bit for bit, the plain
// formula: a quadratic knee centred on the threshold, -slope x over above it,
// floored at -120 dB and held as a float, on every instruction set this CPU
// runs. The levels hit both knee edges exactly and the floor, and shorter
// runs leave every possible remainder for the padded last batch.

namespace
{
struct TargetRow
{
    std::string name;
    double thresholdDb;
    double slope;
    double kneeDb;
};

float plainTarget (float levelDb, const TargetRow& row)
{
    const double over = static_cast<double> (levelDb) - row.thresholdDb;
    double gain = 0.0;
    if (row.kneeDb <= 0.0)
        gain = over > 0.0 ? -row.slope * over : -row.slope * 0.0;
    else if (over >= row.kneeDb / 2.0)
        gain = -row.slope * over;
    else if (over > -row.kneeDb / 2.0)
        gain = -row.slope * ((over + row.kneeDb / 2.0) * (over + row.kneeDb / 2.0)) / (2.0 * row.kneeDb);
    return static_cast<float> (gain > -120.0 ? gain : -120.0);
}

std::vector<float> levelsAround (const TargetRow& row)
{
    const auto threshold = static_cast<float> (row.thresholdDb);
    const auto halfKnee = static_cast<float> (row.kneeDb / 2.0);
    std::vector<float> levels { -240.0f, 0.0f, 24.0f, 200.0f, threshold, threshold - halfKnee, threshold + halfKnee };
    for (float level = -60.0f; level < 12.0f; level += 0.37f)
        levels.push_back (level);
    if (levels.size() % 2 == 0)
        levels.push_back (threshold + 0.001f);
    return levels;
}

class SoftKneeGainTargets : public testing::TestWithParam<TargetRow>
{
};

using GainTargets = void (*) (const float*, float*, int, double, double, double) noexcept;

// Every path this CPU runs, and the one the library chose.
std::vector<varntest::InstructionSetPath<GainTargets>> pathsToCheck()
{
    auto paths = varntest::pathsThisCpuRuns<GainTargets> (varncomp::softKneeGainTargetsSse2, varncomp::softKneeGainTargetsAvx2);
    paths.push_back ({ "chosen", varncomp::softKneeGainTargets });
    return paths;
}

TEST_P (SoftKneeGainTargets, EqualThePlainFormulaBitForBit)
{
    const auto& row = GetParam();
    const auto levels = levelsAround (row);
    for (const auto& path : pathsToCheck())
    {
        for (const size_t count : { levels.size(), size_t { 1 }, size_t { 2 }, size_t { 3 }, size_t { 5 }, size_t { 7 } })
        {
            std::vector<float> targets (levels.size() + 1, 123.0f);
            path.run (levels.data(), targets.data(), static_cast<int> (count), row.thresholdDb, row.slope, row.kneeDb);

            for (size_t i = 0; i < count; ++i)
                EXPECT_EQ (std::bit_cast<std::uint32_t> (targets[i]), std::bit_cast<std::uint32_t> (plainTarget (levels[i], row)))
                    << path.name << ", level " << levels[i] << " dB";
            EXPECT_EQ (targets[count], 123.0f) << path.name << " wrote past the count " << count;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Curves, SoftKneeGainTargets,
                          testing::Values (TargetRow { "soft_knee", -18.0, 0.75, 6.0 }, TargetRow { "hard_knee", -18.0, 0.75, 0.0 },
                                           TargetRow { "hard_knee_slope_0", -30.0, 0.0, 0.0 }, TargetRow { "wide_knee", -40.0, 1.0, 72.0 },
                                           TargetRow { "floor_reached", -60.0, 1.0, 12.0 }),
                          [] (const testing::TestParamInfo<TargetRow>& info) { return info.param.name; });
} // namespace
