/*
 * Opens an X connection that stays open for the object's life and interns the window-manager atoms
 * on it, so later lookups find them; also installs a handler that drops X errors.
 */
#include "support/WindowManagerAtoms.h"

#include <X11/Xlib.h>

#include <array>

namespace varntest
{

WindowManagerAtoms::WindowManagerAtoms() : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        return;

    auto* connection = static_cast<Display*> (display);
    constexpr std::array names { "WM_PROTOCOLS", "WM_TAKE_FOCUS",       "WM_DELETE_WINDOW", "_NET_WM_PING",        "WM_CHANGE_STATE",
                                 "WM_STATE",     "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",    "_NET_WM_STATE_HIDDEN" };
    for (const auto* name : names)
        XInternAtom (connection, name, False);
    // Waits until the server has handled every request sent so far.
    XSync (connection, False);
}

WindowManagerAtoms::~WindowManagerAtoms()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    // Returning lets the process carry on.
    return 0;
}
} // namespace

void tolerateXErrors()
{
    XSetErrorHandler (ignoreXError);
}

} // namespace varntest
