/*
 * Tests the glow drawn around controls. It checks the alpha left just outside a glowing rectangle
 * for each mix of active and used, the inset glowBounds applies to a control's bounds, and that
 * drawSliderGlow puts its halo around the slider's text box in the parent panel's coordinates.
 */
#include "editor/painting/ControlGlow.h"

#include <gtest/gtest.h>

namespace
{
// Alpha of the pixel just outside the left edge of a glowing rectangle on a
// clear image: the innermost ring (grown by 1, 1.2 thick) covers it.
int innerRingAlpha (bool active, bool used)
{
    juce::Image image (juce::Image::ARGB, 80, 60, true);
    {
        juce::Graphics g (image);
        // The left edge sits at x 20.5, so pixel column 19 lies just outside it, and y 30 is the
        // rectangle's vertical centre (20 + 20 / 2).
        varncomp::drawControlGlow (g, { 20.5f, 20.0f, 40.0f, 20.0f }, active, used);
    }
    return image.getPixelAt (19, 30).getAlpha();
}
} // namespace

TEST (ControlGlow, LightsOnlyUsedOrActiveControlsAndActiveOnesBrighter)
{
    EXPECT_EQ (innerRingAlpha (false, false), 0);
    // 0.45 of full alpha is 115; active multiplies by 1.35 (155). The middle
    // ring adds a sliver.
    EXPECT_NEAR (innerRingAlpha (false, true), 118, 12);
    EXPECT_NEAR (innerRingAlpha (true, false), 158, 12);
    // Once a control is active, being used adds nothing: both calls must leave the same alpha.
    EXPECT_EQ (innerRingAlpha (true, true), innerRingAlpha (true, false));
}

TEST (ControlGlow, BoundsOfAButtonOrBoxAreInsetBeforeTheHalo)
{
    // The expected rectangle is moved in by 1.5 on the left and 1 on top, and made 3 narrower and
    // 2 lower: 100 - 3 = 97, 24 - 2 = 22.
    EXPECT_EQ (varncomp::glowBounds ({ 10, 20, 100, 24 }), juce::Rectangle<float> (11.5f, 21.0f, 97.0f, 22.0f));
    // A control smaller than the inset keeps a zero size rather than a negative one: 2 - 3 and 1 -
    // 2 both end at 0.
    EXPECT_EQ (varncomp::glowBounds ({ 10, 20, 2, 1 }), juce::Rectangle<float> (11.5f, 21.0f, 0.0f, 0.0f));
}

TEST (ControlGlow, SliderHalosSurroundTheTextBoxInPanelCoordinates)
{
    juce::Component panel;
    panel.setSize (300, 200);
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    panel.addAndMakeVisible (slider);
    slider.setBounds (100, 50, 92, 80);
    const juce::Label* box = nullptr;
    // The TextBoxBelow style gives the slider a Label child for its value; if several Labels were
    // present, the last one found would be kept.
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr);
    // Mapped into panel coordinates because drawSliderGlow paints into an image of the panel's
    // size, not the slider's.
    const auto boxInPanel = panel.getLocalArea (&slider, box->getBounds());

    const auto alphaLeftOfBox = [&] (bool used, bool pressed)
    {
        juce::Image image (juce::Image::ARGB, 300, 200, true);
        juce::Graphics g (image);
        varncomp::drawSliderGlow (g, slider, panel, used, pressed);
        // Probes the box's left edge at its vertical centre, where the halo must lie if it
        // surrounds the box.
        return image.getPixelAt (boxInPanel.getX(), boxInPanel.getCentreY()).getAlpha();
    };
    EXPECT_EQ (alphaLeftOfBox (false, false), 0);
    EXPECT_GT (alphaLeftOfBox (true, false), 60);
    EXPECT_GT (alphaLeftOfBox (false, true), alphaLeftOfBox (true, false)) << "a pressed mouse lights the halo as active";

    slider.setEnabled (false);
    // A disabled slider draws no halo, even when it is both used and pressed.
    EXPECT_EQ (alphaLeftOfBox (true, true), 0);
}
