#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <array>
#include <memory>

namespace
{
// JUCE 7.0.5 creates its windows with atoms it only looks up; on a bare X
// server without a window manager the lookup fails and Xlib's default error
// handler ends the process. Interning them on a connection that stays open
// for the whole run makes them exist.
struct DisplayCloser
{
    void operator() (Display* display) const { XCloseDisplay (display); }
};

std::unique_ptr<Display, DisplayCloser> internWindowManagerAtoms()
{
    std::unique_ptr<Display, DisplayCloser> display { XOpenDisplay (nullptr) };
    if (display == nullptr)
        return display;

    constexpr std::array names { "WM_PROTOCOLS", "WM_TAKE_FOCUS",       "WM_DELETE_WINDOW", "_NET_WM_PING",        "WM_CHANGE_STATE",
                                 "WM_STATE",     "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",    "_NET_WM_STATE_HIDDEN" };
    for (const auto* name : names)
        XInternAtom (display.get(), name, False);
    XSync (display.get(), False);
    return display;
}
} // namespace

int main (int argc, char** argv)
{
    // The runner gives this executable an X server of its own; components,
    // images, fonts and timers need JUCE's message manager and singletons.
    const auto atomKeeper = internWindowManagerAtoms();
    const juce::ScopedJuceInitialiser_GUI juceLifetime;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
