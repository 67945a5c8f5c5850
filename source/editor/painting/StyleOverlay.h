#pragma once

#include "engines/EngineParameters.h"
#include "engines/SignatureASanitising.h"

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

inline constexpr int rxlStyle = 5;
inline constexpr int optoStyle = 9;

// The current style: the raw choice value rounded to the nearest integer.
int currentStyleIndex (float rawStyle) noexcept;

// The curve's controls from the raw parameter values. The threshold is the
// one the engines run, and the Opto style never runs a knee below 18 dB, so
// its curve does not either.
Parameters targetCurveParameters (int style, float thresholdDb, float ratio, float kneeDb, float rangeDb) noexcept;

juce::String thresholdLabelText (float thresholdDb);

// y of the dashed threshold line in the graph, and the top of its label,
// which sits above the line unless that would leave the graph.
float thresholdLineY (const juce::Rectangle<float>& graph, float thresholdDb) noexcept;
float thresholdLabelTop (const juce::Rectangle<float>& graph, float lineY) noexcept;

// Threshold marker, the Opto note and the steady-state output curve of the
// style over input levels from -60 to 0 dB.
void paintTargetCurve (juce::Graphics& g, const juce::Rectangle<float>& graph, int style, const Parameters& params);

} // namespace varncomp
