/*
 * Tests the main display's painting helpers against a black 1000 x 600 canvas. It covers the
 * layout rectangles derived from the display area, the meter column and its readout text, the
 * legend chips, the history columns built from accent history points and drawn as a line, and the
 * threshold line, its label and the target curve. Each test paints one helper into a fresh image
 * and probes pixels at positions worked out in its comments, or checks the derived numbers
 * directly.
 */
#include "editor/painting/GraphFrame.h"
#include "editor/painting/HistoryColumns.h"
#include "editor/painting/MainDisplayLayout.h"
#include "editor/painting/MeterPainting.h"
#include "editor/painting/StyleOverlay.h"

#include "editor/support/ImageProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using varncomp::test::pixelNear;

// The main display of a 1000 x 600 window: (20, 145, 1000 - 40, rowTop - 155)
// with the controls row at y 385 (600 - 20 - 195).
const juce::Rectangle<float> defaultDisplay { 20.0f, 145.0f, 960.0f, 230.0f };

// Opaque black, so that any ink a helper leaves shows as a pixel that is no longer black.
juce::Image blackCanvas()
{
    juce::Image image (juce::Image::ARGB, 1000, 600, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    return image;
}

// By default a point has its output at -100 dB and no reduction.
varncomp::AccentHistoryPoint historyPoint (float inputDb, float outputDb = -100.0f, float reductionDb = 0.0f)
{
    varncomp::AccentHistoryPoint p;
    p.inputDb = inputDb;
    p.outputDb = outputDb;
    p.appliedReductionDb = reductionDb;
    return p;
}

// Whether any pixel of column x between the rows differs from black.
bool columnHasInk (const juce::Image& image, int x, int top, int bottom)
{
    // Both rows are included.
    for (int y = top; y <= bottom; ++y)
        if (image.getPixelAt (x, y) != juce::Colours::black)
            return true;
    return false;
}
} // namespace

TEST (MainDisplayLayout, PlacesGraphAndMetersInTheDefaultWindow)
{
    const auto layout = varncomp::mainDisplayLayout (defaultDisplay);
    // Inner: 960 - 36 = 924 wide, 230 - 24 = 206 high at (38, 157).
    EXPECT_EQ (layout.inner, juce::Rectangle<float> (38.0f, 157.0f, 924.0f, 206.0f));
    // Meter column 122 wide at 38 + 924 - 122 = 840; wells from 177 to 157 + 206 - 26 = 337.
    EXPECT_EQ (layout.meterX, 840.0f);
    EXPECT_EQ (layout.meterTop, 177.0f);
    EXPECT_EQ (layout.meterBottom, 337.0f);
    // Plot 924 - 122 - 14 = 788 wide; graph (38 + 34, 157 + 17 + 5, 788 - 68, 206 - 17 - 5 - 20).
    EXPECT_EQ (layout.plot, juce::Rectangle<float> (38.0f, 157.0f, 788.0f, 206.0f));
    EXPECT_EQ (layout.graph, juce::Rectangle<float> (72.0f, 179.0f, 720.0f, 164.0f));
}

TEST (MainDisplayLayout, ShrinksToNothingWithoutNegativeSizes)
{
    // A 1 x 1 area is smaller than the margins; every derived size must stop at zero.
    const auto layout = varncomp::mainDisplayLayout ({ 20.0f, 145.0f, 1.0f, 1.0f });
    EXPECT_EQ (layout.inner.getWidth(), 0.0f);
    EXPECT_EQ (layout.inner.getHeight(), 0.0f);
    EXPECT_EQ (layout.meterWidth, 0.0f);
    EXPECT_EQ (layout.graph.getWidth(), 0.0f);
    EXPECT_EQ (layout.graph.getHeight(), 0.0f);
    // The column count never falls below 1, even for zero width. It is capped at 720, and a
    // fractional width rounds down: 359.9 gives 359.
    EXPECT_EQ (varncomp::historyColumnCount (layout.graph.getWidth()), 1);
    EXPECT_EQ (varncomp::historyColumnCount (1e6f), 720);
    EXPECT_EQ (varncomp::historyColumnCount (359.9f), 359);
}

