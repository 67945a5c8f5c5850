#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varntest
{

// The pointer of the X server, moved and pressed through its test extension
// as a user's mouse does it: the server delivers each event to whichever
// window is under the pointer, in this process or a plug-in's own
// connection. Every call waits until the server has taken the event.
class FakePointer
{
public:
    FakePointer();
    ~FakePointer();
    FakePointer (const FakePointer&) = delete;
    FakePointer& operator= (const FakePointer&) = delete;

    // False without a display or without the test extension; then every
    // other call does nothing.
    bool isUsable() const noexcept { return usable; }

    void moveTo (juce::Point<int> screenPosition) const;
    void pressLeft() const;
    void releaseLeft() const;
    void clickLeft (juce::Point<int> screenPosition) const;

    // Moves there with the left button held, in `steps` equal steps.
    void dragLeft (juce::Point<int> from, juce::Point<int> to, int steps) const;

private:
    void* display; // Xlib stays out of headers: its macros clash with GoogleTest
    bool usable = false;
};

// A left click at a screen position; false when the test extension is missing.
bool clickOnScreen (juce::Point<int> screenPosition);

// A left-button drag between screen positions in `steps` equal moves; false
// when the test extension is missing.
bool dragOnScreen (juce::Point<int> from, juce::Point<int> to, int steps = 4);

} // namespace varntest
