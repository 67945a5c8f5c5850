#pragma once

#include "editor/look/PanelTextureCache.h"

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

// The panel texture, the panel rectangle it is laid over (so every textured
// surface shows a part of one continuous texture) and the panel's cache of it.
struct SurfaceTexture
{
    const juce::Image& image;
    juce::Rectangle<int> panelBounds;
    PanelTextureCache& cache;
};

// The red outline of the header, the display, the controls row and the lower
// panels: 1.5 px wide and lying just inside the area's edges.
void strokeVarnOutline (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);

// A textured surface: its gradient (left out when the texture, which hides
// it, is valid), the texture over it, and the outline. Square when
// cornerSize is 0.
void paintTexturedSurface (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, const juce::ColourGradient& gradient,
                           const SurfaceTexture& texture);

// The header band (0, 0, width, 132): its surface, the wordmark, the title
// in windows at least 1100 px wide, and the emblem at the right. Invalid
// images are left out.
void paintHeader (juce::Graphics& g, int width, const juce::Image& wordmark, const juce::Image& emblem, const SurfaceTexture& texture);

// Whether the header has room for the title.
bool headerShowsTitle (int width) noexcept;

// The main display's black box with its outline.
void paintDisplayBox (juce::Graphics& g, juce::Rectangle<float> display);

// The textured band behind the twelve knobs, with its top highlight line.
void paintControlsRow (juce::Graphics& g, juce::Rectangle<int> row, const SurfaceTexture& texture);

// The accent panel's surface and its title.
void paintAccentPanelSurface (juce::Graphics& g, juce::Rectangle<int> panel, const SurfaceTexture& texture);

} // namespace varncomp
