#pragma once

#include "editor/controls/KnobWordReaders.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace varncomp
{

// Reads text typed into `knob`'s box: the knob's own words first, then the
// number the text starts with (a unit after it is ignored), held to the
// knob's range. Text that is neither (empty, "abc", "nan", a lone "-")
// gives the knob's current value, so the slider changes nothing and shows
// its own text again.
ValueFromText typedTextReader (juce::Slider& knob, KnobWords words);

// Attaches a knob to its parameter the usual way, then reads typed text with
// `typedTextReader` in place of the parameter's parser, which reads any
// word as 0.
std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachKnob (juce::AudioProcessorValueTreeState& state,
                                                                                  const juce::String& parameterId, juce::Slider& knob,
                                                                                  KnobWords words = KnobWords::none);

} // namespace varncomp
