// The panel's halos and frame glow in a real window: a held mouse button
// goes through the window's peer the way JUCE's X11 layer delivers it.

#include "editor/painting/Captions.h"
#include "editor/presets/PresetParameters.h"
#include "editor/support/EditorRig.h"
#include "editor/support/ImageProbe.h"
#include "editor/support/RealWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using varncomp::test::pixelNear;
using varncomp::test::waitUntil;

const juce::Colour outerHaloRing { 0xffff2200 };

class PanelInAWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (server.isOpen());
        window = std::make_unique<varncomp::test::DesktopWindow> (rig.open());
        ASSERT_TRUE (window->waitUntilShown (server));
    }

    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        window.reset();
        rig.close();
    }

    // What the X11 layer does for a button event: record the buttons, then
    // hand the event to the peer.
    void sendButtons (juce::Point<int> position, int buttonFlags)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (buttonFlags);
        window->peer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(),
                                          juce::ModifierKeys::currentModifiers, juce::MouseInputSource::defaultPressure,
                                          juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    juce::Image snapshot() { return rig.panel().createComponentSnapshot (rig.panel().getLocalBounds()); }

    varncomp::test::XServerView server;
    varncomp::test::EditorRig rig;
    std::unique_ptr<varncomp::test::DesktopWindow> window;
};

const juce::Label* textBoxOf (const juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<const juce::Label*> (child))
            return label;
    return nullptr;
}

// A pixel that only the outermost halo ring covers. A box's halo surrounds
// its bounds inset by (1.5, 1); the outer ring is grown by 4.2 and 2.8 wide,
// so it covers 1.8 to 4.6 px below the box and 1.3 to 4.1 px left of it.
juce::Point<int> outerRingPixel (const juce::Component& panel, const juce::Label& box, bool leftSide)
{
    const auto b = panel.getLocalArea (&box, box.getLocalBounds());
    return leftSide ? juce::Point<int> { b.getX() - 3, b.getCentreY() } : juce::Point<int> { b.getCentreX(), b.getBottom() + 3 };
}

TEST_F (PanelInAWindow, AHeldMouseButtonLightsEveryVisibleSlidersTextBox)
{
    auto& panel = rig.panel();
    struct Row
    {
        const juce::Slider* slider;
        bool leftSide; // below the saturation amount's box lies its caption
    };
    std::vector<Row> rows { { &panel.saturationAmountSlider, true } };
    for (const auto& knob : panel.mainSliders)
        rows.push_back ({ &knob, false });

    const auto unlit = snapshot();
    const juce::Point<int> emptySpot { 8, 300 };
    sendButtons (emptySpot, juce::ModifierKeys::leftButtonModifier);
    ASSERT_TRUE (waitUntil ([] { return juce::Component::isMouseButtonDownAnywhere(); }));
    const auto held = snapshot();
    sendButtons (emptySpot, 0);
    ASSERT_TRUE (waitUntil ([] { return ! juce::Component::isMouseButtonDownAnywhere(); }));
    const auto released = snapshot();

    // Held counts as active: the outer ring's alpha is 0.16 x 1.35 = 0.216.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.slider->getName());
        const auto* box = textBoxOf (*row.slider);
        ASSERT_NE (box, nullptr);
        const auto p = outerRingPixel (panel, *box, row.leftSide);
        const auto before = unlit.getPixelAt (p.x, p.y);
        EXPECT_TRUE (pixelNear (held, p.x, p.y, before.interpolatedWith (outerHaloRing, 0.216f), 4));
        EXPECT_TRUE (pixelNear (released, p.x, p.y, before, 0));
    }
}

TEST_F (PanelInAWindow, APresetNameLightsThePresetFrameAndItsCaption)
{
    auto& panel = rig.panel();
    const auto highlight = juce::Colour (0xffffd699);
    const auto caption = varncomp::frameCaptionBounds (panel.presetFrame);
    // The preset frame (390, 0, 220, 64) holds the capsule (408.5, 19.5, 184, 26);
    // the frame's outer glow, grown by 4.8 and 3 wide, alone covers x 402.2..405.2
    // on its left side, at alpha 0.18 while used.
    const juce::Point<int> glow { 403, 32 };
    ASSERT_EQ (panel.presetFrame, juce::Rectangle<float> (390.0f, 0.0f, 220.0f, 64.0f));

    const auto unlit = snapshot();
    const auto countHighlight = [&] (const juce::Image& image)
    {
        int count = 0;
        for (int y = caption.getY(); y < caption.getBottom(); ++y)
            for (int x = caption.getX(); x < caption.getRight(); ++x)
                count += varncomp::test::channelsNear (image.getPixelAt (x, y), highlight, 8) ? 1 : 0;
        return count;
    };
    EXPECT_EQ (countHighlight (unlit), 0);

    panel.setPresetBaseline ("Drums", varncomp::currentPresetValues (panel.valueTreeState));
    const auto lit = snapshot();
    EXPECT_GT (countHighlight (lit), 10);
    const auto before = unlit.getPixelAt (glow.x, glow.y);
    EXPECT_TRUE (pixelNear (lit, glow.x, glow.y, before.interpolatedWith (outerHaloRing, 0.18f), 4));
    if (HasFailure())
        varncomp::test::saveProbeImage (lit, "preset-lit");
}

} // namespace
