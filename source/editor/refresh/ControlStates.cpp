/*
 * Flattens the state of every control under a component into a vector of ints. It holds one flag
 * word per child in depth-first order, plus each combo box's selected id, so two collections can
 * be compared element by element.
 */
#include "editor/refresh/ControlStates.h"

#include "editor/controls/ControlProperties.h"

namespace varncomp
{
namespace
{
int flagsOf (const juce::Component& c)
{
    // The low four bits apply to every component, and the higher bits are added only for buttons,
    // labels and combo boxes.
    int flags = (c.isVisible() ? 1 : 0) | (c.isEnabled() ? 2 : 0) | (isMarkedUsed (c) ? 4 : 0) | (c.isMouseOverOrDragging (true) ? 8 : 0);
    if (const auto* button = dynamic_cast<const juce::Button*> (&c))
        flags |= (button->getToggleState() ? 16 : 0) | (button->isDown() ? 32 : 0);
    if (const auto* label = dynamic_cast<const juce::Label*> (&c))
        flags |= label->isBeingEdited() ? 64 : 0;
    if (const auto* box = dynamic_cast<const juce::ComboBox*> (&c))
        flags |= box->isPopupActive() ? 128 : 0;
    return flags;
}

void collectBelow (const juce::Component& parent, std::vector<int>& out)
{
    for (const auto* child : parent.getChildren())
    {
        out.push_back (flagsOf (*child));
        if (const auto* box = dynamic_cast<const juce::ComboBox*> (child))
            out.push_back (box->getSelectedId());
        collectBelow (*child, out);
    }
}
} // namespace

void collectControlStates (const juce::Component& root, std::vector<int>& out)
{
    out.clear();
    out.push_back (juce::Component::isMouseButtonDownAnywhere() ? 1 : 0);
    collectBelow (root, out);
}

} // namespace varncomp
