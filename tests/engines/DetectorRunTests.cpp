// The pass-wise helpers of the engines must answer bit for bit what the
// per-sample functions they stand in for answer, and engines sharing work
// through the memos must output what they output alone.

#include "engines/CleanCompressor.h"
#include "engines/DetectorLevelDb.h"
#include "engines/DetectorLevelDbArray.h"
#include "engines/DetectorLevelRun.h"
#include "engines/DetectorRunMemo.h"
#include "engines/LevelsDbMemo.h"
#include "engines/LinkedLevelsDb.h"
#include "engines/OptoCurrent.h"
#include "engines/RXLResearch.h"
#include "engines/ReleaseCoefficientMemo.h"
#include "engines/SineCalibratedDetector.h"
#include "engines/UpwardResearch.h"
#include "engines/VariMuResearch.h"
#include "engines/VocalResearch.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace
{
using namespace varncomp;

// Uniform samples in [-gain, gain]; the seed makes each call reproducible.
std::vector<float> noise (int count, float gain, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> value (-gain, gain);
    std::vector<float> samples (static_cast<size_t> (count));
    for (auto& s : samples)
        s = value (generator);
    return samples;
}

template <DetectorShape shape>
void expectRunMatchesPerSampleLevels (int count)
{
    // Two identically prepared detectors: one driven through the run helper, the other sample by
    // sample as the reference.
    PeakMeanSquareDetector<shape> run, perSample;
    run.prepare (44100.0);
    perSample.prepare (44100.0);

    // Two runs in a row, so the second starts from state the first left.
    for (const unsigned seed : { 1u, 2u })
    {
        auto left = noise (count, 0.8f, seed);
        // The right lane is far quieter, and its seed is offset by ten, so the two lanes carry
        // unrelated levels.
        auto right = noise (count, 0.05f, seed + 10);
        // An exact zero opens every run.
        left[0] = 0.0f;
        const float* const samples[2] { left.data(), right.data() };
        std::vector<double> levels[2] { std::vector<double> (left.size()), std::vector<double> (left.size()) };
        double* const lanes[2] { levels[0].data(), levels[1].data() };
        // Fills each lane's per-sample level and advances run's state by count samples.
        detectorLevelRun (run, samples, count, lanes);

        for (int i = 0; i < count; ++i)
            for (int lane = 0; lane < 2; ++lane)
            {
                // The reference gets the absolute sample value. Its state, like run's, carries
                // over into the second seed.
                const double expected = perSample.level (lane, std::abs (samples[lane][i]));
                // ASSERT stops at the first mismatch, so one fault gives one message, not
                // thousands.
                ASSERT_EQ (std::bit_cast<std::uint64_t> (levels[lane][static_cast<size_t> (i)]), std::bit_cast<std::uint64_t> (expected))
                    << "sample " << i << " lane " << lane;
            }
    }
}

TEST (DetectorLevelRun, MatchesThePerSampleDetectorForEveryShapeAndLength)
{
    // Lengths below, at and around the SIMD width, and a whole sub-chunk.
    for (const int count : { 1, 2, 3, 7, 256 })
    {
        SCOPED_TRACE (count);
        // Both detector shapes are checked at each length.
        expectRunMatchesPerSampleLevels<sineCalibratedShape> (count);
        expectRunMatchesPerSampleLevels<VocalLaw::detectorShape> (count);
    }
}

TEST (SecondChannelLevelsDb, EqualsTheLevelOfEachSampleWhetherOrNotTheChannelsAgree)
{
    // Pairs at index 3 differ by one step in the last digit, and at index 5 by a lot; the rest are
    // equal.
    const std::vector<double> first { 1.0, 0.5, 1e-15, 0.25, 0.0, 3.0, 0.1 };
    const std::vector<double> second { 1.0, 0.25, 1e-15, 0.2500000000000001, 0.0, 1e-3, 0.1 };
    // secondDb starts at -1 so an entry the function never wrote shows up.
    std::vector<float> firstDb (first.size()), secondDb (first.size(), -1.0f);
    for (size_t i = 0; i < first.size(); ++i)
        firstDb[i] = detectorLevelDb (first[i]);

    // The function receives the first channel's levels and dB alongside the second channel's
    // levels.
    secondChannelLevelsDb (first.data(), second.data(), firstDb.data(), secondDb.data(), static_cast<int> (first.size()));

    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ (std::bit_cast<std::uint32_t> (secondDb[i]), std::bit_cast<std::uint32_t> (detectorLevelDb (second[i]))) << i;
}

TEST (SecondChannelLevelsDb, FindsEveryDifferingLevelWhereverItFallsInARun)
{
    // Where the channels part: every place within and across the sub-chunks,
    // and values that differ only as doubles compare (NaN) or not at all (-0).
    struct Case
    {
        int count;
        std::vector<int> positions;
        double value;
    };
    // Counts of 1, 3, 4, 5, 8 and 9 put the differing level in short runs and tails. Counts of
    // 256, 257 and 300 place it on both sides of index 256. NaN never compares equal, so it always
    // counts as differing. At index 10 the first level is 0.0 and -0.0 compares equal to it, so it
    // does not count. At index 11 the first level is 0.12, so -0.0 there differs: that case
    // expects one.
    const std::vector<Case> cases {
        { 1, { 0 }, 0.3 },
        { 3, { 2 }, 0.3 },
        { 4, { 3 }, 0.3 },
        { 5, { 4 }, 0.3 },
        { 8, { 0, 7 }, 0.3 },
        { 9, { 5, 8 }, 1e-13 },
        { 256, { 1, 130, 255 }, 2.0 },
        { 257, { 256 }, 0.3 },
        { 300, { 3, 4, 255, 256, 299 }, 0.7 },
        { 64, { 6 }, std::nan ("") },
        { 64, { 10, 11 }, -0.0 },
        { 64, {}, 0.3 },
    };
    for (const auto& c : cases)
    {
        std::vector<double> first (static_cast<size_t> (c.count));
        for (size_t i = 0; i < first.size(); ++i)
            first[i] = i % 5 == 0 ? 0.0 : 0.01 * static_cast<double> (i + 1);
        auto second = first;
        for (const int p : c.positions)
            second[static_cast<size_t> (p)] = c.value;
        std::vector<float> firstDb (first.size()), secondDb (first.size(), -1.0f);
        for (size_t i = 0; i < first.size(); ++i)
            firstDb[i] = detectorLevelDb (first[i]);

        int expectedDiffering = 0;
        for (size_t i = 0; i < first.size(); ++i)
            expectedDiffering += second[i] != first[i] ? 1 : 0;

        SCOPED_TRACE (c.count);
        // The return value must be that count of differing levels.
        EXPECT_EQ (secondChannelLevelsDb (first.data(), second.data(), firstDb.data(), secondDb.data(), c.count), expectedDiffering);
        for (size_t i = 0; i < first.size(); ++i)
            ASSERT_EQ (std::bit_cast<std::uint32_t> (secondDb[i]), std::bit_cast<std::uint32_t> (detectorLevelDb (second[i]))) << i;
    }
}

// The formula is a one-pole release: 100 ms at 48000 Hz is 4800 samples, so the coefficient is
// exp(-1/4800), about 0.999792.
TEST (ReleaseCoefficientMemo, AnswersEveryCallAsTheOnePoleFormulaWould)
{
    using Call = std::pair<double, double>; // release ms, sample rate
    // Exact equality is required, so a memo that answered a near key with a kept value would fail.
    const std::vector<std::vector<Call>> sequences {
        { { 100.0, 48000.0 }, { 100.0, 48000.0 }, { 100.0, 48000.0 } }, // repeats
        { { 100.0, 48000.0 }, { 100.0, 44100.0 }, { 100.0, 48000.0 } }, // only the rate moves
        { { 80.0, 48000.0 }, { 80.00000000000001, 48000.0 } },          // a step in the last digits
        { { 5.0, 96000.0 }, { 10000.0, 96000.0 }, { 5.0, 96000.0 } },
    };
    for (const auto& sequence : sequences)
    {
        // Each sequence starts with an empty memo.
        ReleaseCoefficientMemo memo;
        for (const auto& [ms, rate] : sequence)
            EXPECT_EQ (memo.coefficient (ms, rate), std::exp (-1.0 / (ms / 1000.0 * rate))) << ms << " ms at " << rate << " Hz";
    }
}
} // namespace

