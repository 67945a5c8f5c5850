#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

// The capsule behind every button, menu, text box and frame: dark steel at
// rest, glowing orange when used and hotter still when active. Small capsules
// leave out their gloss (under 14 px high), filament (18 px wide or less),
// inner outline and dots (under 15 px high or 24 px wide or less). A disabled
// capsule never glows and is drawn at 45 % opacity.
void paintVarnCapsule (juce::Graphics& g, juce::Rectangle<float> bounds, bool active, bool used, bool hover, bool enabled,
                       float cornerSize);

} // namespace varncomp
