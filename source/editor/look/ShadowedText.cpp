/*
 * Draws the optional shadow pass one pixel lower first, so the main colour lands on top. Both
 * passes use the same FittedText, and the main colour is left as the current colour.
 */
#include "editor/look/ShadowedText.h"

namespace varncomp
{

void drawShadowedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, const FittedText& fit, juce::Colour colour,
                       std::optional<juce::Colour> shadow)
{
    if (shadow.has_value())
    {
        g.setColour (*shadow);
        g.drawFittedText (text, area.translated (0, 1), fit.justification, fit.maxLines, fit.minHorizontalScale);
    }
    g.setColour (colour);
    g.drawFittedText (text, area, fit.justification, fit.maxLines, fit.minHorizontalScale);
}

} // namespace varncomp
