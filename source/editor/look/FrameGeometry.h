#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

// A frame keeps the proportions of the 1024 x 341 frame image, whose window
// spans x 110..914 and y 125..225: the control placed in a frame fills the
// scaled window, rounded to whole pixels.
juce::Rectangle<int> varnControlBounds (juce::Rectangle<float> frame);

// The glowing capsule drawn around a frame's window, a little larger than the
// control inside it.
juce::Rectangle<float> varnFrameCapsule (juce::Rectangle<float> frame);

} // namespace varncomp
