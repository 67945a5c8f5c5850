#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

// Where a header frame's caption goes: over the frame's interior, at the top
// of the window.
juce::Rectangle<int> frameCaptionBounds (juce::Rectangle<float> frame);

// A caption lights up while its control is used.
juce::Colour captionColour (bool used, juce::Colour unused) noexcept;

// A caption in bold 10, centred, shortened with an ellipsis when it does not fit.
void paintCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour colour);

} // namespace varncomp
