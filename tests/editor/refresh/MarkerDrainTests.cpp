/*
 * Drives drainMarkers one tick at a time against a ScriptedCollector, whose queue, generation,
 * dropped count and claim flag each test sets by hand. tick() passes the fixture's collector,
 * claim and marker list, and the list is reserved to markerListCapacity up front. In most tests a
 * first tick takes the claim while the queue is empty, so markers queued afterwards count as new.
 * The tests check how the list is trimmed when full, how drops are counted from the claim, what a
 * generation change does, how the drain waits for a held claim, and the per-tick read limit.
 */
#include "editor/refresh/MarkerDrain.h"

#include "ScriptedCollector.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using varncomp::ConsumerClaim;
using varncomp::accent::VisualMarker;
using Collector = varncomp::test::ScriptedCollector<VisualMarker>;

// Only onsetSample is checked by these tests; outputSample just follows it at a fixed offset.
VisualMarker marker (std::int64_t onset, std::uint64_t generation = 1)
{
    VisualMarker m;
    m.generation = generation;
    m.onsetSample = onset;
    m.outputSample = onset + 613;
    return m;
}

struct MarkerDrain : testing::Test
{
    Collector collector;
    ConsumerClaim claim;
    std::vector<VisualMarker> markers;

    // The first test compares data() before and after a drain, so the drain has to stay within
    // this reserved capacity.
    MarkerDrain() { markers.reserve (varncomp::markerListCapacity); }
    // Returns drainMarkers' result, which is false while another holder has the claim and true
    // once this claim is taken.
    bool tick() { return varncomp::drainMarkers (collector, claim, markers); }
    void queue (std::int64_t first, std::size_t count, std::uint64_t generation = 1)
    {
        for (std::size_t i = 0; i < count; ++i)
            collector.queued.push_back (marker (first + static_cast<std::int64_t> (i), generation));
    }
};
} // namespace

TEST_F (MarkerDrain, FiveHundredThirteenInOneTickKeepTheNewest257)
{
    tick();
    queue (1, 513);
    // Captured after queuing, so it shows whether the drain itself reallocated the list.
    const auto* storage = markers.data();
    tick();
    // 512 fill the list; before the 513th the oldest 256 go (1..256), so
    // 257..513 remain, the 257th being the oldest kept.
    ASSERT_EQ (markers.size(), 257u);
    EXPECT_EQ (markers.front().onsetSample, 257);
    EXPECT_EQ (markers.back().onsetSample, 513);
    EXPECT_EQ (markers.data(), storage) << "the reserved list must not reallocate";
}

TEST_F (MarkerDrain, OnlyThisEditorsDropsAreShown)
{
    // 5,000 markers were lost before the editor opened: not its news.
    collector.dropped = 5000;
    queue (1, 10);
    // This first tick takes the claim: the 5,000 earlier drops become its baseline, and the 10
    // queued before it are skipped.
    tick();
    EXPECT_EQ (claim.droppedSinceClaim(), 0u);
    EXPECT_TRUE (markers.empty());

    queue (100, 3);
    tick();
    ASSERT_EQ (markers.size(), 3u);

    // Then 1,030 arrive without a tick: the 1,024-slot ring keeps 1,024 and
    // drops 6. The list empties and reading restarts at the newest.
    queue (1000, 1024);
    // Drops now stand at 5,006, which is 6 past the claim's baseline of 5,000.
    collector.dropped += 6;
    tick();
    EXPECT_TRUE (markers.empty());
    EXPECT_TRUE (collector.queued.empty());
    EXPECT_EQ (claim.droppedSinceClaim(), 6u);
}

TEST_F (MarkerDrain, AResetDropsOldMarkersAndStaleRecords)
{
    tick();
    queue (1, 4);
    tick();
    ASSERT_EQ (markers.size(), 4u);

    // The reset lands while two generation-1 markers are still queued; only the three generation-2
    // markers survive, and the four shown earlier are cleared.
    collector.generation = 2;
    queue (10, 2, 1); // pushed before the reset, read after it
    queue (20, 3, 2);
    tick();
    ASSERT_EQ (markers.size(), 3u);
    EXPECT_EQ (markers.front().onsetSample, 20);
    EXPECT_EQ (claim.seenGeneration, 2u);
}

TEST_F (MarkerDrain, ASecondEditorWaitsForTheClaimAndStartsEmpty)
{
    collector.claimHeld = true;
    queue (1, 5);
    // No pop happens while the claim is held, so all five stay queued.
    EXPECT_FALSE (tick());
    EXPECT_EQ (collector.queued.size(), 5u);

    collector.releaseConsumer();
    EXPECT_TRUE (tick());
    EXPECT_TRUE (markers.empty()) << "markers queued before the claim are skipped";
    queue (50, 2);
    tick();
    EXPECT_EQ (markers.size(), 2u);
}

TEST_F (MarkerDrain, AtMost1024RecordsAreReadPerTick)
{
    tick();
    queue (1, 1500);
    // 1,500 are queued, but the cap stops this tick at 1,024 pops; the next tick reads the other
    // 476.
    tick();
    EXPECT_EQ (collector.pops, 1024u);
    tick();
    EXPECT_EQ (collector.pops, 1500u);
    EXPECT_EQ (markers.back().onsetSample, 1500);
}