TEST (MeterReadout, ShowsMinusInfinityAtTheFloorAndSignsAboveZero)
{
    struct Row
    {
        float db;
        const char* text;
    };
    // NaN, infinity, and anything at or below -60 dB read -inf. Readouts have one decimal, so
    // -59.94 shows as -59.9, and positive values carry a plus sign.
    for (const auto& row : { Row { std::numeric_limits<float>::quiet_NaN(), "-inf" }, Row { -60.0f, "-inf" }, Row { -100.0f, "-inf" },
                             Row { -59.94f, "-59.9" }, Row { 0.0f, "0.0" }, Row { 0.3f, "+0.3" }, Row { 12.0f, "+12.0" },
                             Row { std::numeric_limits<float>::infinity(), "-inf" } })
        EXPECT_EQ (varncomp::meterReadoutText (row.db), juce::String (row.text)) << row.db;
}

TEST (MeterPainting, WellsAndBarsFollowTheLevels)
{
    const auto layout = varncomp::mainDisplayLayout (defaultDisplay);
    struct Row
    {
        const char* name;
        float inDb;
        float outDb;
        int probeY;
        juce::Colour inColour;
        juce::Colour outColour;
    };
    // The expected colours of an empty well and of the input and output bars.
    const juce::Colour well { 0xff27343d };
    const juce::Colour inBar { 0xffd7c2aa };
    const juce::Colour outBar { 0xffe57a79 }; // the palette's red brightened by 0.18
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Row> rows {
        { "floor", -100.0f, -100.0f, 250, well, well },
        { "full scale", 0.0f, 0.0f, 250, inBar, outBar },
        { "above full scale fills the well", 6.0f, 6.0f, 180, inBar, outBar },
        { "not a number shows no bar", nan, nan, 330, well, well },
        // -30 dB fills half of the 160 px well: the bar starts at 337 - 80 = 257.
        { "half: just inside the bar", -30.0f, -30.0f, 258, inBar, outBar },
        { "half: just above the bar", -30.0f, -30.0f, 255, well, well },
    };
    for (const auto& row : rows)
    {
        // A fresh canvas for each row, so no bar from an earlier row remains.
        auto image = blackCanvas();
        {
            juce::Graphics g (image);
            varncomp::paintMeterColumn (g, layout, row.inDb, row.outDb);
        }
        // Wells at x 840 + 43 = 883 and 840 + 82 = 922, 20 px wide.
        EXPECT_TRUE (pixelNear (image, 893, row.probeY, row.inColour)) << row.name;
        EXPECT_TRUE (pixelNear (image, 932, row.probeY, row.outColour)) << row.name;
    }
}

TEST (LegendPainting, ChipsNameTheLinesOfTheStyle)
{
    const auto layout = varncomp::mainDisplayLayout (defaultDisplay);
    struct Chip
    {
        int x;
        juce::Colour colour;
    };
    struct Row
    {
        bool rxl;
        std::vector<Chip> chips;
    };
    // Items from x 38: IN 48, OUT 55, then REDUCTION 103 and CURVE 70, or UP 65 and DOWN 75;
    // each chip is 11 x 7 at y 162, one pixel in from its item.
    const std::vector<Row> rows {
        { false,
          { { 44, juce::Colour (0xff849ba7) },
            { 92, juce::Colour (0xffe2eced) },
            { 147, juce::Colour (0xffe57a79) },
            { 250, juce::Colour (0xfff5d1a1) } } },
        { true,
          { { 44, juce::Colour (0xff849ba7) },
            { 92, juce::Colour (0xffe2eced) },
            { 147, juce::Colour (0xff4aa8ff) },
            { 212, juce::Colour (0xffd95663) } } },
    };
    for (const auto& row : rows)
    {
        auto image = blackCanvas();
        {
            juce::Graphics g (image);
            varncomp::paintLegend (g, layout, row.rxl, true);
        }
        for (const auto& chip : row.chips)
            EXPECT_TRUE (pixelNear (image, chip.x, 165, chip.colour)) << (row.rxl ? "RXL " : "") << chip.x;
        // The pixel two rows above a chip's top edge must stay black.
        EXPECT_TRUE (pixelNear (image, 44, 160, juce::Colours::black)) << "the chip is 7 px high from y 162";
    }
    EXPECT_EQ (varncomp::historyLegendStatus (true), "HISTORY: LAST 6 s  /  PEAK");
    EXPECT_EQ (varncomp::historyLegendStatus (false), "HISTORY OPEN IN ANOTHER WINDOW");
}

