#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

// The panel texture already scaled over one panel and washed with the
// background colour, kept between repaints: the editor repaints 30 times a
// second, and resampling the texture for every textured area was the largest
// part of a paint. Its owner (the panel) keeps one per panel.
//
// Built in physical pixels, so a scaled context (a high-density display)
// gets a picture as sharp as the texture drawn directly and can still copy
// it pixel for pixel.
//
// Message thread only.
class PanelTextureCache
{
public:
    // The washed texture covering a panel of the given size at the given
    // physical pixel scale; rebuilt only when the texture, the panel's size
    // or the scale differ from the last call. Invalid when the texture is
    // invalid or the panel is empty.
    const juce::Image& washedTexture (const juce::Image& texture, juce::Point<int> panelSize, float pixelScale);

private:
    bool isBuiltFor (const juce::Image& texture, juce::Point<int> panelSize, float pixelScale) const noexcept;

    juce::Image sourceTexture;
    juce::Point<int> builtSize;
    float builtScale = 0.0f;
    juce::Image washed;
};

} // namespace varncomp
