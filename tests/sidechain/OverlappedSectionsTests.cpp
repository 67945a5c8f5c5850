// The equaliser runs a whole chunk in one overlapping pass; fed one sample per
// call the pass degenerates to plain sample-by-sample filtering. The two must
// agree to the bit, in output and in the state the next chunk starts from.

#include "sidechain/SidechainEQ.h"

#include "sidechain/SidechainTestSupport.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace varncomp;
using varncomp::testing::band;
using varncomp::testing::EQ;

struct OverlapRow
{
    std::string name;
    std::vector<EQ::Settings> bands;
    int channels;
};

class OverlappedPass : public ::testing::TestWithParam<OverlapRow>
{
};

std::vector<std::vector<float>> noisyInput (int channels, int length)
{
    std::mt19937 generator (17);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<std::vector<float>> input (static_cast<size_t> (channels), std::vector<float> (static_cast<size_t> (length)));
    for (auto& channel : input)
        for (auto& sample : channel)
            sample = noise (generator);
    input[0][100] = std::numeric_limits<float>::quiet_NaN();
    input.back()[301] = std::numeric_limits<float>::infinity();
    return input;
}

// Runs the input through a fresh equaliser in calls of `chunk` samples.
std::vector<std::vector<float>> filtered (const OverlapRow& row, int chunk)
{
    EQ eq;
    eq.prepare (48000.0);
    for (size_t b = 0; b < row.bands.size(); ++b)
        EXPECT_TRUE (eq.configure (b, row.bands[b].shape, row.bands[b].frequencyHz, row.bands[b].gainDb, row.bands[b].q,
                                   row.bands[b].slopeDbPerOct));
    auto audio = noisyInput (row.channels, 1000);
    for (int start = 0; start < 1000; start += chunk)
    {
        float* channels[2] {};
        for (int c = 0; c < row.channels; ++c)
            channels[c] = audio[static_cast<size_t> (c)].data() + start;
        eq.process (channels, row.channels, std::min (chunk, 1000 - start));
    }
    return audio;
}

TEST_P (OverlappedPass, MatchesSampleBySampleFilteringToTheBit)
{
    const auto reference = filtered (GetParam(), 1);
    for (const int chunk : { 256, 7, 2 })
    {
        const auto overlapped = filtered (GetParam(), chunk);
        for (size_t c = 0; c < reference.size(); ++c)
            for (size_t i = 0; i < reference[c].size(); ++i)
                ASSERT_EQ (std::bit_cast<std::uint32_t> (overlapped[c][i]), std::bit_cast<std::uint32_t> (reference[c][i]))
                    << "chunk " << chunk << ", channel " << c << ", sample " << i;
    }
}

const std::vector<EQ::Settings> sixSteepCuts { band (SidechainShape::lowCut, 40.0, 0.0, 0.7071067811865476, 96),
                                               band (SidechainShape::lowCut, 80.0, 0.0, 0.7071067811865476, 96),
                                               band (SidechainShape::lowCut, 120.0, 0.0, 0.7071067811865476, 96),
                                               band (SidechainShape::highCut, 8000.0, 0.0, 0.7071067811865476, 96),
                                               band (SidechainShape::highCut, 12000.0, 0.0, 0.7071067811865476, 96),
                                               band (SidechainShape::highCut, 16000.0, 0.0, 0.7071067811865476, 96) };

INSTANTIATE_TEST_SUITE_P (
    Banks, OverlappedPass,
    ::testing::Values (OverlapRow { "OneBellMono", { band (SidechainShape::bell, 1000.0, 9.0, 2.0) }, 1 },
                       OverlapRow { "OneBellStereo", { band (SidechainShape::bell, 1000.0, 9.0, 2.0) }, 2 },
                       OverlapRow { "SixSteepCutsMono", sixSteepCuts, 1 }, OverlapRow { "SixSteepCutsStereo", sixSteepCuts, 2 },
                       OverlapRow { "OffBandBetweenTwoStereo",
                                    { band (SidechainShape::lowShelf, 200.0, -6.0), band (SidechainShape::off, 1000.0),
                                      band (SidechainShape::notch, 3000.0, 0.0, 4.0) },
                                    2 }),
    varntest::RowName {});
} // namespace
