#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace varncomp
{

// Listens to the mouse on the controls registered with it (children
// included) and reports the component under the mouse as touched. It marks
// whatever the user does, so it never looks at the panel's suppression flag.
class InteractionTracker : public juce::MouseListener
{
public:
    using MarkUsed = std::function<void (juce::Component*)>;

    explicit InteractionTracker (MarkUsed markUsedToCall);
    ~InteractionTracker() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    MarkUsed markUsed;
};

// Lets `tracker` hear the mouse on `control` and on everything inside it.
void registerInteractiveControl (juce::Component& control, InteractionTracker& tracker);

} // namespace varncomp
