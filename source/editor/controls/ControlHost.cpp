/*
 * Helpers that let a control join its panel: adding it together with its mouse tracking, and value
 * handlers that mark it unless the panel's flag says the change is the program's own.
 */
#include "editor/controls/ControlHost.h"

namespace varncomp
{

void ControlHost::addTracked (juce::Component& control, bool visible) const
{
    if (visible)
        panel.addAndMakeVisible (control);
    else
        panel.addChildComponent (control);
    registerInteractiveControl (control, tracker);
}

void ControlHost::markUnlessSuppressed (juce::Component& control) const
{
    if (! suppressUsedMarks && markControlUsed != nullptr)
        markControlUsed (&control);
}

std::function<void()> ControlHost::markingHandler (juce::Component& control) const
{
    // Copying the host keeps its reference members bound to the panel and the flag, so each call
    // reads the flag's current value rather than its value when the handler was made.
    return [host = *this, &control]
    {
        host.markUnlessSuppressed (control);
        host.panel.repaint();
    };
}

} // namespace varncomp
