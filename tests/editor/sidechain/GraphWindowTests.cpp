/*
 * Drives the real editor on the desktop. GraphWindow builds a processor and its editor, opens the
 * sidechain panel, sets band 1's shape and sends mouse events through the window's peer with
 * rising time stamps, while GestureCounters tally each parameter's begins, ends and changes. The
 * tests check the graph's bounds and the gestures and values a mouse path produces. They also
 * check that every way of cutting a drag short ends each gesture once and leaves the frequency
 * where it was. Finally, a host that hides or resizes the window inside a begin notification must
 * stop the drag, with each end after its begin.
 */
#include "editor/controls/ParameterEventRecorder.h"
#include "editor/sidechain/GestureBeginReaction.h"
#include "editor/sidechain/GestureCounter.h"
#include "editor/window/VarnEditor.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using varncomp::test::GestureBeginReaction;
using varncomp::test::GestureCounter;
using varntest::ParameterEvent;
using varntest::ParameterEventRecorder;

// Band 1's node for a 1 kHz, 0 dB Bell at 1000 x 820: x = 350 + 620 ln 50 /
// ln 1000 = 701.12, y = the graph's centre line, 623 + 174 / 2 = 710.
const juce::Point<float> bandOneNode { 701.12f, 710.0f };
// A notch's own response at its centre is far below -24 dB: its node sits
// on the graph's bottom edge, 797, so it is grabbed just above.
const juce::Point<float> notchNode { 701.12f, 795.0f };

// Sets a plain value through the normalised range with host notification, which the
// GestureCounters count as a change.
void setParameter (VarnProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getParameterTree().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Reads the value back in plain units, the inverse of setParameter.
float parameterValue (VarnProcessor& processor, const char* id)
{
    auto* parameter = processor.getParameterTree().getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

// The editor on the desktop with the sidechain panel open and band 1 a
// Bell; the mouse goes in through the window's peer, as the system's does.
struct GraphWindow
{
    // Declared before the editor and the counters, so it is built first and destroyed last.
    std::unique_ptr<VarnProcessor> processor = std::make_unique<VarnProcessor>();
    std::unique_ptr<VarnEditor> editor;
    GestureCounter frequencyEdits { *processor->getParameterTree().getParameter ("sc_1_freq") };
    GestureCounter gainEdits { *processor->getParameterTree().getParameter ("sc_1_gain") };
    // Time stamp of the next mouse event; each send moves it 20 forward, so events arrive strictly
    // in order.
    juce::int64 time = 1000;

    explicit GraphWindow (float shapeIndex = 1.0f, float extendedShape = 0.0f)
    {
        setParameter (*processor, "sc_1_shape", shapeIndex);
        setParameter (*processor, "sc_1_shape_ext", extendedShape);
        // Change counts restart at zero here, so the tests count only what the editor and the
        // mouse cause.
        frequencyEdits.changes = gainEdits.changes = 0;
        // createEditor returns the base editor type; the cast gives access to the panel accessors.
        editor.reset (static_cast<VarnEditor*> (processor->createEditor()));
        // Placing the editor on the desktop gives it a peer, which every mouse event below goes
        // through.
        editor->addToDesktop (0);
        editor->setVisible (true);
        panel().setSidechainOpen (true);
        // The system's mouse is one for the whole process: a window closed
        // with its button held leaves it down, so every window starts with
        // the button released, away from the graph.
        up ({ 2.0f, 2.0f });
    }

    // The editor goes first, while the counters still listen and the processor still exists.
    // Without this body the counters, declared after the editor, would be destroyed before it and
    // would miss any gesture end it sends while closing.
    ~GraphWindow() { editor.reset(); }

    varncomp::CompressorPanel& panel() { return editor->getPanel(); }

    // Feeds one event to the peer with zero pressure and orientation. down and drag send the same
    // held-button event, and the peer tells a press from a drag by the button state the previous
    // event left.
    void send (juce::Point<float> at, juce::ModifierKeys mods)
    {
        editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, 0.0f, 0.0f, time += 20);
    }
    void down (juce::Point<float> at) { send (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)); }
    void drag (juce::Point<float> at) { send (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)); }
    // No modifiers means the button is released.
    void up (juce::Point<float> at) { send (at, juce::ModifierKeys()); }

    // A mouse-down straight to the panel, as when the system lost the up.
    juce::MouseEvent syntheticLeftDown (juce::Point<float> at)
    {
        // Built directly with the panel as both event and originating component and a click count
        // of one, bypassing the peer, so the panel sees a second down while its drag is still
        // live.
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 at,
                 mods,
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 &panel(),
                 &panel(),
                 now,
                 at,
                 now,
                 1,
                 false };
    }
};
} // namespace

