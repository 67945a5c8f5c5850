/*
 * Checks SurpriseScorer::score, which rates one query hit against the bars committed to a
 * GrooveMemory. A score of 0 means an expected hit and 1 a full surprise; -1 means the memory
 * holds too few usable bars. The helpers build a query in lane hiMid at 120 bpm, bars of hits, and
 * a memory filled oldest first. Each test is a table of rows run under SCOPED_TRACE, so a failure
 * names its row. The rows pin down the linear ramps of both windows, the best hit of a bar, the
 * worse of timing and level, the bar-count rule, and the medians over all bars and over bars of
 * the query's parity.
 */
#include "accent/AccentMemory.h"
#include "accent/SurpriseScorer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using varncomp::accent::AccentMemory;
using varncomp::accent::GrooveMemory;
using varncomp::accent::SurpriseScorer;
using varncomp::accent::SurpriseWindows;

// Queries and remembered hits share this lane, so they are compared; the lane-3 row shows that a
// hit in any other lane is ignored.
constexpr int hiMid = 2;
// Both sides default to this level, so a row's level offset is the whole level difference.
constexpr float baseLevel = -20.0f;

// At 120 bpm a quarter lasts 500 ms: 0.02 quarter is 10 ms.
SurpriseScorer::Query hitAt (double position, float levelDb = baseLevel, std::int64_t barNumber = 100, double barLength = 4.0)
{
    // The query defaults to bar 100 in a 4-quarter bar, one bar after the bar 99 most tests
    // remember. msPerQuarter stays at 500, so positions in quarters map onto the millisecond
    // windows.
    SurpriseScorer::Query query;
    query.barNumber = barNumber;
    query.position = position;
    query.barLength = barLength;
    query.msPerQuarter = 500.0;
    query.lane = hiMid;
    query.levelDb = levelDb;
    return query;
}

GrooveMemory::Bar bar (std::int64_t number, std::vector<GrooveMemory::BarHit> hits, float lengthQuarters = 4.0f)
{
    GrooveMemory::Bar b;
    b.number = number;
    b.lengthQuarters = lengthQuarters;
    // Hits are stored in the order given, with hitCount counting them.
    for (const auto& hit : hits)
        b.hits[b.hitCount++] = hit;
    return b;
}

GrooveMemory::BarHit hiMidAt (float position, float levelDb = baseLevel)
{
    // The aggregate order is position, lane, level, then a last field that every hit built here
    // sets to 1.
    return { position, hiMid, levelDb, 1.0f };
}

// Commits oldest first, so the last bar given is the newest.
GrooveMemory memoryOf (const std::vector<GrooveMemory::Bar>& oldestFirst)
{
    // Each commit adds one bar, so the last bar in the vector is the newest one, and memoryBars
    // counts back from it.
    GrooveMemory memory;
    for (const auto& b : oldestFirst)
        memory.commit (b);
    return memory;
}

