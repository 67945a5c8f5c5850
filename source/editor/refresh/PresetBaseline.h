#pragma once

#include "editor/presets/PresetCodec.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace varncomp
{

// The values a preset carries, in the order of PresetCodec::allIds.
using PresetValues = std::array<float, PresetCodec::presetValueCount>;

// The current raw values of the preset parameters. A parameter the tree does
// not have reads as 0, the same on every call, so it never marks a change.
PresetValues readPresetValues (const juce::AudioProcessorValueTreeState& tree);

// True at the first value that is not exactly equal; a NaN on either side
// counts as a change, so a value that cannot be compared is never taken as
// the preset's.
bool presetValuesDiffer (const PresetValues& current, const PresetValues& baseline) noexcept;

// What the preset selector shows once a loaded or saved preset was changed.
juce::String changedPresetText (const juce::String& presetName);

} // namespace varncomp
