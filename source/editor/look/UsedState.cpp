/*
 * Decides whether a control shows as used, from a property on it or its parent and, for menus,
 * from the choice it shows.
 */
#include "editor/look/UsedState.h"

#include "editor/controls/ControlProperties.h"

namespace varncomp
{

namespace
{
bool carriesUsedMark (const juce::Component& component)
{
    return static_cast<bool> (component.getProperties().getWithDefault (controlProperty::varnUsed, false));
}
} // namespace

bool isControlUsed (const juce::Component& component)
{
    const auto* parent = component.getParentComponent();
    return carriesUsedMark (component) || (parent != nullptr && carriesUsedMark (*parent));
}

bool isComboBoxUsed (const juce::ComboBox& box)
{
    // The default id falls back to 1, so showing id 3 counts as used, while 0 (nothing chosen)
    // never does.
    const int defaultId = box.getProperties().getWithDefault (controlProperty::varnDefaultChoiceId, 1);
    const int selectedId = box.getSelectedId();
    return isControlUsed (box) || (selectedId > 0 && selectedId != defaultId);
}

} // namespace varncomp
