/*
 * Exercises the drag functions of the sidechain graph without any window. armDrag captures band
 * 1's parameters and start values. dragTo maps the offset from the mouse-down onto frequency and
 * gain, and begins gestures once the mouse has moved far enough; finishDrag ends what began.
 * dragIsStale and acceptsClick decide when a drag or a click counts. DragRig supplies a real
 * processor and one GestureCounter per parameter, so each test reads what a host would hear, and
 * the last test runs finishDrag inside a gesture-begin notification while dragTo is still running.
 */
#include "editor/sidechain/GraphDrag.h"

#include "editor/controls/ParameterEventRecorder.h"
#include "editor/sidechain/GestureBeginReaction.h"
#include "editor/sidechain/GestureCounter.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace graph = varncomp::sidechain_graph;
using varncomp::GraphDrag;
using varncomp::test::GestureBeginReaction;
using varncomp::test::GestureCounter;
using varntest::ParameterEvent;
using varntest::ParameterEventRecorder;

// Spans x 350 to 970 and y 623 to 797; the 620 px width and 174 px height are the divisors in
// every worked number below.
const juce::Rectangle<float> graphAt1000x820 { 350.0f, 623.0f, 620.0f, 174.0f };
// Band 1's 1 kHz node at 0 dB: (701.12, 710).
const juce::Point<float> bandOneNode { 701.12f, 710.0f };

// Members are built in declaration order: the processor, then the tree and band 1's parameters
// taken from it, then the counters that listen to them. They are destroyed in reverse, so each
// counter unregisters while its parameter still exists.
struct DragRig
{
    std::unique_ptr<VarnProcessor> processor = std::make_unique<VarnProcessor>();
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
    juce::RangedAudioParameter& frequency = *state.getParameter ("sc_1_freq");
    juce::RangedAudioParameter& gain = *state.getParameter ("sc_1_gain");
    GestureCounter frequencyEdits { frequency };
    GestureCounter gainEdits { gain };

    // Reads the value in Hz by mapping the normalised value back through the parameter's range.
    float frequencyHz() const { return frequency.convertFrom0to1 (frequency.getValue()); }
    float gainDb() const { return gain.convertFrom0to1 (gain.getValue()); }

    // Arms a drag on band index 0 as if the mouse went down exactly on its node. The shape id
    // comes from the caller rather than the parameter, so each row picks it directly: 2 a bell, 7
    // a notch, 10 a tilt shelf, as the rows name them.
    GraphDrag grab (int shapeId) { return graph::armDrag (state, 0, shapeId, bandOneNode, graphAt1000x820); }
};
} // namespace

// 1000 x 1000^(62 / 620) = 1000 x 10^0.3 = 1995.26 Hz; 87 px of 174 is
// half the height: 0 + 87 x 48 / 174 = +24 dB.
TEST (SidechainGraphDrag, MappingFollowsTheDistanceFromTheMouseDown)
{
    // 62 px of a 620 px graph is a tenth of its width, so the frequency is multiplied by 1000^0.1
    // = 1.99526. The full width multiplies by 1000, so 10 Hz becomes 10 kHz.
    EXPECT_NEAR (graph::draggedFrequency (1000.0f, 62.0f, 620.0f), 1995.26f, 0.01f);
    EXPECT_NEAR (graph::draggedFrequency (10.0f, 620.0f, 620.0f), 10000.0f, 0.5f);
    // Results are clamped: 1000 x 1000 = 1 MHz comes back as 20 kHz, and a far negative offset
    // bottoms out at 10 Hz.
    EXPECT_EQ (graph::draggedFrequency (1000.0f, 620.0f, 620.0f), 20000.0f);
    EXPECT_EQ (graph::draggedFrequency (1000.0f, -1.0e9f, 620.0f), 10.0f);
    // A NaN offset or a zero-width graph leaves the start frequency unchanged instead of producing
    // NaN or dividing by zero.
    EXPECT_EQ (graph::draggedFrequency (1000.0f, std::numeric_limits<float>::quiet_NaN(), 620.0f), 1000.0f);
    EXPECT_EQ (graph::draggedFrequency (1000.0f, 62.0f, 0.0f), 1000.0f);
    // Screen y grows downward, so -87 px (up) adds half of 48 dB, giving +24. A 1000 px drop
    // clamps at -24 dB, and an infinite offset keeps the start gain.
    EXPECT_NEAR (graph::draggedGain (0.0f, -87.0f, 174.0f), 24.0f, 1.0e-5f);
    EXPECT_EQ (graph::draggedGain (0.0f, 1000.0f, 174.0f), -24.0f);
    EXPECT_EQ (graph::draggedGain (3.0f, std::numeric_limits<float>::infinity(), 174.0f), 3.0f);
}

