#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varncomp
{

// Keeps the finished pixels of an opaque component between paints. A repaint
// request marks its area stale. A paint of just what changes asked to repaint
// (the editor's ticks, a moved knob) draws straight into the window as
// usual. Any other paint (the window exposed again, a host's redraw) first
// draws the stale areas into the kept image, under the same clip of whole
// device pixels the window would have drawn them with, then copies the
// asked-for area out: it costs a copy and the changed areas instead of every
// shape's edge tables, and each pixel is the one a direct paint would make.
//
// The component must cover its bounds with opaque paint, and sit at a whole
// device pixel (as the editor's panel does at its origin).
class RetainedPixels final : public juce::CachedComponentImage
{
public:
    explicit RetainedPixels (juce::Component& owner);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

private:
    bool asksOnlyForStalePixels (juce::Graphics& g) const;
    void matchImageTo (juce::Rectangle<int> deviceBounds, float newScale);
    void drawStaleArea();
    void copyOut (juce::Graphics& g) const;

    juce::Component& owner;
    juce::Image pixels;
    float scale = 1.0f;
    juce::RectangleList<int> staleArea;
    bool changedSincePaint = true;
};

} // namespace varncomp
