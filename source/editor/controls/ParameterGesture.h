#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace varncomp
{

// Sets parameter `id` to `plainValue` (in its own units) as one complete
// change gesture, the way the menus that are not attached write their
// parameters. A missing parameter is left alone.
void writeParameterAsGesture (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float plainValue);

} // namespace varncomp
