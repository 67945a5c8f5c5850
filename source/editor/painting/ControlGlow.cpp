/*
 * Draws orange halos around controls: a fixed set of three rounded rings for boxes and slider text
 * boxes, and two ellipses for round toggles. glowBounds turns a control's rectangle into the one
 * the rings grow from, and each drawing is wrapped in a drawing-area scope sized to its outermost
 * stroke.
 */
#include "editor/painting/ControlGlow.h"

#include "editor/look/GraphicsScopes.h"

#include <algorithm>
#include <array>

namespace varncomp
{
namespace
{
struct GlowRing
{
    float grow;
    float corner;
    float thickness;
    juce::uint32 colour;
    float alpha;
};

// Outermost first, so the brighter inner rings lie on top.
constexpr std::array<GlowRing, 3> glowRings { GlowRing { 4.2f, 8.5f, 2.8f, 0xffff2200, 0.16f },
                                              GlowRing { 2.4f, 7.2f, 2.0f, 0xffff5e00, 0.30f },
                                              GlowRing { 1.0f, 6.2f, 1.2f, 0xffffa824, 0.45f } };
} // namespace

// Shrinks by 1.5 px left and right and 1 px top and bottom: (10, 10, 100, 24) becomes (11.5, 11,
// 97, 22). Sizes under 3 or 2 px clamp to 0.
juce::Rectangle<float> glowBounds (juce::Rectangle<int> controlBounds) noexcept
{
    const auto b = controlBounds.toFloat();
    return { b.getX() + 1.5f, b.getY() + 1.0f, std::max (0.0f, b.getWidth() - 3.0f), std::max (0.0f, b.getHeight() - 2.0f) };
}

void drawControlGlow (juce::Graphics& g, juce::Rectangle<float> bounds, bool active, bool used)
{
    if (! active && ! used)
        return;
    const float k = active ? 1.35f : 1.0f;
    const ScopedDrawingArea area (g, bounds.expanded (glowRings.front().grow + glowRings.front().thickness));
    for (const auto& ring : glowRings)
    {
        // The active boost is capped at full opacity: the inner ring's 0.45 becomes 0.6075.
        g.setColour (juce::Colour (ring.colour).withAlpha (std::min (1.0f, ring.alpha * k)));
        g.drawRoundedRectangle (bounds.expanded (ring.grow), ring.corner, ring.thickness);
    }
}

void drawSliderGlow (juce::Graphics& g, const juce::Slider& slider, const juce::Component& panel, bool used, bool pressed)
{
    if (! slider.isVisible() || ! slider.isEnabled() || ! (used || pressed))
        return;
    // Glows only around the slider's Label children, so a slider without a text box draws nothing.
    for (auto* child : slider.getChildren())
        if (const auto* box = dynamic_cast<const juce::Label*> (child))
        {
            const auto inPanel = panel.getLocalArea (&slider, box->getBounds());
            drawControlGlow (g, glowBounds (inPanel), pressed || box->isBeingEdited(), used);
        }
}

void drawRoundToggleHalo (juce::Graphics& g, juce::Rectangle<int> buttonBounds)
{
    const auto b = buttonBounds.toFloat().reduced (1.0f);
    const ScopedDrawingArea area (g, b.expanded (3.6f + 2.6f));
    g.setColour (juce::Colour (0xffff2a00).withAlpha (0.27f));
    g.drawEllipse (b.expanded (3.6f), 2.6f);
    g.setColour (juce::Colour (0xffff7300).withAlpha (0.486f));
    g.drawEllipse (b.expanded (1.8f), 1.8f);
}

} // namespace varncomp
