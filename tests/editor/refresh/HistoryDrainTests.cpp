/*
 * Tests drainHistory, which moves points from a collector's queue into the editor's
 * AccentHistoryRing on each tick, guarded by a ConsumerClaim so only one consumer reads a
 * collector at a time. ScriptedCollector gives each test a hand-filled queue plus a held-claim
 * flag, generation and dropped counters and an afterPop hook, so one situation is set up per test:
 * the first claiming tick, a refused claim, gaps and overlaps in sample ranges, a reset, lost
 * points and the 1024-point read limit. The level conversion and the ring's wrap-around are tested
 * alone, and the last test drains the real HistoryCollector.
 */
#include "editor/refresh/HistoryDrain.h"

#include "ScriptedCollector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using varncomp::AccentHistoryRing;
using varncomp::ConsumerClaim;
using varncomp::HistoryDrainResult;
using varncomp::HistoryPoint;
using Collector = varncomp::test::ScriptedCollector<HistoryPoint>;

// A point of 400 samples (48 kHz / 120) ending at `end`, its input level
// carrying a tag so tests can tell which points were kept.
HistoryPoint point (std::uint64_t end, std::uint64_t generation = 1, std::uint32_t samples = 400, float tag = 0.5f)
{
    HistoryPoint p;
    p.generation = generation;
    p.endSample = end;
    p.sampleCount = samples;
    // The order is input, output, accent in, accent out: 0.5 becomes -6.02 dB, 0.25 becomes
    // -12.04, 1.0 becomes 0 and 0.0 hits the -100 floor.
    p.levels = { tag, 0.25f, 1.0f, 0.0f };
    p.reductions = { 3.0f, 4.5f, 1.5f, 2.0f };
    return p;
}

// Points are 400 samples apart, so each starts where the last ended: count 3 from 400 gives ends
// 400, 800 and 1200.
void queueRun (Collector& collector, std::size_t count, std::uint64_t firstEnd = 400, std::uint64_t generation = 1)
{
    for (std::size_t i = 0; i < count; ++i)
        collector.queued.push_back (point (firstEnd + 400 * i, generation));
}

// Points is a fixed-size array; only the first n slots that copyOldestFirst reports are read.
std::vector<std::uint64_t> endsOf (const AccentHistoryRing& history)
{
    AccentHistoryRing::Points out;
    const auto n = history.copyOldestFirst (out);
    std::vector<std::uint64_t> ends;
    for (std::size_t i = 0; i < n; ++i)
        ends.push_back (out[i].endSample);
    return ends;
}

// The collector, claim and ring live for the whole test, so state carries from one tick to the
// next.
struct HistoryDrain : testing::Test
{
    Collector collector;
    ConsumerClaim claim;
    AccentHistoryRing history;

    HistoryDrainResult tick() { return varncomp::drainHistory (collector, claim, history); }
};
} // namespace

TEST (HistoryLevels, ConvertToDecibelsWithAFloorOfMinus100)
{
    struct Row
    {
        float linear;
        float expectedDb;
    };
    // 20 log10 0.5 = -6.0206; 20 log10 1e-6 = -120, held at the floor.
    for (const auto& row : { Row { 1.0f, 0.0f }, Row { 0.5f, -6.0206f }, Row { 1e-6f, -100.0f }, Row { 0.0f, -100.0f },
                             Row { -0.5f, -100.0f }, Row { 2.0f, 6.0206f } })
        EXPECT_NEAR (varncomp::historyLevelDb (row.linear), row.expectedDb, 1e-4f) << row.linear;
}

// Generation, end sample and the four reductions pass through unchanged; each of the four levels
// goes through the same dB conversion and floor.
TEST (HistoryLevels, PointsKeepTheirFieldsInTheEditorsRecord)
{
    const auto converted = varncomp::toAccentHistoryPoint (point (800, 3));
    EXPECT_EQ (converted.generation, 3);
    EXPECT_EQ (converted.endSample, 800u);
    EXPECT_NEAR (converted.inputDb, -6.0206f, 1e-4f);
    EXPECT_NEAR (converted.outputDb, -12.0412f, 1e-4f);
    EXPECT_NEAR (converted.accentInDb, 0.0f, 1e-6f);
    EXPECT_EQ (converted.accentOutDb, -100.0f);
    EXPECT_EQ (converted.styleReductionDb, 3.0f);
    EXPECT_EQ (converted.appliedReductionDb, 4.5f);
    EXPECT_EQ (converted.downDb, 1.5f);
    EXPECT_EQ (converted.upDb, 2.0f);
}

