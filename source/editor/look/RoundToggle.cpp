/*
 * Paints a round toggle as a circle fitted inside the bounds, reduced by 1 pixel on each side.
 * paintRoundToggle works out the circle and saves the graphics state. When the toggle is disabled
 * it opens a fade layer. It then hands the square to paintOn or paintOff. The on branch draws two
 * outer glow rings, a radial disc and a gradient rim. The off branch draws a dark outer ring, a
 * steel disc and the steel rim, and only it reacts to hover.
 */
#include "editor/look/RoundToggle.h"

#include "editor/look/Gradients.h"
#include "editor/look/GraphicsScopes.h"

#include <algorithm>

namespace varncomp
{

namespace
{
constexpr float disabledOpacity = 0.45f;

void strokeCircle (juce::Graphics& g, juce::Rectangle<float> square, float thickness, juce::Colour colour)
{
    g.setColour (colour);
    g.drawEllipse (square, thickness);
}

void paintOn (juce::Graphics& g, juce::Rectangle<float> square, juce::Point<float> centre, float r)
{
    strokeCircle (g, square.expanded (2.0f), 2.0f, juce::Colour (0xffff3800).withAlpha (0.32f));
    strokeCircle (g, square.expanded (0.7f), 1.2f, juce::Colour (0xffff9e1b).withAlpha (0.65f));

    // The radial gradient's focus sits 0.35 r below the centre and its edge colour is 1.2 r away.
    // The disc's top edge, 1.35 r from the focus, stays at the darkest colour, while its bottom
    // edge, 0.65 r away, is still bright.
    juce::ColourGradient disc (juce::Colour (0xffffdf5e), centre.x, centre.y + 0.35f * r, juce::Colour (0xff781c06), centre.x,
                               centre.y - 0.85f * r, true);
    disc.addColour (0.55, juce::Colour (0xffd9490b));
    g.setGradientFill (disc);
    g.fillEllipse (square);

    g.setGradientFill (topToBottom (square, 0xffff6614, 0xffffe47a));
    g.drawEllipse (square.reduced (0.4f), 1.6f);
    strokeCircle (g, square.reduced (1.8f), 0.75f, juce::Colour (0xfffff0ad).withAlpha (0.42f));
}

void paintOff (juce::Graphics& g, juce::Rectangle<float> square, bool hover)
{
    strokeCircle (g, square.expanded (0.7f), 1.0f, juce::Colour (0xff05090e).withAlpha (0.65f));
    g.setGradientFill (hover ? topToBottom (square, 0xff1b2936, 0xff223342) : topToBottom (square, 0xff121c24, 0xff17232d));
    g.fillEllipse (square);
    g.setGradientFill (steelRim (square, hover));
    g.drawEllipse (square.reduced (0.4f), 1.05f);
}
} // namespace

void paintRoundToggle (juce::Graphics& g, juce::Rectangle<float> bounds, bool on, bool hover, bool enabled)
{
    const auto inner = bounds.reduced (1.0f);
    if (inner.getWidth() <= 0.0f || inner.getHeight() <= 0.0f)
        return;

    const auto r = std::min (inner.getWidth(), inner.getHeight()) / 2.0f;
    const auto centre = inner.getCentre();
    // The circle takes the shorter side: 30 x 20 bounds give an inner area of 28 x 18, so r = 9
    // and an 18 x 18 square is centred in the inner area.
    const auto square = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (centre);

    const juce::Graphics::ScopedSaveState savedState (g);
    const ScopedOpacityLayer fade (g, enabled ? 1.0f : disabledOpacity);
    if (on)
        paintOn (g, square, centre, r);
    else
        paintOff (g, square, hover);
}

} // namespace varncomp
