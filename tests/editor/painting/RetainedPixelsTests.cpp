// The panel's kept pixels: a paint redraws only what was asked to be
// repainted, under the clip the window would have used, and hands over
// exactly the pixels a paint from scratch makes.

#include "editor/painting/RetainedPixels.h"
#include "editor/support/EditorRig.h"
#include "editor/support/FullDisplays.h"
#include "editor/support/PaintFromScratch.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using varncomp::test::differingArea;
using varncomp::test::paintFromScratch;
using varncomp::test::paintWhole;

// Opaque content whose colour changes only when told, and which records the
// clip of every paint it is asked for.
struct Swatch : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        clips.push_back (g.getClipBounds());
        g.fillAll (colour);
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.fillEllipse (getLocalBounds().toFloat().reduced (3.3f));
    }

    juce::Colour colour { juce::Colours::darkblue };
    std::vector<juce::Rectangle<int>> clips;
};

struct KeptSwatch : juce::Component
{
    KeptSwatch()
    {
        setBounds (0, 0, 40, 30);
        swatch.setBounds (getLocalBounds());
        addAndMakeVisible (swatch);
        swatch.setCachedComponentImage (new varncomp::RetainedPixels (swatch));
    }

    juce::Image render (float scale) { return render (scale, getLocalBounds()); }

    // Paints as a window does that was asked to repaint `areas` only: the
    // areas rounded out to whole device pixels, then the display scale.
    juce::Image render (float scale, const juce::RectangleList<int>& areas)
    {
        auto image = varncomp::test::blankPicture (*this, scale);
        juce::RectangleList<int> devicePixels;
        for (const auto& area : areas)
            devicePixels.add (area * static_cast<double> (scale));
        juce::Graphics g (image);
        g.reduceClipRegion (devicePixels);
        g.addTransform (juce::AffineTransform::scale (scale));
        paintEntireComponent (g, true);
        return image;
    }

    Swatch swatch;
};

juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

TEST (RetainedPixels, APaintNoChangeAskedForFillsTheImageOnceThenCopiesIt)
{
    KeptSwatch kept;
    // The first paint is what the new content asked for: drawn straight.
    const auto first = kept.render (1.0f);
    ASSERT_EQ (kept.swatch.clips.size(), 1u);
    EXPECT_EQ (kept.swatch.clips[0], kept.getLocalBounds());

    // One no change asked for (an exposed window) fills the kept image...
    const auto filled = kept.render (1.0f);
    ASSERT_EQ (kept.swatch.clips.size(), 2u);
    EXPECT_EQ (kept.swatch.clips[1], kept.getLocalBounds());
    EXPECT_TRUE (differingArea (first, filled).isEmpty());

    // ...and the next ones copy it: no paint, the same pixels.
    const auto copied = kept.render (1.0f);
    EXPECT_EQ (kept.swatch.clips.size(), 2u);
    EXPECT_TRUE (differingArea (first, copied).isEmpty());

    // A change shown without a repaint stays unseen; a repaint of part of
    // the content redraws that part alone.
    kept.swatch.colour = juce::Colours::darkred;
    EXPECT_EQ (pixel (kept.render (1.0f), 1, 1), pixel (first, 1, 1));
    kept.swatch.repaint (0, 0, 10, 30);
    const auto after = kept.render (1.0f);
    ASSERT_EQ (kept.swatch.clips.size(), 3u);
    EXPECT_EQ (kept.swatch.clips[2], juce::Rectangle<int> (0, 0, 10, 30));
    EXPECT_EQ (pixel (after, 1, 1), juce::Colours::darkred);
    EXPECT_EQ (pixel (after, 38, 1), pixel (first, 38, 1));
}

// A whole repaint asked for by a change (a knob moved repaints the panel)
// is drawn straight through too: keeping it would cost a copy each time.
TEST (RetainedPixels, AWholeRepaintAskedForIsDrawnStraightThrough)
{
    KeptSwatch kept;
    kept.render (1.0f);
    kept.render (1.0f);
    kept.swatch.colour = juce::Colours::darkred;
    kept.swatch.repaint();
    const auto moved = kept.render (1.0f);
    ASSERT_EQ (kept.swatch.clips.size(), 3u);
    EXPECT_EQ (pixel (moved, 1, 1), juce::Colours::darkred);
    // The kept image is filled again by the next paint no change asked for.
    EXPECT_EQ (pixel (kept.render (1.0f), 1, 1), juce::Colours::darkred);
    EXPECT_EQ (kept.swatch.clips.size(), 4u);
}

