#include "editor/refresh/PresetBaseline.h"

#include <cstddef>

namespace varncomp
{

PresetValues readPresetValues (const juce::AudioProcessorValueTreeState& tree)
{
    PresetValues values {};
    for (std::size_t i = 0; i < values.size(); ++i)
        if (const auto* raw = tree.getRawParameterValue (PresetCodec::allIds[i]))
            values[i] = raw->load();
    return values;
}

bool presetValuesDiffer (const PresetValues& current, const PresetValues& baseline) noexcept
{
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
