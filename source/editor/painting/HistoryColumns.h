#pragma once

#include "editor/refresh/AccentVisualData.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>
#include <span>

namespace varncomp
{

// One pixel column of the history plot.
struct HistoryColumn
{
    AccentHistoryPoint point;
    bool valid = false;
};

// The history reduced to at most one record per pixel column, so no path
// ever has more than 720 vertices whatever the window size.
struct HistoryColumns
{
    static constexpr std::size_t maxColumns = 720;
    std::array<HistoryColumn, maxColumns> columns {};
    int count = 1;
};

// Places the points (oldest first) right-aligned: the newest lands in the
// last column, a full six seconds spans the width. Points sharing a column
// keep the larger levels and applied reduction.
void buildHistoryColumns (std::span<const AccentHistoryPoint> points, float graphWidth, HistoryColumns& out) noexcept;

// Which history value a line shows.
enum class HistoryLine
{
    input,
    output,
    appliedReduction,
};

// x of column c in the graph.
float historyColumnX (const juce::Rectangle<float>& graph, int column, int columnCount) noexcept;

// y of a level (0 dB top, -60 dB bottom) or of a reduction (0 dB top, 24 dB bottom).
float historyLevelY (const juce::Rectangle<float>& graph, float levelDb) noexcept;
float historyReductionY (const juce::Rectangle<float>& graph, float reductionDb) noexcept;

// One history line, broken wherever a column is missing (and, for the
// levels, at or below -60 dB); the levels also fill the area below them.
void drawHistoryLine (juce::Graphics& g, const HistoryColumns& columns, const juce::Rectangle<float>& graph, HistoryLine which,
                      juce::Colour colour, float thickness);

} // namespace varncomp
