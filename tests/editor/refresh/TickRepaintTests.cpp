// A tick repaints only the live displays unless a control's state changed.
// A window that paints only what each tick asked for must still show every
// pixel as a whole repaint would: these tests keep such a window (at display
// scales 1 and 2) through ticks with audio and changes from the host and the
// user, and compare it, and a whole paint through the panel's kept pixels,
// with a whole paint from scratch after every tick.

#include "editor/support/DisplayRings.h"
#include "editor/support/EditorRig.h"
#include "editor/support/PaintFromScratch.h"
#include "editor/support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using varncomp::test::differingArea;
using varncomp::test::EditorRig;
using varncomp::test::paintFromScratch;
using varncomp::test::paintWhole;
using varncomp::test::RepaintRecorder;

struct Step
{
    const char* what;
    std::function<void (EditorRig&)> change;
};

void expectTicksPaintAsWholeRepaints (std::initializer_list<Step> steps, std::function<void (EditorRig&)> setUp)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        EditorRig rig;
        rig.processor->prepareToPlay (48000.0, 512);
        auto& editor = rig.open();
        rig.panel().stopTimer();
        setUp (rig);
        RepaintRecorder window (editor, scale);
        window.paintEverything();
        for (const auto& step : steps)
        {
            step.change (rig);
            varncomp::test::pushHistoryPoints (rig.processor->getHistoryCollector(), 4);
            rig.panel().inputPeakDb.store (-12.0f + static_cast<float> (std::rand() % 10));
            rig.panel().timerCallback();
            window.paintPending();
            // The reference keeps no pixels; the window's areas and a whole
            // paint both come through the panel's kept pixels.
            const auto fresh = paintFromScratch (editor, scale);
            ASSERT_EQ (fresh.getBounds(), window.image().getBounds()) << step.what;
            EXPECT_EQ (differingArea (window.image(), fresh).toString(), juce::Rectangle<int>().toString())
                << step.what << " at scale " << scale;
            EXPECT_EQ (differingArea (paintWhole (editor, scale), fresh).toString(), juce::Rectangle<int>().toString())
                << step.what << ", painted whole, at scale " << scale;
        }
        rig.processor->releaseResources();
    }
}

const std::function<void (EditorRig&)> nothing = [] (EditorRig&) {};

TEST (TickRepaint, TicksWithAudioAndHostChangesPaintAsWholeRepaints)
{
    expectTicksPaintAsWholeRepaints (
        { { "first tick", nothing },
          { "idle tick", nothing },
          { "host threshold", [] (EditorRig& r) { r.setRawValue ("threshold_db", -30.0f); } },
          { "host style outside the menu", [] (EditorRig& r) { r.setRawValue ("style", 5.0f); } },
          { "host style in the menu", [] (EditorRig& r) { r.setRawValue ("style", 10.0f); } },
          { "idle tick after the style", nothing },
          { "accent bypass from the processor",
            [] (EditorRig& r) { r.panel().accentBypassButton.setToggleState (true, juce::dontSendNotification); } },
          { "a control marked used", [] (EditorRig& r) { r.panel().markControlUsed (&r.panel().mainSliders[3]); } },
          { "a mark set without a repaint", [] (EditorRig& r) { r.panel().mainSliders[5].getProperties().set ("varnUsed", true); } },
          { "marks cleared", [] (EditorRig& r) { r.panel().clearAllUsedStates(); } },
          { "idle tick at the end", nothing } },
        nothing);
}

TEST (TickRepaint, TicksWithLowerPanelsOpenPaintAsWholeRepaints)
{
    expectTicksPaintAsWholeRepaints ({ { "first tick", nothing },
                                       { "idle tick", nothing },
                                       { "accent hold from the host", [] (EditorRig& r) { r.setRawValue ("accent_hold", 1.0f); } },
                                       { "surprise from the host", [] (EditorRig& r) { r.setRawValue ("accent_surprise", -0.4f); } },
                                       { "idle tick at the end", nothing } },
                                     [] (EditorRig& r) { r.panel().setAccentOpen (true); });
    expectTicksPaintAsWholeRepaints ({ { "first tick", nothing },
                                       { "idle tick with the spectrum", nothing },
                                       { "band gain from the host", [] (EditorRig& r) { r.setRawValue ("sc_1_gain", 6.0f); } },
                                       { "another band selected", [] (EditorRig& r) { r.panel().selectSidechainBand (2); } },
                                       { "idle tick at the end", nothing } },
                                     [] (EditorRig& r) { r.panel().setSidechainOpen (true); });
}

