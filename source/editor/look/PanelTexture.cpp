#include "editor/look/PanelTexture.h"

namespace varncomp
{

namespace
{
void clipTo (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    // Whole-pixel rectangles clip fastest as rectangles; anything else clips
    // through a path so its edges stay anti-aliased, within a rectangle a
    // little larger than the area, so that the path's clip is no larger than
    // the area needs and none of its edges is cut.
    const auto wholePixels = area.getSmallestIntegerContainer();
    if (cornerSize <= 0.0f && wholePixels.toFloat() == area)
    {
        g.reduceClipRegion (wholePixels);
        return;
    }
    g.reduceClipRegion (wholePixels.expanded (2));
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

// The picture's pixels under an area of the panel, with a pixel to spare on
// every side. The renderer sizes its work by the image it copies, so the
// area's part is copied rather than the whole panel's picture.
juce::Rectangle<int> picturePartUnder (juce::Rectangle<float> area, const juce::Image& picture, juce::Rectangle<int> panelBounds)
{
    const auto inPicture = area.getSmallestIntegerContainer().toFloat().transformedBy (pictureToPanel (picture, panelBounds).inverted());
    return inPicture.getSmallestIntegerContainer().expanded (1).getIntersection (picture.getBounds());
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
    const auto part = picturePartUnder (area, picture, panelBounds);
    if (part.isEmpty())
        return;
    // The part's offset can land a rounding error short of a whole pixel;
    // the low quality setting rounds a near-whole shift to the pixel instead
    // of resampling, as the whole picture's exact shift was copied.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (
        picture.getClippedImage (part),
        juce::AffineTransform::translation (part.getPosition().toFloat()).followedBy (pictureToPanel (picture, panelBounds)));
}

void paintPanelTexture (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, const juce::Image& texture,
                        juce::Rectangle<int> panelBounds)
{
    PanelTextureCache cache;
    paintPanelTexture (g, area, cornerSize, texture, panelBounds, cache);
}

} // namespace varncomp
