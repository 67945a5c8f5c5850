#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

// One control frame: the frame capsule, with two further glow outlines around
// it while the frame's control is active or used. The frame image itself is
// never drawn; only its proportions are used.
void drawVarnBorder (juce::Graphics& g, juce::Rectangle<float> frame, bool active, bool used);

} // namespace varncomp
