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
} // namespace

bool clickOnScreen (juce::Point<int> screenPosition)
{
    const std::unique_ptr<Display, DisplayCloser> display { XOpenDisplay (nullptr) };
    if (display == nullptr)
        return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (! XTestQueryExtension (display.get(), &eventBase, &errorBase, &major, &minor))
        return false;

    XTestFakeMotionEvent (display.get(), -1, screenPosition.x, screenPosition.y, CurrentTime);
    XSync (display.get(), False);
    XTestFakeButtonEvent (display.get(), 1, True, CurrentTime);
    XSync (display.get(), False);
    XTestFakeButtonEvent (display.get(), 1, False, CurrentTime);
    XSync (display.get(), False);
    return true;
}

} // namespace varntest
