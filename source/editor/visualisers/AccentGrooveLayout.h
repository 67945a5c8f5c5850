#pragma once

#include "accent/AccentSnapshots.h"
#include "accent/VisualMarker.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>
#include <optional>

// Geometry of the accent groove view: the bar drawn across the plot, four
// lanes from LOW at the bottom to HIGH at the top. Pure functions, so the
// numbers can be checked without drawing.
namespace varncomp::accent_groove
{

struct Layout
{
    juce::Rectangle<float> inner;
    juce::Rectangle<float> titleRow;
    juce::Rectangle<float> footerRow; // beat numbers
    juce::Rectangle<float> plot;
    float laneNameWidth = 0.0f;
    float laneHeight = 0.0f;

    float laneCentreY (int lane) const noexcept;
    // The line between lane `lane` (1..3) and the lane below it.
    float laneFloorY (int lane) const noexcept;
    juce::Rectangle<float> laneNameBox (int lane) const noexcept;
    // x of a bar fraction 0..1.
    float xAt (float fraction) const noexcept { return plot.getX() + fraction * plot.getWidth(); }
};

Layout layoutFor (juce::Rectangle<float> area);

// The bar length the view is drawn with, in quarters: the clock's while it is
// locked, else the newest remembered bar's; 4 when unusable, at least 0.25.
double barLengthFor (const accent::VisualSnapshot& snapshot);

// How many remembered bars are compared against: min(max(memoryBars, 1), held).
int shownBarsOf (const accent::VisualSnapshot& snapshot);

// Vertical offset of remembered bar b around its lane's centre, so that the
// compared bars fan out instead of covering each other.
float fanOffset (int bar, int shown, float laneHeight);

// Where a position in quarters lies across a bar of the given length, 0..1.
float barFraction (double position, double barLength);

// Sixteenth lines: every 0.25 quarter from 0 up to the bar length; the
// stronger beat lines carry their number while they start a beat inside the bar.
inline constexpr std::size_t maxGridLines = 257; // 64 quarters, twice the longest bar the clock locks to

struct GridLine
{
    float x = 0.0f;
    bool beat = false;
    std::optional<int> beatNumber;
};

struct Grid
{
    std::array<GridLine, maxGridLines> lines {};
    std::size_t count = 0;
};

Grid gridFor (double barLength, juce::Rectangle<float> plot);

// How strongly a marker of the list is drawn against the current bar: fully
// for the current bar, faintly for the previous bar's hits still ahead of the
// playhead, not at all otherwise (or for a lane outside 0..3).
std::optional<float> markerEmphasis (const accent::VisualMarker& marker, const accent::VisualSnapshot& snapshot);

juce::String titleFor (const accent::VisualSnapshot& snapshot);

} // namespace varncomp::accent_groove
