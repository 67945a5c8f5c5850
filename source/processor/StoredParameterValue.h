#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace varncomp
{

// The value a save (a stored state, a user preset) writes for a parameter
// that holds `value`. A host can push a value that is not a number through
// the VST3 wrapper and JUCE's ranges; the audio runs it safely, but no load
// would take it back, and the whole session or preset would be lost. Such a
// value is written as the one the engines run in its place where that is
// one value (a threshold runs at -18 dB), otherwise as the parameter's own
// default. Finite values are written as they are.
float storedParameterValue (const juce::RangedAudioParameter& parameter, float value);

} // namespace varncomp
