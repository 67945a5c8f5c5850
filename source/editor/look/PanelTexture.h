#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

// Lays the panel texture into an area: the texture covers the whole panel
// (kept in proportion, the overflow cut off), so every textured area shows a
// part of one continuous surface, washed with the background colour at 75 %.
// The area is clipped with rounded corners when cornerSize is above 0. An
// invalid texture draws nothing.
void paintPanelTexture (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, const juce::Image& texture,
                        juce::Rectangle<int> panelBounds);

} // namespace varncomp
