#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varncomp
{

// Drawing state that controls carry as component properties, so the look and
// feel can tell how to draw a control without knowing the panel. Each reader
// gives the value a component has when the property was never set.
namespace controlProperty
{
inline const juce::Identifier varnUsed { "varnUsed" };                       // touched since the last reset
inline const juce::Identifier varnDefaultChoiceId { "varnDefaultChoiceId" }; // the menu id that counts as untouched
inline const juce::Identifier varnFrameInterior { "varnFrameInterior" };     // drawn inside a header frame
inline const juce::Identifier varnCircular { "varnCircular" };               // a round header toggle
inline const juce::Identifier isSliderReadout { "isSliderReadout" };         // a slider's text box
} // namespace controlProperty

bool isMarkedUsed (const juce::Component& component);
int defaultChoiceIdOf (const juce::Component& component);
bool isFrameInterior (const juce::Component& component);
bool isCircular (const juce::Component& component);
bool isSliderReadout (const juce::Component& component);

void setMarkedUsed (juce::Component& component, bool used);
void setDefaultChoiceId (juce::Component& component, int id);
void setFrameInterior (juce::Component& component, bool inFrame);
void setCircular (juce::Component& component, bool round);
void setSliderReadout (juce::Component& component, bool readout);

} // namespace varncomp