namespace
{
struct RunResult
{
    std::vector<double> levels[2];
    PeakMeanSquareState after;
};

// The detector is passed by value, so each call starts from the caller's state and leaves the
// caller's detector as it was. A null memo runs with nothing shared.
template <DetectorShape shape>
RunResult runDetector (PeakMeanSquareDetector<shape> detector, DetectorRunMemo* memo, const std::vector<float>& left,
                       const std::vector<float>& right)
{
    const int count = static_cast<int> (left.size());
    RunResult result { { std::vector<double> (left.size()), std::vector<double> (left.size()) }, {} };
    const float* const samples[2] { left.data(), right.data() };
    double* const lanes[2] { result.levels[0].data(), result.levels[1].data() };
    detectorLevelRun (detector, memo, samples, count, lanes);
    // Keeps the state the run left behind, so a run answered from the memo must also restore peak
    // and mean square.
    result.after = detector;
    return result;
}

// Two runs are the same only if both lanes' levels and the final mean square and peak of each lane
// agree bit for bit.
void expectSameRun (const RunResult& actual, const RunResult& expected)
{
    for (int lane = 0; lane < 2; ++lane)
    {
        ASSERT_EQ (actual.levels[lane].size(), expected.levels[lane].size());
        for (size_t i = 0; i < expected.levels[lane].size(); ++i)
            ASSERT_EQ (std::bit_cast<std::uint64_t> (actual.levels[lane][i]), std::bit_cast<std::uint64_t> (expected.levels[lane][i]))
                << "lane " << lane << " sample " << i;
        EXPECT_EQ (std::bit_cast<std::uint64_t> (actual.after.meanSquare[lane]),
                   std::bit_cast<std::uint64_t> (expected.after.meanSquare[lane]));
        EXPECT_EQ (std::bit_cast<std::uint64_t> (actual.after.peak[lane]), std::bit_cast<std::uint64_t> (expected.after.peak[lane]));
    }
}
} // namespace

