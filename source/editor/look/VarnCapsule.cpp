/*
 * Paints a rounded control capsule in layers from back to front: three orange glow rings or a dark
 * shadow, the body gradient, a gloss strip and a filament line, the rim, and an inner outline with
 * two dots. The caller's flags pick each layer: glowing needs enabled plus active or used, active
 * is hotter than used, and hover only changes the unlit look. Size gates drop the finer layers on
 * small capsules, and the whole call runs inside a drawing-area scope and an opacity scope.
 */
#include "editor/look/VarnCapsule.h"

#include "editor/look/Gradients.h"
#include "editor/look/GraphicsScopes.h"

#include <algorithm>

namespace varncomp
{

namespace
{
constexpr float disabledOpacity = 0.45f;
// Multiplies every glow-ring alpha while active: 0.16, 0.32 and 0.52 become 0.216, 0.432 and
// 0.702.
constexpr float activeGlowBoost = 1.35f;

// Compared in paintVarnCapsule: the MinHeight values with >= and the MinWidthExclusive ones with
// >, so a capsule exactly 18 px wide draws no filament.
constexpr float glossMinHeight = 14.0f;
constexpr float filamentMinWidthExclusive = 18.0f;
constexpr float detailMinHeight = 15.0f;
constexpr float detailMinWidthExclusive = 24.0f;

void strokeGrownOutline (juce::Graphics& g, juce::Rectangle<float> bounds, float grow, float corner, float thickness, juce::Colour colour)
{
    g.setColour (colour);
    g.drawRoundedRectangle (bounds.expanded (grow), corner, thickness);
}

void paintGlow (juce::Graphics& g, juce::Rectangle<float> bounds, bool active, float cornerSize)
{
    const auto k = active ? activeGlowBoost : 1.0f;
    // The outermost ring is widest and faintest, the innermost thinnest and most opaque, and each
    // corner is widened about as much as its ring is grown.
    strokeGrownOutline (g, bounds, 2.4f, cornerSize + 2.2f, 2.2f, juce::Colour (0xffff2a00).withAlpha (0.16f * k));
    strokeGrownOutline (g, bounds, 1.3f, cornerSize + 1.2f, 1.5f, juce::Colour (0xffff6600).withAlpha (0.32f * k));
    strokeGrownOutline (g, bounds, 0.4f, cornerSize + 0.4f, 1.0f, juce::Colour (0xffffae24).withAlpha (0.52f * k));
}

void paintShadow (juce::Graphics& g, juce::Rectangle<float> bounds, bool hoverHalo, float cornerSize)
{
    strokeGrownOutline (g, bounds, 0.7f, cornerSize + 0.5f, 1.0f, juce::Colour (0xff04080d).withAlpha (0.65f));
    if (hoverHalo)
        strokeGrownOutline (g, bounds, 1.0f, cornerSize + 0.8f, 1.1f, juce::Colour (0xff668296).withAlpha (0.35f));
}

// Radial heat is centred mid-width at centreY and fades to transparent at the distance of edgeY.
// With the centre on the bottom edge and edgeY on the top, the heat rises from below across the
// whole height.
void fillWithRadialHeat (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerSize, juce::Colour heat, float centreY, float edgeY)
{
    const auto cx = bounds.getCentreX();
    g.setGradientFill (juce::ColourGradient (heat, cx, centreY, juce::Colours::transparentBlack, cx, edgeY, true));
    g.fillRoundedRectangle (bounds, cornerSize);
}

void paintBody (juce::Graphics& g, juce::Rectangle<float> bounds, bool active, bool used, bool hover, bool enabled, float cornerSize)
{
    const auto y = bounds.getY();
    const auto h = bounds.getHeight();
    // Active wins over used, and a disabled capsule always takes the steel fill whatever its
    // flags.
    if (active && enabled)
    {
        g.setGradientFill (topToBottom (bounds, 0xff471105, 0xfffa8e19, { { 0.44f, 0xff942608 }, { 0.78f, 0xffdb510d } }));
        g.fillRoundedRectangle (bounds, cornerSize);
        fillWithRadialHeat (g, bounds, cornerSize, juce::Colour (0xffffdf5e).withAlpha (0.5f), y + h, y);
    }
    else if (used && enabled)
    {
        g.setGradientFill (topToBottom (bounds, 0xff230804, 0xffe35b0f, { { 0.48f, 0xff571507 }, { 0.82f, 0xffa63009 } }));
        g.fillRoundedRectangle (bounds, cornerSize);
        // The used heat's centre lies 2 px below the bottom and fades out 1 px below the top, so
        // it is a little weaker at the bottom edge than the active heat.
        fillWithRadialHeat (g, bounds, cornerSize, juce::Colour (0xffffb330).withAlpha (0.44f), y + h + 2.0f, y + 1.0f);
    }
    else
    {
        g.setGradientFill (hover ? topToBottom (bounds, 0xff1a2834, 0xff223342) : topToBottom (bounds, 0xff121c24, 0xff17232d));
        g.fillRoundedRectangle (bounds, cornerSize);
    }
}

void paintGloss (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerSize)
{
    // The gloss strip is inset 2 px on each side and 1.5 px from the top, and is 34 % of the
    // height but at most 6.5 px: 14 px high gives 4.76 and 20 px gives 6.5. The width clamps at 0.
    const juce::Rectangle<float> gloss (bounds.getX() + 2.0f, bounds.getY() + 1.5f, std::max (0.0f, bounds.getWidth() - 4.0f),
                                        std::min (0.34f * bounds.getHeight(), 6.5f));
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.16f), gloss.getCentreX(), gloss.getY(),
                                             juce::Colours::transparentBlack, gloss.getCentreX(), gloss.getBottom(), false));
    fillRoundedRectangleInOwnArea (g, gloss, std::max (cornerSize - 1.5f, 2.0f));
}

