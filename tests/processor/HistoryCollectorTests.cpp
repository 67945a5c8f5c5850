/*
 * Drives a 1024-point history ring from the producer side through accumulate, and reads it back
 * through a RingConsumer that drains every closed point. The producer's clock closes points 120
 * times a second of audio. Each point carries its end sample, its length in samples, the peaks of
 * four levels and four reductions, and the generation set by resetProducer. The tests pin down the
 * clock and its remainder, identical results however samples are split, the rules for odd values,
 * per-point peaks, dropping when the ring is full, and what a reset does to queued and pending
 * samples.
 */
#include "processor/HistoryCollector.h"
#include "support/RingConsumer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using Collector = varncomp::HistoryCollector<1024>;
using Point = Collector::Point;
using Consumer = varntest::RingConsumer<Collector, Point>;

// Fed as sample values so the value tests can check that non-finite input counts as 0.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// A collector that is never reset is on generation 1 and closes a point every 400 samples, the 48
// kHz pace, as the tests that skip resetProducer expect.
struct HistoryRing : ::testing::Test
{
    // Held by pointer so each case can swap in a fresh collector with its clock at zero.
    std::unique_ptr<Collector> collector = std::make_unique<Collector>();

    // Only the count matters to the clock tests: constant small levels, equal style and applied
    // reductions, no RXL action, no bypass.
    void feedQuietSamples (std::uint64_t count)
    {
        for (std::uint64_t i = 0; i < count; ++i)
            collector->accumulate ({ 0.1f, 0.1f, 0.1f, 0.1f }, 1.0f, 1.0f, 0.0f, 0.0f);
    }
};

// Reduces points to their lengths so one vector comparison shows the whole sequence when a case
// fails.
std::vector<std::uint64_t> pointLengths (const std::vector<Point>& points)
{
    std::vector<std::uint64_t> lengths;
    for (const auto& p : points)
        lengths.push_back (p.sampleCount);
    return lengths;
}

struct ClockCase
{
    const char* name;
    double sampleRate;
    // The lengths of the first points expected; the test feeds exactly their sum, so no partial
    // point is left pending.
    std::vector<std::uint64_t> firstLengths;
};

