#include "editor/look/PanelTexture.h"

namespace varncomp
{

namespace
{
void clipTo (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    // Whole-pixel rectangles clip fastest as rectangles; anything else clips
    // through a path so its edges stay anti-aliased.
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

// Maps the picture's physical pixels onto the panel: with the context's own
// scale this is a whole-pixel shift, which the renderer copies unresampled.
juce::AffineTransform pictureToPanel (const juce::Image& picture, juce::Rectangle<int> panelBounds)
{
    return juce::AffineTransform::scale (static_cast<float> (panelBounds.getWidth()) / static_cast<float> (picture.getWidth()),
                                         static_cast<float> (panelBounds.getHeight()) / static_cast<float> (picture.getHeight()))
        .translated (panelBounds.getPosition().toFloat());
}
} // namespace

void paintPanelTexture (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, const juce::Image& texture,
                        juce::Rectangle<int> panelBounds, PanelTextureCache& cache)
{
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto& picture = cache.washedTexture (texture, { panelBounds.getWidth(), panelBounds.getHeight() }, pixelScale);
    if (! picture.isValid())
        return;

    const juce::Graphics::ScopedSaveState savedState (g);
    clipTo (g, area, cornerSize);
    // Images are drawn with the current brush's opacity: whatever the caller
    // drew last must not make the texture translucent.
    g.setOpacity (1.0f);
    g.drawImageTransformed (picture, pictureToPanel (picture, panelBounds));
}

void paintPanelTexture (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, const juce::Image& texture,
                        juce::Rectangle<int> panelBounds)
{
    PanelTextureCache cache;
    paintPanelTexture (g, area, cornerSize, texture, panelBounds, cache);
}

} // namespace varncomp
