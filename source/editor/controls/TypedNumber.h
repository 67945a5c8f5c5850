#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace varncomp
{

// Numbers typed into a knob's box: an optional sign, digits with at most one
// decimal mark ("." or "," as a decimal-comma keyboard gives it), at least
// one digit, and an optional exponent ("e" or "E", an optional sign, digits).
// Read without the process locale; a number beyond a double's range reads as
// an infinity of its sign, one too small as zero. Words such as "nan" or
// "inf" are no numbers.

// The number the text starts with after any spaces; whatever follows (a
// unit such as " dB" or ":1") is ignored.
std::optional<double> readLeadingNumber (const juce::String& text);

// The number the whole text is, surrounding spaces ignored.
std::optional<double> readWholeNumber (const juce::String& text);

} // namespace varncomp
