#pragma once

#include "editor/look/PanelTextureCache.h"

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

// Lays the panel texture into an area: the texture covers the whole panel
// (kept in proportion, the overflow cut off), so every textured area shows a
// part of one continuous surface, washed with the background colour at 75 %.
// The area is clipped with rounded corners when cornerSize is above 0. An
// invalid texture draws nothing.
//
// The scaled, washed texture comes from the cache, so a repaint only copies
// the area's pixels.
void paintPanelTexture (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, const juce::Image& texture,
                        juce::Rectangle<int> panelBounds, PanelTextureCache& cache);

// The same for a single drawing, with a cache of its own.
void paintPanelTexture (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, const juce::Image& texture,
                        juce::Rectangle<int> panelBounds);

} // namespace varncomp
