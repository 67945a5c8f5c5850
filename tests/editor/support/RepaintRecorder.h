#pragma once

// Stands in for a window's peer: it holds an editor, collects the areas that
// the editor and its children ask to have repainted, and paints just those
// areas at a display scale the way JUCE's Linux peer does (the areas in
// physical pixels, the scale as the context's transform). Needs no display.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace varncomp::test
{

class RepaintRecorder
{
public:
    RepaintRecorder (juce::Component& content, float displayScale) : editor (content), scale (displayScale)
    {
        root.setBounds (content.getLocalBounds());
        root.addAndMakeVisible (content);
        root.setVisible (true);
        root.setCachedComponentImage (new AreaCollector (pending));
        screen = juce::Image (juce::Image::ARGB, physical (root.getWidth()), physical (root.getHeight()), true);
    }

    ~RepaintRecorder()
    {
        root.setCachedComponentImage (nullptr);
        root.removeChildComponent (&editor);
    }

    // Paints what was asked for since the last call; false when nothing was.
    bool paintPending()
    {
        if (pending.isEmpty())
            return false;
        juce::RectangleList<int> area;
        for (const auto& r : pending)
            area.addWithoutMerging (toPhysical (r));
        pending.clear();
        juce::LowLevelGraphicsSoftwareRenderer context (screen, {}, area);
        context.addTransform (juce::AffineTransform::scale (scale));
        juce::Graphics g (context);
        editor.paintEntireComponent (g, true);
        return true;
    }

    void paintEverything()
    {
        pending.add (root.getLocalBounds());
        paintPending();
    }

    const juce::Image& image() const noexcept { return screen; }

    // The areas asked for and not painted yet, in the editor's coordinates.
    juce::Rectangle<int> pendingArea() const { return pending.getBounds(); }
    const juce::RectangleList<int>& pendingAreas() const noexcept { return pending; }

private:
    // The root's cached image is only asked to forget areas: that is where
    // every repaint of the editor ends when no peer holds it.
    struct AreaCollector : juce::CachedComponentImage
    {
        explicit AreaCollector (juce::RectangleList<int>& areas) : collected (areas) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return false; }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            collected.add (area);
            return true;
        }
        void releaseResources() override {}

        juce::RectangleList<int>& collected;
    };

    int physical (int length) const { return static_cast<int> (std::ceil (static_cast<float> (length) * scale)); }

    juce::Rectangle<int> toPhysical (juce::Rectangle<int> r) const
    {
        return (r.toFloat() * scale).getSmallestIntegerContainer().getIntersection (screen.getBounds());
    }

    juce::Component& editor;
    float scale;
    juce::Component root;
    juce::RectangleList<int> pending;
    juce::Image screen;
};

} // namespace varncomp::test
