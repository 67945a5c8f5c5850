#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varncomp
{

// The rectangle a halo surrounds for a button or box: its bounds less 1.5 px
// left and right and 1 px top and bottom.
juce::Rectangle<float> glowBounds (juce::Rectangle<int> controlBounds) noexcept;

// The orange halo of a control in use (three outlines, brighter while active).
void drawControlGlow (juce::Graphics& g, juce::Rectangle<float> bounds, bool active, bool used);

// Halos around a slider's text box, drawn in the coordinates of `panel`:
// while the slider is used, or while any mouse button is down anywhere.
void drawSliderGlow (juce::Graphics& g, const juce::Slider& slider, const juce::Component& panel, bool used, bool pressed);

// The round halo of a header toggle that is on or held.
void drawRoundToggleHalo (juce::Graphics& g, juce::Rectangle<int> buttonBounds);

} // namespace varncomp
