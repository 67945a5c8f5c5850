#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace varncomp
{

// The level at and below which WET and DRY read "Mute": the bottom of both
// ranges, where the pipeline drops the signal altogether.
inline constexpr double muteLevelDb = -60.0;

// Below this magnitude Surprise reads "Off": it would round to 0%.
inline constexpr double surpriseOffBelow = 0.005;

// The text under main knob `column` (see MainKnobColumn) for `value`.
juce::String mainKnobValueText (std::size_t column, double value);

// The text of band knob `knob` (0 frequency, 1 gain, 2 Q) before the
// slider appends its unit. Frequencies print in the stream's default form of
// six significant digits (1000 reads "1000", 1000.5 "1000.5").
juce::String bandKnobValueText (std::size_t knob, double value);

juce::String accentBarsText (double bars);
juce::String accentSurpriseText (double surprise);
juce::String accentDepthText (double depthDb);
juce::String accentToleranceText (double tolerance);

} // namespace varncomp
