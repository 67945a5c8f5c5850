#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace varncomp
{

// Everything about the controls under a component that its painting outside
// the live displays reads and that can change without the controls
// repainting that painting themselves: visibility, enablement, the used
// marking, toggle, press and hover states, open menus, selected items, text
// boxes being edited, plus whether a mouse button is down anywhere (which
// lights every knob). Two collections compare equal when none of these
// changed. `out` is reused, so a collection allocates only when it grows.
void collectControlStates (const juce::Component& root, std::vector<int>& out);

} // namespace varncomp
