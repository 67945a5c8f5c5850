/*
 * Puts a parameter's current value into a knob or menu without sending notifications, and finds
 * the menu id of the parameter's default choice.
 */
#include "editor/controls/ParameterStart.h"

namespace varncomp
{

void showParameterValue (juce::Slider& knob, const juce::RangedAudioParameter& parameter)
{
    knob.setValue (parameter.convertFrom0to1 (parameter.getValue()), juce::dontSendNotification);
}

void showParameterChoice (juce::ComboBox& menu, const juce::RangedAudioParameter& parameter)
{
    // The attachment's own mapping, so that its late update finds the same item.
    const auto normalised = parameter.convertTo0to1 (parameter.convertFrom0to1 (parameter.getValue()));
    // Items are spread evenly over 0..1: with 3 items, a normalised value of 0.5 gives index
    // round(0.5 × 2) = 1.
    const auto index = juce::roundToInt (normalised * static_cast<float> (menu.getNumItems() - 1));
    if (index != menu.getSelectedItemIndex())
        menu.setSelectedItemIndex (index, juce::dontSendNotification);
}

int defaultChoiceMenuId (const juce::RangedAudioParameter& parameter)
{
    // convertFrom0to1 gives the zero-based choice index, so a default index of 2 becomes menu id
    // 3.
    return juce::roundToInt (parameter.convertFrom0to1 (parameter.getDefaultValue())) + 1;
}

} // namespace varncomp
