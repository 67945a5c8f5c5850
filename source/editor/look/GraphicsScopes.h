#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <span>

namespace varncomp
{

// Draws everything within its scope into a transparency layer, so a disabled
// control fades as one picture instead of its overlapping strokes adding up.
// At full opacity a layer would look the same, so none is opened.
class ScopedOpacityLayer
{
public:
    ScopedOpacityLayer (juce::Graphics& g, float opacity) : graphics (g), layerOpen (opacity < 1.0f)
    {
        if (layerOpen)
            graphics.beginTransparencyLayer (opacity);
    }

    ~ScopedOpacityLayer()
    {
        if (layerOpen)
            graphics.endTransparencyLayer();
    }

    ScopedOpacityLayer (const ScopedOpacityLayer&) = delete;
    ScopedOpacityLayer& operator= (const ScopedOpacityLayer&) = delete;

private:
    juce::Graphics& graphics;
    const bool layerOpen;
};

// Narrows the clip, for its scope, to the area that a drawing can touch.
// JUCE's software renderer makes the edge table of every path, dash and
// transformed image as tall as the current clip, so a small shape drawn under
// the clip of the whole panel costs a table as tall as the panel, on every
// paint. The margin keeps the narrowed clip clear of every anti-aliased edge,
// so each pixel comes out as it does under the wide clip.
class ScopedDrawingArea
{
public:
    ScopedDrawingArea (juce::Graphics& g, juce::Rectangle<float> area) : saved (g)
    {
        g.reduceClipRegion (area.expanded (margin).getSmallestIntegerContainer());
    }

private:
    static constexpr float margin = 2.0f;
    const juce::Graphics::ScopedSaveState saved;
};

// Leaves out of the clip, for its scope, the insides of opaque boxes that are
// drawn later over what is painted now, so nothing is painted only to be
// covered. Each inside keeps clear of its box's rounded corners and
// anti-aliased edges by a margin: the pixels along a hole's edge are covered
// too, so every pixel that shows comes out as it does without the holes.
class ScopedCoveredInsidesLeftOut
{
public:
    ScopedCoveredInsidesLeftOut (juce::Graphics& g, std::span<const juce::Rectangle<float>> opaqueBoxes) : saved (g)
    {
        for (const auto& box : opaqueBoxes)
            if (const auto inside = insideOf (box); ! inside.isEmpty())
                g.excludeClipRegion (inside);
    }

private:
    static juce::Rectangle<int> insideOf (juce::Rectangle<float> box)
    {
        const auto inside = box.reduced (margin);
        const auto left = static_cast<int> (std::ceil (inside.getX()));
        const auto top = static_cast<int> (std::ceil (inside.getY()));
        const auto right = static_cast<int> (std::floor (inside.getRight()));
        const auto bottom = static_cast<int> (std::floor (inside.getBottom()));
        if (right <= left || bottom <= top)
            return {};
        return juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
    }

    static constexpr float margin = 10.0f; // beyond every box's corner radius and edge
    const juce::Graphics::ScopedSaveState saved;
};

// fillPath within the path's own area.
inline void fillPathInOwnArea (juce::Graphics& g, const juce::Path& path)
{
    const ScopedDrawingArea area (g, path.getBounds());
    g.fillPath (path);
}

// strokePath within the stroke's own area: the outline is made as
// juce::Graphics::strokePath makes it.
inline void strokePathInOwnArea (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& type)
{
    juce::Path stroke;
    type.createStrokedPath (stroke, path, {}, g.getInternalContext().getPhysicalPixelScaleFactor());
    fillPathInOwnArea (g, stroke);
}

// The shapes of juce::Graphics of the same names, each within its own area.
inline void fillRoundedRectangleInOwnArea (juce::Graphics& g, juce::Rectangle<float> r, float cornerSize)
{
    const ScopedDrawingArea area (g, r);
    g.fillRoundedRectangle (r, cornerSize);
}

inline void drawRoundedRectangleInOwnArea (juce::Graphics& g, juce::Rectangle<float> r, float cornerSize, float thickness)
{
    const ScopedDrawingArea area (g, r.expanded (thickness));
    g.drawRoundedRectangle (r, cornerSize, thickness);
}

inline void fillEllipseInOwnArea (juce::Graphics& g, juce::Rectangle<float> r)
{
    const ScopedDrawingArea area (g, r);
    g.fillEllipse (r);
}

inline void drawEllipseInOwnArea (juce::Graphics& g, juce::Rectangle<float> r, float thickness)
{
    const ScopedDrawingArea area (g, r.expanded (thickness));
    g.drawEllipse (r, thickness);
}

inline void drawLineInOwnArea (juce::Graphics& g, juce::Line<float> line, float thickness)
{
    const ScopedDrawingArea area (g, juce::Rectangle<float> (line.getStart(), line.getEnd()).expanded (thickness));
    g.drawLine (line, thickness);
}

// The pen of every open stroke in the look: curved joints, rounded ends.
inline juce::PathStrokeType roundedPen (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

} // namespace varncomp
