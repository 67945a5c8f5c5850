#pragma once

#include <juce_core/juce_core.h>

namespace varncomp::controlProperty
{

// Names of the component properties through which the controls carry their
// drawing state to the look and feel and the panel painter.
inline const juce::Identifier varnUsed { "varnUsed" };                       // bool, absent = false: touched by the user
inline const juce::Identifier varnDefaultChoiceId { "varnDefaultChoiceId" }; // int, absent = 1: a menu's unmarked choice
inline const juce::Identifier varnFrameInterior { "varnFrameInterior" };     // bool: the control sits inside a frame
inline const juce::Identifier varnCircular { "varnCircular" };               // bool: one of the round header toggles
inline const juce::Identifier isSliderReadout { "isSliderReadout" };         // bool: a slider's text box

} // namespace varncomp::controlProperty
