// Engines that convert the very same levels to dB may share the conversion;
// nothing they output may tell whether they did.

#include "engines/CleanCompressor.h"
#include "engines/DetectorLevelDbArray.h"
#include "engines/LevelsDbMemo.h"
#include "engines/OptoCurrent.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace
{
using namespace varncomp;

// Draws each level as 10 raised to a uniform exponent in [-13, 1), so the levels span 280 dB. A
// fixed seed makes a call with the same seed return the same levels, which is how the runs below
// repeat a sequence exactly.
std::vector<double> randomLevels (int count, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<double> exponent (-13.0, 1.0);
    std::vector<double> levels (static_cast<size_t> (count));
    for (auto& level : levels)
        level = std::pow (10.0, exponent (generator));
    return levels;
}

std::vector<float> converted (const std::vector<double>& levels, LevelsDbMemo* memo)
{
    // Every slot starts at 99, so a slot written by one conversion and not by the other compares
    // unequal. Passing a null memo gives the plain conversion the memo results are held against.
    std::vector<float> decibels (levels.size(), 99.0f);
    detectorLevelDbArray (levels.data(), decibels.data(), static_cast<int> (levels.size()), memo);
    return decibels;
}

// Compares bit patterns, not values, so a NaN must match a NaN with the same bits and -0 must
// differ from +0. ASSERT stops at the first differing value and names its index.
void expectSameFloats (const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ (std::bit_cast<std::uint32_t> (actual[i]), std::bit_cast<std::uint32_t> (expected[i])) << "value " << i;
}

TEST (LevelsDbMemo, EveryConversionEqualsTheArrayConversion)
{
    const auto levels = randomLevels (256, 1);
    // Differs in its last level only, by 20 dB.
    auto lastOff = levels;
    lastOff.back() *= 10.0;
    // The first half of levels, 128 of 256: it starts like the kept sequence but is shorter.
    const std::vector<double> firstFew (levels.begin(), levels.begin() + 128);
    // Longer than every other run and drawn from a different seed.
    const auto tooMany = randomLevels (300, 2);
    // Unusual levels are keys like any other.
    const std::vector<double> unusual { 0.0, -0.0, -1.0, 1e-300, INFINITY, NAN, 1.0, 1e300 };

    // One memo is reused across all runs, so a run may meet whatever the previous runs left in it.
    LevelsDbMemo memo;
    // Kept, repeated, then near misses of what is kept, then repeats of those.
    const std::vector<const std::vector<double>*> runs { &levels,  &levels,  &lastOff,  &firstFew, &tooMany,
                                                         &unusual, &lastOff, &firstFew, &unusual,  &levels };
    // Each run is converted through the shared memo and then with none. The two must agree bit for
    // bit in every order listed, including repeats after near misses.
    for (const auto* run : runs)
        expectSameFloats (converted (*run, &memo), converted (*run, nullptr));
}

// Holds one engine of each kind, so the test can build two identical pairs and give only one of
// them shared memos.
struct CleanAndOpto
{
    CleanCompressor clean;
    OptoCurrent opto;

    void prepare (double rate)
    {
        clean.prepare (rate, 0.0f);
        opto.prepare (rate);
    }

    // Runs both engines on fresh copies of the same input, so neither sees the other's output. For
    // each engine it appends left, right and the reduction trace, giving 6 x count values in all.
    std::vector<float> process (const std::vector<float>& left, const std::vector<float>& right, const std::vector<float>& sidechain,
                                int numChannels, const Parameters& params)
    {
        const int count = static_cast<int> (left.size());
        // Both detector channels point at the one sidechain buffer.
        const float* const detector[2] { sidechain.data(), sidechain.data() };
        std::vector<float> outputs;
        for (int engine = 0; engine < 2; ++engine)
        {
            auto a = left;
            auto b = right;
            float* channels[2] { a.data(), b.data() };
            std::vector<float> reduction (left.size());
            if (engine == 0)
                clean.processImpl<true> (channels, numChannels, count, params, reduction.data(), detector, nullptr, 0, &clean.research,
                                         0.0f, 2);
            else
                opto.processImpl<false> (channels, numChannels, count, params, reduction.data(), detector, nullptr, 0, nullptr, 0.0f, 2);
            outputs.insert (outputs.end(), a.begin(), a.end());
            outputs.insert (outputs.end(), b.begin(), b.end());
            outputs.insert (outputs.end(), reduction.begin(), reduction.end());
        }
        return outputs;
    }
};

// Uniform samples in [-gain, gain] from a fixed seed, so both pairs receive identical blocks.
std::vector<float> noise (int count, float gain, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> value (-gain, gain);
    std::vector<float> samples (static_cast<size_t> (count));
    for (auto& s : samples)
        s = value (generator);
    return samples;
}

// Clean and Opto detect alike; sharing one memo they output exactly what each
// outputs alone, also after one of them has been reset and on mono blocks.
TEST (LevelsDbMemo, EnginesSharingItOutputExactlyWhatTheyOutputAlone)
{
    CleanAndOpto shared, alone;
    LevelsDbMemo memo;
    // Only the shared pair gets the common memo. The alone pair keeps whatever each engine holds
    // by itself.
    shared.clean.shareMemos (&memo);
    shared.opto.shareMemos (&memo);
    shared.prepare (48000.0);
    alone.prepare (48000.0);

    Parameters params;
    params.thresholdDb = -30.0f;
    for (int block = 0; block < 20; ++block)
    {
        SCOPED_TRACE (block);
        // Both pairs reset Opto at the same block to stay in step. The shared memo itself is not
        // reset.
        if (block == 7)
        {
            shared.opto.reset();
            alone.opto.reset();
        }
        // Blocks 4, 9, 14 and 19 are mono. Blocks 0, 3, 6, 9, 12, 15 and 18 have 256 samples and
        // the others have 131, so channel count and block size change between calls.
        const int numChannels = block % 5 == 4 ? 1 : 2;
        const int count = block % 3 == 0 ? 256 : 131;
        // Seeds 10 + block, 20 + block and 30 + block keep the three buffers of one block
        // different from each other.
        const auto left = noise (count, 0.9f, 10u + static_cast<unsigned> (block));
        const auto right = noise (count, 0.4f, 20u + static_cast<unsigned> (block));
        // The sidechain peak alternates between 0.7 on even blocks and 0.05 on odd ones, so the
        // detected levels jump from block to block.
        const auto sidechain = noise (count, block % 2 == 0 ? 0.7f : 0.05f, 30u + static_cast<unsigned> (block));

        // The alone pair runs first. The shared pair must then reproduce its 6 x count values
        // exactly.
        const auto expected = alone.process (left, right, sidechain, numChannels, params);
        expectSameFloats (shared.process (left, right, sidechain, numChannels, params), expected);
    }
}
} // namespace
