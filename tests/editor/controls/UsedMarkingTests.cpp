#include "ControlRig.h"
#include "UsedMarkProbes.h"

#include "editor/controls/ControlProperties.h"
#include "editor/look/Palette.h"
#include "editor/look/SteelLookAndFeel.h"
#include "editor/look/UsedState.h"
#include "editor/look/VarnCapsule.h"
#include "editor/support/ImageProbe.h"

#include <gtest/gtest.h>

namespace
{
using varntest::captionColour;
using varntest::ControlRig;
using varntest::markedBelow;
using varntest::textBoxOf;

TEST (ControlProperties, ReadTheirAbsentDefaultsAndWhatWasSet)
{
    juce::Component plain;
    EXPECT_FALSE (varncomp::isMarkedUsed (plain));
    EXPECT_EQ (varncomp::defaultChoiceIdOf (plain), 1);
    EXPECT_FALSE (varncomp::isFrameInterior (plain));
    EXPECT_FALSE (varncomp::isCircular (plain));
    EXPECT_FALSE (varncomp::isSliderReadout (plain));

    juce::Component set;
    varncomp::setMarkedUsed (set, true);
    varncomp::setDefaultChoiceId (set, 4);
    varncomp::setFrameInterior (set, true);
    varncomp::setCircular (set, true);
    varncomp::setSliderReadout (set, true);
    EXPECT_TRUE (varncomp::isMarkedUsed (set));
    EXPECT_EQ (varncomp::defaultChoiceIdOf (set), 4);
    EXPECT_TRUE (varncomp::isFrameInterior (set));
    EXPECT_TRUE (varncomp::isCircular (set));
    EXPECT_TRUE (varncomp::isSliderReadout (set));
    for (const auto* name : { "varnUsed", "varnDefaultChoiceId", "varnFrameInterior", "varnCircular", "isSliderReadout" })
        EXPECT_TRUE (set.getProperties().contains (juce::Identifier (name))) << name;
}

// The mark climbs from the touched component up to the panel, never onto it
// or beyond it, and leaves sibling trees alone.
TEST (UsedMarking, MarksTheComponentAndItsParentsBelowThePanel)
{
    juce::Component outer, panel, group, child, sibling;
    outer.addChildComponent (panel);
    panel.addChildComponent (group);
    panel.addChildComponent (sibling);
    group.addChildComponent (child);

    varncomp::markControlUsed (nullptr, panel, {});
    varncomp::markControlUsed (&child, panel, {});
    EXPECT_TRUE (varncomp::isMarkedUsed (child));
    EXPECT_TRUE (varncomp::isMarkedUsed (group));
    EXPECT_FALSE (varncomp::isMarkedUsed (panel));
    EXPECT_FALSE (varncomp::isMarkedUsed (outer));
    EXPECT_FALSE (varncomp::isMarkedUsed (sibling));

    varncomp::markControlUsed (&panel, panel, {});
    EXPECT_FALSE (varncomp::isMarkedUsed (panel));
}

TEST (UsedMarking, ANewSetOfControlsIsUnmarked)
{
    ControlRig rig;
    EXPECT_TRUE (markedBelow (rig.panel).isEmpty()) << markedBelow (rig.panel).joinIntoString (", ");
    for (auto& caption : rig.mainLabels)
        EXPECT_EQ (captionColour (caption), varncomp::muted) << caption.getText();
}

// Touching a knob's text box marks box and knob and lights that knob's
// caption only.
TEST (UsedMarking, ATouchInsideAMainKnobColoursItsCaption)
{
    ControlRig rig;
    auto& box = textBoxOf (rig.mainSliders[0]);
    rig.markControlUsed (&box);

    EXPECT_TRUE (varncomp::isMarkedUsed (box));
    EXPECT_TRUE (varncomp::isMarkedUsed (rig.mainSliders[0]));
    EXPECT_EQ (captionColour (rig.mainLabels[0]), juce::Colour (0xffffd699));
    for (std::size_t j = 1; j < 12; ++j)
        EXPECT_EQ (captionColour (rig.mainLabels[j]), varncomp::muted) << j;
}

// Value changes after set-up mark the knob, whether the user or the host
// moved it; while the panel suppresses marks they mark nothing.
TEST (UsedMarking, ValueChangesMarkTheirKnobUnlessSuppressed)
{
    ControlRig rig;
    rig.suppressUsedMarks = true;
    rig.setParameter ("ratio", 8.0f);
    rig.accentDepthSlider.setValue (3.0, juce::sendNotificationSync);
    rig.bandSlopeBoxes[0].setSelectedId (4, juce::sendNotificationSync);
    EXPECT_TRUE (markedBelow (rig.panel).isEmpty()) << markedBelow (rig.panel).joinIntoString (", ");

    rig.suppressUsedMarks = false;
    rig.setParameter ("ratio", 2.0f);
    rig.mainSliders[5].setValue (400.0, juce::sendNotificationSync);
    rig.accentDepthSlider.setValue (9.0, juce::sendNotificationSync);
    rig.bandSlopeBoxes[0].setSelectedId (2, juce::sendNotificationSync);
    rig.bandShapeBoxes[1].setSelectedId (2, juce::sendNotificationSync);
    rig.setParameter ("sc_3_gain", 6.0f);

    auto marked = markedBelow (rig.panel);
    marked.sort (false);
    juce::StringArray expected { "Accent Depth", "Band 1 cut slope", "Band 2 shape", "Band 3 gain", "RATIO", "RELEASE" };
    expected.sort (false);
    EXPECT_EQ (marked, expected) << marked.joinIntoString (", ");
    EXPECT_EQ (captionColour (rig.mainLabels[1]), juce::Colour (0xffffd699));
    EXPECT_EQ (captionColour (rig.mainLabels[5]), juce::Colour (0xffffd699));
    EXPECT_EQ (captionColour (rig.mainLabels[0]), varncomp::muted);
}

// The tracker reports what the mouse touched whatever the suppression flag.
TEST (UsedMarking, TheTrackerMarksEvenWhileMarksAreSuppressed)
{
    ControlRig rig;
    rig.suppressUsedMarks = true;
    auto& box = textBoxOf (rig.mainSliders[0]);
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &box, &box,
                                  juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
    rig.tracker.mouseWheelMove (event, {});
    EXPECT_TRUE (varncomp::isMarkedUsed (box));
    EXPECT_TRUE (varncomp::isMarkedUsed (rig.mainSliders[0]));
    EXPECT_EQ (captionColour (rig.mainLabels[0]), juce::Colour (0xffffd699));
}

// After a reset only the four accent knobs keep their marks; every caption
// is muted again.
TEST (UsedMarking, ClearingLeavesOnlyTheAccentKnobsMarked)
{
    ControlRig rig;
    for (auto* child : rig.panel.getChildren())
        for (auto* grandChild : child->getChildren())
            rig.markControlUsed (grandChild);
    for (auto* child : rig.panel.getChildren())
        rig.markControlUsed (child);
    for (auto& knob : rig.mainSliders)
        rig.markControlUsed (&knob);

    rig.clearAllUsedStates();

    const juce::StringArray accentKnobs { "Accent Memory Bars", "Accent Surprise", "Accent Depth", "Accent Tolerance" };
    for (auto* child : rig.panel.getChildren())
        EXPECT_EQ (varncomp::isMarkedUsed (*child), accentKnobs.contains (child->getName())) << child->getName();
    for (auto& caption : rig.mainLabels)
        EXPECT_EQ (captionColour (caption), varncomp::muted) << caption.getText();
}

// The look's capsule, lit as used or not, as a menu of that size draws it.
juce::Colour capsuleColourAt (bool used, juce::Rectangle<int> menu, juce::Point<int> point)
{
    juce::Image image (juce::Image::ARGB, menu.getWidth(), menu.getHeight(), true);
    juce::Graphics g (image);
    const juce::Rectangle<float> capsule (1.5f, 1.0f, static_cast<float> (menu.getWidth()) - 3.0f,
                                          static_cast<float> (menu.getHeight()) - 2.0f);
    varncomp::paintVarnCapsule (g, capsule, false, used, false, true, 5.5f);
    return image.getPixelAt (point.x, point.y);
}

// A cut band's slope menu left at 12 dB/oct, the parameters' default, is
// untouched: not drawn lit, and unlit again once the marks are cleared.
TEST (UsedMarking, SlopeMenusCountTheirDefaultSlopeAsUntouched)
{
    varncomp::SteelLookAndFeel look;
    ControlRig rig;
    rig.panel.setLookAndFeel (&look);
    rig.setParameter ("sc_1_shape", 2.0f);     // Low Cut
    rig.setParameter ("sc_2_shape_ext", 1.0f); // High Cut
    for (std::size_t b = 0; b < 6; ++b)
    {
        EXPECT_EQ (varncomp::defaultChoiceIdOf (rig.bandSlopeBoxes[b]), 2) << b;
        EXPECT_EQ (rig.bandSlopeBoxes[b].getSelectedId(), 2) << b;
        EXPECT_FALSE (varncomp::isComboBoxUsed (rig.bandSlopeBoxes[b])) << b;
    }

    // Band 1 shown as the Low Cut it is (the rig has no refresh to bring its
    // shape menu in step), so its slope menu is enabled and drawn lit if used.
    auto& lowCut = rig.bandSlopeBoxes[0];
    rig.bandShapeBoxes[0].setSelectedId (3, juce::dontSendNotification);
    rig.sidechainShown = true;
    rig.selectSidechainBand (0);
    lowCut.setSize (64, 25);
    ASSERT_TRUE (lowCut.isEnabled());
    const auto paintMenu = [&lowCut] { return lowCut.createComponentSnapshot (lowCut.getLocalBounds()); };
    const auto untouched = paintMenu();
    rig.markControlUsed (&lowCut);
    const auto marked = paintMenu();
    rig.clearAllUsedStates();
    const auto cleared = paintMenu();
    EXPECT_FALSE (varncomp::isComboBoxUsed (lowCut));

    // The capsule's body below the text.
    const juce::Point<int> body { 8, 21 };
    const auto unlitBody = capsuleColourAt (false, lowCut.getLocalBounds(), body);
    const auto litBody = capsuleColourAt (true, lowCut.getLocalBounds(), body);
    EXPECT_TRUE (varncomp::test::pixelNear (untouched, body.x, body.y, unlitBody));
    EXPECT_TRUE (varncomp::test::pixelNear (marked, body.x, body.y, litBody));
    EXPECT_TRUE (varncomp::test::pixelNear (cleared, body.x, body.y, unlitBody));

    // A slope other than 12 dB/oct is a choice the menu shows as used.
    lowCut.setSelectedId (4, juce::sendNotificationSync);
    rig.clearAllUsedStates();
    EXPECT_TRUE (varncomp::isComboBoxUsed (lowCut));
    rig.panel.setLookAndFeel (nullptr);
}
} // namespace
