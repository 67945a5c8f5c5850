#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

namespace varncomp
{

// The words some knobs show in place of a number. The parameters' own text
// parsers read any word as 0 (so "Mute" typed into DRY would give 0 dB, the
// full dry signal); each knob reads its own words back first.
enum class KnobWords
{
    none,
    mute,     // WET and DRY: "Mute" is the bottom of the range
    surprise, // "Off", "Controlled N%", "Expressive N%", "N%"
};

// The value `text` stands for in the knob's own words, if it is one of them
// (any case, surrounding spaces ignored).
std::optional<double> readKnobWords (KnobWords words, const juce::String& text);

using ValueFromText = std::function<double (const juce::String&)>;

// A reader that tries the knob's own words and hands anything else to `next`
// (the typed-number reader).
ValueFromText readingKnobWordsFirst (KnobWords words, ValueFromText next);

} // namespace varncomp
