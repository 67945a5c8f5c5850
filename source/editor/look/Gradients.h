#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

namespace varncomp
{

struct GradientStop
{
    double position;
    juce::uint32 argb;
};

// A gradient running straight down the given bounds, from its top edge to its
// bottom edge, through any stops in between.
inline juce::ColourGradient topToBottom (juce::Rectangle<float> bounds, juce::uint32 top, juce::uint32 bottom,
                                         std::initializer_list<GradientStop> middle = {})
{
    const auto cx = bounds.getCentreX();
    juce::ColourGradient gradient (juce::Colour (top), cx, bounds.getY(), juce::Colour (bottom), cx, bounds.getBottom(), false);
    for (const auto& stop : middle)
        gradient.addColour (stop.position, juce::Colour (stop.argb));
    return gradient;
}

// The rim of every steel capsule and round toggle, lighter under the mouse.
inline juce::ColourGradient steelRim (juce::Rectangle<float> bounds, bool hover)
{
    return hover ? topToBottom (bounds, 0xff526878, 0xff678094) : topToBottom (bounds, 0xff374956, 0xff435766);
}

} // namespace varncomp
