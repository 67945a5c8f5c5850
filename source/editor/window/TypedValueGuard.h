#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace varncomp
{

// Attaches a knob to its parameter the usual way, then wraps the
// attachment's text reader so that typed text which reads as no finite
// number ("nan", "inf") leaves the knob, and so the parameter, unchanged.
std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachKnob (juce::AudioProcessorValueTreeState& state,
                                                                                  const juce::String& parameterId, juce::Slider& knob);

} // namespace varncomp
