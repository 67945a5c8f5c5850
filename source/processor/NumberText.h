#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

namespace varncomp
{

// Reads a text that must be exactly one finite number, by the rules of strtod
// in the "C" locale whatever locale the host process has set (hosts may
// switch LC_NUMERIC to a decimal comma). Surrounding white space (blank,
// tab, line feed, vertical tab, form feed, carriage return) is allowed;
// anything else after the number, a range error (overflow or underflow), an
// infinity or a NaN gives no value.
//
// Thread-safe: the C locale it reads with is created once and never changed.
std::optional<double> readFiniteNumber (const juce::String& text);

// Reads a text that must be exactly one base-10 signed 64-bit integer: an
// optional leading minus, then digits, nothing else (no plus sign, decimal
// point or exponent), within the 64-bit range. Surrounding white space is
// allowed as above. Independent of the process locale; thread-safe.
std::optional<std::int64_t> readWholeInt64 (const juce::String& text);

// The shortest text that reads back as exactly this double, with a decimal
// point whatever locale the host process has set (JUCE's number writer
// follows the C++ global locale, and keeps only 16 digits). Every reader of
// ours and JUCE's own read it back bit for bit. Non-finite values are
// written as "nan", "inf" or "-inf". Thread-safe.
juce::String exactNumberText (double value);

} // namespace varncomp
