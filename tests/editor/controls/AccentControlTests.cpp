/*
 * Tests the accent buttons as configureAccentButtons wires them in a ControlRig. Hold writes
 * accent_hold in a single begin, value, end gesture. Forget empties the panel's marker list at
 * once, but the processor drops its groove only at its next block. Bypass flips the processor's
 * runtime flag without touching any parameter. playGroove feeds the processor clicks so it has a
 * learned groove to forget.
 */
#include "ControlRig.h"
#include "ParameterEventRecorder.h"

#include "editor/controls/AccentControls.h"
#include "support/AccentRig.h"
#include "support/ScriptedPlayHead.h"

#include <gtest/gtest.h>

namespace
{
using varntest::ControlRig;
using varntest::ParameterEvent;

// Plays a click on every quarter at 120 bpm, 48 kHz, in blocks of 512.
void playGroove (VarnProcessor& processor, varntest::ScriptedPlayHead& playHead, std::int64_t quarters)
{
    constexpr int block = 512;
    // At 48 kHz and 120 bpm a quarter is 24000 samples. The extra block of room keeps the last
    // click inside the buffer, and with 0 quarters the buffer is exactly one silent block.
    std::vector<float> mono (static_cast<size_t> (quarters * 24000 + block));
    for (std::int64_t q = 0; q < quarters; ++q)
        varntest::addClick (mono, q * 24000, 0.5f);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    // Only whole blocks are processed: 24 quarters give 576000 + 512 samples, which is 1126 full
    // blocks.
    for (size_t start = 0; start + block <= mono.size(); start += block)
    {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, mono.data() + start, block);
        processor.processBlock (buffer, midi);
        // The play head moves on by each block after it is processed, so the next block sees the
        // later position.
        playHead.advance (block, 48000.0);
    }
}

TEST (AccentHold, WritesTheParameterInOneGesture)
{
    ControlRig rig;
    varntest::ParameterEventRecorder recorder (rig.processor);
    rig.accentHoldButton.setToggleState (true, juce::sendNotificationSync);
    const std::vector<ParameterEvent> expected { { ParameterEvent::begin, "accent_hold" },
                                                 { ParameterEvent::value, "accent_hold", 1.0f },
                                                 { ParameterEvent::end, "accent_hold" } };
    EXPECT_EQ (recorder.events(), expected);
    EXPECT_TRUE (rig.accentHoldButton.getClickingTogglesState());
}

varncomp::accent::VisualMarker someMarker()
{
    varncomp::accent::VisualMarker marker;
    marker.lane = 3;
    marker.score = 0.5f;
    return marker;
}

// Forget empties the panel's marker list at once; the processor forgets the
// learned groove at its next block.
TEST (AccentForget, EmptiesTheMarkersAtOnceAndTheGrooveAfterTheNextBlock)
{
    ControlRig rig;
    auto& processor = rig.processor;
    processor.prepareToPlay (48000.0, 512);
    varntest::ScriptedPlayHead playHead;
    processor.setPlayHead (&playHead);
    // Six bars of quarters: the line of bar 6 has passed, so bars 0 to 5 are
    // remembered.
    playGroove (processor, playHead, 24);
    ASSERT_GT (processor.readAccentSnapshot().groove.count, 0);

    rig.visualMarkers.assign (3, someMarker());
    rig.accentForgetButton.onClick();
    EXPECT_TRUE (rig.visualMarkers.empty());
    EXPECT_GT (processor.readAccentSnapshot().groove.count, 0) << "the audio thread forgets at its next block";

    // With zero quarters playGroove runs one silent block, the next block in which the processor
    // applies the forget request.
    playGroove (processor, playHead, 0);
    EXPECT_EQ (processor.readAccentSnapshot().groove.count, 0);
    processor.setPlayHead (nullptr);
    processor.releaseResources();
}

TEST (AccentForget, WithoutCallbacksStillEmptiesTheMarkers)
{
    // Without callbacks the rig passes an empty AccentCallbacks, so Forget can only empty the
    // marker list.
    ControlRig rig (false);
    rig.visualMarkers.assign (2, someMarker());
    EXPECT_FALSE (rig.accentForgetButton.getClickingTogglesState());
    rig.accentForgetButton.onClick();
    EXPECT_TRUE (rig.visualMarkers.empty());
}

// Bypass is the processor's runtime switch: clicking it changes no
// parameter and starts no gesture, and new controls show the switch's state.
TEST (AccentBypass, SwitchesTheProcessorsFlagWithoutAnyParameter)
{
    ControlRig rig;
    EXPECT_FALSE (rig.accentBypassButton.getToggleState());
    varntest::ParameterEventRecorder recorder (rig.processor);
    rig.accentBypassButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (rig.processor.isAccentBypassed());
    EXPECT_TRUE (recorder.events().empty());

    rig.accentBypassButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (rig.processor.isAccentBypassed());
    EXPECT_TRUE (recorder.events().empty());
}

TEST (AccentBypass, NewControlsShowABypassedProcessor)
{
    // A second set of buttons on a processor whose accent memory is bypassed.
    ControlRig rig;
    rig.processor.setAccentBypassed (true);
    juce::Component panel;
    bool suppress = true;
    varncomp::InteractionTracker tracker { {} };
    const varncomp::ControlHost host { panel, tracker, suppress, {} };
    juce::TextButton hold, forget, bypass;
    std::vector<varncomp::accent::VisualMarker> markers;
    int bypassCalls = 0;
    // The rig's callbacks supply the getter that reads the processor's bypass flag. The setter is
    // replaced by a counter, to show that displaying the state sets nothing.
    varncomp::AccentCallbacks callbacks = rig.accentCallbacks();
    callbacks.setAccentBypass = [&bypassCalls] (bool) { ++bypassCalls; };
    // The returned attachment is kept until the end of the test, as the rig keeps its own.
    const auto attachment = varncomp::configureAccentButtons ({ hold, forget, bypass }, rig.tree, host, callbacks, markers);
    EXPECT_TRUE (bypass.getToggleState());
    EXPECT_EQ (bypassCalls, 0) << "showing the state calls nothing back";
}

} // namespace
