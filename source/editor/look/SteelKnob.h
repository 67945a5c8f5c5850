#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

// A metal rotary knob with its track and value arc, centred in the area. Lit
// knobs show a glowing arc, an orange ring and a yellow jewel; a disabled knob
// is drawn at 38 % opacity. Angles are radians clockwise from 12 o'clock.
struct SteelKnobState
{
    float sliderPos = 0.0f; // 0..1 along the arc
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    bool lit = false;
    bool enabled = true;
};

void paintSteelKnob (juce::Graphics& g, juce::Rectangle<float> area, const SteelKnobState& knob);

} // namespace varncomp
