#pragma once

#include "editor/controls/ControlProperties.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace varncomp::test
{

// Pretends mouse buttons are held (or released) the way the X11 layer records
// them, restoring the previous state at the end of the scope.
class ScopedMouseButtons
{
public:
    explicit ScopedMouseButtons (int buttonFlags) : saved (juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = saved.withoutMouseButtons().withFlags (buttonFlags);
    }
    ~ScopedMouseButtons() { juce::ModifierKeys::currentModifiers = saved; }

    ScopedMouseButtons (const ScopedMouseButtons&) = delete;
    ScopedMouseButtons& operator= (const ScopedMouseButtons&) = delete;

private:
    const juce::ModifierKeys saved;
};

inline void setFlag (juce::Component& component, const juce::Identifier& property, bool value = true)
{
    component.getProperties().set (property, value);
}

// The first drawn (not fully transparent) pixel outside the given area.
inline std::optional<juce::Point<int>> firstDrawnPixelOutside (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! area.contains (x, y) && image.getPixelAt (x, y).getAlpha() != 0)
                return juce::Point<int> (x, y);
    return std::nullopt;
}

inline std::optional<juce::Point<int>> firstDrawnPixel (const juce::Image& image)
{
    return firstDrawnPixelOutside (image, {});
}

} // namespace varncomp::test
