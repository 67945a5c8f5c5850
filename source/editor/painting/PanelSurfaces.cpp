/*
 * Paints the editor's surfaces: the header band, the main display box, the controls row and the
 * accent panel. Each textured surface goes through paintTexturedSurface. That draws the gradient
 * only when there is no texture image, then the panel texture using the panel bounds and cache
 * from SurfaceTexture, then the outline on top. strokeVarnOutline keeps the outline inside the
 * area, so neighbouring surfaces do not overlap it.
 */
#include "editor/painting/PanelSurfaces.h"

#include "editor/look/GraphicsScopes.h"
#include "editor/look/Palette.h"
#include "editor/look/PanelTexture.h"

#include <algorithm>

namespace varncomp
{
namespace
{
constexpr float outlineThickness = 1.5f;
constexpr float sectionCorner = 7.0f;
// The header band's height in pixels.
constexpr int headerHeight = 132;
// The narrowest window width, in pixels, at which the header draws its title.
constexpr int titleMinimumWidth = 1100;

// A corner size of zero or less gives a plain rectangle fill.
void fillArea (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    if (cornerSize > 0.0f)
        fillRoundedRectangleInOwnArea (g, area, cornerSize);
    else
        g.fillRect (area);
}

// A linear top-to-bottom gradient; false makes it linear rather than radial.
juce::ColourGradient verticalGradient (juce::Rectangle<float> area, juce::uint32 top, juce::uint32 bottom)
{
    return { juce::Colour (top), area.getX(), area.getY(), juce::Colour (bottom), area.getX(), area.getBottom(), false };
}

// Invalid images are skipped. The centred placement scales the image to fit the area while keeping
// its proportions.
void drawImageWithin (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    if (! image.isValid())
        return;
    const ScopedDrawingArea drawingArea (g, area);
    g.drawImage (image, area, juce::RectanglePlacement::centred);
}
} // namespace

void strokeVarnOutline (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    // Centred on a line half its width inside the area, so it ends at the area's edges.
    const auto outline = area.reduced (outlineThickness / 2.0f);
    g.setColour (varnBorder);
    if (cornerSize > 0.0f)
    {
        drawRoundedRectangleInOwnArea (g, outline, cornerSize, outlineThickness);
        return;
    }
    // Square surfaces are stroked as a rectangle path, whose default mitred joint keeps the
    // corners sharp.
    juce::Path square;
    square.addRectangle (outline);
    strokePathInOwnArea (g, square, juce::PathStrokeType (outlineThickness));
}

void paintTexturedSurface (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, const juce::ColourGradient& gradient,
                           const SurfaceTexture& texture)
{
    // The texture is opaque and covers the whole area: the gradient only shows without it.
    if (! texture.image.isValid())
    {
        g.setGradientFill (gradient);
        fillArea (g, area, cornerSize);
    }
    paintPanelTexture (g, area, cornerSize, texture.image, texture.panelBounds, texture.cache);
    // The outline is drawn last, so it lies over the texture.
    strokeVarnOutline (g, area, cornerSize);
}

bool headerShowsTitle (int width) noexcept
{
    // Example: a 1099 px window hides the title; 1100 px shows it.
    return width >= titleMinimumWidth;
}

void paintHeader (juce::Graphics& g, int width, const juce::Image& wordmark, const juce::Image& emblem, const SurfaceTexture& texture)
{
    const auto band = juce::Rectangle<int> (0, 0, width, headerHeight).toFloat();
    paintTexturedSurface (g, band, 0.0f, verticalGradient (band, 0xff8c555b, 0xff513b46), texture);

    // The wordmark occupies x 12 to 197; the title box starts at 205 so the two do not overlap.
    drawImageWithin (g, wordmark, { 12.0f, 10.0f, 185.0f, 60.0f });
    if (headerShowsTitle (width))
    {
        g.setFont (juce::Font (20.0f, juce::Font::bold));
        g.setColour (juce::Colour (0xffffdfaa));
        g.drawText ("QV'S VARN COMP", juce::Rectangle<float> (205.0f, 26.0f, 170.0f, 27.0f), juce::Justification::centredLeft, true);
    }
    // The emblem's right edge is 12 px from the window's right edge, matching the wordmark's left
    // margin.
    drawImageWithin (g, emblem, { static_cast<float> (width) - 82.0f, 10.0f, 70.0f, 70.0f });
}

void paintDisplayBox (juce::Graphics& g, juce::Rectangle<float> display)
{
    g.setColour (juce::Colours::black);
    // The display box is solid black with no texture, and uses the same corner size as the other
    // sections.
    fillRoundedRectangleInOwnArea (g, display, sectionCorner);
    strokeVarnOutline (g, display, sectionCorner);
}

void paintControlsRow (juce::Graphics& g, juce::Rectangle<int> row, const SurfaceTexture& texture)
{
    const auto area = row.toFloat();
    paintTexturedSurface (g, area, sectionCorner, verticalGradient (area, 0xff773c46, 0xff44252e), texture);
    g.setColour (juce::Colour (0xffffae98).withAlpha (0.28f));
    // The highlight line is 3 px below the row's top and inset 12 px at each end.
    g.drawHorizontalLine (juce::roundToInt (area.getY() + 3.0f), area.getX() + 12.0f, area.getRight() - 12.0f);
}

void paintAccentPanelSurface (juce::Graphics& g, juce::Rectangle<int> panel, const SurfaceTexture& texture)
{
    const auto area = panel.toFloat();
    // A diagonal gradient from the top-left corner to the bottom-right.
    const juce::ColourGradient diagonal { juce::Colour (0xff5d3440), area.getX(),      area.getY(), juce::Colour (0xff263846),
                                          area.getRight(),           area.getBottom(), false };
    paintTexturedSurface (g, area, sectionCorner, diagonal, texture);

    g.setFont (juce::Font (14.0f, juce::Font::bold));
    g.setColour (juce::Colour (0xffffd7a0));
    // The title box is clamped to zero width and to at most 20 px tall, so a small panel never
    // gets a negative rectangle.
    g.drawText ("ACCENT MEMORY",
                juce::Rectangle<float> (area.getX() + 12.0f, area.getY() + 12.0f, std::max (0.0f, area.getWidth() - 24.0f),
                                        std::min (20.0f, std::max (0.0f, area.getHeight() - 24.0f))),
                juce::Justification::centredLeft, true);
}

} // namespace varncomp
