#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

struct MainDisplayLayout;

// The legend text on the right of the legend row: whether this editor shows
// the history or another editor of the same processor has it.
juce::String historyLegendStatus (bool historyClaimed);

// The legend row: IN and OUT, then UP and DOWN in the RXL style or
// REDUCTION and CURVE in the others, then the history status.
void paintLegend (juce::Graphics& g, const MainDisplayLayout& layout, bool rxlStyle, bool historyClaimed);

// Grid, level scale and, outside the RXL style, the reduction scale and the
// curve's axis texts.
void paintGraphFrame (juce::Graphics& g, const juce::Rectangle<float>& graph, bool rxlStyle);

} // namespace varncomp
