/*
 * Paints the open sidechain panel: a gradient background with optional texture and an outline,
 * then either a height message or the graph. The graph is drawn inside a rounded clip in layers:
 * grid, detector spectrum, combined filter response, band nodes and labels. Everything comes from
 * a PanelView the caller fills for each paint, so the painter keeps no state, and the response is
 * designed afresh from the view's bands and rate every time.
 */
#include "editor/sidechain/SidechainPainter.h"

#include "editor/look/GraphicsScopes.h"
#include "editor/look/Palette.h"
#include "editor/painting/PanelSurfaces.h"
#include "editor/sidechain/GraphGeometry.h"
#include "editor/sidechain/ResponseCurve.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace varncomp::sidechain_graph
{
namespace
{
// The panel, graph fill, clip and outlines all share this corner radius.
constexpr float cornerSize = 7.0f;
constexpr float nodeDiameter = 16.0f;

const juce::Colour panelTop { 0xff773c46 };
const juce::Colour panelBottom { 0xff44252e };
const juce::Colour graphTop { 0xff294b62 };
const juce::Colour graphBottom { 0xff142e41 };
const juce::Colour gridColour = juce::Colour (0xff8cb7c7).withAlpha (0.25f);
const juce::Colour spectrumFill = juce::Colour (0xff92c9ed).withAlpha (0.32f);
const juce::Colour curveColour { 0xffffcc79 };
const juce::Colour otherNodeColour { 0xffe88b86 };
const juce::Colour nodeNumberColour { 0xff172632 };

void fillVerticalGradient (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom()));
    fillRoundedRectangleInOwnArea (g, area, cornerSize);
}

void paintBackground (juce::Graphics& g, juce::Rectangle<float> panel, const TexturePainter& paintTexture)
{
    fillVerticalGradient (g, panel, panelTop, panelBottom);
    // An empty painter simply skips the texture.
    if (paintTexture)
        paintTexture (g, panel, cornerSize);
    strokeVarnOutline (g, panel, cornerSize);
}

void paintHeightMessage (juce::Graphics& g, juce::Rectangle<int> panel)
{
    g.setColour (ink);
    g.setFont (13.0f);
    // The message wraps onto at most two lines inside a 10 px inset.
    g.drawFittedText ("Increase the window height to show the Side Chain controls", panel.reduced (10), juce::Justification::centred, 2);
}

void paintGrid (juce::Graphics& g, juce::Rectangle<float> graph)
{
    g.setColour (gridColour);
    // Five lines fall at 0, 25, 50, 75 and 100% of the height, which on the response scale is +24,
    // +12, 0, -12 and -24 dB.
    for (int k = 0; k <= 4; ++k)
    {
        g.drawHorizontalLine (juce::roundToInt (graph.getY() + graph.getHeight() * static_cast<float> (k) / 4.0f), graph.getX(),
                              graph.getRight());
    }
}

void paintSpectrum (juce::Graphics& g, juce::Rectangle<float> graph, SpectrumBins binsDb, double rate)
{
    juce::Path area;
    area.startNewSubPath (graph.getX(), graph.getBottom());
    // x is spaced evenly by index, which matches a log frequency axis because curveFrequency is
    // log-spaced.
    for (int i = 0; i <= curveSteps; ++i)
    {
        const double t = static_cast<double> (i) / curveSteps;
        const double level = spectrumDbAt (binsDb, curveFrequency (i), rate);
        // 0 dB gives rise 1 (the top), -48 dB gives 0.5, and -96 dB or lower sits on the bottom.
        const double rise = std::clamp ((level + spectrumRangeDb) / spectrumRangeDb, 0.0, 1.0);
        area.lineTo (static_cast<float> (graph.getX() + t * graph.getWidth()),
                     static_cast<float> (graph.getBottom() - graph.getHeight() * rise));
    }
    // Closing down to the bottom-right corner makes the fill cover the area under the outline.
    area.lineTo (graph.getRight(), graph.getBottom());
    area.closeSubPath();
    g.setColour (spectrumFill);
    fillPathInOwnArea (g, area);
}

