// The steel look in a real window: the X server's pointer is moved for real,
// and a held button is recorded and delivered through the window's peer the
// way JUCE's X11 layer does it.

#include "editor/look/LookTestSupport.h"
#include "editor/look/SteelLookAndFeel.h"
#include "editor/support/ImageProbe.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <array>
#include <functional>
#include <memory>

namespace juce
{
// JUCE's own message pump step on Linux (modal loops are compiled out).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using varncomp::test::pixelNear;

constexpr int timeoutMs = 5000;

// Runs the message loop until the condition holds or the time-out passes;
// nudge, when given, runs on every round.
bool waitUntil (const std::function<bool()>& condition, const std::function<void()>& nudge = {})
{
    const auto deadline = juce::Time::getMillisecondCounter() + timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        if (nudge)
            nudge();
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::yield();
    }
    return true;
}

struct DisplayCloser
{
    void operator() (Display* display) const { XCloseDisplay (display); }
};

// A small window with a Save button and a row of knobs with text boxes.
struct SteelBench : juce::Component
{
    SteelBench()
    {
        setLookAndFeel (&steel);
        addAndMakeVisible (save);
        for (auto& knob : knobs)
        {
            knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 64, 18);
            addAndMakeVisible (knob);
            knob.sendLookAndFeelChange();
        }
        setSize (400, 200);
    }

    ~SteelBench() override { setLookAndFeel (nullptr); }

    void resized() override
    {
        save.setBounds (10, 10, 80, 24);
        for (size_t i = 0; i < knobs.size(); ++i)
            knobs[i].setBounds (100 + static_cast<int> (i) * 90, 40, 80, 100);
    }

    varncomp::SteelLookAndFeel steel;
    juce::TextButton save { "Save" };
    std::array<juce::Slider, 3> knobs;
};

class SteelWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (pointer, nullptr);
        bench.setTopLeftPosition (100, 100);
        bench.addToDesktop (0);
        bench.setVisible (true);
        ASSERT_TRUE (waitUntil ([this] { return bench.isShowing() && bench.getPeer() != nullptr; }));
    }

    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        bench.removeFromDesktop();
    }

    // Warps the X pointer to the point (in the bench's coordinates) until
    // JUCE has delivered it to the expected component. Each round moves it by
    // one pixel and back: JUCE's own pointer queries can pull the server's
    // events into Xlib's queue, where the message loop only looks again once
    // more arrive.
    bool movePointer (juce::Point<int> position, const juce::Component* expectedUnderPointer)
    {
        const auto screen = bench.localPointToGlobal (position);
        int round = 0;
        return waitUntil ([expectedUnderPointer] { return pointerIsOver (expectedUnderPointer); },
                          [this, screen, &round]
                          {
                              XWarpPointer (pointer.get(), None, DefaultRootWindow (pointer.get()), 0, 0, 0, 0, screen.x + (round++ % 2),
                                            screen.y);
                              XSync (pointer.get(), False);
                          });
    }

    // What the X11 layer does for a button event: record the buttons, then
    // hand the event to the peer.
    void sendButtons (juce::Point<int> position, int buttonFlags)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (buttonFlags);
        bench.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(),
                                           juce::ModifierKeys::currentModifiers, juce::MouseInputSource::defaultPressure,
                                           juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    // Asks JUCE which component it last delivered the pointer to, without a
    // round trip to the X server.
    static bool pointerIsOver (const juce::Component* component)
    {
        return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse() == component;
    }

    juce::Colour jewelOf (juce::Slider& knob)
    {
        const auto image = knob.createComponentSnapshot (knob.getLocalBounds(), true);
        const auto centre = knob.getLookAndFeel().getSliderLayout (knob).sliderBounds.toFloat().getCentre().toInt();
        return image.getPixelAt (centre.x, centre.y);
    }

    SteelBench bench;
    const std::unique_ptr<Display, DisplayCloser> pointer { XOpenDisplay (nullptr) };
};
} // namespace

TEST_F (SteelWindow, SaveTurnsHoverSteelUnderTheMouse)
{
    // Capsule (1.5, 1, 77, 22), probed at x 5 (clear of the centred text) on
    // row 12, 0.52 of the way down: steel (20.6, 31.6, 40.7); hover steel
    // 0xff1a2834 .. 0xff223342 gives (30.2, 45.7, 59.3).
    const auto leftEnd = [this] { return bench.save.createComponentSnapshot (bench.save.getLocalBounds(), true); };
    ASSERT_TRUE (movePointer ({ 300, 180 }, &bench));
    EXPECT_TRUE (pixelNear (leftEnd(), 5, 12, juce::Colour (21, 32, 41)));

    ASSERT_TRUE (movePointer (bench.save.getBounds().getCentre(), &bench.save));
    EXPECT_TRUE (pixelNear (leftEnd(), 5, 12, juce::Colour (30, 46, 59)));
}

TEST_F (SteelWindow, HoldingAButtonAnywhereLightsEveryKnobUntilRelease)
{
    const auto allJewels = [this] (juce::Colour expected)
    {
        for (auto& knob : bench.knobs)
            if (! varncomp::test::channelsNear (jewelOf (knob), expected, varncomp::test::defaultChannelTolerance))
                return false;
        return true;
    };
    const juce::Point<int> emptySpot { 380, 185 };

    ASSERT_TRUE (movePointer (emptySpot, &bench));
    EXPECT_TRUE (allJewels (juce::Colour (0xffd94826)));

    sendButtons (emptySpot, juce::ModifierKeys::leftButtonModifier);
    ASSERT_TRUE (waitUntil ([] { return juce::Component::isMouseButtonDownAnywhere(); }));
    EXPECT_TRUE (allJewels (juce::Colour (0xffffdf66)));

    sendButtons (emptySpot, 0);
    ASSERT_TRUE (waitUntil ([] { return ! juce::Component::isMouseButtonDownAnywhere(); }));
    EXPECT_TRUE (allJewels (juce::Colour (0xffd94826)));
}
