// Frame geometry and the frame drawn around a framed control.

#include "editor/look/FrameGeometry.h"
#include "editor/look/LookTestSupport.h"
#include "editor/look/VarnFrame.h"
#include "editor/support/ImageProbe.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using varncomp::test::pixelNear;

const juce::Rectangle<float> frame { 10.0f, 7.0f, 220.0f, 64.0f };

juce::Image renderFrame (juce::Rectangle<float> bounds, bool active, bool used)
{
    juce::Image image (juce::Image::ARGB, 240, 80, true);
    juce::Graphics g (image);
    varncomp::drawVarnBorder (g, bounds, active, used);
    return image;
}
} // namespace

TEST (FrameGeometry, ControlBoundsFollowTheFrameImageWindow)
{
    // left x + w 110/1024 + 2, top y + h 125/341 + 1, width w 804/1024 - 4,
    // height h 100/341 - 2, each rounded, sizes floored at 0.
    struct Row
    {
        juce::Rectangle<float> frame;
        juce::Rectangle<int> expected;
    };
    const std::array<Row, 4> rows { {
        // 23.63 + 2, 23.46 + 1, 172.73 - 4, 18.77 - 2
        { frame, { 36, 31, 169, 17 } },
        // the image's own size: the window itself, 2 and 1 px in
        { { 0.0f, 0.0f, 1024.0f, 341.0f }, { 112, 126, 800, 98 } },
        // 5.25 + 10.74 + 2 = 17.99, 3.5 + 14.66 + 1 = 19.16, 78.52 - 4, 11.73 - 2
        { { 5.25f, 3.5f, 100.0f, 40.0f }, { 18, 19, 75, 10 } },
        // too small for a window: 4 + 0.21 + 2, 4 + 0.73 + 1, nothing left
        { { 4.0f, 4.0f, 2.0f, 2.0f }, { 6, 6, 0, 0 } },
    } };
    for (const auto& row : rows)
        EXPECT_EQ (varncomp::varnControlBounds (row.frame), row.expected) << row.frame.toString();

    // The capsule around it: 7.5 and 4.5 px out on each side.
    EXPECT_EQ (varncomp::varnFrameCapsule (frame), (juce::Rectangle<float> (28.5f, 26.5f, 184.0f, 26.0f)));
}

TEST (VarnFrame, UnlitFrameDrawsOnlyTheSteelCapsule)
{
    const auto image = renderFrame (frame, false, false);
    const juce::Rectangle<float> capsule { 28.5f, 26.5f, 184.0f, 26.0f };

    // Steel half-way down: 0xff121c24 .. 0xff17232d = (20.5, 31.5, 40.5).
    EXPECT_TRUE (pixelNear (image, 120, 39, juce::Colour (20, 31, 40)));

    // Opaque just inside every edge, nothing beyond the capsule's 0.7 px
    // shadow outline (1 px thick, so it ends 1.2 px out).
    for (const auto& inside :
         { juce::Point<int> (30, 39), juce::Point<int> (210, 39), juce::Point<int> (120, 28), juce::Point<int> (120, 51) })
        EXPECT_EQ (image.getPixelAt (inside.x, inside.y).getAlpha(), 255) << inside.toString();

    const auto reach = capsule.expanded (1.5f).getSmallestIntegerContainer();
    EXPECT_EQ (varncomp::test::firstDrawnPixelOutside (image, reach), std::nullopt)
        << "image saved to " << varncomp::test::saveProbeImage (image, "").getFullPathName();
}

TEST (VarnFrame, LitFrameGlowsOutsideTheCapsule)
{
    // The outline of the capsule grown by 2.8 (2.2 thick) covers row 23 above
    // the capsule's top at 26.5; it is orange, and stronger when active
    // (x 1.35) than when only used.
    const auto used = renderFrame (frame, false, true);
    const auto active = renderFrame (frame, true, false);
    const auto unlit = renderFrame (frame, false, false);

    const auto usedGlow = used.getPixelAt (120, 23);
    const auto activeGlow = active.getPixelAt (120, 23);
    EXPECT_EQ (unlit.getPixelAt (120, 23).getAlpha(), 0);
    EXPECT_GT (usedGlow.getAlpha(), 40);
    EXPECT_GT (usedGlow.getRed(), usedGlow.getBlue() + 150);
    EXPECT_GT (activeGlow.getAlpha(), usedGlow.getAlpha());
}

TEST (VarnFrame, NothingWithoutArea)
{
    for (const auto& bounds : { juce::Rectangle<float> (10.0f, 7.0f, 0.0f, 64.0f), juce::Rectangle<float> (10.0f, 7.0f, 220.0f, 0.0f) })
        EXPECT_EQ (varncomp::test::firstDrawnPixel (renderFrame (bounds, true, true)), std::nullopt);
}
