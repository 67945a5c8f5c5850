/*
 * Shared knob setup: a rotary style with a text box below, attachment to a parameter with the
 * knob's own value text and word reading, and a parameter's default in plain units.
 */
#include "editor/controls/KnobSetup.h"

#include "editor/window/TypedValueGuard.h"

namespace varncomp
{

void makeRotaryWithTextBox (juce::Slider& knob, int boxWidth, int boxHeight)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, boxWidth, boxHeight);
}

std::unique_ptr<SliderAttachment> attachWithValueText (juce::AudioProcessorValueTreeState& tree, const juce::String& id, juce::Slider& knob,
                                                       std::function<juce::String (double)> valueText, KnobWords words)
{
    // An id the tree lacks gives an empty attachment, and the knob keeps whatever text rule it
    // already had.
    if (tree.getParameter (id) == nullptr)
        return {};

    auto attachment = attachKnob (tree, id, knob, words);
    // This is set after attaching, so this rule replaces the one the attachment installs;
    // updateText then redraws the box with it.
    knob.textFromValueFunction = std::move (valueText);
    knob.updateText();
    return attachment;
}

double parameterDefault (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    if (const auto* parameter = tree.getParameter (id))
        return parameter->convertFrom0to1 (parameter->getDefaultValue());
    return 0.0;
}

} // namespace varncomp