TEST (HistoryColumns, ARightAlignedPartialRingFillsTheLastColumns)
{
    std::vector<varncomp::AccentHistoryPoint> points (10, historyPoint (-20.0f));
    varncomp::HistoryColumns columns;
    // Ten points spread over 720 columns, a ring that is far from full.
    varncomp::buildHistoryColumns (points, 720.0f, columns);
    // A 720 px graph gives 720 columns, the cap.
    ASSERT_EQ (columns.count, 720);
    // Point i lands in column (720 - 10 + i) x 720 / 720.
    for (int c = 0; c < 720; ++c)
        EXPECT_EQ (columns.columns[static_cast<std::size_t> (c)].valid, c >= 710) << c;

    auto image = blackCanvas();
    {
        juce::Graphics g (image);
        varncomp::drawHistoryLine (g, columns, { 72.0f, 179.0f, 720.0f, 164.0f }, varncomp::HistoryLine::input, juce::Colours::white, 1.3f);
    }
    // Column c sits at x = 72 + c x 720 / 719: column 710 at 782.9.
    EXPECT_FALSE (columnHasInk (image, 700, 179, 343));
    EXPECT_FALSE (columnHasInk (image, 780, 179, 343));
    EXPECT_TRUE (columnHasInk (image, 786, 179, 343));
}

TEST (HistoryColumns, NarrowGraphsMergePointsKeepingTheLargerValues)
{
    // A full ring over 360 columns: column c holds points 2c and 2c + 1.
    std::vector<varncomp::AccentHistoryPoint> points;
    for (int i = 0; i < 720; ++i)
        points.push_back (historyPoint (i % 2 == 0 ? -10.0f : -20.0f, i % 2 == 0 ? -30.0f : -5.0f, i % 2 == 0 ? 1.0f : 3.0f));
    varncomp::HistoryColumns columns;
    varncomp::buildHistoryColumns (points, 360.0f, columns);
    ASSERT_EQ (columns.count, 360);
    // Only the first count entries of the column array are filled.
    for (const auto& column : std::span (columns.columns).first (360))
    {
        ASSERT_TRUE (column.valid);
        EXPECT_EQ (column.point.inputDb, -10.0f);
        EXPECT_EQ (column.point.outputDb, -5.0f);
        EXPECT_EQ (column.point.appliedReductionDb, 3.0f);
    }
}

TEST (HistoryColumns, ALevelAtTheFloorSplitsTheLineAndItsArea)
{
    std::vector<varncomp::AccentHistoryPoint> points (720, historyPoint (-12.0f));
    // A single point at -60 dB, the display's floor.
    points[360] = historyPoint (-60.0f);
    varncomp::HistoryColumns columns;
    varncomp::buildHistoryColumns (points, 720.0f, columns);

    auto image = blackCanvas();
    {
        juce::Graphics g (image);
        varncomp::drawHistoryLine (g, columns, { 72.0f, 179.0f, 720.0f, 164.0f }, varncomp::HistoryLine::input, juce::Colours::white, 1.3f);
    }
    // Column 360 at x = 72 + 360 x 720 / 719 = 432.5: nothing there, neither
    // line nor area; its neighbours two columns away are drawn.
    EXPECT_FALSE (columnHasInk (image, 432, 179, 343));
    EXPECT_TRUE (columnHasInk (image, 429, 179, 343));
    EXPECT_TRUE (columnHasInk (image, 436, 179, 343));
}

