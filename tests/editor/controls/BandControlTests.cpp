/*
 * Tests the sidechain band controls built by ControlRig. It covers the shape menu id derived from
 * a legacy and an extended shape parameter, and the order and gestures in which choosing a shape
 * writes them. It also covers the attached slope menu, which knobs each shape and slope enable,
 * band selection with its clamping and visibility, and the external sidechain button.
 * ParameterEventRecorder logs the gestures, and gesture and concatenated build the expected begin,
 * value, end sequences.
 */
#include "ControlRig.h"
#include "ParameterEventRecorder.h"

#include "editor/controls/BandEnablement.h"
#include "editor/look/Palette.h"

#include <gtest/gtest.h>

namespace
{
using varntest::ControlRig;
using varntest::ParameterEvent;

TEST (BandShape, FollowsTheExtendedShapeOverTheLegacyOne)
{
    struct Case
    {
        float legacy, extended;
        int id;
    };
    // id = extended + 3 when extended > 0, else legacy + 1.
    const Case cases[] { { 0, 0, 1 }, { 1, 0, 2 }, { 2, 0, 3 }, { 0, 1, 4 }, { 2, 5, 8 }, { 0, 5, 8 }, { 1, 8, 11 } };
    ControlRig rig;
    for (const auto& c : cases)
    {
        // Band index 3 uses the parameters named sc_4, since parameter names count bands from 1.
        rig.setParameter ("sc_4_shape", c.legacy);
        rig.setParameter ("sc_4_shape_ext", c.extended);
        EXPECT_EQ (varncomp::currentBandShape (rig.tree, 3), c.id) << c.legacy << " / " << c.extended;
    }
}

TEST (BandShape, IsOffWhenAShapeParameterIsMissing)
{
    // A minimal processor whose tree holds only band 1's extended shape, so that band's legacy
    // shape parameter is missing.
    struct Bare : juce::AudioProcessor
    {
        const juce::String getName() const override { return "bare"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        using juce::AudioProcessor::processBlock;
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
    } bare;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "sc_1_shape_ext", 1 }, "x",
                                                              juce::StringArray { "a", "b", "c" }, 2));
    juce::AudioProcessorValueTreeState tree (bare, nullptr, "T", std::move (layout));
    // The extended choice defaults to 2, which would give id 5, yet with the legacy parameter
    // missing the band reads as 1.
    EXPECT_EQ (varncomp::currentBandShape (tree, 0), 1);
}

// A new set of controls shows each band's stored shape.
TEST (BandShape, TheMenusStartAtTheStoredShapes)
{
    VarnProcessor processor;
    auto& tree = processor.getParameterTree();
    auto set = [&tree] (const char* id, float value)
    { tree.getParameter (id)->setValueNotifyingHost (tree.getParameter (id)->convertTo0to1 (value)); };
    // By the shape rule: band 2 with legacy 2 shows id 3, and band 5 with extended 4 shows id 7
    // despite its legacy 1. Band 1 keeps its stored defaults and shows id 1.
    set ("sc_2_shape", 2.0f);
    set ("sc_5_shape", 1.0f);
    set ("sc_5_shape_ext", 4.0f);

    juce::Component panel;
    bool suppress = true;
    varncomp::InteractionTracker tracker { {} };
    const varncomp::ControlHost host { panel, tracker, suppress, {} };
    std::array<juce::ComboBox, 6> menus;
    for (std::size_t b = 0; b < menus.size(); ++b)
        varncomp::configureShapeMenu (b, menus[b], tree, host, {});
    EXPECT_EQ (menus[0].getSelectedId(), 1);
    EXPECT_EQ (menus[1].getSelectedId(), 3);
    EXPECT_EQ (menus[4].getSelectedId(), 7);
    // Detaches the tracker from every menu before the locals go, as ControlRig's destructor does
    // for its panel.
    for (auto& menu : menus)
        menu.removeMouseListener (&tracker);
}

std::vector<ParameterEvent> gesture (const char* id, float value)
{
    return { { ParameterEvent::begin, id }, { ParameterEvent::value, id, value }, { ParameterEvent::end, id } };
}