// The claiming tick reports drained but discards everything queued before it, so the ring stays
// empty; points queued afterwards are kept.
TEST_F (HistoryDrain, PointsQueuedBeforeTheClaimAreSkipped)
{
    queueRun (collector, 5);
    EXPECT_EQ (tick(), HistoryDrainResult::drained);
    EXPECT_TRUE (claim.claimed);
    EXPECT_EQ (history.size(), 0u);

    queueRun (collector, 2, 2400);
    tick();
    EXPECT_EQ (endsOf (history), (std::vector<std::uint64_t> { 2400, 2800 }));
}

// While the claim is held, each tick is refused and leaves the queue alone; after release the next
// tick claims and discards the three old points like any first claim, so only 4000 lands.
TEST_F (HistoryDrain, ARefusedClaimIsRetriedOnEveryTick)
{
    collector.claimHeld = true; // another editor drains the ring
    queueRun (collector, 3);
    EXPECT_EQ (tick(), HistoryDrainResult::claimRefused);
    EXPECT_EQ (tick(), HistoryDrainResult::claimRefused);
    EXPECT_FALSE (claim.claimed);
    EXPECT_EQ (collector.queued.size(), 3u) << "a refused tick must not read the other editor's entries";

    collector.releaseConsumer(); // the other editor closed
    EXPECT_EQ (tick(), HistoryDrainResult::drained);
    EXPECT_TRUE (claim.claimed);
    queueRun (collector, 1, 4000);
    tick();
    EXPECT_EQ (endsOf (history), (std::vector<std::uint64_t> { 4000 }));
}

TEST_F (HistoryDrain, DiscontinuitiesEmptyTheHistory)
{
    struct Row
    {
        const char* name;
        std::vector<HistoryPoint> queued; // after the claim, read in one tick
        std::vector<std::uint64_t> expectedEnds;
    };
    // A point with no samples, or with an end below its sample count, empties the ring and is
    // itself dropped; a generation-0 point is skipped without emptying, so 1200 still follows 800.
    const std::vector<Row> rows {
        { "continuous", { point (400), point (800), point (1200) }, { 400, 800, 1200 } },
        { "no samples", { point (400), point (800), point (1200, 1, 0), point (1600) }, { 1600 } },
        { "end below its sample count", { point (400), point (800), point (100, 1, 400), point (1600) }, { 1600 } },
        // 2000 - 400 starts at 1600, not at 800.
        { "gap", { point (400), point (800), point (2000), point (2400) }, { 2000, 2400 } },
        // 1000 - 400 starts at 600, inside the previous point.
        { "overlap", { point (400), point (800), point (1000), point (1400) }, { 1000, 1400 } },
        { "stale generation skipped", { point (400), point (800), point (1200, 0), point (1200) }, { 400, 800, 1200 } },
    };
    // Every row starts from a fresh collector, claim and ring, and the first tick takes the claim
    // so the row's points are read as new.
    for (const auto& row : rows)
    {
        collector = {};
        claim = {};
        history.clear();
        tick();
        collector.queued.assign (row.queued.begin(), row.queued.end());
        tick();
        EXPECT_EQ (endsOf (history), row.expectedEnds) << row.name;
    }
}

TEST_F (HistoryDrain, AResetEmptiesTheHistoryAndKeepsOnlyTheNewGeneration)
{
    tick();
    queueRun (collector, 3);
    tick();
    ASSERT_EQ (history.size(), 3u);

    // The processor resets: new generation, the sample count starts again.
    collector.generation = 2;
    // The new run's ends start again at 400; the generation change empties the ring first, so only
    // 400 and 800 remain.
    queueRun (collector, 2, 400, 2);
    tick();
    EXPECT_EQ (endsOf (history), (std::vector<std::uint64_t> { 400, 800 }));
    EXPECT_EQ (claim.seenGeneration, 2u);
}

TEST_F (HistoryDrain, AGenerationChangeWhileReadingEmptiesTheHistoryAtOnce)
{
    tick();
    queueRun (collector, 2);                     // generation 1
    collector.queued.push_back (point (400, 2)); // pushed after a reset
    // pops counts the points taken so far, so the hook runs just after the second generation-1
    // point is popped.
    collector.afterPop = [] (Collector& c)
    {
        if (c.pops == 2)
            c.generation = 2; // the reset lands while the second point is read
    };
    tick();
    // The second point is taken after the reset became visible: the history
    // empties, that stale point is skipped, and the new run starts.
    EXPECT_EQ (endsOf (history), (std::vector<std::uint64_t> { 400 }));
    EXPECT_EQ (claim.seenGeneration, 2u);
}