TEST (TargetCurve, ThresholdLineAndLabelFollowTheThreshold)
{
    const juce::Rectangle<float> graph { 72.0f, 179.0f, 720.0f, 164.0f };
    // -18 dB: 343 - 164 x 42 / 60 = 228.2.
    EXPECT_NEAR (varncomp::thresholdLineY (graph, -18.0f), 228.2f, 1e-3f);
    EXPECT_EQ (varncomp::thresholdLineY (graph, 0.0f), 179.0f);
    EXPECT_EQ (varncomp::thresholdLineY (graph, -60.0f), 343.0f);
    // The label sits 14 px above the line but never above the graph's top: 343 - 14 = 329, and
    // 228.2 - 14 = 214.2, while 179 - 14 would fall outside, so it stays at 179.
    EXPECT_EQ (varncomp::thresholdLabelTop (graph, 179.0f), 179.0f);
    EXPECT_EQ (varncomp::thresholdLabelTop (graph, 343.0f), 329.0f);
    EXPECT_NEAR (varncomp::thresholdLabelTop (graph, 228.2f), 214.2f, 1e-3f);
    EXPECT_EQ (varncomp::thresholdLabelText (-18.0f), "THRESHOLD -18.0 dB");

    // A ratio below 1 draws a flat slope of 0.
    const auto clean = varncomp::targetCurveParameters (0, -18.0f, 0.5f, 6.0f, 60.0f);
    EXPECT_EQ (clean.slope, 0.0f) << "ratios below 1 draw no compression";
    // Style 9 raises a 6 dB knee to 18 dB; style 0 keeps the 6 dB it is given.
    EXPECT_EQ (varncomp::targetCurveParameters (9, -18.0f, 4.0f, 6.0f, 60.0f).kneeDb, 18.0f);
    EXPECT_EQ (varncomp::targetCurveParameters (0, -18.0f, 4.0f, 6.0f, 60.0f).kneeDb, 6.0f);
    // A 4:1 ratio gives slope 1 - 1 / 4 = 0.75.
    EXPECT_EQ (varncomp::targetCurveParameters (0, -18.0f, 4.0f, 6.0f, 60.0f).slope, 0.75f);
    // The engines run a threshold that is not a number at -18 dB, an infinite one too.
    EXPECT_EQ (varncomp::targetCurveParameters (0, std::numeric_limits<float>::quiet_NaN(), 4.0f, 6.0f, 60.0f).thresholdDb, -18.0f);
    EXPECT_EQ (varncomp::runningThresholdDb (-std::numeric_limits<float>::infinity()), -18.0f);
    EXPECT_EQ (varncomp::runningThresholdDb (-42.5f), -42.5f);
    // The style value is rounded with halves going to the even index: 4.5 gives 4, 5.5 gives 6.
    EXPECT_EQ (varncomp::currentStyleIndex (4.5f), 4);
    EXPECT_EQ (varncomp::currentStyleIndex (5.5f), 6);
}

TEST (TargetCurve, RatioOneDrawsTheDiagonal)
{
    const juce::Rectangle<float> graph { 72.0f, 179.0f, 720.0f, 164.0f };
    auto image = blackCanvas();
    {
        juce::Graphics g (image);
        // Ratio 1 with the threshold at 0 dB, so the curve should be the plain diagonal.
        varncomp::paintTargetCurve (g, graph, 0, varncomp::targetCurveParameters (0, 0.0f, 1.0f, 6.0f, 60.0f));
    }
    // Output equals input: from (72, 343) to (792, 179); probe away from the
    // threshold line (at the top edge for 0 dB) and its label.
    const juce::Colour curve { 0xffe6c9a6 };
    for (const float t : { 0.25f, 0.5f, 0.75f })
        EXPECT_TRUE (pixelNear (image, juce::roundToInt (72.0f + 720.0f * t), juce::roundToInt (343.0f - 164.0f * t), curve, 40)) << t;
}

TEST (TargetCurve, OptoDrawsTheCurveOfItsMinimumKnee)
{
    const juce::Rectangle<float> graph { 72.0f, 179.0f, 720.0f, 164.0f };
    const auto paint = [&graph] (int style, float knee)
    {
        auto image = blackCanvas();
        juce::Graphics g (image);
        varncomp::paintTargetCurve (g, graph, style, varncomp::targetCurveParameters (style, -30.0f, 8.0f, knee, 60.0f));
        return image;
    };
    // Opto given a 6 dB knee must paint exactly what Clean paints with an 18 dB knee.
    const auto opto = paint (9, 6.0f);
    const auto cleanWithWideKnee = paint (0, 18.0f);
    // Compare the curve's pixels below the note's line; the Opto and Clean
    // curve functions agree for the same controls.
    int differing = 0;
    // Every pixel from x 72 to 792 inclusive, in rows 200 to 342.
    for (int y = 200; y < 343; ++y)
        for (int x = 72; x <= 792; ++x)
            differing += opto.getPixelAt (x, y) != cleanWithWideKnee.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}