// Whatever the memo holds, a run through it gives what the detector's own
// run gives: copied where everything the run depends on matches, stepped
// where anything differs by a bit.
TEST (DetectorRunMemo, EveryRunEqualsTheDetectorsOwnRun)
{
    // The variants each differ from fresh in one input: warm in one peak, otherRate in its sample
    // rate, otherShape in its detector shape.
    SineCalibratedDetector fresh;
    fresh.prepare (48000.0);
    SineCalibratedDetector warm = fresh;
    warm.peak[1] = 0.25;
    SineCalibratedDetector otherRate;
    otherRate.prepare (44100.0);
    PeakMeanSquareDetector<VocalLaw::detectorShape> otherShape;
    otherShape.prepare (48000.0);

    const auto left = noise (200, 0.7f, 3);
    const auto right = noise (200, 0.2f, 4);
    auto rightOneBitOff = right;
    // Sample 117 of the right channel moves up by one float step.
    rightOneBitOff[117] = std::nextafter (rightOneBitOff[117], 1.0f);
    auto shorter = left;
    // The shorter pair drops the last sample of each channel.
    shorter.pop_back();
    auto shorterRight = right;
    shorterRight.pop_back();

    DetectorRunMemo memo;
    // The first run is kept; each later one matches it in all but one thing,
    // and the last two repeat kept runs exactly.
    expectSameRun (runDetector (fresh, &memo, left, right), runDetector (fresh, nullptr, left, right));
    expectSameRun (runDetector (fresh, &memo, left, right), runDetector (fresh, nullptr, left, right));
    expectSameRun (runDetector (warm, &memo, left, right), runDetector (warm, nullptr, left, right));
    expectSameRun (runDetector (otherRate, &memo, left, right), runDetector (otherRate, nullptr, left, right));
    expectSameRun (runDetector (otherShape, &memo, left, right), runDetector (otherShape, nullptr, left, right));
    expectSameRun (runDetector (fresh, &memo, left, rightOneBitOff), runDetector (fresh, nullptr, left, rightOneBitOff));
    expectSameRun (runDetector (fresh, &memo, shorter, shorterRight), runDetector (fresh, nullptr, shorter, shorterRight));
    expectSameRun (runDetector (fresh, &memo, left, rightOneBitOff), runDetector (fresh, nullptr, left, rightOneBitOff));
    expectSameRun (runDetector (fresh, &memo, shorter, shorterRight), runDetector (fresh, nullptr, shorter, shorterRight));
}

