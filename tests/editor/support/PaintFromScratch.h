#pragma once

// A whole paint of an editor that uses no kept pixels: each child is painted
// afresh under its own bounds, as JUCE paints children that keep nothing.
// The reference that pictures drawn through kept pixels must equal.

#include <juce_gui_basics/juce_gui_basics.h>

namespace varncomp::test
{

inline juce::Image paintFromScratch (juce::Component& editor, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (editor.getWidth()) * scale),
                       juce::roundToInt (static_cast<float> (editor.getHeight()) * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    editor.paint (g);
    for (auto* child : editor.getChildren())
    {
        if (! child->isVisible())
            continue;
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (child->getBounds());
        g.setOrigin (child->getPosition());
        child->paintEntireComponent (g, true);
    }
    return image;
}

// Where two pictures of one size differ (empty when nowhere).
inline juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b)
{
    juce::RectangleList<int> area;
    const juce::Image::BitmapData left (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData right (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (left.getPixelColour (x, y) != right.getPixelColour (x, y))
                area.add ({ x, y, 1, 1 });
    return area.getBounds();
}

} // namespace varncomp::test
