#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varntest
{

// Mouse input at screen positions through the X server's test extension, as
// a user's mouse gives it: the server delivers it to whichever window is
// under the pointer, in this process or a plug-in's own connection. Each
// returns false when the extension is missing.

// A left click.
bool clickOnScreen (juce::Point<int> screenPosition);

// A left-button drag: pressed at `from`, moved to `to` in `steps` equal
// steps (the last one exactly on `to`), released there.
bool dragOnScreen (juce::Point<int> from, juce::Point<int> to, int steps = 4);

} // namespace varntest
