// The panel texture laid into areas of a panel.

#include "editor/look/Palette.h"
#include "editor/look/PanelTexture.h"
#include "editor/support/ImageProbe.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <array>

namespace
{
using varncomp::test::pixelNear;

// Not a square multiple of the 740 x 414 texture, so fillDestination has to
// scale and crop it.
const juce::Rectangle<int> panel { 0, 0, 1000, 600 };
const juce::Colour underneath { 0xffff00ff };

juce::Image texture()
{
    return juce::ImageCache::getFromMemory (BinaryData::BlueGreyTexture_png, BinaryData::BlueGreyTexture_pngSize);
}

juce::Image panelImage()
{
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    juce::Graphics (image).fillAll (underneath);
    return image;
}

// The rule written out independently: the decoded texture over the whole
// panel, kept in proportion until it covers it, washed with the background
// colour at 75 %.
juce::Image referenceImage()
{
    auto image = panelImage();
    juce::Graphics g (image);
    g.drawImage (texture(), panel.toFloat(), juce::RectanglePlacement::fillDestination);
    g.setColour (varncomp::background.withAlpha (0.75f));
    g.fillRect (panel);
    return image;
}
} // namespace

TEST (PanelTexture, AreasShowOneContinuousWashedTexture)
{
    const auto reference = referenceImage();
    struct Row
    {
        const char* name;
        juce::Rectangle<float> area;
        float cornerSize;
    };
    const std::array<Row, 3> rows { {
        { "header band", { 0.0f, 0.0f, 1000.0f, 132.0f }, 0.0f },
        { "controls row", { 12.0f, 440.0f, 976.0f, 150.0f }, 7.0f },
        { "off-pixel area", { 300.5f, 200.25f, 200.0f, 100.0f }, 0.0f },
    } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto image = panelImage();
        {
            juce::Graphics g (image);
            varncomp::paintPanelTexture (g, row.area, row.cornerSize, texture(), panel);
        }
        const auto area = row.area.toNearestIntEdges();
        for (const auto& point :
             { area.getCentre(), area.getTopLeft() + juce::Point<int> (8, 8), area.getBottomRight() - juce::Point<int> (9, 9),
               juce::Point<int> (area.getRight() - 9, area.getY() + 8) })
            EXPECT_TRUE (pixelNear (image, point.x, point.y, reference.getPixelAt (point.x, point.y), 2));

        // Untouched outside: beyond each edge, and in a rounded corner.
        for (const auto& point :
             { juce::Point<int> (area.getX() - 2, area.getCentreY()), juce::Point<int> (area.getRight() + 1, area.getCentreY()),
               juce::Point<int> (area.getCentreX(), area.getBottom() + 1) })
        {
            if (panel.contains (point))
            {
                EXPECT_TRUE (pixelNear (image, point.x, point.y, underneath, 0));
            }
        }
        if (row.cornerSize > 0.0f)
        {
            EXPECT_TRUE (pixelNear (image, area.getX(), area.getY(), underneath, 0));
        }
    }
}

TEST (PanelTexture, InvalidTextureDrawsNothing)
{
    auto image = panelImage();
    {
        juce::Graphics g (image);
        varncomp::paintPanelTexture (g, { 0.0f, 0.0f, 1000.0f, 132.0f }, 0.0f, juce::Image(), panel);
    }
    EXPECT_TRUE (pixelNear (image, 500, 66, underneath, 0));
}
