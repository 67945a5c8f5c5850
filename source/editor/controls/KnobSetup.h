#pragma once

#include "editor/controls/KnobWordReaders.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace varncomp
{

using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

// A rotary knob with an editable text box of the given size below it.
void makeRotaryWithTextBox (juce::Slider& knob, int boxWidth, int boxHeight);

// Attaches `knob` to parameter `id` (nothing when the tree lacks it), then
// puts the knob's own text rule in place of the attachment's and reads
// typed text with the knob's own words first, then as a number (text that
// is neither changes nothing); refreshes the text.
std::unique_ptr<SliderAttachment> attachWithValueText (juce::AudioProcessorValueTreeState& tree, const juce::String& id, juce::Slider& knob,
                                                       std::function<juce::String (double)> valueText, KnobWords words = KnobWords::none);

// The parameter's default in its own units, where a double-click returns.
double parameterDefault (juce::AudioProcessorValueTreeState& tree, const juce::String& id);

} // namespace varncomp
