#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varntest
{

// A left click at a screen position through the X server's test extension,
// as a user's mouse gives it: the server delivers it to whichever window is
// under the pointer, in this process or a plug-in's own connection. False
// when the extension is missing.
bool clickOnScreen (juce::Point<int> screenPosition);

} // namespace varntest
