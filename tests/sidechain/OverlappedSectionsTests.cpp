// The equaliser runs a whole chunk in one overlapping pass; fed one sample per
// call the pass degenerates to plain sample-by-sample filtering. The two must
// agree to the bit, in output and in the state the next chunk starts from, on
// every instruction set the pass is built for.

#include "sidechain/OverlappedSections.h"
#include "sidechain/SidechainEQ.h"

#include "sidechain/SidechainTestSupport.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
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
using varntest::operator<<;

// One instantiated case: settings configured into bands 0 upward, plus a channel count of 1 or 2.
// Two is the most that the two-pointer channel array in filtered carries.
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
    // The fixed seed makes every call return the same samples, so the reference and chunked runs
    // filter identical input.
    std::mt19937 generator (17);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<std::vector<float>> input (static_cast<size_t> (channels), std::vector<float> (static_cast<size_t> (length)));
    for (auto& channel : input)
        for (auto& sample : channel)
            sample = noise (generator);
    // A NaN in the first channel and an infinity in the last (the same channel when mono) make
    // both paths meet non-finite input.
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
        // The last call takes what remains. With chunk 7, 142 calls cover 994 samples and the last
        // call gets 6; with 256, the last call gets 232.
        eq.process (channels, row.channels, std::min (chunk, 1000 - start));
    }
    return audio;
}

TEST_P (OverlappedPass, MatchesSampleBySampleFilteringToTheBit)
{
    const auto reference = filtered (GetParam(), 1);
    // 256 covers a whole block per call, 7 leaves a remainder, and 2 is the smallest chunk above
    // the one-sample reference.
    for (const int chunk : { 256, 7, 2 })
    {
        const auto overlapped = filtered (GetParam(), chunk);
        // Bits are compared, so outputs must be identical down to the sign of a zero and the last
        // rounding.
        for (size_t c = 0; c < reference.size(); ++c)
            for (size_t i = 0; i < reference[c].size(); ++i)
                ASSERT_EQ (std::bit_cast<std::uint32_t> (overlapped[c][i]), std::bit_cast<std::uint32_t> (reference[c][i]))
                    << "chunk " << chunk << ", channel " << c << ", sample " << i;
    }
}

// Every 96 dB/oct cut fills all its sections, which bankOfSections checks and relies on. The Q is
// 1 / sqrt(2).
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

// The plain section as the equaliser defines it, one sample of one channel at
// a time, written out independently of the code under test.
float plainSection (EQ::Section& section, std::size_t channel, double u)
{
    // Mirrors the flush of section memory: a non-finite value, or one no larger in magnitude than
    // 1e-300, is stored as zero. So 1e-300 itself is flushed while -2e-300 is kept.
    const auto kept = [] (double value) { return std::isfinite (value) && std::abs (value) > 1.0e-300 ? value : 0.0; };
    auto& z1 = section.state[2 * channel];
    auto& z2 = section.state[2 * channel + 1];
    // Transposed direct form II: the output uses the old z1, and both memories are then updated
    // from the input and that output. Channel c's pair sits at state[2c] and state[2c + 1].
    const double y = section.b0 * u + z1;
    const double nextZ1 = section.b1 * u - section.a1 * y + z2;
    const double nextZ2 = section.b2 * u - section.a2 * y;
    z1 = kept (nextZ1);
    z2 = kept (nextZ2);
    constexpr double largestFloat = std::numeric_limits<float>::max();
    // A non-finite output becomes 0, and a finite one beyond float range is clamped before
    // narrowing. So 1e39 comes out as the largest float.
    return std::isfinite (y) ? static_cast<float> (std::clamp (y, -largestFloat, largestFloat)) : 0.0f;
}

// Runs each active band over the whole of every channel before the next band. A band's sections
// use only their own memory and input, so this gives the same samples as running all bands one
// sample at a time. The audio is taken by value, so the caller's input stays intact.
std::vector<std::vector<float>> plainlyFiltered (EQ::Bank& bank, std::vector<std::vector<float>> audio)
{
    for (auto& slot : bank)
        if (slot.shape != 0)
            for (std::size_t c = 0; c < audio.size(); ++c)
                for (auto& sample : audio[c])
                {
                    // Non-finite samples enter a band as 0. plainSection never returns a
                    // non-finite value, so only the first active band ever replaces one.
                    float signal = std::isfinite (sample) ? sample : 0.0f;
                    // extraSections counts the sections after the first, so a band runs
                    // extraSections + 1 of them.
                    for (std::size_t s = 0; s <= static_cast<std::size_t> (slot.extraSections); ++s)
                        signal = plainSection (slot.sections[s], c, signal);
                    sample = signal;
                }
    return audio;
}

// The qualified name is needed because the test fixture in this namespace is also called
// OverlappedPass. The bank is shared by reference, so section memory carries from one chunk call
// to the next.
std::vector<std::vector<float>> passFiltered (varncomp::OverlappedPass pass, EQ::Bank& bank, std::vector<std::vector<float>> audio,
                                              int chunk)
{
    const int length = static_cast<int> (audio[0].size());
    for (int start = 0; start < length; start += chunk)
    {
        float* channels[2] {};
        for (std::size_t c = 0; c < audio.size(); ++c)
            channels[c] = audio[c].data() + start;
        pass (bank, channels, static_cast<int> (audio.size()), std::min (chunk, length - start));
    }
    return audio;
}

