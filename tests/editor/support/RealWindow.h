#pragma once

// Helpers for tests that open real windows on the X server the test runner
// provides. They wait on conditions with a bounded timeout while JUCE's
// messages are dispatched, so they hold on a slow, loaded machine.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace juce
{
// JUCE's own message pump on Linux; not in a public header.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace varncomp::test
{

inline constexpr int defaultWaitMs = 20000;

// Dispatches pending messages (X events, timers, async updates) once.
inline void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// Dispatches messages until the condition holds; false when it still does
// not hold after timeoutMs.
inline bool waitUntil (const std::function<bool()>& condition, int timeoutMs = defaultWaitMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    for (;;)
    {
        dispatchPendingMessages();
        if (condition())
            return true;
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::yield();
        juce::Thread::sleep (1); // gives the X server the processor between polls
    }
}

// A connection of the test's own to the X server, for asking it what it
// shows (Xlib stays out of this header: its macros clash with GoogleTest).
class XServerView
{
public:
    XServerView();
    ~XServerView();
    XServerView (const XServerView&) = delete;
    XServerView& operator= (const XServerView&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }

    // The size the X server holds for the peer's window, or an empty rectangle.
    juce::Rectangle<int> windowSize (juce::ComponentPeer& peer) const;

    // The size of the first mapped window `depth` levels below the peer's
    // window (1: its children), or an empty rectangle when there is none.
    // An embedded plug-in's window sits below the host's embedding window.
    juce::Rectangle<int> mappedDescendantSize (juce::ComponentPeer& peer, int depth) const;

    // Windows directly below the root (all, or only the mapped ones), or -1
    // when the server cannot tell.
    int topLevelWindows (bool mappedOnly) const;

    // The mapped windows directly below the root, with their places on the
    // screen. A popup menu opens in a window of its own there.
    struct TopLevelWindow
    {
        unsigned long id;
        juce::Rectangle<int> screenBounds;
    };
    std::vector<TopLevelWindow> mappedTopLevelWindows() const;

    // The colour the screen shows at a point (opaque black when the server
    // cannot tell): what a window of any process, a plug-in's too, has drawn.
    juce::Colour screenPixel (juce::Point<int> screenPosition) const;

private:
    void* display;
};

// Puts a component on the desktop as a window of its own for the life of
// this object, and takes it off again.
class DesktopWindow
{
public:
    explicit DesktopWindow (juce::Component& componentToShow, juce::Point<int> topLeft = { 40, 40 }) : component (componentToShow)
    {
        component.setTopLeftPosition (topLeft);
        component.addToDesktop (juce::ComponentPeer::windowIsResizable);
        component.setVisible (true);
    }
    ~DesktopWindow()
    {
        if (component.isOnDesktop())
            component.removeFromDesktop();
        dispatchPendingMessages();
    }
    DesktopWindow (const DesktopWindow&) = delete;
    DesktopWindow& operator= (const DesktopWindow&) = delete;

    juce::ComponentPeer* peer() const { return component.getPeer(); }

    // Waits until the X server shows the window at the component's size.
    bool waitUntilShown (const XServerView& server, int timeoutMs = defaultWaitMs) const
    {
        return waitUntil (
            [this, &server]
            {
                auto* p = peer();
                return p != nullptr && component.isShowing() && server.windowSize (*p) == component.getLocalBounds();
            },
            timeoutMs);
    }

private:
    juce::Component& component;
};

// A left click in the middle of the target, sent through its window's peer
// as the windowing system would deliver it.
inline bool clickThroughPeer (juce::Component& target)
{
    auto* peer = target.getPeer();
    if (peer == nullptr)
        return false;
    const auto position = peer->getComponent().getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
    const auto time = juce::Time::currentTimeMillis();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                            juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, time);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time + 20);
    return true;
}

} // namespace varncomp::test