TEST (SidechainGraphDrag, ClicksCountOnlyInsideALargeEnoughGraph)
{
    struct Row
    {
        std::string name;
        bool left, fit;
        juce::Rectangle<float> graph;
        juce::Point<float> at;
        bool expected;
    };
    // The top-left corner is inside, but x = 350 + 620 = 970 and y = 623 + 174 = 797 are outside,
    // so the rectangle is half-open. A 49 px-wide graph refuses a click inside it while a 50 x 50
    // one accepts, so the size limit lies between them.
    const Row rows[] {
        { "left button on the graph", true, true, graphAt1000x820, { 500.0f, 700.0f }, true },
        { "other button", false, true, graphAt1000x820, { 500.0f, 700.0f }, false },
        { "controls not shown", true, false, graphAt1000x820, { 500.0f, 700.0f }, false },
        { "top-left corner is in", true, true, graphAt1000x820, { 350.0f, 623.0f }, true },
        { "right edge is out", true, true, graphAt1000x820, { 970.0f, 700.0f }, false },
        { "bottom edge is out", true, true, graphAt1000x820, { 500.0f, 797.0f }, false },
        { "graph 49 px wide", true, true, { 350.0f, 623.0f, 49.0f, 174.0f }, { 360.0f, 700.0f }, false },
        { "graph 50 x 50", true, true, { 350.0f, 623.0f, 50.0f, 50.0f }, { 360.0f, 630.0f }, true },
    };
    for (const auto& row : rows)
        EXPECT_EQ (graph::acceptsClick (row.left, row.fit, row.graph, row.at), row.expected) << row.name;
}

