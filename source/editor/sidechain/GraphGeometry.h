#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varncomp::sidechain_graph
{

// The graph's scales: 20 Hz to 20 kHz logarithmic across, the response
// +24 dB (top) to -24 dB (bottom) with 0 dB at the centre, the spectrum
// 0 dB (top) to -96 dB (bottom).
inline constexpr double lowestHz = 20.0;
inline constexpr double highestHz = 20000.0;
inline constexpr double responseRangeDb = 24.0;
inline constexpr double spectrumRangeDb = 96.0;

// The response curve and the spectrum outline are drawn through 241 points.
inline constexpr int curveSteps = 240;

// The graph inside the open sidechain panel's rectangle: right of the band
// controls (320 px), inset 10 px across and 15 px down; sizes never below 0.
juce::Rectangle<float> graphBounds (juce::Rectangle<int> sidechainPanel) noexcept;

// The rate every filter design of the graph uses: the processor's, or
// 48 kHz in place of one below 1 kHz or NaN. Rates the designer refuses
// (above 768 kHz) stay, so the graph says the response is unavailable.
double designRate (double processorRate) noexcept;

// Frequency of curve point i (0..240): 20 x 1000^(i / 240) Hz.
double curveFrequency (int step) noexcept;

// x of a frequency: the left edge below 20 Hz, the right edge above 20 kHz.
double frequencyX (juce::Rectangle<float> graph, double frequencyHz) noexcept;

// y of a response level, clamped to +-24 dB.
double responseY (juce::Rectangle<float> graph, double levelDb) noexcept;

} // namespace varncomp::sidechain_graph