// A dropped count that differs from seenDropped empties the ring and throws away all queued
// points; with the count still 7, the next tick keeps 8000.
TEST_F (HistoryDrain, LostPointsRestartReadingAtTheNewest)
{
    tick();
    queueRun (collector, 2);
    tick();
    queueRun (collector, 3, 1200);
    collector.dropped = 7; // the ring overflowed while these were queued
    tick();
    EXPECT_EQ (history.size(), 0u);
    EXPECT_TRUE (collector.queued.empty());
    EXPECT_EQ (claim.seenDropped, 7u);

    queueRun (collector, 1, 8000);
    tick();
    EXPECT_EQ (endsOf (history), (std::vector<std::uint64_t> { 8000 }));
}

TEST_F (HistoryDrain, AtMost1024PointsAreReadPerTick)
{
    tick();
    queueRun (collector, 1500);
    tick();
    // The first tick pops 1024 points but the ring keeps 720, pushing out the oldest 304; the
    // second tick takes the remaining 476.
    EXPECT_EQ (collector.pops, 1024u);
    EXPECT_EQ (history.size(), 720u);
    tick();
    EXPECT_EQ (collector.pops, 1500u);
    // The newest 720 of the 1500 continuous points, oldest first.
    const auto ends = endsOf (history);
    ASSERT_EQ (ends.size(), 720u);
    // 1500 - 720 + 1 = 781, so the oldest kept point ends at 312400 and the newest ends at 600000.
    EXPECT_EQ (ends.front(), 400u * (1500 - 720 + 1));
    EXPECT_EQ (ends.back(), 400u * 1500);
}

TEST (AccentHistoryRing, WrapsAndCopiesOutOldestFirst)
{
    AccentHistoryRing history;
    for (std::uint64_t i = 1; i <= 725; ++i)
    {
        varncomp::AccentHistoryPoint p;
        p.endSample = i;
        history.store (p);
    }
    EXPECT_EQ (history.size(), 720u);
    // 725 stores into 720 slots wrap five times, so the next write goes to slot 5 and the oldest
    // point kept is the sixth stored, ending at 6.
    EXPECT_EQ (history.nextSlot(), 5u);
    EXPECT_EQ (history.newestEndSample(), 725u);

    AccentHistoryRing::Points out;
    ASSERT_EQ (history.copyOldestFirst (out), 720u);
    for (std::size_t i = 0; i < 720; ++i)
        ASSERT_EQ (out[i].endSample, 6 + i) << i;

    // Clearing sets both the size and the newest end sample back to zero.
    history.clear();
    EXPECT_EQ (history.size(), 0u);
    EXPECT_EQ (history.newestEndSample(), 0u);
}

TEST (HistoryDrainOnTheProcessorsCollector, TakesTheRealRingsPointsInOrder)
{
    varncomp::HistoryCollector<1024> collector;
    // At 48 kHz a point closes every 400 samples, which the 240 points from 96000 samples below
    // bear out.
    collector.resetProducer (48000.0);
    ConsumerClaim claim;
    AccentHistoryRing history;
    // This first drain only takes the claim; nothing has been queued yet.
    ASSERT_EQ (varncomp::drainHistory (collector, claim, history), HistoryDrainResult::drained);

    // Two seconds at 48 kHz close 240 points of 400 samples each.
    for (int i = 0; i < 96000; ++i)
        collector.accumulate ({ 0.5f, 0.5f, 0.5f, 0.5f }, 2.0f, 2.0f, 0.0f, 0.0f);
    varncomp::drainHistory (collector, claim, history);
    const auto ends = endsOf (history);
    ASSERT_EQ (ends.size(), 240u);
    for (std::size_t i = 0; i < ends.size(); ++i)
        ASSERT_EQ (ends[i], 400u * (i + 1));

    // A second consumer is refused while this one holds the claim.
    ConsumerClaim second;
    AccentHistoryRing other;
    EXPECT_EQ (varncomp::drainHistory (collector, second, other), HistoryDrainResult::claimRefused);
    // Releasing the first claim lets the second consumer's next drain succeed.
    varncomp::releaseClaim (collector, claim);
    EXPECT_EQ (varncomp::drainHistory (collector, second, other), HistoryDrainResult::drained);
}
