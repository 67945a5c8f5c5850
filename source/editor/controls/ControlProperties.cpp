/*
 * Reads and writes the drawing flags that controls carry in their JUCE property sets. Each reader
 * falls back to a fixed value when the property was never set (false for flags, 1 for the default
 * menu id), and each writer overwrites any earlier value under the same identifier the matching
 * reader uses.
 */
#include "editor/controls/ControlProperties.h"

namespace varncomp
{

namespace
{
// The stored var goes through its bool conversion; a property never set gives the fallback false.
bool flagOf (const juce::Component& component, const juce::Identifier& name)
{
    return static_cast<bool> (component.getProperties().getWithDefault (name, false));
}
} // namespace

bool isMarkedUsed (const juce::Component& component)
{
    return flagOf (component, controlProperty::varnUsed);
}

int defaultChoiceIdOf (const juce::Component& component)
{
    // Menu ids count from 1, so a component with no stored default treats the first item as
    // untouched.
    return static_cast<int> (component.getProperties().getWithDefault (controlProperty::varnDefaultChoiceId, 1));
}

bool isFrameInterior (const juce::Component& component)
{
    return flagOf (component, controlProperty::varnFrameInterior);
}
bool isCircular (const juce::Component& component)
{
    return flagOf (component, controlProperty::varnCircular);
}
bool isSliderReadout (const juce::Component& component)
{
    return flagOf (component, controlProperty::isSliderReadout);
}

void setMarkedUsed (juce::Component& component, bool used)
{
    // The flag is stored as a bool var, so clearing it stores false rather than removing the
    // property; isMarkedUsed returns false either way.
    component.getProperties().set (controlProperty::varnUsed, used);
}
void setDefaultChoiceId (juce::Component& component, int id)
{
    component.getProperties().set (controlProperty::varnDefaultChoiceId, id);
}
void setFrameInterior (juce::Component& component, bool inFrame)
{
    component.getProperties().set (controlProperty::varnFrameInterior, inFrame);
}
void setCircular (juce::Component& component, bool round)
{
    component.getProperties().set (controlProperty::varnCircular, round);
}
void setSliderReadout (juce::Component& component, bool readout)
{
    component.getProperties().set (controlProperty::isSliderReadout, readout);
}

} // namespace varncomp
