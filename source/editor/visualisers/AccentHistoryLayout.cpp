/*
 * Computes the accent history view's geometry as plain values, so it can be checked without
 * drawing. layoutFor splits an area into the legend row, the status strip, the plot and its two
 * lanes, and gridFor places the grid lines from that layout. timeWindowFor picks the span of
 * samples shown. columnsFor bins history points into pixel columns inside that window, and tickFor
 * places marker ticks in it. TickLabelSpacing is the only stateful piece: it admits a label only
 * 24 px or more right of the last admitted one, so a fresh instance serves one paint pass.
 */
#include "editor/visualisers/AccentHistoryLayout.h"

#include "editor/visualisers/AccentMemoryVisualiser.h"
#include "editor/visualisers/AccentVisualiserPalette.h"
#include "editor/visualisers/ReductionScale.h"

#include <algorithm>
#include <cmath>

namespace varncomp::accent_history
{
namespace
{
// Widths of the six legend slots, in the order of Layout::legend; together 434 px. On a narrower
// row the later slots shrink, down to zero width.
constexpr std::array<float, 6> legendWidths { 72.0f, 79.0f, 72.0f, 86.0f, 59.0f, 66.0f };
constexpr float swatchWidth = 11.0f;
constexpr float labelGap = 3.0f;

// Six seconds at a rate nobody reports would overflow the sample axis; a
// window this long (2^61 samples, exact in a double) is already wider than any
// history the editor holds.
constexpr std::int64_t longestWindow = std::int64_t { 1 } << 61;
// Used when the sample rate is zero, negative, NaN or infinite.
constexpr std::int64_t windowWithoutRate = 264600; // six seconds at 44.1 kHz

float positiveOrZero (float value) noexcept
{
    return value > 0.0f ? value : 0.0f;
}

// NaN and both infinities become -100 dB, the value a Column starts from, so they never raise a
// column's maximum.
float levelOrFloor (float db) noexcept
{
    return std::isfinite (db) ? db : -100.0f;
}

// Lays the slots left to right from cursor and leaves cursor where the status strip begins.
std::array<LegendSlot, 6> legendSlotsFor (juce::Rectangle<float> row, float areaY, float& cursor)
{
    std::array<LegendSlot, 6> slots;
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        // Each slot gets its listed width or whatever is left of the row. In a 300 px row the
        // slots get 72, 79, 72 and 77 px, and the last two get 0. cursor never passes the row's
        // right edge, so e stays at or above zero.
        const float e = std::min (row.getRight() - cursor, legendWidths[i]);
        const float s = std::min (e, swatchWidth);
        const float gap = std::min (e - s, labelGap);
        // The swatch is inset 1 px on each side. It is lh - 10 tall starting 5 px below the row's
        // top (areaY + 9 + 5), so it sits centred in the row: 6 px tall in a 16 px row.
        slots[i].swatch = { cursor + 1.0f, areaY + 14.0f, std::max (s - 2.0f, 0.0f), std::max (row.getHeight() - 10.0f, 0.0f) };
        slots[i].label = { cursor + s + gap, row.getY(), e - s - gap, row.getHeight() };
        cursor += e;
    }
    return slots;
}
} // namespace

// Worked example for a 400 x 200 area at the origin: innerW 372, innerH 182 and lh 16. That gives
// the legend row (14, 9, 372, 16) and the plot (42, 28, 316, 147), leaving 25 px below the plot.
Layout layoutFor (juce::Rectangle<float> area)
{
    const float x = area.getX();
    const float y = area.getY();
    const float innerW = positiveOrZero (area.getWidth() - 28.0f);
    const float innerH = positiveOrZero (area.getHeight() - 18.0f);
    const float lh = std::min (innerH, 16.0f);

    Layout layout;
    layout.legendRow = { x + 14.0f, y + 9.0f, innerW, lh };
    float cursor = layout.legendRow.getX();
    layout.legend = legendSlotsFor (layout.legendRow, y, cursor);
    // Whatever is right of the last slot; zero width once the slots fill the row.
    layout.status = layout.legendRow.withLeft (cursor);

    // 28 px on each side of the plot hold the dB and reduction scales.
    const float pw = positiveOrZero (positiveOrZero (innerW - 28.0f) - 28.0f);
    const float ph = positiveOrZero (positiveOrZero (innerH - lh - 3.0f) - 16.0f);
    layout.plot = { x + 42.0f, y + 12.0f + lh, pw, ph };
    std::tie (layout.levelLane, layout.reductionLane) = AccentMemoryVisualiser::splitHistoryLanes (layout.plot);
    return layout;
}

Status statusFor (std::uint64_t markersDropped)
{
    if (markersDropped > 0)
        return { "MARKERS DROPPED " + juce::String (markersDropped), accent_palette::expressive };
    return { "LAST 6 s  |  TICKS: HIT TREATMENT", accent_palette::muted };
}

