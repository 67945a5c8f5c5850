#pragma once

#include "accent/AccentSnapshots.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace varncomp::accent
{

// Turns the held accent memory into the "AccentMemoryState" element of the
// stored state and reads it back. Host thread only (allocates).
//
// Stand-in: knows only a groove without remembered bars. encode gives no
// element for a groove with bars; decode accepts only an element with
// version 1, whole-number hold and ready flags of 0 or 1, bars 0 and no
// children, and then yields an empty groove.
class AccentStateCodec
{
public:
    // The element for `state`, or null when it cannot be written.
    static std::unique_ptr<juce::XmlElement> encode (const HeldAccentState& state);

    // True, with `out` replaced, when `element` is a valid held state; false
    // with `out` untouched otherwise.
    static bool decode (const juce::XmlElement& element, HeldAccentState& out);
};

} // namespace varncomp::accent
