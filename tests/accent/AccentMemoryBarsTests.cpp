#include "accent/AccentMemory.h"
#include "support/AccentRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using varntest::AccentRig;
using varntest::addClick;

constexpr std::int64_t quarter = 24000; // 120 bpm at 48 kHz
constexpr std::int64_t bar = 96000;

std::vector<int> lanesOf (const varncomp::accent::GrooveMemory::Bar& b)
{
    std::vector<int> lanes;
    for (int i = 0; i < b.hitCount; ++i)
        lanes.push_back (b.hits[i].lane);
    return lanes;
}

TEST (AccentMemoryBars, AHitJustBeforeTheLineCountsForTheNextBar)
{
    // 40 ms before the line of bar 1: position 3.92, inside the early
    // window of 50 ms = 0.1 quarter.
    AccentRig rig;
    std::vector<float> signal (2 * bar + 1000);
    addClick (signal, bar - 1920);
    const auto played = rig.play (signal, 0.0);

    ASSERT_EQ (played.markers.size(), 2u);
    EXPECT_EQ (played.markers[0].barNumber, 1);
    EXPECT_NEAR (played.markers[0].position, -0.08f, 1e-6);

    const auto& memory = rig.memory.grooveMemory;
    ASSERT_EQ (memory.count, 1) << "bar 0 held no hit and was not committed";
    const auto& committed = memory.newest (0);
    EXPECT_EQ (committed.number, 1);
    ASSERT_EQ (committed.hitCount, 2);
    EXPECT_NEAR (committed.hits[0].position, -0.08f, 1e-6);
    EXPECT_EQ (lanesOf (committed), (std::vector<int> { 2, 3 }));
}

TEST (AccentMemoryBars, ABarWaitsForEveryLaneStillMeasuringItsLastHit)
{
    // At 960 bpm a quarter is 3000 samples and the early window is capped at
    // 0.125 quarter = 375 samples, less than the 480-sample hit window. A
    // click 432 samples before the line (position 3.856) is still measured
    // when the line passes, in both of its lanes, and both windows close at
    // the same sample, 47 samples into bar 1.
    AccentRig rig (960.0);
    constexpr std::int64_t line = 12000;
    std::vector<float> signal (2 * line);
    addClick (signal, line - 432);

    const std::vector<float> first (signal.begin(), signal.begin() + line + 40);
    rig.play (first, 0.0);
    EXPECT_TRUE (rig.memory.barParked);
    EXPECT_EQ (rig.memory.grooveMemory.count, 0);

    const std::vector<float> rest (signal.begin() + line + 40, signal.end());
    const auto played = rig.play (rest, static_cast<double> (line + 40) / 3000.0);
    ASSERT_EQ (played.markers.size(), 2u);
    EXPECT_EQ (played.markers[0].barNumber, 0);
    EXPECT_NEAR (played.markers[0].position, 3.856f, 1e-5);

    EXPECT_FALSE (rig.memory.barParked);
    const auto& memory = rig.memory.grooveMemory;
    ASSERT_EQ (memory.count, 1);
    EXPECT_EQ (memory.newest (0).number, 0);
    EXPECT_EQ (lanesOf (memory.newest (0)), (std::vector<int> { 2, 3 })) << "the second lane's hit is not lost";
}

TEST (AccentMemoryBars, OnlyWholeBarsAreRemembered)
{
    {
        SCOPED_TRACE ("play pressed in the middle of bar 0");
        AccentRig rig;
        rig.play (rig.groove (7), 2.0); // past the line of bar 2
        ASSERT_EQ (rig.memory.grooveMemory.count, 1);
        EXPECT_EQ (rig.memory.grooveMemory.newest (0).number, 1);
    }
    {
        SCOPED_TRACE ("a loop of bar 1 commits it at every pass");
        AccentRig rig;
        for (int pass = 0; pass < 3; ++pass)
            rig.play (rig.groove (4), 4.0);
        rig.play (std::vector<float> (100), 4.0);
        ASSERT_EQ (rig.memory.grooveMemory.count, 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (rig.memory.grooveMemory.newest (k).number, 1);
        EXPECT_EQ (rig.memory.grooveMemory.newest (0).hitCount, 8);
    }
    {
        SCOPED_TRACE ("a jump inside the bar drops it");
        AccentRig rig;
        rig.play (rig.groove (2), 4.0);
        rig.play (rig.groove (4), 4.0);
        EXPECT_EQ (rig.memory.grooveMemory.count, 0);
        rig.play (std::vector<float> (100), 8.0);
        ASSERT_EQ (rig.memory.grooveMemory.count, 1);
        EXPECT_EQ (rig.memory.grooveMemory.newest (0).hitCount, 8) << "only the second pass's four clicks";
    }
    {
        SCOPED_TRACE ("a tempo change keeps the open bar");
        AccentRig rig;
        rig.play (rig.groove (2), 4.0); // 120 bpm up to position 6
        rig.bpm = 60.0;
        rig.play (rig.groove (2), 6.0); // 60 bpm up to the line of bar 2
        rig.play (std::vector<float> (100), 8.0);
        ASSERT_EQ (rig.memory.grooveMemory.count, 1);
        EXPECT_EQ (rig.memory.grooveMemory.newest (0).hitCount, 8) << "four clicks in two lanes";
    }
}

} // namespace
