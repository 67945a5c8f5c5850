/*
 * Draws a header frame as a capsule placed by varnFrameCapsule, with two wide orange outlines
 * around it when lit.
 */
#include "editor/look/VarnFrame.h"

#include "editor/look/FrameGeometry.h"
#include "editor/look/GraphicsScopes.h"
#include "editor/look/VarnCapsule.h"

namespace varncomp
{

void drawVarnBorder (juce::Graphics& g, juce::Rectangle<float> frame, bool active, bool used)
{
    if (frame.getWidth() <= 0.0f || frame.getHeight() <= 0.0f)
        return;

    const auto capsule = varnFrameCapsule (frame);
    const bool lit = active || used;
    // The outer glow reaches 4.8 px out, 3 px thick.
    const ScopedDrawingArea area (g, capsule.expanded (4.8f + 3.0f));
    if (lit)
    {
        // The same 1.35 boost as the capsule's glow while active.
        const auto k = active ? 1.35f : 1.0f;
        g.setColour (juce::Colour (0xffff2200).withAlpha (0.18f * k));
        g.drawRoundedRectangle (capsule.expanded (4.8f), 11.0f, 3.0f);
        g.setColour (juce::Colour (0xffff6600).withAlpha (0.32f * k));
        g.drawRoundedRectangle (capsule.expanded (2.8f), 9.5f, 2.2f);
    }
    // Lit is passed as used, so the capsule glows whenever the frame is lit; it is always enabled
    // and never hovered.
    paintVarnCapsule (g, capsule, active, lit, false, true, 7.5f);
}

} // namespace varncomp
