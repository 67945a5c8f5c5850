#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace varncomp
{

// Fitted text in the current font; a lit control first draws the same text
// one pixel lower in a dark shadow colour, so it reads on the glowing capsule.
struct FittedText
{
    juce::Justification justification = juce::Justification::centred;
    int maxLines = 1;
    float minHorizontalScale = 0.0f; // 0: the framework's default factor
};

void drawShadowedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, const FittedText& fit, juce::Colour colour,
                       std::optional<juce::Colour> shadow);

} // namespace varncomp