// The first `count` sections of six eight-section cuts in signal order; band 2
// stays off while the others have room, so that a skipped band sits between
// running ones. The memory starts anywhere a section can meet: ordinary
// values, values at and under the flush floor, values that overflow the float
// range or the double range, and non-finite ones.
EQ::Bank bankOfSections (int count)
{
    auto bank = varncomp::testing::bankOf (48000.0, sixSteepCuts).slots;
    // Bands are filled in this order, with at most EQ::maxSections each, so band 1 gets sections
    // last. With count 10, band 0 runs 8 and band 2 runs 2, leaving band 1 off between them and
    // bands 3 to 5 also off.
    constexpr std::size_t fillOrder[] { 0, 2, 3, 4, 5, 1 };
    int left = count;
    for (const auto b : fillOrder)
    {
        EXPECT_EQ (bank[b].extraSections, EQ::maxSections - 1);
        const int used = std::min (left, EQ::maxSections);
        // A band given no sections is switched off, which plainlyFiltered skips. extraSections
        // never drops below 0.
        bank[b].shape = used > 0 ? bank[b].shape : 0;
        bank[b].extraSections = std::max (used - 1, 0);
        left -= used;
    }

    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double unusual[] {
        1.0e-300, -2.0e-300, 1.0e-310, -0.0, 1.0e39, -1.0e308, 1.7976931348623157e308, inf, -inf, std::numeric_limits<double>::quiet_NaN()
    };
    // Seeding by count gives each count its own memory, repeatable from run to run.
    std::mt19937 generator (static_cast<unsigned> (count));
    std::uniform_real_distribution<double> ordinary (-1.0, 1.0);
    // Draws 0..30 inclusive, so about 10 in 31 memories take an unusual value. An ordinary value
    // is drawn only when needed, so the sequence depends only on the seed.
    std::uniform_int_distribution<std::size_t> pick (0, 3 * std::size (unusual));
    for (auto& slot : bank)
        for (auto& section : slot.sections)
            for (auto& z : section.state)
            {
                const auto which = pick (generator);
                z = which < std::size (unusual) ? unusual[which] : ordinary (generator);
            }
    return bank;
}

void expectSameStates (const EQ::Bank& actual, const EQ::Bank& expected)
{
    // Memories are compared bit for bit, so a NaN must meet a NaN and -0.0 must meet -0.0.
    for (std::size_t b = 0; b < actual.size(); ++b)
        for (std::size_t s = 0; s < actual[b].sections.size(); ++s)
            for (std::size_t z = 0; z < actual[b].sections[s].state.size(); ++z)
                ASSERT_EQ (std::bit_cast<std::uint64_t> (actual[b].sections[s].state[z]),
                           std::bit_cast<std::uint64_t> (expected[b].sections[s].state[z]))
                    << "band " << b << ", section " << s << ", state " << z;
}

// One instantiated case: the instruction set whose pass is tested, and a channel count of 1 or 2.
struct LaneRow
{
    std::string name;
    SectionLaneSet set;
    int channels;
};

class SectionLanesPass : public ::testing::TestWithParam<LaneRow>
{
};

TEST_P (SectionLanesPass, MatchesPlainSectionsToTheBitForEverySectionCountAndChunk)
{
    if (! cpuRuns (GetParam().set))
        GTEST_SKIP() << "this CPU does not offer the instruction set";

    const auto pass = overlappedPassFor (GetParam().set);
    const auto channels = static_cast<std::size_t> (GetParam().channels);
    // Under silence the tiny starting memory decays across the flush floor.
    const std::vector<std::vector<float>> inputs[] { noisyInput (GetParam().channels, 1000),
                                                     std::vector<std::vector<float>> (channels, std::vector<float> (1000)) };
    for (std::size_t which = 0; which < std::size (inputs); ++which)
        for (int count = 1; count <= EQ::numBands * EQ::maxSections; ++count)
        {
            const auto start = bankOfSections (count);
            auto expectedBank = start;
            // The expected result is computed once per count and input. Each chunk size then
            // starts from its own copy of the same starting bank.
            const auto expected = plainlyFiltered (expectedBank, inputs[which]);
            for (const int chunk : { 1, 2, 7, 33, 255, 256 })
            {
                SCOPED_TRACE ("input " + std::to_string (which) + ", " + std::to_string (count) + " sections, chunk " +
                              std::to_string (chunk));
                auto bank = start;
                const auto actual = passFiltered (pass, bank, inputs[which], chunk);
                for (std::size_t c = 0; c < expected.size(); ++c)
                    for (std::size_t i = 0; i < expected[c].size(); ++i)
                        ASSERT_EQ (std::bit_cast<std::uint32_t> (actual[c][i]), std::bit_cast<std::uint32_t> (expected[c][i]))
                            << "channel " << c << ", sample " << i;
                // The memory left behind must match too, since the next block would start from it.
                expectSameStates (bank, expectedBank);
                // An ASSERT inside expectSameStates returns only from that helper, so the test
                // checks for a fatal failure itself and stops at the first mismatch.
                if (HasFatalFailure())
                    return;
            }
        }
}

// Each instruction set is run in mono and stereo. Rows the CPU cannot run are skipped, not failed.
INSTANTIATE_TEST_SUITE_P (
    InstructionSets, SectionLanesPass,
    ::testing::Values (LaneRow { "Sse2Mono", SectionLaneSet::sse2, 1 }, LaneRow { "Sse2Stereo", SectionLaneSet::sse2, 2 },
                       LaneRow { "Avx2Mono", SectionLaneSet::avx2, 1 }, LaneRow { "Avx2Stereo", SectionLaneSet::avx2, 2 },
                       LaneRow { "Avx512Mono", SectionLaneSet::avx512, 1 }, LaneRow { "Avx512Stereo", SectionLaneSet::avx512, 2 }),
    varntest::RowName {});
} // namespace
