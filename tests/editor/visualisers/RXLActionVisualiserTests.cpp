/*
 * Tests the action display's helpers and its painting. summarise reduces history points to the
 * newest and peak boost and cut, plus a dB scale. actionY maps a signed dB value into a plot area.
 * columnsFor bins up to 720 points into pixel columns, and pathThroughColumns joins the valid
 * columns into a path. The paint tests draw on a black test canvas and probe single pixels, so
 * they rely on the scale and column mapping that the earlier tests pin down.
 */
#include "editor/visualisers/ColumnPath.h"
#include "editor/visualisers/RXLActionVisualiser.h"
#include "editor/visualisers/VisualiserCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace varncomp
{
namespace
{
// Quiet NaN is fed in to check that not-a-number inputs fall back to zero, to the centre or to the
// default scale.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Only the boost (upDb) and cut (downDb) are set; every other field of the point keeps its
// default.
AccentHistoryPoint action (float up, float down)
{
    AccentHistoryPoint p;
    p.upDb = up;
    p.downDb = down;
    return p;
}

TEST (RXLActionVisualiser, SummaryTakesTheNewestValuesAndTheScaleOfTheLargerPeak)
{
    struct Row
    {
        const char* name;
        std::vector<AccentHistoryPoint> points;
        ActionSummary expected;
    };
    // The expected fields are, in order, latest up, latest down, peak up, peak down and scale. The
    // scale steps 6, 12, 24 as the larger peak passes each one: 7 gives 12, exactly 12 stays 12,
    // and 12.1 gives 24.
    const Row rows[] = {
        { "no points", {}, { 0.0f, 0.0f, 0.0f, 0.0f, 6.0f } },
        { "peak 7 needs 12", { action (7.0f, 1.0f), action (2.0f, 3.0f) }, { 2.0f, 3.0f, 7.0f, 3.0f, 12.0f } },
        { "12 exactly keeps 12", { action (1.0f, 12.0f) }, { 1.0f, 12.0f, 1.0f, 12.0f, 12.0f } },
        { "12.1 needs 24", { action (12.1f, 0.0f), action (0.0f, 0.0f) }, { 0.0f, 0.0f, 12.1f, 0.0f, 24.0f } },
        { "negative and not-a-number count as 0", { action (-3.0f, nan) }, { 0.0f, 0.0f, 0.0f, 0.0f, 6.0f } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto summary = RXLActionVisualiser::summarise (row.points);
        EXPECT_FLOAT_EQ (summary.latestUpDb, row.expected.latestUpDb);
        EXPECT_FLOAT_EQ (summary.latestDownDb, row.expected.latestDownDb);
        EXPECT_FLOAT_EQ (summary.peakUpDb, row.expected.peakUpDb);
        EXPECT_FLOAT_EQ (summary.peakDownDb, row.expected.peakDownDb);
        EXPECT_FLOAT_EQ (summary.scaleDb, row.expected.scaleDb);
    }
}

TEST (RXLActionVisualiser, ActionsMapOntoASymmetricScaleAroundTheCentre)
{
    const juce::Rectangle<float> area { 0.0f, 0.0f, 100.0f, 200.0f }; // centre 100, half height 100
    struct Row
    {
        const char* name;
        float value;
        float scale;
        float y;
    };
    // With a half height of 100, y = 100 - value / scale x 100, clamped to the area. For example,
    // 3 over 6 gives 50 and -3 gives 150, and a NaN or zero scale is taken as 6.
    const Row rows[] = {
        { "+scale at the top", 6.0f, 6.0f, 0.0f },           { "-scale at the bottom", -6.0f, 6.0f, 200.0f },
        { "twice the scale clamped", 12.0f, 6.0f, 0.0f },    { "minus twice clamped", -12.0f, 6.0f, 200.0f },
        { "not a number at the centre", nan, 6.0f, 100.0f }, { "half the scale", 3.0f, 6.0f, 50.0f },
        { "bad scale means 6", 3.0f, nan, 50.0f },           { "zero scale means 6", -3.0f, 0.0f, 150.0f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_FLOAT_EQ (RXLActionVisualiser::actionY (area, row.value, row.scale), row.y);
    }
}

TEST (RXLActionVisualiser, SixSecondsSpanTheWidthWithTwoOrThreePointsPerColumn)
{
    // Point j carries up = j and down = 720 - j: a column's maxima give its
    // newest and its oldest point.
    std::vector<AccentHistoryPoint> points;
    // 720 points at 120 per second is six seconds of history, enough to fill every column.
    for (int j = 0; j < 720; ++j)
        points.push_back (action (static_cast<float> (j), static_cast<float> (720 - j)));

    // 720 points over 300 columns is 2.4 per column, and each column's up and down are the maxima
    // of the points it holds.
    const auto columns = RXLActionVisualiser::columnsFor (points, 300.0f);
    ASSERT_EQ (columns.count, 300u);
    for (int i = 0; i < 300; ++i)
    {
        SCOPED_TRACE (i);
        // Column of j = floor(300 j / 720) = floor(5 j / 12): column i holds
        // j = ceil(12 i / 5) .. floor((12 i + 11) / 5).
        const int first = (12 * i + 4) / 5;
        const int last = (12 * i + 11) / 5;
        const auto& column = columns.columns[static_cast<std::size_t> (i)];
        ASSERT_TRUE (column.valid);
        EXPECT_FLOAT_EQ (column.upDb, static_cast<float> (last));
        EXPECT_FLOAT_EQ (column.downDb, static_cast<float> (720 - first));
        EXPECT_GE (last - first + 1, 2);
        EXPECT_LE (last - first + 1, 3);
    }
}

TEST (RXLActionVisualiser, FewerPointsAreRightAligned)
{
    // 100 points are placed as if at slots 620..719 of the 720-point window, so only the newest
    // columns are filled.
    const std::vector<AccentHistoryPoint> points (100, action (1.0f, 1.0f));
    const auto columns = RXLActionVisualiser::columnsFor (points, 300.0f);
    // (620 + j) x 300 / 720: j = 0 gives 258, j = 99 gives 299.
    for (std::size_t i = 0; i < 300; ++i)
        EXPECT_EQ (columns.columns[i].valid, i >= 258) << "column " << i;
}

TEST (RXLActionVisualiser, ColumnCountIsTheWidthWithinOneTo720)
{
    // The width is truncated, so 300.9 gives 300. 0 and NaN give 1, and 2000 is capped at 720.
    const std::vector<AccentHistoryPoint> points (720);
    EXPECT_EQ (RXLActionVisualiser::columnsFor (points, 0.0f).count, 1u);
    EXPECT_EQ (RXLActionVisualiser::columnsFor (points, 300.9f).count, 300u);
    EXPECT_EQ (RXLActionVisualiser::columnsFor (points, 2000.0f).count, 720u);
    EXPECT_EQ (RXLActionVisualiser::columnsFor (points, nan).count, 1u);
}

TEST (RXLActionVisualiser, AnEmptyColumnBreaksTheLine)
{
    // Each startNewSubPath element begins one separate run of the line.
    const auto subPathsOf = [] (const juce::Path& path)
    {
        int count = 0;
        for (juce::Path::Iterator it (path); it.next();)
            count += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
        return count;
    };
    // The valid runs are {0,1}, {3,4} and {7}. The two adjacent invalid columns make one break,
    // not two.
    const std::vector<bool> valid { true, true, false, true, true, false, false, true };
    const auto path = pathThroughColumns (valid.size(),
                                          [&] (std::size_t i) -> std::optional<juce::Point<float>>
                                          {
                                              if (! valid[i])
                                                  return std::nullopt;
                                              return juce::Point<float> { static_cast<float> (i), 0.0f };
                                          });
    EXPECT_EQ (subPathsOf (path), 3);
}

// These are the colours the pixel probes expect for the up and down lines.
const juce::Colour upColour { 0xff4aa8ff };
const juce::Colour downColour { 0xffd95663 };

// A 300 x 160 plot at (20, 20) on a black canvas, with 4 dB of boost and cut
// in every point: scale 6, so the up line sits at 100 - 4 / 6 x 80 = 46.7, the
// down line at 153.3 and the centre line at 100.
juce::Image paintSteadyAction (std::size_t pointCount)
{
    auto image = test::makeCanvas (400, 200);
    juce::Graphics g (image);
    const std::vector<AccentHistoryPoint> points (pointCount, action (4.0f, 4.0f));
    RXLActionVisualiser::paint (g, { 20.0f, 20.0f, 300.0f, 160.0f }, points);
    return image;
}

TEST (RXLActionVisualiser, UpLineLiesAboveTheCentreAndDownLineBelow)
{
    // x 170 is mid-plot, and 46 and 153 are the line heights truncated to whole pixels. y 70 lies
    // between the up line and the centre, so finding the canvas colour there shows that area is
    // not filled.
    const auto image = paintSteadyAction (720);
    EXPECT_TRUE (test::pixelNear (image, 170, 46, upColour));
    EXPECT_TRUE (test::pixelNear (image, 170, 100, juce::Colour (0xffc2c5c4)));
    EXPECT_TRUE (test::pixelNear (image, 170, 153, downColour));
    EXPECT_TRUE (test::pixelNear (image, 170, 70, test::canvasColour)); // no background is drawn
}

TEST (RXLActionVisualiser, ShortHistoryLeavesTheLeftOfThePlotEmpty)
{
    const auto image = paintSteadyAction (100);
    // Columns 258..299, at x = 20 + i x 300 / 299: from 278.9 on.
    EXPECT_TRUE (test::pixelNear (image, 300, 46, upColour));
    // x 150 and x 270 lie left of 278.9, where no column holds a point.
    EXPECT_TRUE (test::pixelNear (image, 150, 46, test::canvasColour));
    EXPECT_TRUE (test::pixelNear (image, 270, 46, test::canvasColour));
}

} // namespace
} // namespace varncomp
