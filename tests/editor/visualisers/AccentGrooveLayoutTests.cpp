/*
 * Checks the pure layout and rule functions behind the groove view of the accent visualiser, with
 * no painting involved. Each test builds an accent::VisualSnapshot or a plot rectangle, calls one
 * accent_groove function and compares the result with numbers worked by hand. Table-driven tests
 * run each Row under SCOPED_TRACE so a failure names its case. snapshotWithBars is the shared
 * starting point: it sets how many bars the groove holds and the length of the newest one, and
 * leaves every other snapshot field at its default.
 */
#include "editor/visualisers/AccentGrooveLayout.h"
#include "editor/visualisers/VisualiserCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace varncomp::accent_groove
{
namespace
{
// Quiet NaN passed as a clock bar length, to show what barLengthFor falls back to when the length
// is not a number.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Sets groove.count to count and gives bars[0] newestLength quarters; the bar-length rows below
// expect bars[0] to be read as the newest bar.
accent::VisualSnapshot snapshotWithBars (int count, float newestLength = 4.0f)
{
    accent::VisualSnapshot snapshot;
    snapshot.groove.count = count;
    snapshot.groove.bars[0].lengthQuarters = newestLength;
    return snapshot;
}

TEST (AccentGrooveLayout, LanesStackFromLowAtTheBottomToHighAtTheTop)
{
    const auto layout = layoutFor ({ 0.0f, 0.0f, 500.0f, 200.0f });
    // Inner (10, 6, 480, 188); title 16, footer 14, names 48 wide.
    // Plot at (10 + 48 + 5, 6 + 16 + 2), 480 - 58 wide, 188 - 16 - 14 - 4 high.
    EXPECT_TRUE (test::rectNear (layout.plot, { 63.0f, 24.0f, 422.0f, 154.0f }));
    // The footer spans the whole inner width along its bottom edge: 6 + 188 - 14 = 180.
    EXPECT_TRUE (test::rectNear (layout.footerRow, { 10.0f, 180.0f, 480.0f, 14.0f }));
    // 154 px of plot split into four lanes gives 38.5 px each.
    EXPECT_FLOAT_EQ (layout.laneHeight, 38.5f);
    // Lane k's centre at 24 + (3 - k + 0.5) x 38.5.
    EXPECT_FLOAT_EQ (layout.laneCentreY (0), 158.75f);
    // Lane 3 centre: 24 + 0.5 x 38.5 = 43.25, the top lane.
    EXPECT_FLOAT_EQ (layout.laneCentreY (3), 43.25f);
    // A lane's floor is the bottom of its band: 24 + (3 - 1 + 1) x 38.5 = 139.5.
    EXPECT_FLOAT_EQ (layout.laneFloorY (1), 139.5f); // the line between LOW and LO-MID
    // The box fills the 48 px name column and is 14 px high, centred on lane 2's centre 24 + 1.5 x
    // 38.5 = 81.75.
    EXPECT_TRUE (test::rectNear (layout.laneNameBox (2), { 10.0f, 81.75f - 7.0f, 48.0f, 14.0f }));
}

TEST (AccentGrooveLayout, BarGridHasSixteenthLinesAndNumbersForBeatsInsideTheBar)
{
    const juce::Rectangle<float> plot { 63.0f, 24.0f, 422.0f, 154.0f };
    struct Row
    {
        const char* name;
        double barLength;
        std::vector<double> lineQuarters;
        std::vector<int> numbers;
    };
    const Row rows[] = {
        { "3/4: 13 lines, beats 1 to 3", 3.0, { 0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2, 2.25, 2.5, 2.75, 3 }, { 1, 2, 3 } },
        { "7/16: lines to 1.75, beats 1 and 2", 1.75, { 0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75 }, { 1, 2 } },
        { "shortest bar", 0.25, { 0, 0.25 }, { 1 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Lines fall every sixteenth (0.25 quarters) from 0 to the bar length inclusive, so a
        // 3-quarter bar gets 3 / 0.25 + 1 = 13.
        const auto grid = gridFor (row.barLength, plot);
        ASSERT_EQ (grid.count, row.lineQuarters.size());
        std::vector<int> numbers;
        for (std::size_t i = 0; i < grid.count; ++i)
        {
            // x is linear across the plot: 1.5 quarters in a 3-quarter bar lands at 63 + 0.5 x 422
            // = 274.
            EXPECT_NEAR (grid.lines[i].x, 63.0 + row.lineQuarters[i] / row.barLength * 422.0, 1e-3);
            // Only lines on a whole quarter count as beat lines.
            EXPECT_EQ (grid.lines[i].beat, std::fmod (row.lineQuarters[i], 1.0) == 0.0);
            // Collecting only the numbers that are present shows they count from 1 at the bar
            // start, and that the beat line on the closing bar edge gets none: 3/4 has four beat
            // lines but numbers 1 to 3.
            if (grid.lines[i].beatNumber.has_value())
                numbers.push_back (*grid.lines[i].beatNumber);
        }
        EXPECT_EQ (numbers, row.numbers);
    }
}

TEST (AccentGrooveLayout, BarGridStopsAtSixtyFourQuarters)
{
    // A corrupt bar length must not turn one paint into millions of lines:
    // 4 x 64 + 1 lines at most, twice the longest bar the clock locks to.
    const juce::Rectangle<float> plot { 0.0f, 0.0f, 400.0f, 100.0f };
    // 1e12 quarters would ask for 4e12 + 1 lines; the count stops at maxGridLines, the 4 x 64 + 1
    // = 257 above.
    EXPECT_EQ (gridFor (1e12, plot).count, maxGridLines);
    // 32 x 4 + 1 = 129 lines is under the cap.
    EXPECT_EQ (gridFor (32.0, plot).count, 129u); // 16/2: every line drawn
}

TEST (AccentGrooveLayout, BarLengthComesFromTheClockThenTheNewestBar)
{
    struct Row
    {
        const char* name;
        bool clockValid;
        double clockLength;
        int bars;
        float newestLength;
        double expected;
    };
    // Fallback order: a locked clock with a positive length wins; then the newest held bar; with
    // no bars, the clock's length even while unlocked; a length that is not a number gives 4;
    // anything under a sixteenth is raised to 0.25.
    const Row rows[] = {
        { "locked clock", true, 3.0, 2, 1.75f, 3.0 },
        { "locked clock with no length", true, 0.0, 2, 1.75f, 1.75 },
        { "clock lost: newest bar", false, 3.0, 2, 2.0f, 2.0 },
        { "clock lost, no bars: its last length", false, 3.0, 0, 2.0f, 3.0 },
        { "not a number and no bars", false, nan, 0, 2.0f, 4.0 },
        { "too short", false, 0.1, 0, 2.0f, 0.25 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto snapshot = snapshotWithBars (row.bars, row.newestLength);
        snapshot.clockValid = row.clockValid;
        snapshot.barLength = row.clockLength;
        EXPECT_DOUBLE_EQ (barLengthFor (snapshot), row.expected);
    }
}

TEST (AccentGrooveLayout, ShownBarsAreTheSettingCappedByWhatIsHeld)
{
    struct Row
    {
        const char* name;
        int memoryBars;
        int held;
        int shown;
    };
    // The shown count is min(memoryBars, held), except that a setting of 0 still shows one bar
    // while any are held. With nothing held it stays 0.
    const Row rows[] = {
        { "eight of eight", 8, 8, 8 },      { "setting below held", 4, 8, 4 }, { "held below setting", 8, 3, 3 },
        { "setting 0 shows one", 0, 3, 1 }, { "nothing held", 8, 0, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto snapshot = snapshotWithBars (row.held);
        snapshot.memoryBars = row.memoryBars;
        EXPECT_EQ (shownBarsOf (snapshot), row.shown);
    }
}

TEST (AccentGrooveLayout, RememberedBarsFanOutByAtMostThreePixels)
{
    // Lanes 100 px high: 0.55 x 100 / 8 = 6.9, capped at 3; bar b at (b - 3.5) x 3.
    for (int b = 0; b < 8; ++b)
        EXPECT_FLOAT_EQ (fanOffset (b, 8, 100.0f), (static_cast<float> (b) - 3.5f) * 3.0f);
    // Lanes 38.5 px high: 0.55 x 38.5 / 8 = 2.646875 per bar.
    EXPECT_FLOAT_EQ (fanOffset (7, 8, 38.5f) - fanOffset (6, 8, 38.5f), 2.646875f);
    // A single remembered bar sits on the lane centre: b - (count - 1) / 2 = 0.
    EXPECT_FLOAT_EQ (fanOffset (0, 1, 100.0f), 0.0f);
}

TEST (AccentGrooveLayout, PositionsAcrossTheBarAreClamped)
{
    // The fraction is position / length: 1 of 4 quarters is 0.25.
    EXPECT_FLOAT_EQ (barFraction (1.0, 4.0), 0.25f);
    EXPECT_FLOAT_EQ (barFraction (-0.2, 4.0), 0.0f); // an early hit sits on the bar line
    EXPECT_FLOAT_EQ (barFraction (5.0, 4.0), 1.0f);
    EXPECT_FLOAT_EQ (barFraction (0.1, 0.0), 0.4f); // lengths below a sixteenth count as one
    // A position that is not a number counts as the bar start.
    EXPECT_FLOAT_EQ (barFraction (nan, 4.0), 0.0f);
}

TEST (AccentGrooveLayout, MarkersOfThisBarAndThoseOfThePreviousBarStillAheadAreDrawn)
{
    accent::VisualSnapshot snapshot;
    snapshot.barIndex = 5;
    snapshot.positionInBar = 2.0;
    // Builds a marker with only bar, position and lane set, the fields these rows vary.
    const auto marker = [] (std::int64_t bar, float position, std::int32_t lane)
    {
        accent::VisualMarker m;
        m.barNumber = bar;
        m.position = position;
        m.lane = lane;
        return m;
    };
    struct Row
    {
        const char* name;
        accent::VisualMarker marker;
        std::optional<float> emphasis;
    };
    // This bar's markers get emphasis 1. Previous-bar markers get 0.45 only when they lie strictly
    // past the playhead at 2.0, so one sitting exactly at 2.0 is left out. Older bars, the next
    // bar and lanes outside 0 to 3 get nothing.
    const Row rows[] = {
        { "this bar", marker (5, 0.5f, 0), 1.0f },
        { "previous bar ahead of the playhead", marker (4, 3.0f, 1), 0.45f },
        { "previous bar at the playhead", marker (4, 2.0f, 1), std::nullopt },
        { "previous bar behind the playhead", marker (4, 1.0f, 1), std::nullopt },
        { "two bars back", marker (3, 3.0f, 1), std::nullopt },
        { "next bar", marker (6, 0.0f, 1), std::nullopt },
        { "lane 4", marker (5, 0.5f, 4), std::nullopt },
        { "lane -1", marker (5, 0.5f, -1), std::nullopt },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (markerEmphasis (row.marker, snapshot), row.emphasis);
    }
}

TEST (AccentGrooveLayout, TitleCountsTheComparedBarsAndNamesTheBarWhileLocked)
{
    auto snapshot = snapshotWithBars (2);
    snapshot.memoryBars = 4;
    snapshot.barIndex = 6;
    snapshot.clockValid = true;
    // The bar is named as barIndex + 1, so index 6 reads BAR 7; the count is groove.count over
    // memoryBars.
    EXPECT_EQ (titleFor (snapshot), "GROOVE  |  2 / 4 BARS  |  BAR 7");
    snapshot.clockValid = false;
    // Without a clock lock the bar name is left off and only the count remains.
    EXPECT_EQ (titleFor (snapshot), "GROOVE  |  2 / 4 BARS");
}

} // namespace
} // namespace varncomp::accent_groove
