#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varncomp
{

// True when the control or its direct parent carries the used mark; a slider's
// text box thus shows its knob's mark and the knob its text box's.
bool isControlUsed (const juce::Component& component);

// A menu also counts as used as soon as it shows a choice other than its
// default, before any marking.
bool isComboBoxUsed (const juce::ComboBox& box);

} // namespace varncomp