std::vector<ParameterEvent> concatenated (std::vector<ParameterEvent> first, const std::vector<ParameterEvent>& second)
{
    first.insert (first.end(), second.begin(), second.end());
    return first;
}

// Bell after Notch writes the legacy shape and then sets the extended one
// back to Legacy, each in a gesture of its own; Notch writes only the
// extended shape. The menu ends any graph drag on its band first.
TEST (BandShape, ChoosingWritesTheShapesInOrderEachInItsOwnGesture)
{
    ControlRig rig;
    varntest::ParameterEventRecorder recorder (rig.processor);
    auto& menu = rig.bandShapeBoxes[0];

    // By id = extended + 3, id 7 is extended 4, so only the extended shape is written.
    menu.setSelectedId (7, juce::sendNotificationSync);
    EXPECT_EQ (recorder.events(), gesture ("sc_1_shape_ext", 4.0f));

    recorder.clear();
    // Id 2 is legacy 1 with extended 0, so both are written, legacy first.
    menu.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (recorder.events(), concatenated (gesture ("sc_1_shape", 1.0f), gesture ("sc_1_shape_ext", 0.0f)));

    recorder.clear();
    menu.setSelectedId (7, juce::sendNotificationSync);
    EXPECT_EQ (recorder.events(), gesture ("sc_1_shape_ext", 4.0f));
    EXPECT_EQ (varncomp::currentBandShape (rig.tree, 0), 7);
    // Three choices on band index 0 give three drag-end requests for that band.
    EXPECT_EQ (rig.graphDragEndRequests, (std::vector<std::size_t> { 0, 0, 0 })) << "each choice ends a drag armed on band 1";

    // Band 6 moves to id 3 first, so that choosing id 1 then changes legacy from 2 to 0 and writes
    // both parameters.
    rig.bandShapeBoxes[5].setSelectedId (3, juce::sendNotificationSync);
    recorder.clear();
    rig.bandShapeBoxes[5].setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (recorder.events(), concatenated (gesture ("sc_6_shape", 0.0f), gesture ("sc_6_shape_ext", 0.0f)));
}

// The slope menu is attached: item i is choice i - 1.
TEST (BandSlope, ItemsAreTheChoicesInOrder)
{
    ControlRig rig;
    EXPECT_EQ (rig.bandSlopeBoxes[2].getSelectedId(), 2) << "the default, 12 dB/oct";
    // A fresh recorder per id shows that menu id 1 to 8 writes choice id - 1 in one gesture.
    for (int id = 1; id <= 8; ++id)
    {
        varntest::ParameterEventRecorder recorder (rig.processor);
        rig.bandSlopeBoxes[2].setSelectedId (id, juce::sendNotificationSync);
        EXPECT_EQ (recorder.events(), gesture ("sc_3_slope", static_cast<float> (id - 1))) << id;
    }
    // Choice 6 is the seventh item, so the menu follows the host to id 7.
    rig.setParameter ("sc_3_slope", 6.0f);
    EXPECT_EQ (rig.bandSlopeBoxes[2].getSelectedId(), 7);
}

TEST (BandEnablement, FollowsTheShapeAndTheCutSlope)
{
    using varncomp::BandEnablement;
    constexpr BandEnablement none {};
    constexpr BandEnablement shaped { .frequency = true, .gain = true, .q = true };
    constexpr BandEnablement cutAt12 { .frequency = true, .q = true, .slope = true };
    constexpr BandEnablement cut { .frequency = true, .slope = true };
    constexpr BandEnablement noGain { .frequency = true, .q = true };
    constexpr BandEnablement tilt { .frequency = true, .gain = true };
    // Indexed by shape id 0 to 11. Ids 0 and 1 enable nothing, and ids 3 and 4 are the only ones
    // that depend on the slope argument.
    const BandEnablement expectedAt12[] { none, none, shaped, cutAt12, cutAt12, shaped, shaped, noGain, noGain, noGain, tilt, tilt };
    for (int id = 0; id <= 11; ++id)
    {
        EXPECT_EQ (varncomp::bandEnablement (id, 2), expectedAt12[id]) << id;
        const auto at24 = varncomp::bandEnablement (id, 4);
        // With slope argument 4, shapes 3 and 4 lose Q and keep frequency and slope.
        EXPECT_EQ (at24, (id == 3 || id == 4) ? cut : expectedAt12[id]) << id;
    }
}