// A window asked to repaint only changed areas (the editor's ticks, often
// two bands apart) gets them drawn straight in, at every display scale; the
// kept image catches up when a paint needs it.
TEST (RetainedPixels, APaintOfChangedAreasAloneIsDrawnStraightThrough)
{
    for (const float scale : { 1.0f, 2.0f, 1.5f })
    {
        KeptSwatch kept;
        kept.render (scale);
        kept.render (scale); // fills the kept image
        kept.swatch.colour = juce::Colours::darkred;
        juce::RectangleList<int> changed;
        changed.add ({ 0, 0, 10, 30 });
        changed.add ({ 25, 0, 5, 30 });
        for (const auto& area : changed)
            kept.swatch.repaint (area);
        const auto window = kept.render (scale, changed);
        ASSERT_EQ (kept.swatch.clips.size(), 3u) << scale;
        EXPECT_EQ (pixel (window, 1, 1), juce::Colours::darkred) << scale;

        // The whole paint still has the changed areas to draw into the kept
        // image: it would have none left had the window's paint gone there.
        const auto whole = kept.render (scale);
        ASSERT_EQ (kept.swatch.clips.size(), 4u) << scale;
        EXPECT_EQ (kept.swatch.clips[3], changed.getBounds()) << scale;
        for (const auto& area : changed)
        {
            const auto devicePixels = area * static_cast<double> (scale);
            EXPECT_TRUE (differingArea (whole.getClippedImage (devicePixels), window.getClippedImage (devicePixels)).isEmpty()) << scale;
        }
        EXPECT_EQ (pixel (whole, whole.getWidth() - 2, 1), juce::Colours::darkblue) << scale;
    }
}

TEST (RetainedPixels, AnotherScaleOrSizeDrawsEverythingAnew)
{
    KeptSwatch kept;
    kept.render (1.0f);
    const auto doubled = kept.render (2.0f);
    ASSERT_EQ (kept.swatch.clips.size(), 2u);
    EXPECT_EQ (kept.swatch.clips[1], kept.getLocalBounds());
    EXPECT_TRUE (differingArea (doubled, paintFromScratch (kept, 2.0f)).isEmpty());

    kept.setSize (30, 30);
    kept.swatch.setBounds (kept.getLocalBounds());
    kept.swatch.colour = juce::Colours::darkgreen;
    const auto narrower = kept.render (2.0f);
    EXPECT_EQ (kept.swatch.clips.back(), kept.getLocalBounds());
    EXPECT_EQ (pixel (narrower, 1, 1), juce::Colours::darkgreen);
}

// A repaint whose edges fall between device pixels at a fractional scale is
// drawn over the whole pixels it touches, as the window rounds it.
TEST (RetainedPixels, AnAreaBetweenDevicePixelsIsDrawnOverTheWholePixelsItTouches)
{
    KeptSwatch kept;
    const float scale = 1.5f;
    kept.render (scale);
    kept.render (scale); // fills the kept image
    kept.swatch.colour = juce::Colours::darkred;
    kept.swatch.repaint (5, 0, 3, 2); // columns 7.5 to 12 in device pixels
    const auto after = kept.render (scale);
    EXPECT_EQ (pixel (after, 7, 1), juce::Colours::darkred);
    EXPECT_EQ (pixel (after, 11, 1), juce::Colours::darkred);
    EXPECT_EQ (pixel (after, 6, 1), juce::Colours::darkblue);
    EXPECT_EQ (pixel (after, 12, 1), juce::Colours::darkblue);
}

// The kept pixels are only right if the panel paints every pixel opaquely,
// whatever lies beneath: check it with each lower panel open and full.
TEST (RetainedPixels, ThePanelCoversItsWholeAreaOpaquely)
{
    for (const int open : { 0, 1, 2 })
    {
        varncomp::test::EditorRig rig;
        auto& editor = rig.open();
        rig.panel().stopTimer();
        rig.panel().setSidechainOpen (open == 1);
        rig.panel().setAccentOpen (open == 2);
        varncomp::test::fillDisplays (rig.panel());
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        {
            juce::Graphics g (image);
            rig.panel().paintEntireComponent (g, true);
        }
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        int seeThrough = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                seeThrough += data.getPixelColour (x, y).getAlpha() != 255 ? 1 : 0;
        EXPECT_EQ (seeThrough, 0) << "lower panel " << open;
    }
}

// A window painted whole again, after changes from the host, the user's
// marks and another size, shows what a paint from scratch shows.
TEST (RetainedPixels, TheEditorPaintedWholeMatchesAPaintFromScratch)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        varncomp::test::EditorRig rig;
        auto& editor = rig.open();
        auto& panel = rig.panel();
        panel.stopTimer();
        // The paint the change asked for, then one nobody asked for (drawn
        // from the kept pixels).
        const auto expectSame = [&] (const char* what)
        {
            for (const char* paint : { "asked for", "exposed" })
                EXPECT_EQ (differingArea (paintWhole (editor, scale), paintFromScratch (editor, scale)).toString(),
                           juce::Rectangle<int>().toString())
                    << what << ", " << paint << ", at scale " << scale;
        };
        expectSame ("opened");
        rig.setRawValue ("ratio", 8.0f);
        panel.timerCallback();
        expectSame ("ratio from the host");
        panel.markControlUsed (&panel.mainSliders[2]);
        expectSame ("a knob marked");
        panel.setSidechainOpen (true);
        varncomp::test::fillDisplays (panel);
        panel.timerCallback();
        expectSame ("sidechain panel opened and full");
        editor.setSize (1300, editor.getHeight() + 100);
        expectSame ("resized");
        panel.setAccentOpen (true);
        varncomp::test::fillDisplays (panel);
        panel.timerCallback();
        expectSame ("accent panel opened and full");
    }
}
} // namespace
