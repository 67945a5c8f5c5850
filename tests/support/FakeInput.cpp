/*
 * Each FakePointer opens its own X display connection and checks for the XTest extension. Every
 * move or button call is skipped when the pointer is unusable, and otherwise ends with XSync.
 * Click and drag build on moveTo, pressLeft and releaseLeft, and the free functions wrap one
 * temporary pointer each.
 */
#include "support/FakeInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace varntest
{

namespace
{
Display* asDisplay (void* display)
{
    return static_cast<Display*> (display);
}
} // namespace

FakePointer::FakePointer() : display (XOpenDisplay (nullptr))
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Both an open display and the extension are required.
    usable = display != nullptr && XTestQueryExtension (asDisplay (display), &eventBase, &errorBase, &major, &minor);
}

FakePointer::~FakePointer()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void FakePointer::moveTo (juce::Point<int> screenPosition) const
{
    if (! usable)
        return;
    // Screen number -1 asks XTest for the current screen.
    XTestFakeMotionEvent (asDisplay (display), -1, screenPosition.x, screenPosition.y, CurrentTime);
    XSync (asDisplay (display), False);
}

void FakePointer::pressLeft() const
{
    if (! usable)
        return;
    // Button 1 is the left button.
    XTestFakeButtonEvent (asDisplay (display), 1, True, CurrentTime);
    XSync (asDisplay (display), False);
}

void FakePointer::releaseLeft() const
{
    if (! usable)
        return;
    XTestFakeButtonEvent (asDisplay (display), 1, False, CurrentTime);
    XSync (asDisplay (display), False);
}

void FakePointer::clickLeft (juce::Point<int> screenPosition) const
{
    moveTo (screenPosition);
    pressLeft();
    releaseLeft();
}

void FakePointer::dragLeft (juce::Point<int> from, juce::Point<int> to, int steps) const
{
    moveTo (from);
    pressLeft();
    for (int step = 1; step <= steps; ++step)
        moveTo (from + (to - from) * step / steps);
    releaseLeft();
}

bool clickOnScreen (juce::Point<int> screenPosition)
{
    const FakePointer pointer;
    pointer.clickLeft (screenPosition);
    // The click is attempted either way; the result only reports whether it could take effect.
    return pointer.isUsable();
}

bool dragOnScreen (juce::Point<int> from, juce::Point<int> to, int steps)
{
    const FakePointer pointer;
    pointer.dragLeft (from, to, steps);
    return pointer.isUsable();
}

} // namespace varntest
