// The capsule behind every control, drawn into clear images and probed.

#include "editor/look/LookTestSupport.h"
#include "editor/look/VarnCapsule.h"
#include "editor/support/ImageProbe.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using varncomp::test::pixelNear;

constexpr int margin = 6; // room for the glow around the capsule

struct CapsuleStates
{
    bool active = false;
    bool used = false;
    bool hover = false;
    bool enabled = true;
};

juce::Image renderCapsule (int width, int height, CapsuleStates states, float cornerSize = 5.5f)
{
    juce::Image image (juce::Image::ARGB, width + 2 * margin, height + 2 * margin, true);
    juce::Graphics g (image);
    varncomp::paintVarnCapsule (g, juce::Rectangle<float> (margin, margin, static_cast<float> (width), static_cast<float> (height)),
                                states.active, states.used, states.hover, states.enabled, cornerSize);
    return image;
}

int greenAt (const juce::Image& image, juce::Point<int> capsulePoint)
{
    return image.getPixelAt (margin + capsulePoint.x, margin + capsulePoint.y).getGreen();
}
} // namespace

TEST (VarnCapsule, DetailsAppearExactlyAtTheirSizeThresholds)
{
    // Each detail of a used capsule is probed against the same capsule one
    // pixel smaller in the size that decides it; the detail must brighten the
    // green channel by at least minGreenGain there. Expected gains, worked
    // from the drawing rules (premultiplied blending):
    // - gloss, row 2 of 18 x 14: white at 0.16 x (1 - 1/4.76) = 0.126 over a
    //   body green of about 20 gives 50, about +30;
    // - filament, (9, 12) of 19 x 14: 0xffffdf75 (green 223) over about 103,
    //   about +120;
    // - inner outline, column 1 at mid-height of 25 x 15: 0xffffebb0 at 0.36,
    //   covering 0.675 of the column (edge at 1.3 +- 0.375), over about 28:
    //   about 78, +50;
    // - dots, (3, 9) of 25 x 15: a 2.2 disc around (3.5, 9.3) covering about
    //   0.8 of the pixel in 0xffffd059 at 0.88: about 150 over about 40.
    struct Row
    {
        const char* detail;
        juce::Point<int> withSize;
        juce::Point<int> withoutSize;
        juce::Point<int> probe;
        int minGreenGain;
    };
    const std::array<Row, 6> rows { {
        { "gloss from 14 high", { 18, 14 }, { 18, 13 }, { 9, 2 }, 15 },
        { "filament above 18 wide", { 19, 14 }, { 18, 14 }, { 9, 12 }, 60 },
        { "inner outline from 15 high", { 25, 15 }, { 25, 14 }, { 1, 7 }, 20 },
        { "inner outline above 24 wide", { 25, 15 }, { 24, 15 }, { 1, 7 }, 20 },
        { "dots from 15 high", { 25, 15 }, { 25, 14 }, { 3, 9 }, 60 },
        { "dots above 24 wide", { 25, 15 }, { 24, 15 }, { 3, 9 }, 60 },
    } };

    const CapsuleStates used { false, true, false, true };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.detail);
        const auto with = renderCapsule (row.withSize.x, row.withSize.y, used);
        const auto without = renderCapsule (row.withoutSize.x, row.withoutSize.y, used);
        const auto gain = greenAt (with, row.probe) - greenAt (without, row.probe);
        EXPECT_GE (gain, row.minGreenGain) << "with: " << varncomp::test::saveProbeImage (with, "with").getFullPathName()
                                           << "\nwithout: " << varncomp::test::saveProbeImage (without, "without").getFullPathName();
    }

    // Under the capsule's centre the filament shows nearly its own centre
    // colour. The renderer samples gradients at a pixel's integer
    // coordinate: x 9 of the span 3.42 .. 15.58 is 0.459, 0.84 of the way
    // from 0xffff6214 at 0.78 (0.25) to 0xffffdf75 (0.5): premultiplied
    // (246, 199, 100) at alpha 0.96 over the body, about (253, 203, 101).
    EXPECT_TRUE (pixelNear (renderCapsule (19, 14, used), margin + 9, margin + 12, juce::Colour (253, 203, 101)));
}

TEST (VarnCapsule, BodyColoursAtMidHeight)
{
    // A 60 x 30 capsule probed at its centre, half-way down its gradients.
    // active: linear 0xff942608 (0.44) .. 0xffdb510d (0.78) at 0.5 gives
    //   (160.5, 45.6, 8.9); radial 0xffffdf5e at 0.5 from the bottom edge,
    //   radius 30, is half-way out: premultiplied (63.8, 55.8, 23.5) at 0.25,
    //   so 0.75 x body + that = (184, 90, 30).
    // used: linear 0xff571507 (0.48) .. 0xffa63009 (0.82) at 0.5 gives
    //   (91.6, 22.6, 7.1); radial 0xffffb330 at 0.44 centred 2 px below the
    //   bottom, radius 31, at distance 17: alpha 0.44 x 14/31 = 0.199, so
    //   0.801 x body + (50.7, 35.6, 9.5) = (124, 54, 15).
    // steel: half-way 0xff121c24 .. 0xff17232d = (20.5, 31.5, 40.5).
    // hover steel: half-way 0xff1a2834 .. 0xff223342 = (30, 45.5, 59).
    struct Row
    {
        const char* state;
        CapsuleStates states;
        juce::Colour expected;
    };
    const std::array<Row, 5> rows { {
        { "active", { true, true, false, true }, juce::Colour (184, 90, 30) },
        { "active without the used mark", { true, false, false, true }, juce::Colour (184, 90, 30) },
        { "used", { false, true, false, true }, juce::Colour (124, 54, 15) },
        { "steel", { false, false, false, true }, juce::Colour (20, 31, 40) },
        { "hover steel", { false, false, true, true }, juce::Colour (30, 45, 59) },
    } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.state);
        EXPECT_TRUE (pixelNear (renderCapsule (60, 30, row.states), margin + 30, margin + 15, row.expected));
    }
}

TEST (VarnCapsule, DisabledUsedCapsuleIsFadedSteel)
{
    // Steel (20.5, 31.5, 40.5) at 45 %: alpha 0.45 x 255 = 115, no orange,
    // and no glow: a glow would reach 3.5 px out (the outline grown by 2.4,
    // 2.2 thick), the steel shadow outline only 1.2 px.
    const auto image = renderCapsule (60, 30, { true, true, false, false });
    EXPECT_TRUE (pixelNear (image, margin + 30, margin + 15, juce::Colour::fromRGBA (20, 31, 40, 115)));
    EXPECT_EQ (image.getPixelAt (margin + 30, margin - 3).getAlpha(), 0);
}

TEST (VarnCapsule, NothingWithoutArea)
{
    for (const auto& size : { juce::Point<int> (0, 20), juce::Point<int> (20, 0) })
        EXPECT_EQ (varncomp::test::firstDrawnPixel (renderCapsule (size.x, size.y, { true, true, true, true })), std::nullopt);
}
