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

namespace
{
juce::Rectangle<int> firstMappedBelow (Display* display, ::Window window, int depth)
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return {};
    juce::Rectangle<int> found;
    for (unsigned int i = 0; i < count && found.isEmpty(); ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        found = depth <= 1 ? juce::Rectangle<int> (0, 0, attributes.width, attributes.height)
                           : firstMappedBelow (display, children[i], depth - 1);
    }
    if (children != nullptr)
        XFree (children);
    return found;
}
} // namespace

juce::Rectangle<int> XServerView::mappedDescendantSize (juce::ComponentPeer& peer, int depth) const
{
    if (display == nullptr)
        return {};
    const auto window = static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle()));
    return firstMappedBelow (asDisplay (display), window, depth);
}

int XServerView::topLevelWindows (bool mappedOnly) const
{
    if (display == nullptr)
        return -1;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (asDisplay (display), DefaultRootWindow (asDisplay (display)), &root, &parent, &children, &count) == 0)
        return -1;
    int counted = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        if (! mappedOnly ||
            (XGetWindowAttributes (asDisplay (display), children[i], &attributes) != 0 && attributes.map_state == IsViewable))
            ++counted;
    }
    if (children != nullptr)
        XFree (children);
    return counted;
}

} // namespace varncomp::test
