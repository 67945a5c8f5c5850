#include "editor/support/RealWindow.h"

#include <X11/Xlib.h>

namespace varncomp::test
{

namespace
{
Display* asDisplay (void* display)
{
    return static_cast<Display*> (display);
}
} // namespace

XServerView::XServerView() : display (XOpenDisplay (nullptr)) {}

XServerView::~XServerView()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

juce::Rectangle<int> XServerView::windowSize (juce::ComponentPeer& peer) const
{
    if (display == nullptr)
        return {};
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    const auto window = static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle()));
    if (XGetGeometry (asDisplay (display), window, &root, &x, &y, &width, &height, &border, &depth) == 0)
        return {};
    return { 0, 0, static_cast<int> (width), static_cast<int> (height) };
}

int XServerView::mappedTopLevelWindows() const
{
    if (display == nullptr)
        return -1;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (asDisplay (display), DefaultRootWindow (asDisplay (display)), &root, &parent, &children, &count) == 0)
        return -1;
    int mapped = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes (asDisplay (display), children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            ++mapped;
    }
    if (children != nullptr)
        XFree (children);
    return mapped;
}

} // namespace varncomp::test
