#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

// Where the parts of the main display go, derived from its rectangle: the
// inner area, the meter column on its right, the plot area with its legend
// row, and the graph that the history, curve and RXL plot share.
struct MainDisplayLayout
{
    juce::Rectangle<float> display;
    juce::Rectangle<float> inner; // the display less 18 left and right, 12 top and bottom
    float meterX = 0.0f;          // left edge of the meter column
    float meterWidth = 0.0f;      // at most 122
    float meterTop = 0.0f;        // top of the meter wells
    float meterBottom = 0.0f;     // bottom of the meter wells
    juce::Rectangle<float> plot;  // the inner area left of the meter column and its gap
    float legendHeight = 0.0f;    // the legend row at the top of the plot
    juce::Rectangle<float> graph; // the plot below the legend, less its scale margins

    float meterHeight() const noexcept { return meterBottom - meterTop; }
};

MainDisplayLayout mainDisplayLayout (juce::Rectangle<float> display) noexcept;

// How many pixel columns the history uses: one per pixel, 1..720.
int historyColumnCount (float graphWidth) noexcept;

} // namespace varncomp
