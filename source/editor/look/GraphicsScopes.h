#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

// Draws everything within its scope into a transparency layer, so a disabled
// control fades as one picture instead of its overlapping strokes adding up.
// At full opacity a layer would look the same, so none is opened.
class ScopedOpacityLayer
{
public:
    ScopedOpacityLayer (juce::Graphics& g, float opacity) : graphics (g), layerOpen (opacity < 1.0f)
    {
        if (layerOpen)
            graphics.beginTransparencyLayer (opacity);
    }

    ~ScopedOpacityLayer()
    {
        if (layerOpen)
            graphics.endTransparencyLayer();
    }

    ScopedOpacityLayer (const ScopedOpacityLayer&) = delete;
    ScopedOpacityLayer& operator= (const ScopedOpacityLayer&) = delete;

private:
    juce::Graphics& graphics;
    const bool layerOpen;
};

// The pen of every open stroke in the look: curved joints, rounded ends.
inline juce::PathStrokeType roundedPen (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

} // namespace varncomp