void paintFilament (juce::Graphics& g, juce::Rectangle<float> bounds, bool active)
{
    // Inset 18 % of the width, capped at 8: 30 px wide gives 5.4 and 60 px gives 8.
    const auto inset = std::min (0.18f * bounds.getWidth(), 8.0f);
    const auto left = bounds.getX() + inset;
    const auto right = bounds.getRight() - inset;
    const auto y = bounds.getBottom() - 1.5f;
    const auto ember = juce::Colour (0xffff6214).withAlpha (0.78f);

    // Transparent at both ends, ember at the quarters, and a bright core in the middle that is
    // paler when active.
    juce::ColourGradient gradient (juce::Colours::transparentBlack, left, y, juce::Colours::transparentBlack, right, y, false);
    gradient.addColour (0.25, ember);
    gradient.addColour (0.5, juce::Colour (active ? 0xfffff4b8 : 0xffffdf75));
    gradient.addColour (0.75, ember);
    g.setGradientFill (gradient);
    drawLineInOwnArea (g, { left, y, right, y }, 1.8f);
}

void paintRim (juce::Graphics& g, juce::Rectangle<float> bounds, bool active, bool glowing, bool hover, float cornerSize)
{
    if (glowing)
        g.setGradientFill (active ? topToBottom (bounds, 0xffff8c1a, 0xfffff29e, { { 0.52f, 0xffffbe3b } })
                                  : topToBottom (bounds, 0xffff5914, 0xffffd659, { { 0.52f, 0xffff911f } }));
    else
        g.setGradientFill (steelRim (bounds, hover));
    g.drawRoundedRectangle (bounds, cornerSize, glowing ? 1.45f : 1.05f);
}

void paintInnerOutlineAndDots (juce::Graphics& g, juce::Rectangle<float> bounds, bool active, float cornerSize)
{
    g.setColour (juce::Colour (0xffffebb0).withAlpha (active ? 0.52f : 0.36f));
    g.drawRoundedRectangle (bounds.reduced (1.3f), std::max (cornerSize - 1.2f, 1.5f), 0.75f);

    constexpr float dot = 2.2f;
    // The dots are centred at 62 % of the height, since the 1.1 offset is half their 2.2 size. The
    // right dot's 4.6 inset leaves the same 2.4 px margin as the left.
    const auto dotY = bounds.getY() + 0.62f * bounds.getHeight() - 1.1f;
    g.setColour (juce::Colour (active ? 0xfffff4b8 : 0xffffd059).withAlpha (0.88f));
    fillEllipseInOwnArea (g, { bounds.getX() + 2.4f, dotY, dot, dot });
    fillEllipseInOwnArea (g, { bounds.getRight() - 4.6f, dotY, dot, dot });
}
} // namespace

void paintVarnCapsule (juce::Graphics& g, juce::Rectangle<float> bounds, bool active, bool used, bool hover, bool enabled, float cornerSize)
{
    // Zero or negative size draws nothing.
    if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        return;

    // The outermost glow ring reaches 2.4 px out, 2.2 px thick.
    const ScopedDrawingArea area (g, bounds.expanded (2.4f + 2.2f));
    const ScopedOpacityLayer fade (g, enabled ? 1.0f : disabledOpacity);
    const bool glowing = enabled && (active || used);

    if (glowing)
        paintGlow (g, bounds, active, cornerSize);
    else
        paintShadow (g, bounds, hover && enabled, cornerSize);

    paintBody (g, bounds, active, used, hover, enabled, cornerSize);

    if (glowing && bounds.getHeight() >= glossMinHeight)
        paintGloss (g, bounds, cornerSize);
    if (glowing && bounds.getWidth() > filamentMinWidthExclusive)
        paintFilament (g, bounds, active);

    paintRim (g, bounds, active, glowing, hover, cornerSize);

    if (glowing && bounds.getHeight() >= detailMinHeight && bounds.getWidth() > detailMinWidthExclusive)
        paintInnerOutlineAndDots (g, bounds, active, cornerSize);
}

} // namespace varncomp
