/*
 * Tests for varncomp::weightedSums and varncomp::firstFullWeight. weightedSums takes one weight
 * row and one value row per engine, an engine count, a length and an output buffer. The first test
 * checks each output sample bit for bit against a plain loop over engines, for several lengths and
 * with awkward values planted in one engine. The second test checks which engine index
 * firstFullWeight returns when it visits the columns in a given order.
 */
#include "processor/WeightedSums.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr int engines = 11;
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

std::uint32_t bitsOf (float value)
{
    // Every NaN maps to one bit pattern, so NaNs of any sign or payload compare equal. Other
    // values, -0.0 included, compare by their exact bits.
    return std::isnan (value) ? 0x7fc00000u : std::bit_cast<std::uint32_t> (value);
}

// The sum one sample at a time, engine after engine, as the mix defines it.
float plainSum (const std::vector<std::vector<float>>& weights, const std::vector<std::vector<float>>& values, int i)
{
    // Starting from +0.0f and adding engine 0 first fixes the rounding and signed-zero result that
    // the chunked sums must reproduce.
    float sum = 0.0f;
    for (size_t k = 0; k < weights.size(); ++k)
        sum += weights[k][static_cast<size_t> (i)] * values[k][static_cast<size_t> (i)];
    return sum;
}

// Column-wise sums over a chunk give every sample exactly the bits of the
// sample-by-sample sum, whatever values reach it.
TEST (WeightedSums, MatchTheSampleBySampleSumToTheBit)
{
    const struct
    {
        const char* name;
        float special; // planted into one engine's output at every seventh sample
        float specialWeight;
    } rows[] {
        { "plain values", 0.5f, 0.25f },          { "negative zero output", -0.0f, 1.0f }, { "negative zero under weight 0", -0.0f, 0.0f },
        { "infinity under weight 0", inf, 0.0f }, { "NaN under a weight", nan, 0.5f },     { "huge products", 3.0e38f, 1.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        for (const int length : { 1, 3, 17, 256 })
        {
            // Seeding by length gives every row the same data for a given length, so a failure
            // repeats.
            std::mt19937 generator (static_cast<unsigned> (length));
            std::uniform_real_distribution<float> unit (0.0f, 1.0f);
            std::uniform_real_distribution<float> sample (-2.0f, 2.0f);
            std::vector<std::vector<float>> weights (engines, std::vector<float> (static_cast<size_t> (length)));
            std::vector<std::vector<float>> values = weights;
            for (int k = 0; k < engines; ++k)
                for (int i = 0; i < length; ++i)
                {
                    const auto at = static_cast<size_t> (i);
                    // Engines 0, 3, 6 and 9 get weight 0, so zero weights meet finite random
                    // values.
                    weights[static_cast<size_t> (k)][at] = k % 3 == 0 ? 0.0f : unit (generator);
                    // Engine 4 gets the special value at samples 3, 10, 17 and so on. Lengths 1
                    // and 3 reach none of these samples, so they test only plain data.
                    values[static_cast<size_t> (k)][at] = i % 7 == 3 && k == 4 ? row.special : sample (generator);
                    if (i % 7 == 3 && k == 4)
                        weights[static_cast<size_t> (k)][at] = row.specialWeight;
                }

            std::vector<const float*> weightRows, valueRows;
            for (int k = 0; k < engines; ++k)
            {
                weightRows.push_back (weights[static_cast<size_t> (k)].data());
                valueRows.push_back (values[static_cast<size_t> (k)].data());
            }
            std::vector<float> sums (static_cast<size_t> (length));
            varncomp::weightedSums (weightRows.data(), valueRows.data(), engines, length, sums.data());

            for (int i = 0; i < length; ++i)
                EXPECT_EQ (bitsOf (sums[static_cast<size_t> (i)]), bitsOf (plainSum (weights, values, i))) << "sample " << i;
        }
    }
}

TEST (WeightedSums, FullWeightIsFoundInTheGivenOrder)
{
    const int order[] { 2, 0, 1 };
    const struct
    {
        float weights[3];
        int expected;
    } rows[] {
        { { 0.5f, 0.5f, 0.0f }, -1 }, { { 1.0f, 0.0f, 0.0f }, 0 },
        { { 1.0f, 0.0f, 1.0f }, 2 }, // the order decides between two full weights
        { { 0.0f, 1.5f, 0.0f }, 1 },  { { nan, 0.999999f, 0.0f }, -1 },
    };
    for (const auto& row : rows)
    {
        // Each column points at a single weight per engine, taken in engine order 0 to 2.
        const float* columns[3] { &row.weights[0], &row.weights[1], &row.weights[2] };
        EXPECT_EQ (varncomp::firstFullWeight (columns, order, 3, 0), row.expected);
    }
}
} // namespace
