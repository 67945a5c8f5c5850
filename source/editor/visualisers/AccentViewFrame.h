#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

// The dark rounded display both accent views are drawn on, with its outline.
void paintAccentViewFrame (juce::Graphics& g, juce::Rectangle<float> area);

// A readout box of the history view: its translucent background and its text
// right-aligned inside it.
void paintAccentReadout (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& text);

} // namespace varncomp