TEST (SidechainGraphWindow, OpensAtTheGraphsSize)
{
    GraphWindow window;
    // Without a peer no mouse event could reach the graph.
    ASSERT_NE (window.editor->getPeer(), nullptr);
    EXPECT_EQ (window.editor->getHeight(), 820);
    // The same rectangle the drag and geometry tests use, so their worked numbers hold here.
    EXPECT_EQ (window.panel().sidechainGraphBounds(), juce::Rectangle<float> (350.0f, 623.0f, 620.0f, 174.0f));
}

// 62 px of 620 multiplies 1000 Hz by 1000^0.1 = 1995.26 Hz; 87 px of 174 up
// adds 24 dB.
TEST (SidechainGraphWindow, GesturesThroughTheWindow)
{
    struct Row
    {
        std::string name;
        float shape, extendedShape;
        std::vector<juce::Point<float>> path;
        int frequencyGestures, gainGestures;
        float frequencyHz, gainDb;
        // The node the path starts from; the notch row grabs notchNode instead.
        juce::Point<float> node = bandOneNode;
    };
    // The notch row uses shape 0 with extended shape 4. Its 62 px path also rises 30 px, and the
    // notch must ignore that rise.
    const Row rows[] {
        { "a click", 1.0f, 0.0f, {}, 0, 0, 1000.0f, 0.0f },
        { "1.5 px", 1.0f, 0.0f, { { 1.5f, 0.0f } }, 0, 0, 1000.0f, 0.0f },
        { "62 px right on the bell", 1.0f, 0.0f, { { 20.0f, 0.0f }, { 62.0f, 0.0f } }, 1, 1, 1995.26f, 0.0f },
        { "87 px up on a 0 dB bell", 1.0f, 0.0f, { { 0.0f, -40.0f }, { 0.0f, -87.0f } }, 1, 1, 1000.0f, 24.0f },
        { "a notch moves only its frequency", 0.0f, 4.0f, { { 62.0f, -30.0f } }, 1, 0, 1995.26f, 0.0f, notchNode },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        GraphWindow window (row.shape, row.extendedShape);
        // Band index 3 is selected first, so the check below proves that the mouse-down itself
        // moved the selection to band 1.
        window.panel().selectSidechainBand (3);
        window.down (row.node);
        EXPECT_EQ (window.panel().selectedBand, 0u) << "the click selects the band";
        for (const auto offset : row.path)
            window.drag (row.node + offset);
        // Releases where the path ended, or at the node on a plain click.
        window.up (row.node + (row.path.empty() ? juce::Point<float>() : row.path.back()));

        EXPECT_EQ (window.frequencyEdits.begins, row.frequencyGestures);
        EXPECT_EQ (window.frequencyEdits.ends, row.frequencyGestures);
        EXPECT_EQ (window.gainEdits.begins, row.gainGestures);
        EXPECT_EQ (window.gainEdits.ends, row.gainGestures);
        // With no gesture begun, no value may change at all, not even by a move under the
        // threshold.
        if (row.frequencyGestures == 0)
        {
            EXPECT_EQ (window.frequencyEdits.changes + window.gainEdits.changes, 0);
        }
        EXPECT_NEAR (parameterValue (*window.processor, "sc_1_freq"), row.frequencyHz, 0.006f);
        EXPECT_NEAR (parameterValue (*window.processor, "sc_1_gain"), row.gainDb, 1.0e-4f);
    }
}

