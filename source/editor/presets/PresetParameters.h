#pragma once

#include "editor/presets/PresetCodec.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace varncomp
{

// The preset parameters as the parameter tree holds them. Message thread;
// every write is one change gesture per parameter, in preset order, so a
// host records a load or reset as the user's own change.

PresetCodec::Ranges presetParameterRanges (juce::AudioProcessorValueTreeState& state);

// The current raw values (own units), in preset order.
PresetCodec::Values currentPresetValues (juce::AudioProcessorValueTreeState& state);

// The current values as a preset stores them: a value that is not a number
// as one a load takes (see storedParameterValue).
PresetCodec::Values storedPresetValues (juce::AudioProcessorValueTreeState& state);

// Sets every preset parameter to its value and gives back the values as the
// parameters now hold them (snapped to their steps), which is what a loaded
// preset is compared against.
PresetCodec::Values applyPresetValues (juce::AudioProcessorValueTreeState& state, const PresetCodec::Values& values);

// The neutral settings: every preset parameter at its default, except a
// compressor that does nothing (threshold -60, ratio 1, knee 0, range 0,
// attack 0.005, release 10).
void applyNeutralPresetValues (juce::AudioProcessorValueTreeState& state);

} // namespace varncomp
