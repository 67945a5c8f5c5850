#pragma once

#include "editor/presets/PresetCodec.h"

#include <juce_core/juce_core.h>

namespace varncomp
{

// True at the first value that is not exactly equal; a NaN on either side
// counts as a change, so a value that cannot be compared is never taken as
// the preset's.
bool presetValuesDiffer (const PresetCodec::Values& current, const PresetCodec::Values& baseline) noexcept;

// What the preset selector shows once a loaded or saved preset was changed.
juce::String changedPresetText (const juce::String& presetName);

} // namespace varncomp
