#pragma once

// What the X server shows on the screen, read back as an image: the pixels
// a plug-in's own window has drawn, whatever process drew them.

#include <juce_graphics/juce_graphics.h>

namespace varntest
{

// The screen's pixels in `area` (screen coordinates) as an opaque ARGB
// image, or an invalid image when the server cannot give them.
juce::Image grabScreenArea (juce::Rectangle<int> area);

// Writes a picture a failing test wants looked at into "host-test-images" in
// the working folder, named after the running test and `label`.
void saveTestImage (const juce::Image& image, const juce::String& label);

} // namespace varntest