namespace
{
// Each engine of a set processes its own copy of the block; process returns
// every engine's output channels and reduction, one after another.
struct SineDetectorEngines
{
    VariMuResearch variMu;
    UpwardResearch upward;
    RXLResearch rxl;

    // All three engines get pointers to the same two memos, which must outlive the engines' use of
    // them.
    void share (DetectorRunMemo& runs, LevelsDbMemo& conversions)
    {
        variMu.shareMemos (&runs, &conversions);
        upward.shareMemos (&runs, &conversions);
        rxl.shareMemos (&runs, &conversions);
    }

    void prepare (double rate)
    {
        variMu.prepare (rate);
        upward.prepare (rate);
        rxl.prepare (rate);
    }

    // RXL and then Upward go their own way, each from one block on.
    void divert (int block)
    {
        // Both sets reset at the same blocks, so the shared and unshared sets stay comparable.
        if (block == 9)
            rxl.reset();
        if (block == 15)
            upward.reset();
    }

    void process (float* const* channels, int numChannels, int count, const Parameters& params, float* reduction,
                  const float* const* detector, int engine)
    {
        if (engine == 0)
            variMu.processImpl<false> (channels, numChannels, count, params, reduction, detector, 2, nullptr);
        else if (engine == 1)
            upward.processImpl<false> (channels, numChannels, count, params, reduction, detector, 2, nullptr);
        else
            rxl.processWithMixFrames (channels, numChannels, count, params, reduction, nullptr, detector, nullptr, 0, 2);
    }

    // The number of engines process dispatches on, and the bound of processEach's loop.
    static constexpr int size = 3;
};

struct CleanAndOpto
{
    CleanCompressor clean;
    OptoCurrent opto;

    // These engines take only the conversion memo; the run memo goes unused.
    void share (DetectorRunMemo&, LevelsDbMemo& conversions)
    {
        clean.shareMemos (&conversions);
        opto.shareMemos (&conversions);
    }

    void prepare (double rate)
    {
        clean.prepare (rate, 0.0f);
        opto.prepare (rate);
    }

    void divert (int block)
    {
        if (block == 7)
            opto.reset();
    }

    void process (float* const* channels, int numChannels, int count, const Parameters& params, float* reduction,
                  const float* const* detector, int engine)
    {
        if (engine == 0)
            clean.processImpl<true> (channels, numChannels, count, params, reduction, detector, nullptr, 0, &clean.research, 0.0f, 2);
        else
            opto.processImpl<false> (channels, numChannels, count, params, reduction, detector, nullptr, 0, nullptr, 0.0f, 2);
    }

