#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

// The round header toggles: a warm glowing disc when on, a steel disc when
// off (lighter under the mouse), inside the given bounds reduced by 1 pixel.
// Nothing is drawn when that leaves no area; a disabled toggle is drawn at
// 45 % opacity.
void paintRoundToggle (juce::Graphics& g, juce::Rectangle<float> bounds, bool on, bool hover, bool enabled);

} // namespace varncomp