// Each way a drag can be cut short ends both gestures once; moving on
// afterwards changes nothing.
TEST (SidechainGraphWindow, EveryCancelEndsTheGesturesOnce)
{
    struct Row
    {
        std::string name;
        // Cuts the drag short by one route; the last row destroys the editor outright.
        std::function<void (GraphWindow&)> cancel;
    };
    const Row rows[] {
        { "panel closed", [] (GraphWindow& w) { w.panel().setSidechainOpen (false); } },
        { "accent panel opened", [] (GraphWindow& w) { w.panel().setAccentOpen (true); } },
        { "window under 630 px", [] (GraphWindow& w) { w.editor->setSize (1000, 629); } },
        { "window resized", [] (GraphWindow& w) { w.editor->setSize (1100, 820); } },
        { "panel hidden", [] (GraphWindow& w) { w.panel().setVisible (false); } },
        { "band shape changed", [] (GraphWindow& w) { setParameter (*w.processor, "sc_1_shape_ext", 4.0f); } },
        { "new mouse-down without an up",
          [] (GraphWindow& w) {
              // Sent straight to the panel while the drag is live; this second down must end the
              // running drag.
              w.panel().mouseDown (w.syntheticLeftDown ({ 400.0f, 650.0f }));
          } },
        { "panel destroyed", [] (GraphWindow& w) { w.editor.reset(); } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        GraphWindow window;
        // Down on the node, then 62 px right and 10 up: past the threshold, so the frequency
        // gesture has begun before the cancel.
        window.down (bandOneNode);
        window.drag (bandOneNode + juce::Point<float> (62.0f, -10.0f));
        ASSERT_EQ (window.frequencyEdits.begins, 1);
        // The frequency after the first move is what every cancel must leave in place.
        const float frequency = parameterValue (*window.processor, "sc_1_freq");

        row.cancel (window);
        // Once the editor is destroyed there is no peer to send to, so the later moves are
        // skipped.
        if (window.editor != nullptr)
        {
            // These moves would set a higher frequency if the drag were still live.
            window.drag (bandOneNode + juce::Point<float> (120.0f, -40.0f));
            window.up (bandOneNode + juce::Point<float> (120.0f, -40.0f));
        }
        EXPECT_EQ (window.frequencyEdits.ends, 1);
        EXPECT_EQ (window.gainEdits.ends, 1);
        EXPECT_EQ (parameterValue (*window.processor, "sc_1_freq"), frequency);
    }
}

// A host that hides or resizes the window while it hears a drag's gesture
// begin: the drag stops without a crash, nothing moves, and each begun
// gesture ends once, after its begin.
TEST (SidechainGraphWindow, AHostReactingToTheBeginEndsTheDragCleanly)
{
    struct Row
    {
        std::string name;
        const char* reactingTo;
        std::function<void (GraphWindow&)> react;
        int gainGestures;
    };
    const auto hide = [] (GraphWindow& w) { w.panel().setVisible (false); };
    const auto resize = [] (GraphWindow& w) { w.editor->setSize (1100, 820); };
    // Reacting at the frequency's begin stops the drag before the gain gesture begins, so no gain
    // gesture follows. Reacting at the gain's begin comes after both have begun, so both end.
    const Row rows[] {
        { "hidden at the frequency's begin", "sc_1_freq", hide, 0 },
        { "resized at the frequency's begin", "sc_1_freq", resize, 0 },
        { "hidden at the gain's begin", "sc_1_gain", hide, 1 },
        { "resized at the gain's begin", "sc_1_gain", resize, 1 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        GraphWindow window;
        bool reacted = false;
        GestureBeginReaction host (*window.processor->getParameterTree().getParameter (row.reactingTo),
                                   [&]
                                   {
                                       // std::exchange lets the host react only at the first begin
                                       // it hears, and the flag lets the test prove that it did
                                       // react.
                                       if (! std::exchange (reacted, true))
                                           row.react (window);
                                   });
        // Records every begin and end the processor's listeners hear, in order, for the checks
        // below.
        ParameterEventRecorder heard (*window.processor);

        window.down (bandOneNode);
        window.drag (bandOneNode + juce::Point<float> (62.0f, -10.0f));
        // The second move and the up come after the reaction, and must neither set values nor
        // begin anything again.
        window.drag (bandOneNode + juce::Point<float> (120.0f, -40.0f));
        window.up (bandOneNode + juce::Point<float> (120.0f, -40.0f));

        EXPECT_TRUE (reacted);
        EXPECT_EQ (window.frequencyEdits.begins, 1);
        EXPECT_EQ (window.frequencyEdits.ends, 1);
        EXPECT_EQ (window.gainEdits.begins, row.gainGestures);
        EXPECT_EQ (window.gainEdits.ends, row.gainGestures);
        for (const char* id : { "sc_1_freq", "sc_1_gain" })
        {
            const auto& events = heard.events();
            const auto begin = std::find (events.begin(), events.end(), ParameterEvent { ParameterEvent::begin, id });
            const auto end = std::find (events.begin(), events.end(), ParameterEvent { ParameterEvent::end, id });
            // Each parameter has both a begin and an end or neither. When both exist the end must
            // not come first, and when both are missing the two iterators are equal and the order
            // check holds trivially.
            EXPECT_EQ (begin == events.end(), end == events.end()) << id;
            EXPECT_TRUE (begin <= end) << id << ": the end comes after the begin";
        }
        // The drag stopped at a begin, before any value was set, so both parameters keep 1000 Hz
        // and 0 dB.
        EXPECT_EQ (parameterValue (*window.processor, "sc_1_freq"), 1000.0f);
        EXPECT_EQ (parameterValue (*window.processor, "sc_1_gain"), 0.0f);
    }
}