    static constexpr int size = 2;
};

// Each engine gets fresh copies of the two channels. Its left, right and reduction outputs are
// appended in that order: a 97-sample block over three engines yields 873 floats.
template <typename Engines>
std::vector<float> processEach (Engines& engines, const std::vector<float>& left, const std::vector<float>& right,
                                const std::vector<float>& sidechain, int numChannels, const Parameters& params)
{
    const int count = static_cast<int> (left.size());
    // Both detector inputs read the same sidechain.
    const float* const detector[2] { sidechain.data(), sidechain.data() };
    std::vector<float> outputs;
    for (int engine = 0; engine < Engines::size; ++engine)
    {
        auto a = left;
        auto b = right;
        float* channels[2] { a.data(), b.data() };
        std::vector<float> reduction (left.size());
        engines.process (channels, numChannels, count, params, reduction.data(), detector, engine);
        outputs.insert (outputs.end(), a.begin(), a.end());
        outputs.insert (outputs.end(), b.begin(), b.end());
        outputs.insert (outputs.end(), reduction.begin(), reduction.end());
    }
    return outputs;
}

void expectSameFloats (const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ (std::bit_cast<std::uint32_t> (actual[i]), std::bit_cast<std::uint32_t> (expected[i])) << "value " << i;
}

// A set of engines sharing the memos outputs exactly what the same set
// outputs with none, over loud and quiet, stereo and mono, whole and partial
// sub-chunks, also once one engine has gone its own way.
template <typename Engines>
void expectSharingChangesNothing()
{
    // Only shared gets the memos; alone runs the same engines without them.
    Engines shared, alone;
    DetectorRunMemo runs;
    LevelsDbMemo conversions;
    shared.share (runs, conversions);
    shared.prepare (48000.0);
    alone.prepare (48000.0);

    Parameters params;
    params.thresholdDb = -30.0f;
    for (int block = 0; block < 24; ++block)
    {
        SCOPED_TRACE (block);
        shared.divert (block);
        alone.divert (block);
        // Blocks 4, 9, 14 and 19 are mono, and block 9 also resets RXL.
        const int numChannels = block % 5 == 4 ? 1 : 2;
        // Every third block is a whole 256 samples; the others are 97, a partial length.
        const int count = block % 3 == 0 ? 256 : 97;
        const auto left = noise (count, 0.9f, 100u + static_cast<unsigned> (block));
        const auto right = noise (count, 0.3f, 200u + static_cast<unsigned> (block));
        // Loud blocks for the compressors, quiet ones for the upward boost.
        const auto sidechain = noise (count, block % 2 == 0 ? 0.6f : 0.01f, 300u + static_cast<unsigned> (block));

        // The unshared set runs first in each block, then the shared one on identical inputs.
        const auto expected = processEach (alone, left, right, sidechain, numChannels, params);
        expectSameFloats (processEach (shared, left, right, sidechain, numChannels, params), expected);
    }
}
} // namespace

TEST (DetectorRunMemo, EnginesSharingItOutputExactlyWhatTheyOutputAlone)
{
    expectSharingChangesNothing<SineDetectorEngines>();
    expectSharingChangesNothing<CleanAndOpto>();
}

namespace
{
std::vector<double> randomLevels (int count, unsigned seed)
{
    std::mt19937 generator (seed);
    // Exponents -13 to 1: levels from 1e-13 up to 10.
    std::uniform_real_distribution<double> exponent (-13.0, 1.0);
    std::vector<double> levels (static_cast<size_t> (count));
    for (auto& level : levels)
        level = std::pow (10.0, exponent (generator));
    return levels;
}

std::vector<float> converted (const std::vector<double>& levels, LevelsDbMemo* memo)
{
    // Prefilled with 99 so an unwritten entry shows.
    std::vector<float> decibels (levels.size(), 99.0f);
    detectorLevelDbArray (levels.data(), decibels.data(), static_cast<int> (levels.size()), memo);
    return decibels;
}
} // namespace

TEST (LevelsDbMemo, EveryConversionEqualsTheArrayConversion)
{
    const auto levels = randomLevels (256, 1);
    // Differs in its last level only, by 20 dB.
    auto lastOff = levels;
    // Ten times the level is +20 dB.
    lastOff.back() *= 10.0;
    const std::vector<double> firstFew (levels.begin(), levels.begin() + 128);
    // 300 levels, with a seed different from the first run.
    const auto tooMany = randomLevels (300, 2);
    // Unusual levels are keys like any other.
    const std::vector<double> unusual { 0.0, -0.0, -1.0, 1e-300, INFINITY, NAN, 1.0, 1e300 };

    LevelsDbMemo memo;
    // Kept, repeated, then near misses of what is kept, then repeats of those.
    const std::vector<const std::vector<double>*> runs { &levels,  &levels,  &lastOff,  &firstFew, &tooMany,
                                                         &unusual, &lastOff, &firstFew, &unusual,  &levels };
    // Each conversion through the shared memo must equal the same conversion with no memo.
    for (const auto* run : runs)
        expectSameFloats (converted (*run, &memo), converted (*run, nullptr));
}
