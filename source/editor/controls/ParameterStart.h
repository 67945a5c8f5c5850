#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace varncomp
{

// What an attached control shows of its parameter as the panel starts.

// The id of the menu item that stands for the parameter's default choice
// (ids count from 1): the choice a menu shows untouched.
int defaultChoiceMenuId (const juce::RangedAudioParameter& parameter);

} // namespace varncomp
