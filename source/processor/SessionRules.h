#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace varncomp::session
{

// Largest stored-state blob that is looked at, in bytes.
inline constexpr int maximumStateBytes = 1048576;

// Validates a stored-state blob (JUCE's binary XML wrapping, a root of type
// stateType) against the session rules and completes it: returns the
// document with one "PARAM" per parameter (missing values filled in with
// their rule defaults, values whose text JUCE would read differently
// rewritten as the number that was validated), or null when the blob breaks
// any rule. Reads the rule table and the parameter ranges of `parameters`;
// changes nothing else.
//
// Outside text is checked before it reaches JUCE's XML parser (see
// passesXmlPreScan). Any thread; allocates; never throws on bad input.
std::unique_ptr<juce::XmlElement> parseSession (const void* data, int sizeInBytes, const juce::AudioProcessorValueTreeState& parameters);

} // namespace varncomp::session
