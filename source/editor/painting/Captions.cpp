/*
 * Places, colours and draws the small bold labels over frames and controls.
 */
#include "editor/painting/Captions.h"

#include "editor/controls/UsedMarking.h"
#include "editor/look/FrameGeometry.h"

namespace varncomp
{
juce::Rectangle<int> frameCaptionBounds (juce::Rectangle<float> frame)
{
    // The interior's horizontal extent, in the strip above the frames.
    const auto interior = varnControlBounds (frame);
    // Fixed at y 4 and 13 px high, whatever the frame's own height or position.
    return { interior.getX(), 4, interior.getWidth(), 13 };
}

juce::Colour captionColour (bool used, juce::Colour unused) noexcept
{
    // All used captions share usedCaptionColour; only the unused colour varies by caller.
    return used ? usedCaptionColour : unused;
}

void paintCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour colour)
{
    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.setColour (colour);
    g.drawText (text, area, juce::Justification::centred, true);
}

} // namespace varncomp
