/*
 * Paints a metal rotary knob in three passes, in order, so each later pass covers the earlier
 * ones: the track and value arcs outside the rim, then the body and cap, then the pointer and the
 * centre jewel. paintSteelKnob sizes the knob from the area and computes the value angle once. It
 * shares that angle and a KnobGeometry with every pass. All passes run inside a saved state and an
 * opacity layer, which fades a disabled knob as one picture.
 */
#include "editor/look/SteelKnob.h"

#include "editor/look/GraphicsScopes.h"
#include "editor/look/Palette.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{

namespace
{
constexpr float disabledOpacity = 0.38f;
constexpr float maxDiameter = 90.0f;
constexpr float arcGap = 7.0f; // the arcs run this far outside the knob's edge

struct KnobGeometry
{
    juce::Point<float> centre;
    float r;

    float diameter() const { return 2.0f * r; }
    // Returns a circle concentric with the knob, shrunk by the inset on every side. A negative
    // size clamps to an empty square at the centre.
    juce::Rectangle<float> disc (float inset) const
    {
        const auto size = std::max (0.0f, diameter() - 2.0f * inset);
        return juce::Rectangle<float> (size, size).withCentre (centre);
    }
    // Angle 0 points straight up and grows clockwise. x uses sin and y uses minus cos because
    // screen y runs downward, so an angle of pi/2 gives the point one radius to the right.
    juce::Point<float> atRadius (float radius, float angle) const
    {
        return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
    }
};

void strokeArc (juce::Graphics& g, const KnobGeometry& knob, float from, float to, float thickness)
{
    const auto radius = knob.r + arcGap;
    juce::Path arc;
    // addCentredArc measures angles clockwise from 12 o'clock, as atRadius does, so the slider's
    // angles pass straight through.
    arc.addCentredArc (knob.centre.x, knob.centre.y, radius, radius, 0.0f, from, to, true);
    strokePathInOwnArea (g, arc, roundedPen (thickness));
}

void paintArcs (juce::Graphics& g, const KnobGeometry& knob, const SteelKnobState& state, float valueAngle)
{
    g.setColour (juce::Colour (0xff3d4b54));
    strokeArc (g, knob, state.startAngle, state.endAngle, 3.0f);

    // An unlit knob gets only a thin red value arc over the track. A lit knob gets a wide
    // translucent glow under an arc filled with a gradient.
    if (! state.lit)
    {
        g.setColour (red);
        strokeArc (g, knob, state.startAngle, valueAngle, 3.5f);
        return;
    }
    g.setColour (juce::Colour (0xffff4500).withAlpha (0.36f));
    strokeArc (g, knob, state.startAngle, valueAngle, 6.0f);

    const auto [cx, cy] = std::pair (knob.centre.x, knob.centre.y);
    // The linear gradient runs across the knob's bounding square, from its bottom-left corner to
    // its top-right corner.
    juce::ColourGradient hot (juce::Colour (0xffff5514), cx - knob.r, cy + knob.r, juce::Colour (0xffffdf66), cx + knob.r, cy - knob.r,
                              false);
    hot.addColour (0.5, juce::Colour (0xffff9a22));
    g.setGradientFill (hot);
    strokeArc (g, knob, state.startAngle, valueAngle, 3.6f);
}

void paintBody (juce::Graphics& g, const KnobGeometry& knob, bool lit)
{
    const auto [cx, cy] = std::pair (knob.centre.x, knob.centre.y);
    const auto r = knob.r;

    g.setColour (juce::Colour (0xff070e14).withAlpha (0.65f));
    // The drop shadow is the full disc shifted 2.5 pixels down. It is drawn before the body, so
    // only its lower edge shows.
    fillEllipseInOwnArea (g, knob.disc (0.0f).translated (0.0f, 2.5f));

    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0xffe1e2df), cx - 0.8f * r, cy - r, juce::Colour (0xff535b60), cx + r, cy + r, false));
    fillEllipseInOwnArea (g, knob.disc (0.0f));

    g.setColour (juce::Colour (lit ? 0xffb83f14 : 0xff222b32));
    drawEllipseInOwnArea (g, knob.disc (1.0f), 2.0f);

    juce::ColourGradient cap (juce::Colour (0xff42494d), cx - 0.6f * r, cy - 0.8f * r, juce::Colour (0xffabb1b2), cx + 0.8f * r,
                              cy + 0.7f * r, false);
    cap.addColour (0.42, juce::Colour (0xffd6d7d4));
    cap.addColour (0.6, juce::Colour (0xff676e71));
    g.setGradientFill (cap);
    // The cap is inset by 0.11 r: with r = 30 it is 53.4 pixels across inside a 60-pixel body. The
    // faint white ring sits one pixel further in.
    fillEllipseInOwnArea (g, knob.disc (0.11f * r));
    g.setColour (juce::Colours::white.withAlpha (0.2f));
    drawEllipseInOwnArea (g, knob.disc (0.11f * r + 1.0f), 1.0f);
}

void paintPointerAndJewel (juce::Graphics& g, const KnobGeometry& knob, float valueAngle, bool lit)
{
    g.setColour (juce::Colour (0xff192329));
    drawLineInOwnArea (g, { knob.atRadius (0.52f * knob.r, valueAngle), knob.atRadius (0.79f * knob.r, valueAngle) }, 2.2f);

    // The jewel's scale follows the radius but stays within 1.7..2.6: r = 20 gives 1.6, which is
    // raised to 1.7, and r = 45 gives 3.6, which is cut to 2.6.
    const auto s = std::clamp (0.08f * knob.r, 1.7f, 2.6f);
    const auto jewel = [&knob] (float diameter) { return juce::Rectangle<float> (diameter, diameter).withCentre (knob.centre); };
    if (lit)
    {
        g.setColour (juce::Colour (0xffff6a00).withAlpha (0.55f));
        fillEllipseInOwnArea (g, jewel (3.8f * s));
        g.setColour (juce::Colour (0xffffdf66));
    }
    else
    {
        g.setColour (juce::Colour (0xffd94826));
    }
    fillEllipseInOwnArea (g, jewel (2.0f * s));
}
} // namespace

void paintSteelKnob (juce::Graphics& g, juce::Rectangle<float> area, const SteelKnobState& state)
{
    const juce::Graphics::ScopedSaveState savedState (g);
    const ScopedOpacityLayer fade (g, state.enabled ? 1.0f : disabledOpacity);

    // The knob takes 76 % of the area's shorter side, up to 90 pixels: an 80 x 100 area gives
    // 60.8, and a 150-pixel square gives 114, which is capped at 90.
    const auto diameter = std::min (std::min (area.getWidth(), area.getHeight()) * 0.76f, maxDiameter);
    const KnobGeometry knob { area.getCentre(), diameter / 2.0f };
    // The angle is a linear blend between the two ends: sliderPos 0.5 between -2.5 and 2.5 gives
    // 0, so the pointer stands straight up.
    const auto valueAngle = state.startAngle + state.sliderPos * (state.endAngle - state.startAngle);

    paintArcs (g, knob, state, valueAngle);
    paintBody (g, knob, state.lit);
    paintPointerAndJewel (g, knob, valueAngle, state.lit);
}

} // namespace varncomp
