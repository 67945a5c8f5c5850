#include "editor/painting/RetainedPixels.h"

#include <algorithm>

namespace varncomp
{
namespace
{
// The whole device pixels a logical area touches, rounded as the window
// rounds its repaint areas.
juce::Rectangle<int> devicePixelsOf (juce::Rectangle<int> area, float scale)
{
    return area * static_cast<double> (scale);
}
} // namespace

RetainedPixels::RetainedPixels (juce::Component& ownerToKeep) : owner (ownerToKeep) {}

void RetainedPixels::paint (juce::Graphics& g)
{
    const float paintScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    matchImageTo (devicePixelsOf (owner.getLocalBounds(), paintScale), paintScale);
    const bool askedForByChanges = changedSincePaint && asksOnlyForStalePixels (g);
    changedSincePaint = false;
    if (askedForByChanges)
    {
        // A paint of what changes asked to repaint (a tick's displays, a
        // moved knob's whole panel) is drawn straight into the window, as it
        // would be without kept pixels: a copy would only add to it. Those
        // areas stay stale here until a paint that needs kept pixels.
        owner.paintEntireComponent (g, false);
        return;
    }
    // A paint no change asked for (the window exposed, a host's redraw), or
    // one reaching kept pixels: bring the image up to date and copy.
    if (! staleArea.isEmpty())
        drawStaleArea();
    copyOut (g);
}

bool RetainedPixels::asksOnlyForStalePixels (juce::Graphics& g) const
{
    // Drawing straight through is always right for the window, so this only
    // has to tell a repaint of changed areas from a wider one. Each stale
    // area is left out a pixel wider, so that at fractional scales the device
    // pixels it only partly covers are left out too; the clip is tested in
    // device space, which clipRegionIntersects does not do under a scale.
    const juce::Graphics::ScopedSaveState saved (g);
    for (const auto& area : staleArea)
        g.excludeClipRegion (area.expanded (1));
    return g.isClipEmpty();
}

void RetainedPixels::matchImageTo (juce::Rectangle<int> deviceBounds, float newScale)
{
    if (pixels.isValid() && pixels.getBounds() == deviceBounds && newScale == scale)
        return;
    scale = newScale;
    pixels = juce::Image (juce::Image::ARGB, std::max (1, deviceBounds.getWidth()), std::max (1, deviceBounds.getHeight()), true);
    staleArea = owner.getLocalBounds();
}

void RetainedPixels::drawStaleArea()
{
    // Drawn as the window draws a repaint: the stale areas as whole device
    // pixels, then the display scale. The panel covers every pixel opaquely,
    // so what the image held there before cannot show.
    juce::RectangleList<int> deviceClip;
    for (const auto& area : staleArea)
        deviceClip.add (devicePixelsOf (area, scale));
    deviceClip.clipTo (pixels.getBounds());
    staleArea.clear();
    if (deviceClip.isEmpty())
        return;

    juce::Graphics imageGraphics (pixels);
    imageGraphics.reduceClipRegion (deviceClip);
    imageGraphics.addTransform (juce::AffineTransform::scale (scale));
    owner.paintEntireComponent (imageGraphics, true);
}

void RetainedPixels::copyOut (juce::Graphics& g) const
{
    // Only the asked-for part is handed over: the renderer builds a table as
    // tall as the image it is given.
    const auto deviceArea = devicePixelsOf (g.getClipBounds(), scale).getIntersection (pixels.getBounds());
    if (deviceArea.isEmpty())
        return;
    const juce::Graphics::ScopedSaveState saved (g);
    g.setColour (juce::Colours::black);
    g.drawImageTransformed (pixels.getClippedImage (deviceArea), juce::AffineTransform::translation (static_cast<float> (deviceArea.getX()),
                                                                                                     static_cast<float> (deviceArea.getY()))
                                                                     .scaled (1.0f / scale));
}

bool RetainedPixels::invalidateAll()
{
    changedSincePaint = true;
    staleArea = owner.getLocalBounds();
    return true;
}

bool RetainedPixels::invalidate (const juce::Rectangle<int>& area)
{
    changedSincePaint = true;
    staleArea.add (area.getIntersection (owner.getLocalBounds()));
    return true;
}

void RetainedPixels::releaseResources()
{
    pixels = {};
    staleArea.clear();
}

} // namespace varncomp
