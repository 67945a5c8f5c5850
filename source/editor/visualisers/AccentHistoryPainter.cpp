/*
 * Paints the accent history view. paintHistory clips to the view and draws the frame. It then
 * derives the layout, the reduction summary, the time window and the columns once and hands them
 * to the painters in layer order: legend, grid, scales, curves, ticks and readouts. Later layers
 * cover earlier ones, so the readout boxes sit above the curves and ticks. The level floor of -60
 * dB, the bottom of the level lane, marks columns with no signal for the input fill and the delta
 * bars.
 */
#include "editor/look/GraphicsScopes.h"
#include "editor/visualisers/AccentHistoryLayout.h"
#include "editor/visualisers/AccentMemoryVisualiser.h"
#include "editor/visualisers/AccentViewFrame.h"
#include "editor/visualisers/AccentVisualiserPalette.h"
#include "editor/visualisers/ColumnPath.h"

#include <algorithm>
#include <array>
#include <optional>

namespace varncomp
{
namespace
{
using accent_history::Columns;
using accent_history::Layout;
using accent_history::TimeWindow;

constexpr float levelFloorDb = -60.0f;

// Holds its colour by pointer, so the palette constant is read at paint time rather than copied
// when the array is built.
struct LegendEntry
{
    const char* text;
    const juce::Colour* colour;
};

// The order must match Layout::legend, whose slot widths come from legendWidths in this same
// order.
const std::array<LegendEntry, 6> legendEntries { { { "ACCENT IN", &accent_palette::inputColour },
                                                   { "ACCENT OUT", &accent_palette::outputColour },
                                                   { "STYLE GR", &accent_palette::styleColour },
                                                   { "APPLIED GR", &accent_palette::appliedColour },
                                                   { "RAISED", &accent_palette::expressive },
                                                   { "LOWERED", &accent_palette::controlled } } };

void paintLegend (juce::Graphics& g, const Layout& layout, std::uint64_t markersDropped)
{
    g.setFont (juce::Font (9.5f, juce::Font::bold));
    for (std::size_t i = 0; i < legendEntries.size(); ++i)
    {
        const auto& slot = layout.legend[i];
        g.setColour (*legendEntries[i].colour);
        fillRoundedRectangleInOwnArea (g, slot.swatch, 1.0f);
        g.setColour (accent_palette::ink);
        // No ellipsis on the labels: a slot shrunk to zero width simply shows nothing.
        g.drawText (legendEntries[i].text, slot.label, juce::Justification::centredLeft, false);
    }

    const auto status = accent_history::statusFor (markersDropped);
    g.setColour (status.colour);
    g.drawText (status.text, layout.status, juce::Justification::centredRight, true);
}

// Grid rows come already rounded from gridFor, so the int casts lose nothing.
void paintGrid (juce::Graphics& g, const Layout& layout)
{
    const auto grid = accent_history::gridFor (layout);
    const auto& plot = layout.plot;
    g.setColour (accent_palette::grid.withAlpha (0.24f));
    for (const float row : grid.levelRows)
        g.drawHorizontalLine (static_cast<int> (row), plot.getX(), plot.getRight());
    for (const float row : grid.reductionRows)
        g.drawHorizontalLine (static_cast<int> (row), plot.getX(), plot.getRight());
    for (const float column : grid.secondColumns)
        g.drawVerticalLine (static_cast<int> (column), plot.getY(), plot.getBottom());

    g.setColour (accent_palette::displayBorder.withAlpha (0.9f));
    // Drawn after the grid so the lane separator sits on top of the grid row that shares its y.
    g.drawHorizontalLine (juce::roundToInt (layout.reductionLane.getY()), plot.getX(), plot.getRight());
}

void paintScales (juce::Graphics& g, const Layout& layout, const ReductionSummary& summary)
{
    const auto grid = accent_history::gridFor (layout);
    const auto& plot = layout.plot;
    g.setColour (accent_palette::muted);
    g.setFont (juce::Font (9.0f));

    constexpr std::array<const char*, 5> levelLabels { "0", "-15", "-30", "-45", "-60" };
    // Each label is 14 px tall and centred on its grid row. It sits in the 28 px strip that
    // layoutFor leaves left of the plot.
    for (std::size_t k = 0; k < levelLabels.size(); ++k)
        g.drawText (levelLabels[k], juce::Rectangle<float> { plot.getX() - 28.0f, grid.levelRows[k] - 7.0f, 25.0f, 14.0f },
                    juce::Justification::centredRight, true);

    // A "+" is added only when a peak passes 24 dB. For example, scaleDb 24 with a peak of 30
    // gives "0", "12" and "24+".
    const bool beyondScale = std::max (summary.peakAppliedDb, summary.peakStyleDb) > 24.0f;
    const std::array<juce::String, 3> reductionLabels { "0", juce::String (juce::roundToInt (summary.scaleDb / 2.0f)),
                                                        juce::String (juce::roundToInt (summary.scaleDb)) + (beyondScale ? "+" : "") };
    for (std::size_t k = 0; k < reductionLabels.size(); ++k)
        g.drawText (reductionLabels[k], juce::Rectangle<float> { plot.getRight() + 3.0f, grid.reductionRows[k] - 7.0f, 28.0f, 14.0f },
                    juce::Justification::centredLeft, true);
}

// Reduction grows downward: 0 dB at the lane's top, scaleDb and beyond at its bottom. Example: 3
// dB on a 12 dB scale lands a quarter of the way down.
float reductionY (const Layout& layout, float db, float scaleDb)
{
    const auto& lane = layout.reductionLane;
    return lane.getY() + std::clamp (db / scaleDb, 0.0f, 1.0f) * lane.getHeight();
}

// Closed shapes under the input curve, one per run of columns that carry
// signal: up from the lane's floor, along the curve, back down at the run's end.
juce::Path inputArea (const Columns& columns, const Layout& layout, const TimeWindow& window)
{
    juce::Path area;
    const float floorY = layout.levelLane.getBottom();
    // Holds the x of the open run's latest column; empty when no run is open.
    std::optional<float> runEndX;
    // Drops to the floor under the run's last column and closes the subpath. It is called at every
    // gap and once after the loop, so each run is closed exactly once.
    const auto closeRun = [&]
    {
        if (runEndX.has_value())
        {
            area.lineTo (*runEndX, floorY);
            area.closeSubPath();
        }
        runEndX.reset();
    };

    for (std::size_t i = 0; i < columns.count; ++i)
    {
        const auto& column = columns.columns[i];
        if (! column.valid || column.inputDb <= levelFloorDb)
        {
            closeRun();
            continue;
        }
        const float x = window.xOf (column.endSample, layout.plot);
        if (! runEndX.has_value())
            area.startNewSubPath (x, floorY);
        area.lineTo (x, AccentMemoryVisualiser::levelY (layout.levelLane, column.inputDb));
        runEndX = x;
    }
    closeRun();
    return area;
}

// Maps each valid column to a point at its endSample x and the y that yOf gives. Invalid columns
// yield nullopt for pathThroughColumns.
template <typename ValueOf>
juce::Path columnCurve (const Columns& columns, const Layout& layout, const TimeWindow& window, ValueOf&& yOf)
{
    return pathThroughColumns (columns.count,
                               [&] (std::size_t i) -> std::optional<juce::Point<float>>
                               {
                                   const auto& column = columns.columns[i];
                                   if (! column.valid)
                                       return std::nullopt;
                                   return juce::Point<float> { window.xOf (column.endSample, layout.plot), yOf (column) };
                               });
}

// Draws a 1.5 px bar centred on the column, spanning from the input y to the output y. Yellow
// marks raised columns and blue marks lowered ones. The bar is at least 1 px tall so the smallest
// classified difference still shows.
void paintDeltaBars (juce::Graphics& g, const Columns& columns, const Layout& layout, const TimeWindow& window)
{
    for (std::size_t i = 0; i < columns.count; ++i)
    {
        const auto& column = columns.columns[i];
        // Both levels must be above the floor; otherwise one end of the bar would be pinned to the
        // lane's bottom.
        if (! column.valid || column.inputDb <= levelFloorDb || column.outputDb <= levelFloorDb)
            continue;
        const int kind = AccentMemoryVisualiser::classifyLevelDelta (column.inputDb, column.outputDb);
        if (kind == 0)
            continue;
        const float x = window.xOf (column.endSample, layout.plot);
        const float inY = AccentMemoryVisualiser::levelY (layout.levelLane, column.inputDb);
        const float outY = AccentMemoryVisualiser::levelY (layout.levelLane, column.outputDb);
        const float top = std::min (inY, outY);
        g.setColour ((kind == 1 ? accent_palette::expressive : accent_palette::controlled).withAlpha (0.75f));
        g.fillRect (juce::Rectangle<float> { x - 0.75f, top, 1.5f, std::max (std::abs (outY - inY), 1.0f) });
    }
}

// Draws in this order: input fill, input line, delta bars, output line, style reduction, applied
// reduction. Each later shape covers the earlier ones, so the output line and the applied
// reduction stay on top.
void paintCurves (juce::Graphics& g, const Columns& columns, const Layout& layout, const TimeWindow& window, float scaleDb)
{
    const auto levelOf = [&layout] (float db) { return AccentMemoryVisualiser::levelY (layout.levelLane, db); };

    g.setColour (accent_palette::inputColour.withAlpha (0.16f));
    fillPathInOwnArea (g, inputArea (columns, layout, window));
    g.setColour (accent_palette::inputColour.withAlpha (0.72f));
    strokePathInOwnArea (g, columnCurve (columns, layout, window, [&] (const auto& c) { return levelOf (c.inputDb); }),
                         juce::PathStrokeType (1.2f));

    paintDeltaBars (g, columns, layout, window);

    g.setColour (accent_palette::outputColour.withAlpha (0.94f));
    strokePathInOwnArea (g, columnCurve (columns, layout, window, [&] (const auto& c) { return levelOf (c.outputDb); }),
                         juce::PathStrokeType (1.5f));

    const auto styleCurve =
        columnCurve (columns, layout, window, [&] (const auto& c) { return reductionY (layout, c.styleReductionDb, scaleDb); });
    constexpr std::array<float, 2> dashes { 4.0f, 3.0f };
    juce::Path dashed;
    // Builds the outline of a 5 px thick dash pattern, 4 px on and 3 px off. It is filled rather
    // than stroked.
    juce::PathStrokeType (5.0f).createDashedStroke (dashed, styleCurve, dashes.data(), static_cast<int> (dashes.size()));
    g.setColour (accent_palette::styleColour);
    fillPathInOwnArea (g, dashed);

    g.setColour (accent_palette::appliedColour);
    strokePathInOwnArea (
        g, columnCurve (columns, layout, window, [&] (const auto& c) { return reductionY (layout, c.appliedReductionDb, scaleDb); }),
        juce::PathStrokeType (2.0f));
}

// A fresh TickLabelSpacing for each paint pass, so label spacing never carries over between
// frames.
void paintTicks (juce::Graphics& g, const AccentVisualData& data, const Layout& layout, const TimeWindow& window)
{
    g.setFont (juce::Font (9.0f));
    accent_history::TickLabelSpacing spacing;
    for (const auto& marker : markersOf (data))
    {
        const auto tick = accent_history::tickFor (marker, window, layout.plot, data.surprise);
        if (! tick.has_value())
            continue;
        g.setColour (tick->colour);
        g.fillRect (juce::Rectangle<float> { tick->x - tick->thickness / 2.0f, tick->top, tick->thickness, tick->bottom - tick->top });
        if (tick->label.has_value() && spacing.admits (tick->x))
            g.drawText (juce::String (*tick->label), juce::Rectangle<float> { tick->x - 14.0f, layout.plot.getY() + 22.0f, 28.0f, 12.0f },
                        juce::Justification::centred, true);
    }
}

// The stage readout sits at the plot's top right, and the applied readout at the top of the
// reduction lane. Each box is at most 460 or 270 px wide and never wider than the plot.
void paintReadouts (juce::Graphics& g, const AccentVisualData& data, const Layout& layout, const ReductionSummary& summary)
{
    const auto& plot = layout.plot;
    const float stageWidth = std::min (plot.getWidth(), 460.0f);
    paintAccentReadout (g, { plot.getRight() - stageWidth, plot.getY(), stageWidth, 16.0f },
                        AccentMemoryVisualiser::formatStageReadout (data.accentInDb, data.accentOutDb));

    const float appliedWidth = std::min (plot.getWidth(), 270.0f);
    paintAccentReadout (g, { plot.getRight() - appliedWidth, layout.reductionLane.getY(), appliedWidth, 16.0f },
                        "APPLIED " + juce::String (summary.latestAppliedDb, 1) + " dB  |  PEAK " + juce::String (summary.peakAppliedDb, 1) +
                            " dB");
}
} // namespace

void AccentMemoryVisualiser::paintHistory (juce::Graphics& g, juce::Rectangle<float> area, const AccentVisualData& data)
{
    // Everything of the view lies inside it; a clip of the view's own size
    // keeps the renderer's per-shape work proportional to the view, not the window.
    const juce::Graphics::ScopedSaveState savedState (g);
    // The saved state is restored when savedState leaves scope, so the clip doesn't leak to later
    // painting.
    g.reduceClipRegion (area.getSmallestIntegerContainer());
    paintAccentViewFrame (g, area);
    const auto layout = accent_history::layoutFor (area);
    const auto points = historyOf (data);
    // The summary covers every history point, while the columns below keep only those inside the
    // time window.
    const auto summary = summariseReduction (points);

    paintLegend (g, layout, data.markersDropped);
    paintGrid (g, layout);
    paintScales (g, layout, summary);

    // The window comes from the sample rate and the newest history end in the data, not from the
    // points themselves.
    const auto window = accent_history::timeWindowFor (data.sampleRate, data.lastHistoryEnd);
    const auto columns = accent_history::columnsFor (points, window, layout.plot.getWidth());
    paintCurves (g, columns, layout, window, summary.scaleDb);
    paintTicks (g, data, layout, window);
    paintReadouts (g, data, layout, summary);
}

} // namespace varncomp
