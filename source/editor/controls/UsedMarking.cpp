/*
 * Keeps the used marks of a panel's controls. Marking walks from the touched component up to the
 * panel, setting the flag on each component and repainting it, and gives the caption of any main
 * knob containing it the used colour. Clearing unmarks the panel's children two levels deep, skips
 * the listed controls and restores every caption's muted colour.
 */
#include "editor/controls/UsedMarking.h"

#include "editor/controls/ControlProperties.h"
#include "editor/look/Palette.h"

#include <algorithm>

namespace varncomp
{

namespace
{
void markUpTo (juce::Component& component, const juce::Component& panel)
{
    // The walk stops just below the panel. If the component is not inside the panel, it marks
    // every ancestor up to the top of the tree.
    for (auto* c = &component; c != nullptr && c != &panel; c = c->getParentComponent())
    {
        setMarkedUsed (*c, true);
        c->repaint();
    }
}

bool isWithin (const juce::Component& component, const juce::Component& ancestor)
{
    return &component == &ancestor || ancestor.isParentOf (&component);
}

void colourTouchedCaption (const juce::Component& component, MainKnobCaptions mainKnobs)
{
    // When the two spans differ in length, only the columns present in both are checked.
    const auto columns = std::min (mainKnobs.knobs.size(), mainKnobs.captions.size());
    for (std::size_t j = 0; j < columns; ++j)
        if (isWithin (component, mainKnobs.knobs[j]))
            mainKnobs.captions[j].setColour (juce::Label::textColourId, usedCaptionColour);
}

void unmarkWithChildren (juce::Component& component)
{
    setMarkedUsed (component, false);
    // Only direct children are unmarked; components nested deeper keep their flags.
    for (auto* child : component.getChildren())
        setMarkedUsed (*child, false);
    component.repaint();
}
} // namespace

void markControlUsed (juce::Component* component, juce::Component& panel, MainKnobCaptions mainKnobs)
{
    if (component == nullptr)
        return;

    markUpTo (*component, panel);
    colourTouchedCaption (*component, mainKnobs);
    panel.repaint();
}

void clearAllUsedStates (juce::Component& panel, std::initializer_list<const juce::Component*> keepMarked, std::span<juce::Label> captions)
{
    // Kept controls are skipped whole, so both they and their children keep their marks.
    for (auto* child : panel.getChildren())
        if (std::find (keepMarked.begin(), keepMarked.end(), child) == keepMarked.end())
            unmarkWithChildren (*child);

    for (auto& caption : captions)
        caption.setColour (juce::Label::textColourId, muted);
    panel.repaint();
}

} // namespace varncomp