void paintResponse (juce::Graphics& g, juce::Rectangle<float> graph, const PanelView& view)
{
    CurveDb levels {};
    // When the response fails, a message replaces the curve, and the nodes are still drawn
    // afterward.
    if (! responseCurveDb (view.bands, view.rate, levels))
    {
        g.setColour (muted);
        g.drawText ("Filter response unavailable", graph.toNearestInt().reduced (10), juce::Justification::centred, true);
        return;
    }

    juce::Path curve;
    for (int i = 0; i <= curveSteps; ++i)
    {
        const auto x = static_cast<float> (graph.getX() + graph.getWidth() * static_cast<double> (i) / curveSteps);
        const auto y = static_cast<float> (responseY (graph, levels[static_cast<std::size_t> (i)]));
        // The first point starts the path, so no stray segment runs from the origin.
        if (i == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
    }
    g.setColour (curveColour);
    strokePathInOwnArea (g, curve, juce::PathStrokeType (2.0f));
}

void paintNode (juce::Graphics& g, const Node& node, int number, juce::Colour colour)
{
    const auto x = static_cast<float> (node.x);
    const auto y = static_cast<float> (node.y);
    // The stem is drawn only when the handle sits over 1 px off the curve.
    if (std::abs (node.y - node.curveY) > 1.0)
    {
        g.setColour (colour.withAlpha (0.45f));
        drawLineInOwnArea (g, { x, y, x, static_cast<float> (node.curveY) }, 1.0f);
    }

    const auto disc = juce::Rectangle<float> (nodeDiameter, nodeDiameter).withCentre ({ x, y });
    g.setColour (colour);
    // The number drawn is the band index plus one, matching the menu's band numbering.
    fillEllipseInOwnArea (g, disc);
    g.setColour (nodeNumberColour);
    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.drawText (juce::String (number), disc, juce::Justification::centred, false);
}

void paintNodes (juce::Graphics& g, const Nodes& nodes, std::size_t selectedBand)
{
    for (std::size_t b = 0; b < nodes.size(); ++b)
        if (nodes[b].active)
            paintNode (g, nodes[b], static_cast<int> (b) + 1, b == selectedBand ? activeYellow : otherNodeColour);
}

void paintLabels (juce::Graphics& g, juce::Rectangle<float> graph)
{
    auto inner = graph.reduced (7.0f);
    g.setColour (muted);
    g.setFont (10.0f);
    g.drawText ("SIDECHAIN EQ  |  FILTER RESPONSE  |  DETECTOR SPECTRUM", inner.withHeight (std::min (15.0f, inner.getHeight())),
                juce::Justification::topLeft, true);
    // The top label is already drawn, so taking the bottom strip from inner affects only the
    // frequency labels.
    const auto bottom = inner.removeFromBottom (std::min (14.0f, inner.getHeight()));
    g.drawText ("20 Hz", bottom, juce::Justification::bottomLeft, true);
    g.drawText ("20 kHz", bottom, juce::Justification::bottomRight, true);
}

void paintGraph (juce::Graphics& g, const PanelView& view)
{
    const auto graph = view.graph;
    fillVerticalGradient (g, graph, graphTop, graphBottom);

    // Narrowed to the graph's rectangle first, so the rounded clip is as
    // small as the graph.
    const ScopedDrawingArea clipped (g, graph);
    juce::Path rounded;
    rounded.addRoundedRectangle (graph, cornerSize);
    // Everything painted after this is clipped to the rounded graph.
    g.reduceClipRegion (rounded);

    // Later layers draw over earlier ones, so the nodes and labels sit above the curve and the
    // spectrum.
    paintGrid (g, graph);
    paintSpectrum (g, graph, view.spectrumDb, view.rate);
    paintResponse (g, graph, view);
    paintNodes (g, view.nodes, view.selectedBand);
    paintLabels (g, graph);
}
} // namespace

bool showsGraph (bool controlsFit, juce::Rectangle<float> graph)
{
    // This uses the same 50 px minimum as acceptsClick, so a graph is clickable exactly when it is
    // shown.
    return controlsFit && graph.getWidth() >= 50.0f && graph.getHeight() >= 50.0f;
}

void paintSidechainPanel (juce::Graphics& g, const PanelView& view, const TexturePainter& paintTexture)
{
    const auto panel = view.panel.toFloat();
    // A panel narrower or shorter than 1 px draws nothing.
    if (panel.getWidth() < 1.0f || panel.getHeight() < 1.0f)
        return;

    {
        // The graph's box is opaque: the surface beneath it is left out.
        const std::array<juce::Rectangle<float>, 1> coveredByGraph { showsGraph (view.controlsFit, view.graph) ? view.graph
                                                                                                               : juce::Rectangle<float>() };
        // When no graph is shown, the empty rectangle leaves nothing out.
        const ScopedCoveredInsidesLeftOut beneathGraph (g, coveredByGraph);
        paintBackground (g, panel, paintTexture);
    }
    if (! view.controlsFit)
    {
        // Controls that do not fit show only the message, and no graph.
        paintHeightMessage (g, view.panel);
        return;
    }
    if (! showsGraph (view.controlsFit, view.graph))
        return;

    paintGraph (g, view);
    // The outline is stroked after paintGraph's clip scope has ended, so its edge is not clipped
    // away.
    strokeVarnOutline (g, view.graph, cornerSize);
}

} // namespace varncomp::sidechain_graph
