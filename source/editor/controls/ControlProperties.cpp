#include "editor/controls/ControlProperties.h"

namespace varncomp
{

namespace
{
bool flagOf (const juce::Component& component, const juce::Identifier& name)
{
    return static_cast<bool> (component.getProperties().getWithDefault (name, false));
}
} // namespace

bool isMarkedUsed (const juce::Component& component)
{
    return flagOf (component, controlProperty::used);
}

int defaultChoiceIdOf (const juce::Component& component)
{
    return static_cast<int> (component.getProperties().getWithDefault (controlProperty::defaultChoiceId, 1));
}

bool isFrameInterior (const juce::Component& component)
{
    return flagOf (component, controlProperty::frameInterior);
}
bool isCircular (const juce::Component& component)
{
    return flagOf (component, controlProperty::circular);
}
bool isSliderReadout (const juce::Component& component)
{
    return flagOf (component, controlProperty::sliderReadout);
}

void setMarkedUsed (juce::Component& component, bool used)
{
    component.getProperties().set (controlProperty::used, used);
}
void setDefaultChoiceId (juce::Component& component, int id)
{
    component.getProperties().set (controlProperty::defaultChoiceId, id);
}
void setFrameInterior (juce::Component& component, bool inFrame)
{
    component.getProperties().set (controlProperty::frameInterior, inFrame);
}
void setCircular (juce::Component& component, bool round)
{
    component.getProperties().set (controlProperty::circular, round);
}
void setSliderReadout (juce::Component& component, bool readout)
{
    component.getProperties().set (controlProperty::sliderReadout, readout);
}

} // namespace varncomp
