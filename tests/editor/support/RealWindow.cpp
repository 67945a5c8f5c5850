/*
 * Implements XServerView over an Xlib connection of its own, opened in the constructor and closed
 * in the destructor. Each query returns an empty rectangle, -1, an empty list or black when the
 * connection could not be opened or the server refuses a request. A peer's native handle is read
 * as its X window id. The tree walks list children with XQueryTree and free that list when done.
 */
#include "editor/support/RealWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace varncomp::test
{

namespace
{
// The header keeps the connection as void* to stay free of Xlib; this casts it back.
Display* asDisplay (void* display)
{
    return static_cast<Display*> (display);
}

} // namespace

// XOpenDisplay with null uses the DISPLAY environment variable and returns null on failure, which
// every method checks first.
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
    // The peer's native handle holds the X window id, converted through a pointer-sized integer.
    const auto window = static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle()));
    if (XGetGeometry (asDisplay (display), window, &root, &x, &y, &width, &height, &border, &depth) == 0)
        return {};
    // Only the size is kept, at origin 0,0, so it can be compared with a component's local bounds.
    return { 0, 0, static_cast<int> (width), static_cast<int> (height) };
}

namespace
{
// Depth-first: at depth 1 the first viewable child's size is taken; at greater depths each
// viewable child is searched with depth - 1 until one gives a non-empty rectangle. A zero-sized
// viewable window counts as not found, and the search goes on.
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
    // The child list is freed whenever XQueryTree succeeded; on failure the function has already
    // returned.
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

namespace
{
// Calls `visit` with each window directly below the root and its
// attributes (null when the server could not give them); false when the
// server cannot list them.
template <typename Visit>
bool forEachTopLevelWindow (Display* display, Visit&& visit)
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return false;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        const bool known = XGetWindowAttributes (display, children[i], &attributes) != 0;
        // Attributes that could not be read are passed as null; isViewable treats null as not
        // viewable.
        visit (children[i], known ? &attributes : nullptr);
    }
    if (children != nullptr)
        XFree (children);
    return true;
}

bool isViewable (const XWindowAttributes* attributes)
{
    return attributes != nullptr && attributes->map_state == IsViewable;
}
} // namespace

int XServerView::topLevelWindows (bool mappedOnly) const
{
    if (display == nullptr)
        return -1;
    int counted = 0;
    const bool listed = forEachTopLevelWindow (asDisplay (display),
                                               [&] (::Window, const XWindowAttributes* attributes)
                                               {
                                                   // With mappedOnly false every child counts, even one
                                                   // whose attributes could not be read.
                                                   if (! mappedOnly || isViewable (attributes))
                                                       ++counted;
                                               });
    // -1 tells a failed listing apart from a server showing no windows.
    return listed ? counted : -1;
}

std::vector<XServerView::TopLevelWindow> XServerView::mappedTopLevelWindows() const
{
    std::vector<TopLevelWindow> windows;
    if (display == nullptr)
        return windows;
    // Without a window manager nothing is reparented: a top-level window's
    // position is its place on the screen.
    forEachTopLevelWindow (asDisplay (display),
                           [&] (::Window window, const XWindowAttributes* attributes)
                           {
                               if (isViewable (attributes))
                                   windows.push_back ({ static_cast<unsigned long> (window),
                                                        { attributes->x, attributes->y, attributes->width, attributes->height } });
                           });
    return windows;
}

juce::Colour XServerView::screenPixel (juce::Point<int> screenPosition) const
{
    if (display == nullptr)
        return juce::Colours::black;
    // A 1×1 image is read from the root window at the screen point, so it shows whatever window is
    // on screen there.
    auto* image = XGetImage (asDisplay (display), DefaultRootWindow (asDisplay (display)), screenPosition.x, screenPosition.y, 1, 1,
                             AllPlanes, ZPixmap);
    if (image == nullptr)
        return juce::Colours::black;
    // The server's 24-bit TrueColor visual: red, green, blue from the high byte down.
    const auto pixel = XGetPixel (image, 0, 0);
    // The pixel value was copied out before the image is destroyed.
    XDestroyImage (image);
    // For example, a pixel of 0x336699 gives red 0x33, green 0x66 and blue 0x99.
    return juce::Colour (static_cast<juce::uint8> ((pixel >> 16) & 0xff), static_cast<juce::uint8> ((pixel >> 8) & 0xff),
                         static_cast<juce::uint8> (pixel & 0xff));
}

} // namespace varncomp::test
