#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>

namespace varncomp
{

inline constexpr std::size_t sidechainBandCount = 6;

// Shape menu ids: 1..3 stand for the legacy shape's choices, 4..11 for the
// extended shape's choices 1..8.
inline constexpr int firstExtendedShapeId = 4;
inline constexpr int lastShapeId = 11;

// "sc_" + band number + "_" + suffix, for band index `band` (0..5).
juce::String bandParameterId (std::size_t band, const juce::String& suffix);

// The shape menu id the band's two shape parameters stand for: an extended
// shape overrides the legacy one. 1 (Off) when either parameter is missing.
int currentBandShape (juce::AudioProcessorValueTreeState& tree, std::size_t band);

// Writes what choosing shape menu item `id` means for the band, each write a
// gesture of its own: for 1..3 the legacy shape, then the extended shape
// back to Legacy; for 4..11 only the extended shape. Other ids write nothing.
void writeBandShapeChoice (juce::AudioProcessorValueTreeState& tree, std::size_t band, int id);

} // namespace varncomp
