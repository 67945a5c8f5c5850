#pragma once

// One fuzzing step for the stored-state reader, shared by the libFuzzer
// target and the fixed-seed run in the unit tests.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace varntest
{

// Feeds `data` to parseSession and checks what it promises. Data that starts
// with JUCE's binary XML magic number is taken as the blob itself; anything
// else as XML text, which gets the framing (so plain XML files seed the
// fuzzer). Returns a description of the first broken promise, or an empty
// string.
std::string checkParseSession (const std::uint8_t* data, std::size_t size, const juce::AudioProcessorValueTreeState& parameters);

} // namespace varntest