// Level rows sit at quarters of the level lane and reduction rows at halves of the reduction lane,
// both including their edges; second lines sit at sixths of the plot. For a plot at x 42 that is
// 316 px wide, the second line for k = 1 lands at round(94.67) = 95.
Grid gridFor (const Layout& layout)
{
    Grid grid;
    const auto& level = layout.levelLane;
    const auto& reduction = layout.reductionLane;
    const auto& plot = layout.plot;
    for (std::size_t k = 0; k < grid.levelRows.size(); ++k)
        grid.levelRows[k] = std::round (level.getY() + static_cast<float> (k) * level.getHeight() / 4.0f);
    for (std::size_t k = 0; k < grid.reductionRows.size(); ++k)
        grid.reductionRows[k] = std::round (reduction.getY() + static_cast<float> (k) * reduction.getHeight() / 2.0f);
    for (std::size_t k = 0; k < grid.secondColumns.size(); ++k)
        grid.secondColumns[k] = std::round (plot.getX() + static_cast<float> (k) * plot.getWidth() / 6.0f);
    return grid;
}

// A linear map from start (the plot's left edge) to start + length (its right edge). Samples
// outside the window land outside the plot, unclamped. timeWindowFor keeps length at 1 or more.
float TimeWindow::xOf (std::int64_t sample, juce::Rectangle<float> plot) const noexcept
{
    const double share = static_cast<double> (sample - start) / static_cast<double> (length);
    return plot.getX() + static_cast<float> (share * static_cast<double> (plot.getWidth()));
}

TimeWindow timeWindowFor (double sampleRate, std::int64_t lastHistoryEnd)
{
    std::int64_t length = windowWithoutRate;
    if (std::isfinite (sampleRate) && sampleRate > 0.0)
        length = std::max<std::int64_t> (static_cast<std::int64_t> (std::min (6.0 * sampleRate, static_cast<double> (longestWindow))), 1);
    // contains() includes both ends, so the window covers length + 1 sample positions.
    return { lastHistoryEnd - length, lastHistoryEnd, length };
}

// Makes two passes: the first counts the n points inside the window, the second bins them. With n
// = 0 the second loop body never runs, so there is no division by n.
Columns columnsFor (std::span<const AccentHistoryPoint> points, const TimeWindow& window, float plotWidth)
{
    const auto inWindow = [&window] (const AccentHistoryPoint& p) { return window.contains (static_cast<std::int64_t> (p.endSample)); };
    const auto n = static_cast<std::size_t> (std::count_if (points.begin(), points.end(), inWindow));

    Columns result;
    const auto widthColumns = static_cast<std::size_t> (std::max (plotWidth, 0.0f));
    result.count = std::max<std::size_t> (std::min ({ n, widthColumns, maxColumns }), 1);

    std::size_t j = 0;
    for (const auto& point : points)
    {
        if (! inWindow (point))
            continue;
        // Worked example: with n = 1000 and 316 columns, the 500th point inside the window goes to
        // column 500 * 316 / 1000 = 158.
        auto& column = result.columns[std::min (j * result.count / n, result.count - 1)];
        column.inputDb = std::max (column.inputDb, levelOrFloor (point.accentInDb));
        column.outputDb = std::max (column.outputDb, levelOrFloor (point.accentOutDb));
        column.styleReductionDb = std::max (column.styleReductionDb, nonNegativeOrZero (point.styleReductionDb));
        column.appliedReductionDb = std::max (column.appliedReductionDb, nonNegativeOrZero (point.appliedReductionDb));
        // Each assignment overwrites the last, so a column keeps the endSample of the last of its
        // points in span order.
        column.endSample = static_cast<std::int64_t> (point.endSample);
        column.valid = true;
        ++j;
    }
    return result;
}

std::optional<Tick> tickFor (const accent::VisualMarker& marker, const TimeWindow& window, juce::Rectangle<float> plot, float surprise)
{
    if (! window.contains (marker.outputSample))
        return std::nullopt;

    Tick tick;
    tick.x = window.xOf (marker.outputSample, plot);
    tick.top = plot.getY();
    // A negative score gets a 5 px stub at the default 1 px thickness and no label.
    if (marker.score < 0.0f)
    {
        // Hits scored before enough bars were remembered: a faint stub.
        tick.bottom = plot.getY() + 5.0f;
        tick.colour = accent_palette::neutral.withAlpha (0.45f);
        return tick;
    }

    // NaN becomes 0. Example: an amount of 0.73 gives a bottom at top + 16.68, a thickness of 2,
    // an alpha of 0.865 and the label 73.
    const float a = std::clamp (std::isfinite (marker.amount) ? marker.amount : 0.0f, 0.0f, 1.0f);
    const bool strong = a >= 0.5f;
    tick.bottom = plot.getY() + 5.0f + 16.0f * a;
    tick.thickness = strong ? 2.0f : 1.0f;
    tick.colour = AccentMemoryVisualiser::treatmentColour (a, surprise < 0.0f).withAlpha (0.5f + 0.5f * a);
    if (strong)
        tick.label = static_cast<int> (std::lround (100.0f * a));
    return tick;
}

// The first call always admits. Rejected calls leave the anchor in place, so for x = 100, 110 and
// 125 only 100 and 125 are admitted.
bool TickLabelSpacing::admits (float x) noexcept
{
    if (lastLabelledX.has_value() && x - *lastLabelledX < 24.0f)
        return false;
    lastLabelledX = x;
    return true;
}

} // namespace varncomp::accent_history
