// The panel's cached texture: drawn from the cache, a textured area shows the
// same pixels as the texture scaled and washed directly, across repaints,
// panel resizes, texture changes and scaled (high-density) contexts, and
// whatever brush was set before.

#include "editor/look/Palette.h"
#include "editor/look/PanelTexture.h"
#include "editor/support/EditorRig.h"
#include "editor/support/ImageProbe.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <array>

namespace
{
using varncomp::test::pixelNear;

// The same tolerance as the direct drawing's own probes: resampling once
// into the cache and once into the target rounds the same way.
constexpr int tolerance = 2;

juce::Image embeddedTexture()
{
    return juce::ImageCache::getFromMemory (BinaryData::BlueGreyTexture_png, BinaryData::BlueGreyTexture_pngSize);
}

// One-pixel black and white squares: any picture scaled for another size or
// another pixel density differs from the right one by far more than the
// tolerance (a quarter of the full range shows through the wash).
juce::Image checkerTexture()
{
    juce::Image image (juce::Image::RGB, 74, 41, false);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            image.setPixelAt (x, y, (x + y) % 2 == 0 ? juce::Colours::white : juce::Colours::black);
    return image;
}

juce::Image blankCanvas (juce::Point<int> size, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (size.x) * scale),
                       juce::roundToInt (static_cast<float> (size.y) * scale), true);
    juce::Graphics (image).fillAll (juce::Colours::magenta);
    return image;
}

// The rule written out independently: the texture drawn over the whole
// panel, kept in proportion until it covers it, washed with the background
// colour at 75 %, through a context of the given scale.
juce::Image directDrawing (const juce::Image& texture, juce::Point<int> size, float scale)
{
    auto image = blankCanvas (size, scale);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    const juce::Rectangle<float> panel (0.0f, 0.0f, static_cast<float> (size.x), static_cast<float> (size.y));
    g.drawImage (texture, panel, juce::RectanglePlacement::fillDestination);
    g.setColour (varncomp::background.withAlpha (0.75f));
    g.fillRect (panel);
    return image;
}

// A grid of probes over the area's interior (in image pixels), clear of its
// anti-aliased and rounded edges.
void expectAreaMatches (const juce::Image& image, const juce::Image& reference, juce::Rectangle<int> area)
{
    const auto inner = area.reduced (8);
    for (int y = inner.getY(); y < inner.getBottom(); y += 13)
        for (int x = inner.getX(); x < inner.getRight(); x += 17)
            ASSERT_TRUE (pixelNear (image, x, y, reference.getPixelAt (x, y), tolerance));
}

juce::Rectangle<int> physical (juce::Rectangle<float> area, float scale)
{
    return (area * scale).getSmallestIntegerContainer();
}
} // namespace

TEST (PanelTextureCache, RepaintsResizesAndTextureChangesMatchTheDirectDrawing)
{
    const auto blueGrey = embeddedTexture();
    const auto checker = checkerTexture();
    struct Step
    {
        const char* name;
        const juce::Image& texture;
        juce::Point<int> panelSize;
        float scale;
        bool rebuilds;
    };
    const std::array<Step, 6> steps { {
        { "first paint", blueGrey, { 1000, 600 }, 1.0f, true },
        { "repaint", blueGrey, { 1000, 600 }, 1.0f, false },
        { "smaller panel", blueGrey, { 800, 500 }, 1.0f, true },
        { "other texture", checker, { 800, 500 }, 1.0f, true },
        { "double density", checker, { 800, 500 }, 2.0f, true },
        { "repaint at double density", checker, { 800, 500 }, 2.0f, false },
    } };

    varncomp::PanelTextureCache cache;
    juce::Image previous;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        const juce::Rectangle<int> panel ({ 0, 0 }, step.panelSize);
        // The controls row of a panel this size: rounded corners, whole pixels.
        const juce::Rectangle<float> row (12.0f, static_cast<float> (panel.getHeight()) - 160.0f,
                                          static_cast<float> (panel.getWidth()) - 24.0f, 150.0f);
        auto image = blankCanvas (step.panelSize, step.scale);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (step.scale));
            // A translucent brush left over from earlier drawing.
            g.setColour (juce::Colours::white.withAlpha (0.28f));
            varncomp::paintPanelTexture (g, row, 7.0f, step.texture, panel, cache);
        }
        expectAreaMatches (image, directDrawing (step.texture, step.panelSize, step.scale), physical (row, step.scale));

        // Built in physical pixels, and rebuilt only when something it depends on changed.
        const auto picture = cache.washedTexture (step.texture, step.panelSize, step.scale);
        EXPECT_EQ (picture.getBounds(), image.getBounds());
        EXPECT_EQ (picture != previous, step.rebuilds);
        previous = picture;
    }
}

TEST (PanelTextureCache, AnInvalidTextureOrAnEmptyPanelGivesNoPicture)
{
    varncomp::PanelTextureCache cache;
    EXPECT_FALSE (cache.washedTexture (juce::Image(), { 1000, 600 }, 1.0f).isValid());
    EXPECT_FALSE (cache.washedTexture (embeddedTexture(), { 0, 600 }, 1.0f).isValid());
    EXPECT_TRUE (cache.washedTexture (embeddedTexture(), { 1000, 600 }, 1.0f).isValid());
    EXPECT_FALSE (cache.washedTexture (juce::Image(), { 1000, 600 }, 1.0f).isValid());
}

TEST (PanelTextureCache, TheHeaderFollowsThePanelThroughAResize)
{
    varncomp::test::EditorRig rig;
    auto& editor = rig.open();
    auto& panel = rig.panel();
    (void)panel.createComponentSnapshot (panel.getLocalBounds());

    editor.setSize (1200, 700);
    ASSERT_EQ (panel.getLocalBounds(), juce::Rectangle<int> (0, 0, 1200, 700));
    const auto image = panel.createComponentSnapshot (panel.getLocalBounds());
    const auto reference = directDrawing (embeddedTexture(), { 1200, 700 }, 1.0f);
    // Below the wordmark and left of every header control: only the textured band.
    expectAreaMatches (image, reference, { 2, 72, 230, 58 });
}
