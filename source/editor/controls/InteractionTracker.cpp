/*
 * A mouse listener that passes the event's component to a marking callback on each press, drag and
 * wheel move. Registering adds it with children included, so events on the parts inside a compound
 * control reach it too.
 */
#include "editor/controls/InteractionTracker.h"

namespace varncomp
{

InteractionTracker::InteractionTracker (MarkUsed markUsedToCall) : markUsed (std::move (markUsedToCall)) {}

InteractionTracker::~InteractionTracker() = default;

void InteractionTracker::mouseDown (const juce::MouseEvent& event)
{
    // An empty callback turns every event into a no-op.
    if (markUsed)
        markUsed (event.eventComponent);
}

void InteractionTracker::mouseDrag (const juce::MouseEvent& event)
{
    if (markUsed)
        markUsed (event.eventComponent);
}

void InteractionTracker::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails&)
{
    if (markUsed)
        markUsed (event.eventComponent);
}

void registerInteractiveControl (juce::Component& control, InteractionTracker& tracker)
{
    // The control keeps a pointer to the tracker, so the tracker must outlive every control
    // registered with it.
    control.addMouseListener (&tracker, true);
}

} // namespace varncomp
