/*
 * Binds a slider to a parameter and gives it a text reader that tries the knob's words first, then
 * the text's leading number, and falls back to the current value. The result is held to the knob's
 * range. Both the reader and its lambdas capture the knob by reference, so the knob must outlive
 * the reader.
 */
#include "editor/window/TypedValueGuard.h"

#include "editor/controls/ParameterStart.h"
#include "editor/controls/TypedNumber.h"

namespace varncomp
{

ValueFromText typedTextReader (juce::Slider& knob, KnobWords words)
{
    auto read =
        readingKnobWordsFirst (words, [&knob] (const juce::String& text) { return readLeadingNumber (text).value_or (knob.getValue()); });
    return [&knob, read = std::move (read)] (const juce::String& text)
    {
        // Held to the range here, so that no huge number reaches the
        // parameter's single-precision arithmetic.
        return juce::jlimit (knob.getMinimum(), knob.getMaximum(), read (text));
    };
}

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
attachKnob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& knob, KnobWords words)
{
    auto attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, knob);
    // The parameter's value is shown only when the id resolves to a parameter.
    if (const auto* parameter = state.getParameter (parameterId))
        showParameterValue (knob, *parameter);
    // This replaces the function after the attachment is created.
    knob.valueFromTextFunction = typedTextReader (knob, words);
    return attachment;
}

} // namespace varncomp
