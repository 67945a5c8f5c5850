/*
 * Turns the accent history into at most one record per pixel column of the graph and strokes each
 * value as broken polylines. buildHistoryColumns fills a HistoryColumns from the points, oldest
 * first. drawHistoryLine is then called once per HistoryLine and reads the first count columns.
 * historyColumnX spreads those columns across the graph's width. historyLevelY maps -60..0 dB onto
 * the graph's bottom..top, and historyReductionY maps 0..24 dB onto top..bottom.
 */
#include "editor/painting/HistoryColumns.h"

#include "editor/look/GraphicsScopes.h"
#include "editor/painting/MainDisplayLayout.h"

#include <algorithm>
#include <cstdint>

namespace varncomp
{
namespace
{
constexpr float historyFloorDb = -60.0f;
constexpr float reductionScaleDb = 24.0f;

// Applied reduction is returned after the switch, so any enum value not handled by a case falls
// back to it.
float valueOf (const AccentHistoryPoint& point, HistoryLine which) noexcept
{
    switch (which)
    {
        case HistoryLine::input:
            return point.inputDb;
        case HistoryLine::output:
            return point.outputDb;
        case HistoryLine::appliedReduction:
            break;
    }
    return point.appliedReductionDb;
}

bool isLevel (HistoryLine which) noexcept
{
    return which != HistoryLine::appliedReduction;
}

// A column takes part in a line when it holds a point and, for the levels,
// the level is above the floor.
bool drawn (const HistoryColumn& column, HistoryLine which) noexcept
{
    // A reduction column is drawn whenever it holds a point. A level at or below -60 dB counts as
    // absent, which breaks the line there.
    return column.valid && (! isLevel (which) || valueOf (column.point, which) > historyFloorDb);
}

float yOf (const juce::Rectangle<float>& graph, float value, HistoryLine which) noexcept
{
    return isLevel (which) ? historyLevelY (graph, value) : historyReductionY (graph, value);
}
} // namespace

void buildHistoryColumns (std::span<const AccentHistoryPoint> points, float graphWidth, HistoryColumns& out) noexcept
{
    // Only the first count columns are reset; later ones may hold stale data but no loop reads
    // past count.
    out.count = historyColumnCount (graphWidth);
    for (int c = 0; c < out.count; ++c)
        out.columns[static_cast<std::size_t> (c)] = {};

    // Only the newest 720 points are used; first is the index of the oldest one kept.
    const auto n = static_cast<std::int64_t> (std::min (points.size(), HistoryColumns::maxColumns));
    const auto first = points.size() - static_cast<std::size_t> (n);
    for (std::int64_t i = 0; i < n; ++i)
    {
        // Places point i as if it were among 720 slots ending at the right. With 720 points and
        // 360 columns, i=0 goes to column 0 and i=719 to column 359, two points per column. With
        // only 100 points, the oldest lands at 620*360/720 = column 310. The min guards the last
        // column.
        const auto column = std::min ((720 - n + i) * out.count / 720, static_cast<std::int64_t> (out.count - 1));
        const auto& point = points[first + static_cast<std::size_t> (i)];
        auto& target = out.columns[static_cast<std::size_t> (column)];
        // The first point to reach a column is copied whole; later ones are merged into it.
        if (! target.valid)
        {
            target.point = point;
            target.valid = true;
            continue;
        }
        // Each field takes its own maximum, so one column's values can come from different points.
        target.point.inputDb = std::max (target.point.inputDb, point.inputDb);
        target.point.outputDb = std::max (target.point.outputDb, point.outputDb);
        target.point.appliedReductionDb = std::max (target.point.appliedReductionDb, point.appliedReductionDb);
    }
}

float historyColumnX (const juce::Rectangle<float>& graph, int column, int columnCount) noexcept
{
    // Column 0 sits on the left edge and column count-1 on the right edge; a count of 1 divides by
    // 1 and puts the single column at the left.
    return graph.getX() + static_cast<float> (column) * graph.getWidth() / static_cast<float> (std::max (1, columnCount - 1));
}

float historyLevelY (const juce::Rectangle<float>& graph, float levelDb) noexcept
{
    // Example: -30 dB gives (−30+60)/60 = 0.5, so half way down. Levels above 0 dB are pinned to
    // the top and those below -60 dB to the bottom.
    return graph.getY() + graph.getHeight() * (1.0f - juce::jlimit (0.0f, 1.0f, (levelDb - historyFloorDb) / -historyFloorDb));
}

float historyReductionY (const juce::Rectangle<float>& graph, float reductionDb) noexcept
{
    // Example: 12 dB gives 0.5, half way down; negative reductions are pinned to the top.
    return graph.getY() + graph.getHeight() * juce::jlimit (0.0f, 1.0f, reductionDb / reductionScaleDb);
}

void drawHistoryLine (juce::Graphics& g, const HistoryColumns& columns, const juce::Rectangle<float>& graph, HistoryLine which,
                      juce::Colour colour, float thickness)
{
    juce::Path line;
    juce::Path area;
    const float base = graph.getBottom();

    int c = 0;
    // The outer loop skips absent columns. The inner loop gathers one run of consecutive drawn
    // columns, which becomes one subpath in both the line and the area.
    while (c < columns.count)
    {
        if (! drawn (columns.columns[static_cast<std::size_t> (c)], which))
        {
            ++c;
            continue;
        }
        const int runStart = c;
        while (c < columns.count && drawn (columns.columns[static_cast<std::size_t> (c)], which))
        {
            const float x = historyColumnX (graph, c, columns.count);
            const float y = yOf (graph, valueOf (columns.columns[static_cast<std::size_t> (c)].point, which), which);
            if (c == runStart)
            {
                line.startNewSubPath (x, y);
                area.startNewSubPath (x, base);
            }
            else
            {
                line.lineTo (x, y);
            }
            area.lineTo (x, y);
            ++c;
        }
        // The area drops back to the base under the run's last column. A single-column run gives
        // an area of zero width and a line with only its start point.
        area.lineTo (historyColumnX (graph, c - 1, columns.count), base);
        area.closeSubPath();
    }

    // Only the levels are filled, input more faintly (0.14) than output (0.20); the applied
    // reduction is only stroked.
    if (isLevel (which))
    {
        g.setColour (colour.withAlpha (which == HistoryLine::input ? 0.14f : 0.20f));
        fillPathInOwnArea (g, area);
    }
    g.setColour (colour);
    strokePathInOwnArea (g, line, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

} // namespace varncomp
