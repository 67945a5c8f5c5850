#pragma once

#include "editor/controls/InteractionTracker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace varncomp
{

// What configuring a control needs from the panel it goes on: the panel
// itself, its interaction tracker, its flag that keeps the program's own
// changes from marking anything, and its marking operation.
struct ControlHost
{
    juce::Component& panel;
    InteractionTracker& tracker;
    const bool& suppressUsedMarks;
    std::function<void (juce::Component*)> markControlUsed;

    // Adds `control` to the panel, shown or hidden, and lets the tracker hear
    // the mouse on it.
    void addTracked (juce::Component& control, bool visible) const;

    // Marks `control` used unless the program itself is changing values.
    void markUnlessSuppressed (juce::Component& control) const;

    // A value-change handler: marks `control` (unless suppressed) and
    // repaints the panel.
    std::function<void()> markingHandler (juce::Component& control) const;
};

} // namespace varncomp
