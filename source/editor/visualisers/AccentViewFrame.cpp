/*
 * Paints what both accent views share: the rounded dark display with its 1 px outline, and the
 * translucent readout boxes that sit over the history plot.
 */
#include "editor/visualisers/AccentViewFrame.h"

#include "editor/look/GraphicsScopes.h"
#include "editor/visualisers/AccentVisualiserPalette.h"

#include <algorithm>

namespace varncomp
{

void paintAccentViewFrame (juce::Graphics& g, juce::Rectangle<float> area)
{
    constexpr float corner = 6.0f;
    g.setColour (accent_palette::displayFill);
    fillRoundedRectangleInOwnArea (g, area, corner);
    // Half-pixel inset keeps the 1 px outline on whole pixels.
    g.setColour (accent_palette::displayBorder);
    drawRoundedRectangleInOwnArea (
        g, { area.getX() + 0.5f, area.getY() + 0.5f, std::max (area.getWidth() - 1.0f, 0.0f), std::max (area.getHeight() - 1.0f, 0.0f) },
        corner, 1.0f);
}

void paintAccentReadout (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& text)
{
    g.setColour (accent_palette::displayFill.withAlpha (0.82f));
    fillRoundedRectangleInOwnArea (g, box, 2.0f);
    g.setColour (accent_palette::ink);
    g.setFont (juce::Font (9.0f, juce::Font::bold));
    // Text is inset 4 px from each side and shortened with an ellipsis when it overflows the box.
    g.drawText (text, box.reduced (4.0f, 0.0f), juce::Justification::centredRight, true);
}

} // namespace varncomp
