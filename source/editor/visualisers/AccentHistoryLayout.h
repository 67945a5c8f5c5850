#pragma once

#include "accent/VisualMarker.h"
#include "editor/refresh/AccentVisualData.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Geometry of the accent history view: where its rows, plot, lanes, grid,
// columns and ticks go. Pure functions, so the numbers can be checked without
// drawing.
namespace varncomp::accent_history
{

inline constexpr std::size_t maxColumns = 720; // six seconds of history points

// One legend entry: its swatch and the room for its label.
struct LegendSlot
{
    juce::Rectangle<float> swatch;
    juce::Rectangle<float> label;
};

struct Layout
{
    juce::Rectangle<float> legendRow;
    std::array<LegendSlot, 6> legend; // ACCENT IN, ACCENT OUT, STYLE GR, APPLIED GR, RAISED, LOWERED
    juce::Rectangle<float> status;    // the rest of the legend row
    juce::Rectangle<float> plot;
    juce::Rectangle<float> levelLane;     // top 60 % of the plot
    juce::Rectangle<float> reductionLane; // the rest
};

Layout layoutFor (juce::Rectangle<float> area);

// The text at the right of the legend row: the count of markers the editor
// missed since it claimed the ring, or the plain caption.
struct Status
{
    juce::String text;
    juce::Colour colour;
};

Status statusFor (std::uint64_t markersDropped);

// The horizontal grid rows (five in the level lane, three in the reduction
// lane) and the seven second lines, at whole pixels.
struct Grid
{
    std::array<float, 5> levelRows {};
    std::array<float, 3> reductionRows {};
    std::array<float, 7> secondColumns {};
};

Grid gridFor (const Layout& layout);

// The six seconds ending at the newest history point, in samples. Signed: the
// window reaches below zero during the first six seconds after a reset.
struct TimeWindow
{
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t length = 1;

    bool contains (std::int64_t sample) const noexcept { return sample >= start && sample <= end; }
    float xOf (std::int64_t sample, juce::Rectangle<float> plot) const noexcept;
};

TimeWindow timeWindowFor (double sampleRate, std::int64_t lastHistoryEnd);

// The history points that fall into one pixel column, reduced to their maxima.
struct Column
{
    float inputDb = -100.0f;
    float outputDb = -100.0f;
    float styleReductionDb = 0.0f;
    float appliedReductionDb = 0.0f;
    std::int64_t endSample = 0; // of the column's last point: its x
    bool valid = false;
};

struct Columns
{
    std::array<Column, maxColumns> columns {};
    std::size_t count = 1;
};

// Spreads the points of the window over their columns by count: the j-th of
// the n points inside goes to column j * c / n with c = max(min(n, plot
// width), 1).
Columns columnsFor (std::span<const AccentHistoryPoint> points, const TimeWindow& window, float plotWidth);

// One hit tick at the top of the plot.
struct Tick
{
    float x = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float thickness = 1.0f;
    juce::Colour colour;
    std::optional<int> label; // percent, offered for treatments of 0.5 and more
};

// The tick of a marker whose output sample lies in the window, none otherwise.
std::optional<Tick> tickFor (const accent::VisualMarker& marker, const TimeWindow& window, juce::Rectangle<float> plot, float surprise);

// Numbers are kept 24 px apart: a tick is labelled only that far right of
// the last labelled one.
class TickLabelSpacing
{
public:
    bool admits (float x) noexcept;

private:
    std::optional<float> lastLabelledX;
};

} // namespace varncomp::accent_history
