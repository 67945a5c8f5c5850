/*
 * Checks varncomp::largestOf and varncomp::largestFiniteMagnitudes bit for bit. largestOf is
 * checked in its array form and its callback form against a running std::max from a start value.
 * largestFiniteMagnitudes is checked per sample over one or two rows with NaN and infinities mixed
 * in. bitsOf compares raw patterns, so +0 and -0 count as different results.
 */
#include "processor/RowPeaks.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

std::uint32_t bitsOf (float value)
{
    return std::bit_cast<std::uint32_t> (value);
}

// Mostly small magnitudes with many exact zeros of both signs, so that ties
// between +0 and -0 come up.
std::vector<float> mixedValues (int count, std::uint32_t seed)
{
    std::mt19937 generator (seed);
    std::uniform_int_distribution<int> pick (0, 5);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
    {
        const int kind = pick (generator);
        // Kinds 0 and 1 give +0 and -0, so about a third of the values are exact zeros.
        values.push_back (kind == 0 ? 0.0f : kind == 1 ? -0.0f : value (generator));
    }
    return values;
}

TEST (RowPeaks, LargestOfGivesWhatARunningMaximumGives)
{
    // Count 0 must return the start value unchanged.
    for (const int count : { 0, 1, 3, 4, 5, 8, 13, 256, 1001 })
        for (const float start : { 0.0f, 0.25f, 2.0f })
        {
            SCOPED_TRACE (testing::Message() << count << " values from " << start);
            // The seed is the count, so each size sees the same values every run.
            const auto values = mixedValues (count, static_cast<std::uint32_t> (count));
            float running = start;
            // std::max keeps its first argument on a tie. From a start of 0.0f, a later -0.0f
            // leaves running at +0, and both forms must keep that same earlier zero.
            for (const float v : values)
                running = std::max (running, v);

            EXPECT_EQ (bitsOf (varncomp::largestOf (values.data(), count, start)), bitsOf (running));
            EXPECT_EQ (bitsOf (varncomp::largestOf (count, start, [&values] (int i) { return values[static_cast<size_t> (i)]; })),
                       bitsOf (running));
        }
}

TEST (RowPeaks, LargestFiniteMagnitudesSkipWhatIsNotFinite)
{
    // Traced per sample: 2 takes right's 0.125 over left's NaN; 4 has -inf and NaN, so it gives 0;
    // 5 gives +0 from two -0s; 7 keeps max over -inf.
    const float left[] { 0.5f, -0.75f, nan, inf, -inf, -0.0f, 1.0e-30f, std::numeric_limits<float>::max() };
    const float right[] { -0.25f, nan, 0.125f, -2.0f, nan, -0.0f, -1.0e-30f, -inf };
    const float bothExpected[] { 0.5f, 0.75f, 0.125f, 2.0f, 0.0f, 0.0f, 1.0e-30f, std::numeric_limits<float>::max() };
    const float leftExpected[] { 0.5f, 0.75f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0e-30f, std::numeric_limits<float>::max() };

    const float* const rows[] { left, right };
    float out[8];
    varncomp::largestFiniteMagnitudes (rows, 2, 8, out);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (bitsOf (out[i]), bitsOf (bothExpected[i])) << "sample " << i;

    // With one row only the left values count, so its NaN and infinities at 2, 3 and 4 become 0.
    varncomp::largestFiniteMagnitudes (rows, 1, 8, out);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (bitsOf (out[i]), bitsOf (leftExpected[i])) << "sample " << i;
}

} // namespace
