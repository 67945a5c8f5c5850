#include "FakeInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>

namespace varntest
{

namespace
{
struct DisplayCloser
{
    void operator() (Display* display) const { XCloseDisplay (display); }
};

using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

// A connection of its own, or null when the server lacks the test extension.
DisplayConnection openTestDisplay()
{
    DisplayConnection display { XOpenDisplay (nullptr) };
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (display != nullptr && ! XTestQueryExtension (display.get(), &eventBase, &errorBase, &major, &minor))
        display.reset();
    return display;
}

// Each event is flushed and handled by the server before the next, so the
// windows see them in this order.
void movePointer (Display* display, juce::Point<int> screenPosition)
{
    XTestFakeMotionEvent (display, -1, screenPosition.x, screenPosition.y, CurrentTime);
    XSync (display, False);
}

void setLeftButton (Display* display, bool pressed)
{
    XTestFakeButtonEvent (display, 1, pressed ? True : False, CurrentTime);
    XSync (display, False);
}
} // namespace

bool clickOnScreen (juce::Point<int> screenPosition)
{
    return dragOnScreen (screenPosition, screenPosition, 0);
}

bool dragOnScreen (juce::Point<int> from, juce::Point<int> to, int steps)
{
    const auto display = openTestDisplay();
    if (display == nullptr)
        return false;

    movePointer (display.get(), from);
    setLeftButton (display.get(), true);
    for (int step = 1; step <= steps; ++step)
        movePointer (display.get(), from + (to - from) * step / steps);
    setLeftButton (display.get(), false);
    return true;
}

} // namespace varntest
