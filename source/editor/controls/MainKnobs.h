#pragma once

#include "editor/controls/ControlHost.h"
#include "editor/controls/KnobSetup.h"

#include <cstddef>

namespace varncomp
{

// Sets up main knob `column` and its caption on the panel and attaches the
// knob to its parameter: rotary with a 92 x 24 text box, name, title,
// tooltip, double-click value, tracked, caption, attachment, value text,
// and a value handler that marks the knob.
std::unique_ptr<SliderAttachment> configureMainKnob (std::size_t column, juce::Slider& knob, juce::Label& caption,
                                                     juce::AudioProcessorValueTreeState& tree, const ControlHost& host);

} // namespace varncomp
