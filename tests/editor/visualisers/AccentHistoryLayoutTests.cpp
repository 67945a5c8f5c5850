/*
 * Checks the pure geometry and data reduction behind the accent history view, with no painting
 * involved. A sample rate and the end of the history give a six-second time window. The window and
 * the history points give screen columns, and markers give ticks with optional number labels. All
 * of these are placed inside the legend row, status box, plot and lanes that layoutFor cuts from
 * the view. Most tests use a 600 x 240 view, with the expected numbers worked by hand in the
 * comment beside each check.
 */
#include "editor/visualisers/AccentHistoryLayout.h"
#include "editor/visualisers/AccentMemoryVisualiser.h"
#include "editor/visualisers/AccentVisualiserPalette.h"
#include "editor/visualisers/VisualiserCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace varncomp::accent_history
{
namespace
{
// Quiet NaN used as a sample rate, to show the window's fallback rate.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST (AccentHistoryLayout, PlotLeavesRoomForTheLegendAndBothScales)
{
    const auto layout = layoutFor ({ 0.0f, 0.0f, 600.0f, 240.0f });
    // W = 600 - 28 = 572, H = 240 - 18 = 222, legend row 16 high at (14, 9).
    EXPECT_EQ (layout.legendRow, juce::Rectangle<float> (14.0f, 9.0f, 572.0f, 16.0f));
    // pw = (572 - 28) - 28 = 516, ph = (222 - 16 - 3) - 16 = 187, at (42, 12 + 16).
    EXPECT_EQ (layout.plot, juce::Rectangle<float> (42.0f, 28.0f, 516.0f, 187.0f));
    // 0.6 x 187 = 112.2 for levels.
    EXPECT_FLOAT_EQ (layout.levelLane.getHeight(), 112.2f);
    // The reduction lane starts where the level lane ends, 28 + 112.2 = 140.2, which leaves it 187
    // - 112.2 = 74.8 high.
    EXPECT_FLOAT_EQ (layout.reductionLane.getY(), 140.2f);
    // The six legend widths 72 + 79 + 72 + 86 + 59 + 66 = 434 from x 14: the status takes 448..586.
    EXPECT_FLOAT_EQ (layout.status.getX(), 448.0f);
    // The status reaches the legend row's right edge, 14 + 572 = 586.
    EXPECT_FLOAT_EQ (layout.status.getRight(), 586.0f);
    // First entry: swatch (14 + 1, 0 + 14, 11 - 2, 16 - 10), label from 14 + 11 + 3 over 72 - 14.
    EXPECT_EQ (layout.legend[0].swatch, juce::Rectangle<float> (15.0f, 14.0f, 9.0f, 6.0f));
    EXPECT_EQ (layout.legend[0].label, juce::Rectangle<float> (28.0f, 9.0f, 58.0f, 16.0f));
}

TEST (AccentHistoryLayout, NarrowRowsCutTheLegendShort)
{
    // W = 180 - 28 = 152: 72 and 79 fit and leave 1 px for the third entry.
    const auto layout = layoutFor ({ 0.0f, 0.0f, 180.0f, 70.0f });
    // 152 - 72 - 79 = 1 px is left for the third entry, which is too little for a swatch, so its
    // width comes out 0.
    EXPECT_FLOAT_EQ (layout.legend[2].swatch.getWidth(), 0.0f);
    // Entries past the cut get no room at all, and neither does the status.
    EXPECT_FLOAT_EQ (layout.legend[3].label.getWidth(), 0.0f);
    EXPECT_FLOAT_EQ (layout.status.getWidth(), 0.0f);
    // pw = (152 - 28) - 28 = 96, ph = (52 - 16 - 3) - 16 = 17.
    EXPECT_EQ (layout.plot, juce::Rectangle<float> (42.0f, 28.0f, 96.0f, 17.0f));
}

TEST (AccentHistoryLayout, GridLinesSitOnWholePixels)
{
    const auto grid = gridFor (layoutFor ({ 0.0f, 0.0f, 600.0f, 240.0f }));
    // Level lane 28 + k x 112.2 / 4; reduction lane 140.2 + k x 74.8 / 2; seconds 42 + k x 516 / 6.
    EXPECT_EQ (grid.levelRows, (std::array<float, 5> { 28.0f, 56.0f, 84.0f, 112.0f, 140.0f }));
    // 140.2 + k x 37.4 gives 140.2, 177.6 and 215.0, which round to 140, 178 and 215.
    EXPECT_EQ (grid.reductionRows, (std::array<float, 3> { 140.0f, 178.0f, 215.0f }));
    // 516 / 6 = 86 is already whole, so these columns fall on exact pixels.
    EXPECT_EQ (grid.secondColumns, (std::array<float, 7> { 42.0f, 128.0f, 214.0f, 300.0f, 386.0f, 472.0f, 558.0f }));
}

TEST (AccentHistoryLayout, TimeWindowIsTheLastSixSecondsInSignedSamples)
{
    struct Row
    {
        const char* name;
        double rate;
        std::int64_t lastEnd;
        std::int64_t start;
        std::int64_t length;
    };
    // In every row the window ends at lastEnd and start = end - length, which may go negative. A
    // rate that is zero or not a number falls back to 6 x 44100 = 264600 samples.
    const Row rows[] = {
        // 6 x 48000 = 288000 samples; 2 s = 96000, so the window starts 192000 before zero.
        { "2 s after a reset", 48000.0, 96000, -192000, 288000 },
        { "10 s after a reset", 48000.0, 480000, 192000, 288000 },
        { "rate not a number", nan, 480000, 480000 - 264600, 264600 },
        { "rate zero", 0.0, 480000, 480000 - 264600, 264600 },
        { "no history yet", 48000.0, 0, -288000, 288000 },
        // Six seconds of an absurd rate would not fit the sample axis: capped at 2^61 samples.
        { "rate beyond the sample axis", 1e300, 0, -(std::int64_t { 1 } << 61), std::int64_t { 1 } << 61 },
        // 6 x 44100.5 = 264603 exactly.
        { "fractional rate", 44100.5, 264603, 0, 264603 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto window = timeWindowFor (row.rate, row.lastEnd);
        EXPECT_EQ (window.start, row.start);
        EXPECT_EQ (window.end, row.lastEnd);
        EXPECT_EQ (window.length, row.length);
    }
}

TEST (AccentHistoryLayout, ColumnsSpreadThePointsInsideTheWindowByCount)
{
    // Window 192000..480000. Two points end before it; ten lie inside.
    const auto window = timeWindowFor (48000.0, 480000);
    // The first two points are moved before the window start of 192000; 191999 tests the edge one
    // sample short.
    auto points = test::steadyHistory (12, 480000);
    points[0].endSample = 100000;
    points[1].endSample = 191999;
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].accentInDb = -50.0f + static_cast<float> (i); // the newest in a column is its loudest

    // c = max(min(10, 4), 1) = 4; j x 4 / 10 for j = 0..9 gives 0 0 0 1 1 2 2 2 3 3.
    const auto columns = columnsFor (points, window, 4.0f);
    ASSERT_EQ (columns.count, 4u);
    const std::array<std::size_t, 4> lastPointOf { 4, 6, 9, 11 }; // index in `points` (j + 2)
    for (std::size_t c = 0; c < 4; ++c)
    {
        SCOPED_TRACE (c);
        // Because inputs rise with the index, the column maximum is its last point, and endSample
        // follows that same newest point.
        EXPECT_TRUE (columns.columns[c].valid);
        EXPECT_FLOAT_EQ (columns.columns[c].inputDb, points[lastPointOf[c]].accentInDb);
        EXPECT_EQ (columns.columns[c].endSample, static_cast<std::int64_t> (points[lastPointOf[c]].endSample));
    }
}

TEST (AccentHistoryLayout, ColumnsKeepMaximaWithBadValuesCountedAsSilenceAndNoReduction)
{
    const auto window = timeWindowFor (48000.0, 480000);
    AccentHistoryPoint loud;
    loud.accentInDb = -20.0f;
    loud.accentOutDb = -18.0f;
    loud.styleReductionDb = 4.0f;
    loud.appliedReductionDb = 5.0f;
    AccentHistoryPoint bad;
    bad.accentInDb = std::numeric_limits<float>::quiet_NaN();
    bad.accentOutDb = std::numeric_limits<float>::infinity();
    bad.styleReductionDb = -3.0f;
    bad.appliedReductionDb = std::numeric_limits<float>::quiet_NaN();

    // Every point starts with the bad values; point 1 then takes the loud values, with an end
    // sample 400 past point 0's.
    auto points = test::steadyHistory (4, 480000, bad);
    points[1] = loud;
    points[1].endSample = points[0].endSample + 400;
    // Two columns: points 0, 1 in the first, 2, 3 in the second.
    const auto columns = columnsFor (points, window, 2.0f);
    ASSERT_EQ (columns.count, 2u);
    // The loud point wins the first column: a NaN input and an infinite output do not beat -20 and
    // -18.
    EXPECT_FLOAT_EQ (columns.columns[0].inputDb, -20.0f);
    EXPECT_FLOAT_EQ (columns.columns[0].outputDb, -18.0f);
    EXPECT_FLOAT_EQ (columns.columns[0].styleReductionDb, 4.0f);
    EXPECT_FLOAT_EQ (columns.columns[0].appliedReductionDb, 5.0f);
    // A column made only of bad points reads as silence: NaN and infinite levels become -100 dB,
    // and NaN or negative reductions become 0.
    EXPECT_FLOAT_EQ (columns.columns[1].inputDb, -100.0f);
    EXPECT_FLOAT_EQ (columns.columns[1].outputDb, -100.0f);
    EXPECT_FLOAT_EQ (columns.columns[1].styleReductionDb, 0.0f);
    EXPECT_FLOAT_EQ (columns.columns[1].appliedReductionDb, 0.0f);
}

TEST (AccentHistoryLayout, ColumnsAreOnePerPixelAtMost)
{
    const auto window = timeWindowFor (48000.0, 288000);
    const auto points = test::steadyHistory (720, 288000);
    // 720 points over 516 px are capped at one column per pixel.
    EXPECT_EQ (columnsFor (points, window, 516.0f).count, 516u);
    // With 900 px there are fewer points than pixels, so each point gets its own column.
    EXPECT_EQ (columnsFor (points, window, 900.0f).count, 720u);
    // An empty history still yields one column, marked invalid.
    EXPECT_EQ (columnsFor ({}, window, 516.0f).count, 1u);
    EXPECT_FALSE (columnsFor ({}, window, 516.0f).columns[0].valid);
}

TEST (AccentHistoryLayout, TicksArePlacedByOutputSampleOnTheWindowsAxis)
{
    const juce::Rectangle<float> plot { 42.0f, 28.0f, 516.0f, 187.0f };
    const auto window = timeWindowFor (48000.0, 96000); // -192000..96000
    const auto marker = [] (std::int64_t sample, float score, float amount)
    {
        accent::VisualMarker m;
        m.outputSample = sample;
        m.score = score;
        m.amount = amount;
        return m;
    };
    struct Row
    {
        const char* name;
        accent::VisualMarker marker;
        float surprise;
        bool shown;
        float x;
        float bottom;
        float thickness;
        juce::Colour colour;
        std::optional<int> label;
    };
    // Ticks hang from the plot top. Bottom = 28 + 5 + 16 x amount, but an unscored hit (score
    // below 0) stops at 33 whatever its amount. Thickness is 2 at amounts 0.8 and 1, and 1 at 0.3
    // and when unscored. Alpha is 0.5 + 0.5 x amount, giving 0.9 at 0.8. The label is the amount
    // as a percent, and 0.3 gets none.
    const Row rows[] = {
        // x = 42 + (0 + 192000) / 288000 x 516 = 386; bottom 28 + 5 + 16 x 0.8.
        { "strong treatment at sample 0", marker (0, 0.9f, 0.8f), 0.5f, true, 386.0f, 45.8f, 2.0f,
          AccentMemoryVisualiser::treatmentColour (0.8f, false).withAlpha (0.9f), 80 },
        { "window start, negative surprise", marker (-192000, 0.9f, 1.0f), -0.5f, true, 42.0f, 49.0f, 2.0f, accent_palette::controlled,
          100 },
        { "newest sample, weak treatment", marker (96000, 0.9f, 0.3f), 0.5f, true, 558.0f, 37.8f, 1.0f,
          AccentMemoryVisualiser::treatmentColour (0.3f, false).withAlpha (0.65f), std::nullopt },
        { "unscored", marker (0, -1.0f, 1.0f), 0.5f, true, 386.0f, 33.0f, 1.0f, accent_palette::neutral.withAlpha (0.45f), std::nullopt },
        { "just before the window", marker (-192001, 0.9f, 1.0f), 0.5f, false },
        { "just after the window", marker (96001, 0.9f, 1.0f), 0.5f, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto tick = tickFor (row.marker, window, plot, row.surprise);
        ASSERT_EQ (tick.has_value(), row.shown);
        if (! row.shown)
            continue;
        EXPECT_NEAR (tick->x, row.x, 1e-3);
        EXPECT_FLOAT_EQ (tick->top, 28.0f);
        EXPECT_NEAR (tick->bottom, row.bottom, 1e-4);
        EXPECT_FLOAT_EQ (tick->thickness, row.thickness);
        // Colours match within one 8-bit step per channel; on failure the actual colour is
        // printed.
        EXPECT_TRUE (test::channelsNear (tick->colour, row.colour, 1)) << tick->colour.toDisplayString (true);
        EXPECT_EQ (tick->label, row.label);
    }
}

TEST (AccentHistoryLayout, TickNumbersKeepTwentyFourPixelsApart)
{
    // A label must be at least 24 px past the last admitted one: after 100, 123.9 is 23.9 px away
    // and refused, while 124 is exactly 24 and admitted.
    TickLabelSpacing spacing;
    EXPECT_TRUE (spacing.admits (100.0f));
    EXPECT_FALSE (spacing.admits (123.9f));
    EXPECT_TRUE (spacing.admits (124.0f));
    EXPECT_FALSE (spacing.admits (130.0f)); // measured from 124, the last labelled, not from 123.9
}

TEST (AccentHistoryLayout, StatusNamesDroppedMarkersOnlyWhenThereAreAny)
{
    // A non-zero count names the drops in the expressive colour; zero shows the standing legend
    // hint in muted colour.
    const auto dropped = statusFor (3);
    EXPECT_EQ (dropped.text, "MARKERS DROPPED 3");
    EXPECT_EQ (dropped.colour, accent_palette::expressive);
    const auto plain = statusFor (0);
    EXPECT_EQ (plain.text, "LAST 6 s  |  TICKS: HIT TREATMENT");
    EXPECT_EQ (plain.colour, accent_palette::muted);
}

} // namespace
} // namespace varncomp::accent_history