// What a host sees of one mouse-down, a path of moves and the mouse-up:
// gestures begin only after 2 px, and every begun gesture ends once.
TEST (SidechainGraphDrag, GesturesAsTheHostSeesThem)
{
    struct Row
    {
        std::string name;
        int shapeId;
        std::vector<juce::Point<float>> moves; // offsets from the mouse-down
        int frequencyGestures, gainGestures;
        float frequencyHz, gainDb;
    };
    // The 2 px threshold: 1.5 px begins nothing, and in the 1, 30, 62 path the 1 px move begins
    // nothing while a later one begins both gestures once. On a bell both gestures begin even when
    // only one value moves. The notch (7) never begins its gain gesture and keeps 0 dB despite the
    // 87 px rise. The tilt shelf goes 43.5 px down, 43.5 x 48 / 174 = 12 dB, ending at -12 dB.
    const Row rows[] {
        { "a click", 2, {}, 0, 0, 1000.0f, 0.0f },
        { "1.5 px", 2, { { 1.5f, 0.0f } }, 0, 0, 1000.0f, 0.0f },
        { "62 px right on a bell", 2, { { 1.0f, 0.0f }, { 30.0f, 0.0f }, { 62.0f, 0.0f } }, 1, 1, 1995.26f, 0.0f },
        { "87 px up on a 0 dB bell", 2, { { 0.0f, -87.0f } }, 1, 1, 1000.0f, 24.0f },
        { "a notch moves only its frequency", 7, { { 62.0f, -87.0f } }, 1, 0, 1995.26f, 0.0f },
        { "a tilt shelf has gain", 10, { { 0.0f, 43.5f } }, 1, 1, 1000.0f, -12.0f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A fresh rig per row, so every counter starts at zero and band 1 at 1000 Hz and 0 dB, the
        // values the click rows expect back.
        DragRig rig;
        auto drag = rig.grab (row.shapeId);
        ASSERT_TRUE (drag.armed);
        EXPECT_EQ (rig.frequencyEdits.begins + rig.gainEdits.begins, 0) << "nothing begins on mouse-down";
        for (const auto offset : row.moves)
            graph::dragTo (drag, bandOneNode + offset);
        // Ends whatever began and disarms the drag, which the last check in the loop confirms.
        graph::finishDrag (drag);

        // Each begun gesture must have exactly one matching end, and a row with no begins must
        // have no ends.
        EXPECT_EQ (rig.frequencyEdits.begins, row.frequencyGestures);
        EXPECT_EQ (rig.frequencyEdits.ends, row.frequencyGestures);
        EXPECT_EQ (rig.gainEdits.begins, row.gainGestures);
        EXPECT_EQ (rig.gainEdits.ends, row.gainGestures);
        EXPECT_NEAR (rig.frequencyHz(), row.frequencyHz, 0.006f);
        EXPECT_NEAR (rig.gainDb(), row.gainDb, 1.0e-4f);
        EXPECT_FALSE (drag.armed);
    }
}

TEST (SidechainGraphDrag, EndsEachGestureExactlyOnceAndThenChangesNothing)
{
    DragRig rig;
    auto drag = rig.grab (2);
    graph::dragTo (drag, bandOneNode + juce::Point<float> (62.0f, -10.0f));
    graph::finishDrag (drag);
    // The second finishDrag must do nothing: the ends stay at 1 below.
    graph::finishDrag (drag);
    // Snapshot of the value changes after the drag has finished, to show that the later dragTo
    // adds none.
    const int changes = rig.frequencyEdits.changes + rig.gainEdits.changes;
    // This move on a disarmed drag, 200 px right, would push the frequency far past 1995.26 Hz if
    // it were applied.
    graph::dragTo (drag, bandOneNode + juce::Point<float> (200.0f, -50.0f));

    EXPECT_EQ (rig.frequencyEdits.ends, 1);
    EXPECT_EQ (rig.gainEdits.ends, 1);
    EXPECT_EQ (rig.frequencyEdits.changes + rig.gainEdits.changes, changes);
    EXPECT_NEAR (rig.frequencyHz(), 1995.26f, 0.006f);
}

TEST (SidechainGraphDrag, StaleWhenTheControlsTheGraphOrTheShapeChange)
{
    DragRig rig;
    const auto drag = rig.grab (2);
    // Staleness compares exactly: half a pixel of movement, one pixel of width, a closed control
    // set or a different shape id each make the drag stale, while unchanged inputs do not.
    EXPECT_FALSE (graph::dragIsStale (drag, true, graphAt1000x820, 2));
    EXPECT_TRUE (graph::dragIsStale (drag, false, graphAt1000x820, 2)) << "panel closed or under 630 px";
    EXPECT_TRUE (graph::dragIsStale (drag, true, graphAt1000x820.translated (0.0f, 0.5f), 2)) << "graph moved";
    EXPECT_TRUE (graph::dragIsStale (drag, true, graphAt1000x820.withWidth (621.0f), 2)) << "graph resized";
    EXPECT_TRUE (graph::dragIsStale (drag, true, graphAt1000x820, 7)) << "shape changed";
}

TEST (SidechainGraphDrag, ArmingRecordsTheBandAndItsStartValues)
{
    DragRig rig;
    // Values are set before arming, so the recorded start values are 250 Hz and -6 dB rather than
    // the starting defaults.
    rig.frequency.setValueNotifyingHost (rig.frequency.convertTo0to1 (250.0f));
    rig.gain.setValueNotifyingHost (rig.gain.convertTo0to1 (-6.0f));
    const auto drag = rig.grab (5);
    EXPECT_TRUE (drag.armed);
    // Arming begins no gesture; gesturesActive stays false until a move passes the threshold.
    EXPECT_FALSE (drag.gesturesActive);
    EXPECT_TRUE (drag.hasGain);
    EXPECT_EQ (drag.shapeId, 5);
    EXPECT_EQ (drag.graphBounds, graphAt1000x820);
    EXPECT_NEAR (drag.startFrequency, 250.0f, 0.006f);
    EXPECT_NEAR (drag.startGain, -6.0f, 1.0e-4f);
    // The drag keeps pointers to band 1's own parameter objects, which later calls set and begin
    // and end gestures on.
    EXPECT_EQ (drag.frequencyParameter, &rig.frequency);
    EXPECT_EQ (drag.gainParameter, &rig.gain);
}

// A host that ends the drag while it hears a gesture begin (by hiding or
// resizing the window) stops the drag there: nothing is set, and what began
// ends once, each end after its begin as every listener hears them.
TEST (SidechainGraphDrag, EndedWhileAGestureBeginsStopsAndEndsWhatBegan)
{
    struct Row
    {
        std::string name;
        int shapeId;
        const char* endingAt;
        std::vector<ParameterEvent> heard;
    };
    const ParameterEvent beginFrequency { ParameterEvent::begin, "sc_1_freq" }, endFrequency { ParameterEvent::end, "sc_1_freq" };
    const ParameterEvent beginGain { ParameterEvent::begin, "sc_1_gain" }, endGain { ParameterEvent::end, "sc_1_gain" };
    // At the frequency's begin the drag stops before the gain gesture can begin, so only frequency
    // begins and ends. At the gain's begin both have already begun, and their ends come in the
    // same order as their begins.
    const Row rows[] {
        { "a bell, at the frequency's begin", 2, "sc_1_freq", { beginFrequency, endFrequency } },
        { "a bell, at the gain's begin", 2, "sc_1_gain", { beginFrequency, beginGain, endFrequency, endGain } },
        { "a notch, at its only begin", 7, "sc_1_freq", { beginFrequency, endFrequency } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        DragRig rig;
        auto drag = rig.grab (row.shapeId);
        // Listens on the parameter the row names and finishes the same drag object by reference,
        // so finishDrag runs inside dragTo's begin notification.
        GestureBeginReaction host (*rig.state.getParameter (row.endingAt), [&drag] { graph::finishDrag (drag); });
        ParameterEventRecorder heard (*rig.processor);

        // This 62 px move passes the threshold and begins gestures. The reaction fires during it,
        // so the drag is already disarmed when dragTo returns.
        graph::dragTo (drag, bandOneNode + juce::Point<float> (62.0f, -40.0f));
        EXPECT_FALSE (drag.armed);
        // A further move and a second finish after the host ended the drag must add no events,
        // which the exact event list below proves.
        graph::dragTo (drag, bandOneNode + juce::Point<float> (120.0f, -80.0f));
        graph::finishDrag (drag);

        EXPECT_EQ (heard.events(), row.heard);
        EXPECT_EQ (rig.frequencyEdits.begins, rig.frequencyEdits.ends);
        EXPECT_EQ (rig.gainEdits.begins, rig.gainEdits.ends);
        // Exact equality: the stopped drag set nothing, so band 1 keeps its 1000 Hz and 0 dB.
        EXPECT_EQ (rig.frequencyHz(), 1000.0f);
        EXPECT_EQ (rig.gainDb(), 0.0f);
    }
}