TEST_F (HistoryRing, PointClockFollowsTheSampleRate)
{
    // A point closes once the clock, advancing 120 per sample, reaches the
    // rate. 48 kHz: 48000 / 120 = 400. 44.1 kHz: 120 x 368 = 44160 leaves 60,
    // then 60 + 120 x 367 = 44100 leaves 0, so 368, 367, 368, 367.
    // 120 Hz: one sample a point; 1.536 MHz: 1536000 / 120 = 12800.
    // Every rate outside 120 Hz .. 1.536 MHz runs the clock at 48 kHz.
    const ClockCase cases[] {
        { "48 kHz", 48000.0, { 400, 400, 400 } },
        { "44.1 kHz carries the remainder", 44100.0, { 368, 367, 368, 367 } },
        { "lowest usable rate", 120.0, { 1, 1, 1 } },
        { "highest usable rate", 1536000.0, { 12800, 12800 } },
        { "100 Hz", 100.0, { 400, 400 } },
        { "2 MHz", 2000000.0, { 400, 400 } },
        { "NaN", std::numeric_limits<double>::quiet_NaN(), { 400, 400 } },
        { "infinite", std::numeric_limits<double>::infinity(), { 400, 400 } },
        { "negative", -48000.0, { 400, 400 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new collector per case keeps the previous case's remainder and end sample out of this
        // one.
        collector = std::make_unique<Collector>();
        collector->resetProducer (c.sampleRate);
        Consumer consumer (*collector);

        std::uint64_t total = 0;
        for (const auto length : c.firstLengths)
            total += length;
        feedQuietSamples (total);

        const auto points = consumer.drain();
        EXPECT_EQ (pointLengths (points), c.firstLengths);
        ASSERT_FALSE (points.empty());
        // endSample counts from the reset, so the first point ends at its own length and the last
        // at the total fed.
        EXPECT_EQ (points.front().endSample, c.firstLengths.front());
        EXPECT_EQ (points.back().endSample, total);
    }
}

TEST_F (HistoryRing, DeliversContiguous120PointsPerSecondAtAnyBlockSize)
{
    // Two seconds at 44.1 kHz: 88200 samples x 120 / 44100 = 240 points, the
    // last ending exactly at sample 88200. The consumer drains between blocks.
    for (const std::uint64_t blockSize : { 1u, 31u, 256u, 4096u })
    {
        SCOPED_TRACE (blockSize);
        collector = std::make_unique<Collector>();
        collector->resetProducer (44100.0);
        Consumer consumer (*collector);

        std::vector<Point> points;
        // The last block is cut short: with 4096, twenty-one full blocks cover 86016 samples and
        // the last block holds 2184.
        for (std::uint64_t done = 0; done < 88200; done += blockSize)
        {
            feedQuietSamples (std::min<std::uint64_t> (blockSize, 88200 - done));
            for (const auto& p : consumer.drain())
                points.push_back (p);
        }

        ASSERT_EQ (points.size(), 240u);
        std::uint64_t previousEnd = 0;
        for (const auto& p : points)
        {
            // Contiguity: each point starts, at its end minus its length, exactly where the
            // previous one ended.
            EXPECT_EQ (p.endSample - p.sampleCount, previousEnd);
            previousEnd = p.endSample;
        }
        EXPECT_EQ (previousEnd, 88200u);
        EXPECT_EQ (collector->droppedCount(), 0u);
    }
}

// Samples of every kind the history meets: peaks, negative and non-finite
// values, RXL cuts and boosts, partial and non-finite bypass.
struct SampleRows
{
    // One column per input, kept in vectors so from can hand out pointers into any run.
    std::vector<float> levels[4], style, applied, action, bypass;

    explicit SampleRows (int count)
    {
        const float specials[] { nan, inf, -inf, -0.0f, 0.0f, -1.0f };
        for (int i = 0; i < count; ++i)
        {
            const auto n = static_cast<float> (i);
            // Every 37th sample is special, and the index into the six specials is shifted per
            // column; at i = 37 the levels get inf, -inf, -0 and 0, style gets inf and action gets
            // -0.
            const bool special = i % 37 == 0;
            for (int j = 0; j < 4; ++j)
                levels[j].push_back (special ? specials[(i / 37 + j) % 6] : std::abs (std::sin (0.1f * n + static_cast<float> (j))));
            style.push_back (special ? specials[(i / 37) % 6] : 6.0f * std::sin (0.013f * n));
            // The applied reduction is never special, so it always holds a finite value.
            applied.push_back (5.0f * std::cos (0.017f * n));
            action.push_back (special ? specials[(i / 37 + 2) % 6] : 4.0f * std::sin (0.029f * n));
            // NaN bypass every 101st sample, including sample 0; otherwise partial bypass for
            // samples 500 to 999 and 2000 to 2499, and none elsewhere.
            bypass.push_back (i % 101 == 0 ? nan : (i / 500) % 3 == 1 ? 0.5f + 0.5f * std::sin (0.05f * n) : 0.0f);
        }
    }

    // Points each column at the run's first sample; the pointers stay valid only while these rows
    // live and unchanged, and the caller keeps the run inside count.
    varncomp::HistoryRows from (int offset) const
    {
        const auto at = static_cast<size_t> (offset);
        return { { &levels[0][at], &levels[1][at], &levels[2][at], &levels[3][at] }, &style[at], &applied[at], &action[at], &bypass[at] };
    }
};

// Splits count samples into runs of runLength, with a shorter last run, and drains once at the
// end.
std::vector<Point> pointsFromRuns (const SampleRows& rows, int count, int runLength)
{
    auto collector = std::make_unique<Collector>();
    collector->resetProducer (44100.0);
    Consumer consumer (*collector);
    for (int offset = 0; offset < count; offset += runLength)
        collector->accumulate (rows.from (offset), std::min (runLength, count - offset));
    return consumer.drain();
}

TEST (HistoryRuns, PointsAreTheSameHoweverTheSamplesAreSplitIntoRuns)
{
    // 44.1 kHz carries a remainder, so points close at varying offsets into a run.
    constexpr int count = 3000;
    const SampleRows rows (count);
    const auto oneByOne = pointsFromRuns (rows, count, 1);
    // At 44.1 kHz the lengths 368, 367, ... end at 368, 735, ..., 2940; the ninth point would end
    // at 3308, past 3000, so there are 8 points with 60 samples pending.
    ASSERT_EQ (oneByOne.size(), 8u);

    // 368 is one point's length; 1000 and the other lengths cut points at shifting offsets; count
    // is one single run.
    for (const int runLength : { 2, 7, 256, 368, 1000, count })
    {
        SCOPED_TRACE (runLength);
        const auto points = pointsFromRuns (rows, count, runLength);
        ASSERT_EQ (points.size(), oneByOne.size());
        for (size_t p = 0; p < points.size(); ++p)
        {
            EXPECT_EQ (points[p].endSample, oneByOne[p].endSample);
            EXPECT_EQ (points[p].sampleCount, oneByOne[p].sampleCount);
            // Compared exactly, so folding samples inside a run must give the same floats as one
            // sample at a time.
            EXPECT_EQ (points[p].levels, oneByOne[p].levels);
            EXPECT_EQ (points[p].reductions, oneByOne[p].reductions);
        }
    }
}

struct ValueCase
{
    const char* name;
    std::array<float, 4> levels;
    float style, applied, action, bypass;
    std::array<float, 4> expectedLevels;
    std::array<float, 4> expectedReductions; // style, applied, cut, boost
};

TEST_F (HistoryRing, OneSampleValues)
{
    // At 120 Hz every sample is a point of its own. Reductions are weighted
    // by f = 1 - bypass; all products below are exact in float.
    const ValueCase cases[] {
        { "no bypass", { 0.5f, 0.25f, 0.125f, 2.0f }, 6.0f, 3.0f, 0.0f, 0.0f, { 0.5f, 0.25f, 0.125f, 2.0f }, { 6.0f, 3.0f, 0.0f, 0.0f } },
        { "half bypass halves reductions, RXL cut", { 1, 1, 1, 1 }, 6.0f, 3.0f, -4.0f, 0.5f, { 1, 1, 1, 1 }, { 3.0f, 1.5f, 2.0f, 0.0f } },
        { "RXL boost", { 1, 1, 1, 1 }, 0.0f, 0.0f, 2.5f, 0.0f, { 1, 1, 1, 1 }, { 0.0f, 0.0f, 0.0f, 2.5f } },
        { "full bypass adds no reduction", { 1, 1, 1, 1 }, 6.0f, 3.0f, 5.0f, 1.0f, { 1, 1, 1, 1 }, { 0, 0, 0, 0 } },
        { "negative reductions count as 0", { 1, 1, 1, 1 }, -2.0f, -1.0f, 0.0f, 0.0f, { 1, 1, 1, 1 }, { 0, 0, 0, 0 } },
        { "non-finite values count as 0", { nan, inf, -inf, 0.5f }, nan, inf, nan, 0.0f, { 0, 0, 0, 0.5f }, { 0, 0, 0, 0 } },
        { "non-finite bypass adds no reduction", { 1, 1, 1, 1 }, 6.0f, 3.0f, -4.0f, nan, { 1, 1, 1, 1 }, { 0, 0, 0, 0 } },
    };

    // At 120 Hz each accumulate closes a point, so the cases share one collector and each is
    // drained before the next.
    collector->resetProducer (120.0);
    Consumer consumer (*collector);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The sign of the action chooses the slot: -4 with bypass 0.5 lands in cut as 4 x 0.5 = 2,
        // while +2.5 lands in boost.
        collector->accumulate (c.levels, c.style, c.applied, c.action, c.bypass);
        const auto points = consumer.drain();
        ASSERT_EQ (points.size(), 1u);
        EXPECT_EQ (points[0].levels, c.expectedLevels);
        EXPECT_EQ (points[0].reductions, c.expectedReductions);
    }
}

TEST_F (HistoryRing, PointsHoldTheirPeaksAndStartAfresh)
{
    Consumer consumer (*collector);
    // Peaks fall mid-point: level 0 peaks at 0.9 on sample 137 and style at 7 on sample 250.
    // Sample 10's action of -3 goes to cut while every other sample's +1.5 goes to boost, so both
    // slots keep their own maxima.
    for (int i = 0; i < 400; ++i)
    {
        const bool peak = i == 137;
        // Level 3 drops to 0 on sample 137, yet the point keeps 0.4: the dip does not lower the
        // peak.
        collector->accumulate ({ peak ? 0.9f : 0.1f, 0.2f, 0.3f, peak ? 0.0f : 0.4f }, i == 250 ? 7.0f : 1.0f, 2.0f, i == 10 ? -3.0f : 1.5f,
                               0.0f);
    }
    for (int i = 0; i < 400; ++i)
        collector->accumulate ({ 0.05f, 0.05f, 0.05f, 0.05f }, 0.5f, 0.5f, 0.0f, 0.0f);

    const auto points = consumer.drain();
    ASSERT_EQ (points.size(), 2u);
    EXPECT_EQ (points[0].levels, (std::array<float, 4> { 0.9f, 0.2f, 0.3f, 0.4f }));
    EXPECT_EQ (points[0].reductions, (std::array<float, 4> { 7.0f, 2.0f, 3.0f, 1.5f }));
    // The second point knows nothing of the first one's peaks.
    EXPECT_EQ (points[1].levels, (std::array<float, 4> { 0.05f, 0.05f, 0.05f, 0.05f }));
    EXPECT_EQ (points[1].reductions, (std::array<float, 4> { 0.5f, 0.5f, 0.0f, 0.0f }));
}

TEST_F (HistoryRing, FullRingDropsAndCountsWithoutTouchingStoredPoints)
{
    // The consumer attaches, then stalls while 1024 + 3 points close.
    Consumer consumer (*collector);
    // 1027 points close; the ring keeps the first 1024 and counts the last 3 as dropped.
    feedQuietSamples (1027 * 400);
    EXPECT_EQ (collector->droppedCount(), 3u);

    const auto stored = consumer.drain();
    ASSERT_EQ (stored.size(), 1024u);
    for (std::size_t k = 0; k < stored.size(); ++k)
    {
        // The stored points are the earliest ones, so a full ring turns away newcomers and leaves
        // queued points untouched.
        EXPECT_EQ (stored[k].endSample, 400u * (k + 1));
        EXPECT_EQ (stored[k].sampleCount, 400u);
        EXPECT_EQ (stored[k].generation, 1u);
    }

    // With room again the clock has kept running through the lost points.
    feedQuietSamples (400);
    const auto next = consumer.drain();
    ASSERT_EQ (next.size(), 1u);
    // The three lost points still moved the clock, so this one ends at 1028 x 400 = 411200.
    EXPECT_EQ (next[0].endSample, 1028u * 400u);
    EXPECT_EQ (collector->droppedCount(), 3u);
}

TEST_F (HistoryRing, WithoutConsumerTheRingFillsThenCountsEveryPoint)
{
    feedQuietSamples (1024 * 400);
    EXPECT_EQ (collector->droppedCount(), 0u);
    // Five more points close and 399 samples stay pending, so exactly 5 are counted.
    feedQuietSamples (5 * 400 + 399);
    EXPECT_EQ (collector->droppedCount(), 5u);
}

TEST_F (HistoryRing, ResetStartsANewGenerationAndRestartsTheClock)
{
    Consumer consumer (*collector);
    EXPECT_EQ (collector->currentGeneration(), 1u);
    // At the unreset pace of 400, 1000 samples close points at 400 and 800.
    feedQuietSamples (1000); // two points, 200 samples pending

    collector->resetProducer (44100.0);
    EXPECT_EQ (collector->currentGeneration(), 2u);
    feedQuietSamples (368);

    // Queued points stay for the consumer to discard by their generation;
    // the pending samples of the old run are gone.
    const auto points = consumer.drain();
    ASSERT_EQ (points.size(), 3u);
    EXPECT_EQ (points[0].generation, 1u);
    EXPECT_EQ (points[1].generation, 1u);
    EXPECT_EQ (points[2].generation, 2u);
    // The new point ends at 368, not 1368, so the reset dropped the 200 pending samples and
    // restarted the end-sample count.
    EXPECT_EQ (points[2].endSample, 368u);
    EXPECT_EQ (points[2].sampleCount, 368u);
    EXPECT_EQ (collector->droppedCount(), 0u);

    collector->resetProducer (44100.0);
    EXPECT_EQ (collector->currentGeneration(), 3u);
}
} // namespace
