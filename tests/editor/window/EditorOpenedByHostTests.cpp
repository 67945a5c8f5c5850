// An editor opened the way JUCE's VST3 wrapper opens it on Linux: the host
// asks for the view on its own thread while the plug-in's message thread is
// another one, so the editor is built under the message manager's lock and
// every attachment's first update waits in the message queue until after
// the constructor.

#include "editor/look/Palette.h"
#include "editor/look/UsedState.h"
#include "editor/presets/PresetCodec.h"
#include "editor/support/EditorRig.h"
#include "editor/support/RealWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
using varncomp::test::EditorRig;

void openOffTheMessageThread (EditorRig& rig)
{
    std::atomic<bool> opened { false };
    std::thread hostThread (
        [&]
        {
            const juce::MessageManagerLock lock;
            rig.open();
            opened.store (true);
        });
    // The lock is granted by the message thread, so it keeps dispatching.
    const bool done = varncomp::test::waitUntil ([&] { return opened.load(); });
    hostThread.join();
    ASSERT_TRUE (done);
}

// Components below the panel, a knob's text box included, that are drawn as
// used: marked ones, and menus that count as used.
juce::StringArray drawnUsed (const juce::Component& panel)
{
    juce::StringArray used;
    const auto check = [&used] (const juce::Component& c, const juce::String& name)
    {
        const auto* box = dynamic_cast<const juce::ComboBox*> (&c);
        if (box != nullptr ? varncomp::isComboBoxUsed (*box) : varncomp::isControlUsed (c))
            used.add (name);
    };
    for (auto* child : panel.getChildren())
    {
        check (*child, child->getName());
        for (auto* grandChild : child->getChildren())
            check (*grandChild, child->getName() + "/child");
    }
    return used;
}

bool anyCaptionLit (varncomp::CompressorPanel& panel)
{
    return std::any_of (panel.mainLabels.begin(), panel.mainLabels.end(),
                        [] (const juce::Label& caption) { return caption.findColour (juce::Label::textColourId) != varncomp::muted; });
}

// Band 1 is a Low Cut and band 2 a High Cut, so their slope menus are in
// use; every knob stands away from 0, where a slider starts.
void giveEveryKnobAValue (EditorRig& rig)
{
    rig.setRawValue ("sc_1_shape", 2.0f);
    rig.setRawValue ("sc_2_shape_ext", 1.0f);
    rig.setRawValue ("wet_db", -3.0f);
    rig.setRawValue ("hold_ms", 5.0f);
    rig.setRawValue ("input_gain_db", 2.0f);
    rig.setRawValue ("output_gain_db", -2.0f);
    rig.setRawValue ("accent_surprise", 0.4f);
    for (int band = 1; band <= 6; ++band)
        rig.setRawValue ("sc_" + juce::String (band) + "_gain", 3.0f);
}

// The host moves a parameter from a thread of its own, as automation does.
void setFromHostThread (EditorRig& rig, const juce::String& id, float value)
{
    std::thread ([&] { rig.setRawValue (id, value); }).join();
}

void expectKnobsShowTheirParameters (EditorRig& rig)
{
    auto& panel = rig.panel();
    for (std::size_t j = 0; j < panel.mainSliders.size(); ++j)
    {
        const juce::String id = varncomp::PresetCodec::ids[j];
        EXPECT_EQ (static_cast<float> (panel.mainSliders[j].getValue()), rig.rawValue (id)) << id;
    }
    EXPECT_NEAR (panel.accentSurpriseSlider.getValue(), 0.4, 1.0e-6);
    EXPECT_EQ (panel.bandSliders[1][1].getValue(), 3.0);
    EXPECT_EQ (panel.bandSlopeBoxes[0].getSelectedId(), static_cast<int> (rig.rawValue ("sc_1_slope")) + 1);
}

// Only the two shape menus count as used: they show a shape other than Off,
// which a menu's own rule draws as chosen.
const juce::StringArray chosenShapes { "Band 1 shape", "Band 2 shape" };

TEST (EditorOpenedByHost, StartsUnmarkedWhenTheAttachmentsCatchUpAfterTheConstructor)
{
    EditorRig rig;
    giveEveryKnobAValue (rig);
    ASSERT_NO_FATAL_FAILURE (openOffTheMessageThread (rig));
    auto& panel = rig.panel();

    varncomp::test::dispatchPendingMessages();
    for (int tick = 0; tick < 3; ++tick)
        panel.timerCallback();

    expectKnobsShowTheirParameters (rig);
    EXPECT_EQ (drawnUsed (panel), chosenShapes) << drawnUsed (panel).joinIntoString (", ");
    EXPECT_FALSE (anyCaptionLit (panel));

    // A host's change after that is the user's work and marks its knob only.
    setFromHostThread (rig, "ratio", 8.0f);
    varncomp::test::dispatchPendingMessages();
    auto expected = chosenShapes;
    expected.addArray ({ "RATIO", "RATIO/child" });
    EXPECT_EQ (drawnUsed (panel), expected) << drawnUsed (panel).joinIntoString (", ");
    EXPECT_EQ (panel.mainLabels[1].findColour (juce::Label::textColourId), juce::Colour (0xffffd699));
}

// A change that lands while the first update still waits in the queue is a
// real change of value: the update then brings the new value and marks.
TEST (EditorOpenedByHost, AChangeBeforeTheFirstUpdateArrivesMarksItsKnob)
{
    EditorRig rig;
    giveEveryKnobAValue (rig);
    ASSERT_NO_FATAL_FAILURE (openOffTheMessageThread (rig));
    setFromHostThread (rig, "knee_db", 12.0f);
    setFromHostThread (rig, "sc_1_slope", 3.0f);
    varncomp::test::dispatchPendingMessages();

    auto& panel = rig.panel();
    expectKnobsShowTheirParameters (rig);
    auto expected = chosenShapes;
    expected.insert (1, "Band 1 cut slope");
    expected.insert (2, "Band 1 cut slope/child");
    expected.addArray ({ "KNEE", "KNEE/child" });
    EXPECT_EQ (drawnUsed (panel), expected) << drawnUsed (panel).joinIntoString (", ");
}

} // namespace
