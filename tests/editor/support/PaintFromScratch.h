#pragma once

// Whole paints of an editor at a display scale: as a window paints it (the
// panel's kept pixels included), and from scratch, keeping nothing: the
// reference that pictures drawn through kept pixels must equal.

#include <juce_gui_basics/juce_gui_basics.h>

namespace varncomp::test
{

// A clear picture of the editor's size in device pixels.
inline juce::Image blankPicture (const juce::Component& editor, float scale)
{
    return { juce::Image::ARGB, juce::roundToInt (static_cast<float> (editor.getWidth()) * scale),
             juce::roundToInt (static_cast<float> (editor.getHeight()) * scale), true };
}

// The whole editor painted as a window paints it.
inline juce::Image paintWhole (juce::Component& editor, float scale)
{
    auto image = blankPicture (editor, scale);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    editor.paintEntireComponent (g, true);
    return image;
}

// Each child painted afresh under its own bounds, as JUCE paints children
// that keep nothing.
inline juce::Image paintFromScratch (juce::Component& editor, float scale)
{
    auto image = blankPicture (editor, scale);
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
