/*
 * Compares current preset values with a baseline, and builds the selector text shown for a changed
 * preset.
 */
#include "editor/refresh/PresetBaseline.h"

#include <cstddef>

namespace varncomp
{

bool presetValuesDiffer (const PresetCodec::Values& current, const PresetCodec::Values& baseline) noexcept
{
    // Only current's size is walked, so the baseline must hold at least as many values.
    for (std::size_t i = 0; i < current.size(); ++i)
        if (! (current[i] == baseline[i]))
            return true;
    return false;
}

juce::String changedPresetText (const juce::String& presetName)
{
    return presetName + " *";
}

} // namespace varncomp
