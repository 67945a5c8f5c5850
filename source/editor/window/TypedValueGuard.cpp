#include "editor/window/TypedValueGuard.h"

#include <cmath>

namespace varncomp
{

namespace
{
void keepValueOnNonFiniteText (juce::Slider& knob)
{
    auto reader = knob.valueFromTextFunction;
    knob.valueFromTextFunction = [reader = std::move (reader), &knob] (const juce::String& text)
    {
        const double value = reader != nullptr ? reader (text) : text.getDoubleValue();
        return std::isfinite (value) ? value : knob.getValue();
    };
}
} // namespace

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachKnob (juce::AudioProcessorValueTreeState& state,
                                                                                  const juce::String& parameterId, juce::Slider& knob)
{
    auto attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, knob);
    keepValueOnNonFiniteText (knob);
    return attachment;
}

} // namespace varncomp