// Switching the slope of a Low Cut from 24 to 12 enables Q at once, on the
// hidden bands as on the shown one.
TEST (BandEnablement, QFollowsTheSlopeMenuAtOnce)
{
    ControlRig rig;
    // Band 0 is selected and shown, while band 4 is hidden, so the enablement update reaches
    // hidden bands too.
    for (const std::size_t b : { 0u, 4u })
    {
        auto& q = rig.bandSliders[b][2];
        rig.bandShapeBoxes[b].setSelectedId (3, juce::sendNotificationSync);
        // Slope id 4 turns Q off for this cut shape; the slope menu stays on and gain (slider 1)
        // stays off.
        rig.bandSlopeBoxes[b].setSelectedId (4, juce::sendNotificationSync);
        EXPECT_FALSE (q.isEnabled()) << b;
        EXPECT_TRUE (rig.bandSlopeBoxes[b].isEnabled()) << b;
        EXPECT_FALSE (rig.bandSliders[b][1].isEnabled()) << b;
        rig.bandSlopeBoxes[b].setSelectedId (2, juce::sendNotificationSync);
        EXPECT_TRUE (q.isEnabled()) << b;
        EXPECT_TRUE (rig.bandSliders[b][0].isEnabled()) << b;
    }
}

TEST (BandSelection, ClampsToTheLastBandAndShowsOnlyItsControls)
{
    ControlRig rig;
    rig.sidechainShown = true;
    // There are six bands, so 9 clamps to index 5.
    rig.selectSidechainBand (9);
    EXPECT_EQ (rig.selectedBand, 5u);
    for (std::size_t b = 0; b < 6; ++b)
    {
        EXPECT_EQ (rig.bandButtons[b].getToggleState(), b == 5) << b;
        EXPECT_EQ (rig.bandShapeBoxes[b].isVisible(), b == 5) << b;
        EXPECT_EQ (rig.bandSlopeBoxes[b].isVisible(), b == 5) << b;
        for (auto& knob : rig.bandSliders[b])
            EXPECT_EQ (knob.isVisible(), b == 5) << knob.getName();
    }
    EXPECT_TRUE (rig.externalSidechainButton.isVisible());

    rig.sidechainShown = false;
    rig.selectSidechainBand (2);
    EXPECT_EQ (rig.selectedBand, 2u);
    EXPECT_FALSE (rig.externalSidechainButton.isVisible());
    // Once the sidechain is hidden, every child whose name starts with Band or is one character
    // long must be hidden too.
    for (auto* child : rig.panel.getChildren())
        if (child->getName().startsWith ("Band") || child->getName().length() == 1)
            EXPECT_FALSE (child->isVisible()) << child->getName();
    for (auto& label : rig.sidechainLabels)
        EXPECT_FALSE (label.isVisible()) << label.getText();
}

// A band button selects its band when clicked, and never toggles itself.
TEST (BandSelection, AButtonClickSelectsItsBand)
{
    ControlRig rig;
    rig.sidechainShown = true;
    auto& button = rig.bandButtons[3];
    EXPECT_FALSE (button.getClickingTogglesState());
    // Calling onClick directly selects band 3; the toggle state then comes from the selection, not
    // from the click.
    button.onClick();
    EXPECT_EQ (rig.selectedBand, 3u);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_FALSE (rig.bandButtons[0].getToggleState());
}

TEST (ExternalSidechain, IsAttached)
{
    ControlRig rig;
    varntest::ParameterEventRecorder recorder (rig.processor);
    rig.externalSidechainButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (recorder.events(), gesture ("sidechain_external", 1.0f));
    // A host-side write to the parameter reaches the attached button.
    rig.setParameter ("sidechain_external", 0.0f);
    EXPECT_FALSE (rig.externalSidechainButton.getToggleState());
}
} // namespace