// A panel's background as the window paints it: a flat fill, and a texture
// drawn through a rounded surface's clip.
struct TexturedSurface : juce::Component
{
    TexturedSurface()
    {
        for (int x = 0; x < texture.getWidth(); ++x)
            for (int y = 0; y < texture.getHeight(); ++y)
                texture.setPixelAt (x, y,
                                    juce::Colour (static_cast<juce::uint8> (x * 7 + y), static_cast<juce::uint8> (x * 3),
                                                  static_cast<juce::uint8> (y * 5 + x)));
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff203040));
        const juce::Graphics::ScopedSaveState saved (g);
        juce::Path surface;
        surface.addRoundedRectangle (20.0f, 10.0f, 140.0f, 36.0f, 7.0f);
        g.reduceClipRegion (surface);
        g.drawImageAt (texture, 20, 10);
    }

    juce::Image texture { juce::Image::RGB, 140, 36, false };
};

// The tick's areas begin a little left of each display, where only the
// panels' flat backgrounds and textures lie; anti-aliased shapes and text
// crossing an area's first column would come out a shade different there.
TEST (TickRepaint, AnAreaEndingAtTheWindowsRightEdgeMayStartWhereOnlyBackgroundsAndTexturesLie)
{
    for (const float scale : { 1.0f, 2.0f })
        for (int left = 1; left < 170; ++left)
        {
            TexturedSurface surface;
            surface.setBounds (0, 0, 180, 56);
            RepaintRecorder window (surface, scale);
            surface.repaint (left, 0, surface.getWidth() - left, surface.getHeight());
            window.paintPending();
            juce::Image whole (juce::Image::ARGB, window.image().getWidth(), window.image().getHeight(), true);
            {
                juce::Graphics g (whole);
                g.addTransform (juce::AffineTransform::scale (scale));
                surface.paintEntireComponent (g, true);
            }
            const int physicalLeft = juce::roundToInt (static_cast<float> (left) * scale);
            const juce::Rectangle<int> area (physicalLeft, 0, whole.getWidth() - physicalLeft, whole.getHeight());
            ASSERT_EQ (differingArea (window.image().getClippedImage (area), whole.getClippedImage (area)).toString(),
                       juce::Rectangle<int>().toString())
                << "from column " << left << " at scale " << scale;
        }
}

TEST (TickRepaint, AnIdleTickLeavesTheKnobsAlone)
{
    EditorRig rig;
    auto& editor = rig.open();
    auto& panel = rig.panel();
    panel.stopTimer();
    RepaintRecorder window (editor, 1.0f);
    panel.timerCallback(); // the first tick learns the controls' states
    window.paintPending();

    panel.timerCallback();
    const auto asked = window.pendingArea();
    EXPECT_TRUE (asked.intersects (panel.mainDisplayBounds().toNearestInt()));
    EXPECT_FALSE (asked.intersects (panel.controlsBounds().reduced (0, 8))) << "the knob row stays as it is";
}

TEST (TickRepaint, AnIdleTickLeavesTheLowerPanelsControlsAlone)
{
    const std::function<void (varncomp::CompressorPanel&)> openers[] = {
        [] (varncomp::CompressorPanel& p) { p.setAccentOpen (true); },
        [] (varncomp::CompressorPanel& p) { p.setSidechainOpen (true); },
    };
    for (const auto& open : openers)
    {
        EditorRig rig;
        auto& editor = rig.open();
        auto& panel = rig.panel();
        panel.stopTimer();
        open (panel);
        RepaintRecorder window (editor, 1.0f);
        panel.timerCallback(); // the first tick learns the controls' states
        window.paintPending();

        panel.timerCallback();
        int controlsBelow = 0;
        for (const auto* child : panel.getChildren())
        {
            const auto bounds = editor.getLocalArea (child, child->getLocalBounds());
            if (! child->isVisible() || ! panel.sidechainBounds().contains (bounds))
                continue;
            ++controlsBelow;
            EXPECT_FALSE (window.pendingAreas().intersects (bounds)) << child->getName() << " at " << bounds.toString();
        }
        EXPECT_GT (controlsBelow, 0);
    }
}
} // namespace
