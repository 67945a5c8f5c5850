/*
 * Checks GrooveMemory, a fixed ring of at most 8 bars, each holding up to 128 hits. commit
 * advances head through the slots, wrapping around, and overwrites the oldest bar once 8 are held;
 * newest(k) walks back from head. snapshot copies the bars newest-first into a fixed array with a
 * count. restore checks every bar and hit below the counts and, if all pass, replaces the contents
 * by committing oldest first; a refused snapshot leaves the memory unchanged.
 */
#include "accent/GrooveMemory.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace
{
using varncomp::accent::GrooveMemory;

constexpr float nanf = std::numeric_limits<float>::quiet_NaN();
constexpr float inff = std::numeric_limits<float>::infinity();

// Builds a bar with the given hits; by default it has one hit at position 1.0 in lane 2.
GrooveMemory::Bar barNumbered (std::int64_t number, std::vector<GrooveMemory::BarHit> hits = { { 1.0f, 2, -20.0f, 0.5f } })
{
    GrooveMemory::Bar bar;
    bar.number = number;
    for (const auto& hit : hits)
        bar.hits[bar.hitCount++] = hit;
    return bar;
}

// Reads newest(0) through newest(count - 1), so the result lists bar numbers from newest to
// oldest.
std::vector<std::int64_t> numbersNewestFirst (const GrooveMemory& memory)
{
    std::vector<std::int64_t> numbers;
    for (int k = 0; k < memory.count; ++k)
        numbers.push_back (memory.newest (k).number);
    return numbers;
}

// Fills bars from index 0 in the given order, so the first argument becomes the newest bar,
// matching snapshot order.
GrooveMemory::Snapshot snapshotOf (std::vector<GrooveMemory::Bar> newestFirst)
{
    GrooveMemory::Snapshot snapshot;
    for (const auto& bar : newestFirst)
        snapshot.bars[snapshot.count++] = bar;
    return snapshot;
}

TEST (GrooveMemory, CommitsMakeTheNewestBarComeFirst)
{
    GrooveMemory memory;
    EXPECT_EQ (memory.count, 0);
    // An empty memory has head -1, so the first commit lands in slot 0.
    EXPECT_EQ (memory.head, -1);

    for (std::int64_t number : { 11, 12, 13 })
        memory.commit (barNumbered (number));

    EXPECT_EQ (memory.count, 3);
    // Three commits from head -1 fill slots 0, 1 and 2.
    EXPECT_EQ (memory.head, 2);
    EXPECT_EQ (numbersNewestFirst (memory), (std::vector<std::int64_t> { 13, 12, 11 }));

    const auto snapshot = memory.snapshot();
    ASSERT_EQ (snapshot.count, 3);
    EXPECT_EQ (snapshot.bars[0].number, 13);
    EXPECT_EQ (snapshot.bars[2].number, 11);
    EXPECT_EQ (snapshot.bars[0].hitCount, 1);
    EXPECT_EQ (snapshot.bars[0].hits[0].lane, 2);
    // This index is past the three committed bars, and its entry keeps its default values.
    EXPECT_EQ (snapshot.bars[3].number, 0) << "entries from count on keep their defaults";
    EXPECT_EQ (snapshot.bars[3].hitCount, 0);
}

TEST (GrooveMemory, TheNinthCommitOverwritesTheOldest)
{
    GrooveMemory memory;
    for (std::int64_t number = 1; number <= 10; ++number)
        memory.commit (barNumbered (number));

    // Ten commits from head -1: slots 0..7, then 0 and 1 again.
    EXPECT_EQ (memory.count, 8);
    // With 8 slots, the ninth and tenth commits wrap around to slots 0 and 1.
    EXPECT_EQ (memory.head, 1);
    EXPECT_EQ (numbersNewestFirst (memory), (std::vector<std::int64_t> { 10, 9, 8, 7, 6, 5, 4, 3 }));
    // The last snapshot entry is the oldest bar still held, bar 3; bars 1 and 2 were overwritten.
    EXPECT_EQ (memory.snapshot().bars[7].number, 3);
}

TEST (GrooveMemory, ClearForgetsAndTheNextCommitStartsAtTheFirstSlot)
{
    GrooveMemory memory;
    memory.commit (barNumbered (1));
    memory.commit (barNumbered (2));
    memory.clear();
    EXPECT_EQ (memory.count, 0);
    EXPECT_EQ (memory.head, -1);
    EXPECT_EQ (memory.snapshot().count, 0);

    // After clear, head is back at -1, so this commit lands in slot 0.
    memory.commit (barNumbered (7));
    EXPECT_EQ (memory.head, 0);
    EXPECT_EQ (numbersNewestFirst (memory), std::vector<std::int64_t> { 7 });
}

TEST (GrooveMemory, RestoreCommitsTheOldestFirstSoThatEntryZeroIsNewest)
{
    GrooveMemory memory;
    // This bar is discarded when the restore below succeeds.
    memory.commit (barNumbered (99));

    const auto snapshot = snapshotOf ({ barNumbered (30, { { 0.5f, 1, -10.0f, 1.0f } }), barNumbered (20), barNumbered (10) });
    // Bars 10, 20 and 30 are committed in that order, so 30 ends in slot 2 and is newest.
    ASSERT_TRUE (memory.restore (snapshot));

    EXPECT_EQ (memory.count, 3);
    EXPECT_EQ (memory.head, 2) << "restore starts from an empty memory";
    EXPECT_EQ (numbersNewestFirst (memory), (std::vector<std::int64_t> { 30, 20, 10 }));
    EXPECT_EQ (memory.newest (0).hits[0].position, 0.5f);

    const auto again = memory.snapshot();
    EXPECT_EQ (again.count, 3);
    EXPECT_EQ (again.bars[0].number, 30);
    EXPECT_EQ (again.bars[2].number, 10);

    // An empty snapshot passes the checks and leaves the memory empty.
    ASSERT_TRUE (memory.restore (GrooveMemory::Snapshot {}));
    EXPECT_EQ (memory.count, 0) << "an empty snapshot empties the memory";
    EXPECT_EQ (memory.head, -1);
}

TEST (GrooveMemory, RestoreChecksEveryBarAndHit)
{
    using Change = std::function<void (GrooveMemory::Snapshot&)>;
    struct Row
    {
        const char* name;
        Change change;
        bool accepted;
    };
    // Bar 1 is the second entry; its one hit is at 1.0 in a bar of 4 quarters.
    const auto hit = [] (GrooveMemory::Snapshot& s) -> GrooveMemory::BarHit& { return s.bars[1].hits[0]; };
    // From the rows: count must be 0 to 8, and hitCount 0 to 128. A hit's position must lie within
    // -0.25 and the bar length, its prominence within 0 and 1, its level must be finite, and lanes
    // 4 and -1 are refused. The bar length must be above 0 and at most 32.
    const Row rows[] = {
        { "as built", [] (auto&) {}, true },
        { "a hit at -0.25", [&] (auto& s) { hit (s).position = -0.25f; }, true },
        { "a hit exactly at the bar length", [&] (auto& s) { hit (s).position = 4.0f; }, true },
        { "a bar of 16 quarters", [] (auto& s) { s.bars[1].lengthQuarters = 16.0f; }, true },
        { "a bar of 32 quarters (16/2)", [] (auto& s) { s.bars[1].lengthQuarters = 32.0f; }, true },
        { "prominence 0 and 1",
          [&] (auto& s)
          {
              hit (s).prominence = 0.0f;
              s.bars[0].hits[0].prominence = 1.0f;
          },
          true },
        { "128 hits", [] (auto& s) { s.bars[1].hitCount = 128; }, true },
        { "count 9", [] (auto& s) { s.count = 9; }, false },
        { "count -1", [] (auto& s) { s.count = -1; }, false },
        { "a hit at -0.26", [&] (auto& s) { hit (s).position = -0.26f; }, false },
        { "a hit beyond the bar length", [&] (auto& s) { hit (s).position = 4.001f; }, false },
        { "a hit position not a number", [&] (auto& s) { hit (s).position = nanf; }, false },
        { "lane 4", [&] (auto& s) { hit (s).lane = 4; }, false },
        { "lane -1", [&] (auto& s) { hit (s).lane = -1; }, false },
        { "an infinite level", [&] (auto& s) { hit (s).levelDb = -inff; }, false },
        { "prominence above 1", [&] (auto& s) { hit (s).prominence = 1.0001f; }, false },
        { "prominence below 0", [&] (auto& s) { hit (s).prominence = -0.0001f; }, false },
        { "prominence not a number", [&] (auto& s) { hit (s).prominence = nanf; }, false },
        { "bar length 0", [] (auto& s) { s.bars[1].lengthQuarters = 0.0f; }, false },
        { "bar length above 32", [] (auto& s) { s.bars[1].lengthQuarters = 32.001f; }, false },
        { "bar length not finite", [] (auto& s) { s.bars[1].lengthQuarters = inff; }, false },
        { "129 hits", [] (auto& s) { s.bars[1].hitCount = 129; }, false },
        { "-1 hits", [] (auto& s) { s.bars[1].hitCount = -1; }, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        GrooveMemory memory;
        memory.commit (barNumbered (5));
        memory.commit (barNumbered (6));

        // Bar 20 sits at index 1, the entry whose length and first hit the rows change.
        auto snapshot = snapshotOf ({ barNumbered (21), barNumbered (20) });
        row.change (snapshot);

        // Each row's memory already holds bars 5 and 6, so a refusal can be seen as those two bars
        // remaining.
        EXPECT_EQ (memory.restore (snapshot), row.accepted);
        if (row.accepted)
            EXPECT_EQ (numbersNewestFirst (memory), (std::vector<std::int64_t> { 21, 20 }));
        else
            EXPECT_EQ (numbersNewestFirst (memory), (std::vector<std::int64_t> { 6, 5 })) << "a refused snapshot changes nothing";
    }
}

TEST (GrooveMemory, RestoreIgnoresWhatLiesBeyondTheCounts)
{
    // Only bars below count and hits below hitCount are checked; invalid data past either count
    // does not cause a refusal.
    auto snapshot = snapshotOf ({ barNumbered (3) });
    snapshot.bars[1].lengthQuarters = nanf; // bar beyond count
    snapshot.bars[0].hits[1].lane = 9;      // hit beyond hitCount
    snapshot.bars[0].hits[1].position = nanf;

    GrooveMemory memory;
    EXPECT_TRUE (memory.restore (snapshot));
    EXPECT_EQ (memory.count, 1);
}

} // namespace
