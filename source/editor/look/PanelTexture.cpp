#include "editor/look/PanelTexture.h"

#include "editor/look/Palette.h"

namespace varncomp
{

namespace
{
constexpr float washAlpha = 0.75f;

void clipTo (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    // Whole-pixel rectangles clip fastest as rectangles; anything else clips
    // through a path so its edges stay anti-aliased like the wash drawn on it.
    const auto wholePixels = area.getSmallestIntegerContainer();
    if (cornerSize <= 0.0f && wholePixels.toFloat() == area)
    {
        g.reduceClipRegion (wholePixels);
        return;
    }
    juce::Path outline;
    if (cornerSize > 0.0f)
        outline.addRoundedRectangle (area, cornerSize);
    else
        outline.addRectangle (area);
    g.reduceClipRegion (outline);
}
} // namespace

void paintPanelTexture (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, const juce::Image& texture,
                        juce::Rectangle<int> panelBounds)
{
    if (! texture.isValid())
        return;

    const juce::Graphics::ScopedSaveState savedState (g);
    clipTo (g, area, cornerSize);
    g.drawImage (texture, panelBounds.toFloat(), juce::RectanglePlacement::fillDestination);
    g.setColour (background.withAlpha (washAlpha));
    g.fillRect (area);
}

} // namespace varncomp