TEST (SurpriseScorer, OneBarsMismatchFromTimingAndLevel)
{
    struct Row
    {
        const char* name;
        std::vector<GrooveMemory::BarHit> remembered;
        SurpriseScorer::Query query;
        float score;
    };
    // Default windows: timing 10..30 ms, level 2.5..7 dB.
    const Row rows[] = {
        { "same place and level", { hiMidAt (1.0f) }, hitAt (1.0), 0.0f },
        { "10 ms and 2.5 dB off is still a match", { hiMidAt (1.0f) }, hitAt (1.02, baseLevel + 2.5f), 0.0f },
        // (20 - 10) / (30 - 10) = 0.5.
        { "20 ms off", { hiMidAt (1.0f) }, hitAt (1.04), 0.5f },
        { "30 ms off is a full timing mismatch", { hiMidAt (1.0f) }, hitAt (1.06), 1.0f },
        { "31 ms off finds nothing", { hiMidAt (1.0f) }, hitAt (1.062), 1.0f },
        // (4.75 - 2.5) / (7 - 2.5) = 0.5.
        { "4.75 dB off", { hiMidAt (1.0f) }, hitAt (1.0, baseLevel - 4.75f), 0.5f },
        { "7 dB off is a full level mismatch", { hiMidAt (1.0f) }, hitAt (1.0, baseLevel + 7.0f), 1.0f },
        // Timing 0.5, level (5.875 - 2.5) / 4.5 = 0.75: the worse counts.
        { "the worse of timing and level", { hiMidAt (1.0f) }, hitAt (1.04, baseLevel + 5.875f), 0.75f },
        // One hit: level 10 dB off (1); the other 20 ms off (0.5): the best hit counts.
        { "the best hit of the bar", { hiMidAt (1.0f, baseLevel - 10.0f), hiMidAt (1.04f) }, hitAt (1.0), 0.5f },
        { "a hit in another lane is not compared", { { 1.0f, 3, baseLevel, 1.0f } }, hitAt (1.0), 1.0f },
        { "an empty bar", {}, hitAt (1.0), 1.0f },
        // 3.99 and 0.01 are 0.02 quarter apart around the line.
        { "across the bar line", { hiMidAt (3.99f) }, hitAt (0.01), 0.0f },
        { "an early hit against one on the line", { hiMidAt (0.0f) }, hitAt (-0.02), 0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // One remembered bar with memoryBars 1 is enough for a score, so each row compares the
        // query with bar 99 alone.
        const auto memory = memoryOf ({ bar (99, row.remembered) });
        // Positions such as 1.02 carry float rounding of about 1e-7 quarter = 5e-5 ms.
        EXPECT_NEAR (SurpriseScorer::score (row.query, memory, 1, SurpriseWindows {}), row.score, 1e-4);
    }
}

TEST (SurpriseScorer, ToleranceScalesTheWindows)
{
    struct Row
    {
        const char* name;
        float tolerancePercent;
        double position;
        float levelOffsetDb;
        float score;
    };
    const Row rows[] = {
        // Halved: 5..15 ms, 1.25..3.5 dB. 10 ms: (10 - 5) / 10 = 0.5.
        { "tolerance 0, 10 ms", 0.0f, 1.02, 0.0f, 0.5f },
        // 2.375 dB: (2.375 - 1.25) / 2.25 = 0.5.
        { "tolerance 0, 2.375 dB", 0.0f, 1.0, 2.375f, 0.5f },
        // Doubled: 20..60 ms, 5..14 dB. 31 ms: (31 - 20) / 40 = 0.275.
        { "tolerance 100, 31 ms", 100.0f, 1.062, 0.0f, 0.275f },
        // 9.5 dB: (9.5 - 5) / 9 = 0.5.
        { "tolerance 100, 9.5 dB", 100.0f, 1.0, 9.5f, 0.5f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        AccentMemory accent;
        // Only the third argument, the tolerance percent, varies. The scorer then uses the bar
        // count and windows that the AccentMemory derives from these controls.
        accent.setLiveControls (1.0f, 0.0f, row.tolerancePercent, 0.0f);
        const auto memory = memoryOf ({ bar (99, { hiMidAt (1.0f) }) });
        EXPECT_NEAR (
            SurpriseScorer::score (hitAt (row.position, baseLevel + row.levelOffsetDb), memory, accent.memoryBars, accent.workingWindows),
            row.score, 1e-4);
    }
}

TEST (SurpriseScorer, TooFewBarsGiveMinusOne)
{
    // Every copy carries bar number 0; the rows show that each copy still counts as a bar.
    const auto matching = bar (0, { hiMidAt (1.0f) });
    // The same hit in a 3-quarter bar, usable only by a query whose barLength is 3.
    const auto threeFour = bar (0, { hiMidAt (1.0f) }, 3.0f);
    struct Row
    {
        const char* name;
        std::vector<GrooveMemory::Bar> bars;
        int memoryBars;
        SurpriseScorer::Query query;
        float score;
    };
    const Row rows[] = {
        { "empty memory", {}, 1, hitAt (1.0), -1.0f },
        { "3 of 4 bars", { matching, matching, matching }, 4, hitAt (1.0), -1.0f },
        { "4 of 4 bars", { matching, matching, matching, matching }, 4, hitAt (1.0), 0.0f },
        { "8 bars need only 4", { matching, matching, matching, matching }, 8, hitAt (1.0), 0.0f },
        { "memoryBars 0 counts as 1", { matching }, 0, hitAt (1.0), 0.0f },
        { "2 bars of 2", { matching, matching }, 2, hitAt (1.0), 0.0f },
        // The two newest are 3/4: skipped, but they use up two of the four places.
        { "bars of another length use up places", { matching, matching, threeFour, threeFour }, 4, hitAt (1.0), -1.0f },
        { "a 3/4 hit against 4/4 bars", { matching, matching, matching, matching }, 4, hitAt (1.0, baseLevel, 100, 3.0), -1.0f },
        { "4 bars of 3/4", { threeFour, threeFour, threeFour, threeFour }, 4, hitAt (1.0, baseLevel, 100, 3.0), 0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Exact equality holds because the expected values are -1 and 0, which no rounding
        // touches.
        EXPECT_EQ (SurpriseScorer::score (row.query, memoryOf (row.bars), row.memoryBars, SurpriseWindows {}), row.score);
    }
}

TEST (SurpriseScorer, MediansOfAllBarsAndOfTheHitsParity)
{
    // Each helper makes one bar with the given number. Scored alone against the query at 1.0, they
    // give 0 (a hit in place), 1 (no hit) and 0.5 (a hit 20 ms late).
    const auto has = [] (std::int64_t number) { return bar (number, { hiMidAt (1.0f) }); };
    const auto lacks = [] (std::int64_t number) { return bar (number, {}); };
    const auto halfway = [] (std::int64_t number) { return bar (number, { hiMidAt (1.04f) }); }; // 20 ms: 0.5

    struct Row
    {
        const char* name;
        std::vector<GrooveMemory::Bar> oldestFirst;
        int memoryBars;
        std::int64_t queryBar;
        float score;
    };
    const Row rows[] = {
        // All {0, 0, 1, 1, 1}: median 1. Bars 11 and 13 share the parity of 15: {0, 0} gives 0.
        { "a two-bar pattern is expected", { lacks (10), has (11), lacks (12), has (13), lacks (14) }, 5, 15, 0.0f },
        // Bars -1 and 1 share the parity of 3 although -1 % 2 is -1.
        { "bar numbers across zero keep their parity", { lacks (-2), has (-1), lacks (0), has (1), lacks (2) }, 5, 3, 0.0f },
        // The newest three: 12, 13, 14 give {1, 0, 1}: median 1; only bar 13 shares the parity.
        { "one bar of the same parity is not enough", { lacks (10), has (11), lacks (12), has (13), lacks (14) }, 3, 15, 1.0f },
        // All {0, 0.5, 1, 1}: the lower middle, 0.5; parity bars 10, 12: {1, 1}.
        { "the lower middle of four", { lacks (10), halfway (11), lacks (12), has (13) }, 4, 14, 0.5f },
        // All {0, 0, 0.5, 1, 1, 1, 1, 1}: index 3 is 1. Parity bars 10, 12, 14, 16: {0, 0, 0.5, 1}, the upper
        // middle (index 2) is 0.5.
        { "the upper middle of four same-parity bars",
          { has (10), lacks (11), has (12), lacks (13), halfway (14), lacks (15), lacks (16), lacks (17) },
          8,
          18,
          0.5f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto memory = memoryOf (row.oldestFirst);
        // The query always lands at 1.0 with the base level; only its bar number changes, and that
        // decides which remembered bars share its parity.
        EXPECT_NEAR (SurpriseScorer::score (hitAt (1.0, baseLevel, row.queryBar), memory, row.memoryBars, SurpriseWindows {}), row.score,
                     1e-4);
    }
}

} // namespace
