#pragma once

namespace varntest
{

// JUCE 7.0.5 creates its windows with atoms it only looks up; on a bare X
// server without a window manager the lookup fails and Xlib's default error
// handler ends the process. Interning them on a connection that stays open
// for this object's life makes them exist. Does nothing without a display.
class WindowManagerAtoms
{
public:
    WindowManagerAtoms();
    ~WindowManagerAtoms();
    WindowManagerAtoms (const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator= (const WindowManagerAtoms&) = delete;

private:
    void* display; // Xlib stays out of headers: its macros clash with GoogleTest
};

// Installs an X error handler that ignores errors, as a host application's
// toolkit does. JUCE installs its own only in stand-alone applications, and
// a hosted JUCE plug-in asks about windows the host has just destroyed
// (BadWindow), which Xlib's default handler answers by ending the process.
void tolerateXErrors();

} // namespace varntest
