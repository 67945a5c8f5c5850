#pragma once

#include "accent/AccentSnapshots.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace varncomp::accent
{

// Turns the held accent memory into the "AccentMemoryState" element of the
// stored state and reads it back with strict validation.
//
// The element carries version, hold, ready and bars; one "BAR" child per
// remembered bar, newest first (age, number, length, hits); inside each one
// "HIT" per hit in arrival order (position, lane, level, prominence). Every
// element has exactly those four attributes. Numbers are written and read
// independently of the process locale, and every f32 written reads back to
// the same f32.
//
// Host thread only: encode allocates the element tree.
class AccentStateCodec
{
public:
    // The element for `state`. Never fails; a state outside the groove
    // memory's ranges is written as it is and will not decode.
    static std::unique_ptr<juce::XmlElement> encode (const HeldAccentState& state);

    // True, with `out` fully replaced, when `element` is a valid held state
    // whose bars the groove memory would restore; false with `out` untouched
    // otherwise. Never throws.
    static bool decode (const juce::XmlElement& element, HeldAccentState& out);

    // The attribute exists and its text, trimmed of white space, is one
    // finite number.
    static bool real (const juce::XmlElement& element, const char* name, double& out);

    // As real, and the value is a whole number in the 32-bit range.
    static bool integer (const juce::XmlElement& element, const char* name, int& out);

    // The trimmed text is one decimal 64-bit integer (optional leading minus,
    // digits only).
    static bool integer64 (const juce::XmlElement& element, const char* name, std::int64_t& out);
};

} // namespace varncomp::accent
