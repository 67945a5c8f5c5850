// The compressor panel's sidechain graph: its drawing, geometry and node
// drag, wired from the panel's members into the graph's own units.

#include "editor/look/PanelTexture.h"
#include "editor/sidechain/GraphGeometry.h"
#include "editor/sidechain/ResponseCurve.h"
#include "editor/sidechain/SidechainPainter.h"
#include "editor/window/CompressorPanel.h"

namespace varncomp
{
namespace
{
// Reads a band's four raw parameters by id; band 0 reads "sc_1_freq", "sc_1_gain", "sc_1_q" and
// "sc_1_slope". If any one is missing, the band gets no value and so no node.
std::optional<sidechain_graph::BandParameters> bandParameters (const juce::AudioProcessorValueTreeState& state, std::size_t band,
                                                               int shapeMenuId)
{
    const auto prefix = "sc_" + juce::String (static_cast<int> (band) + 1) + "_";
    const auto* frequency = state.getRawParameterValue (prefix + "freq");
    const auto* gain = state.getRawParameterValue (prefix + "gain");
    const auto* q = state.getRawParameterValue (prefix + "q");
    const auto* slope = state.getRawParameterValue (prefix + "slope");
    if (frequency == nullptr || gain == nullptr || q == nullptr || slope == nullptr)
        return std::nullopt;
    // The shape comes from the panel's menu rather than a parameter, and the slope stays the raw
    // choice index.
    return sidechain_graph::BandParameters { shapeMenuId, frequency->load(), gain->load(), q->load(), slope->load() };
}

double processorRate (const juce::AudioProcessorValueTreeState& state)
{
    // A processor rate of 0 or below 1 kHz is designed at 48 kHz, so the nodes and the curve share
    // one rate.
    return sidechain_graph::designRate (state.processor.getSampleRate());
}
} // namespace

juce::Rectangle<float> CompressorPanel::sidechainGraphBounds() const noexcept
{
    // Every paint, click, drag and staleness check derives the graph from this one rectangle, so
    // they all agree on its bounds.
    return sidechain_graph::graphBounds (sidechainBounds());
}

std::array<sidechain_graph::Node, 6> CompressorPanel::sidechainGraphNodes (juce::Rectangle<float> graph) const
{
    std::array<std::optional<sidechain_graph::BandParameters>, 6> bands {};
    for (std::size_t b = 0; b < bands.size(); ++b)
        bands[b] = bandParameters (valueTreeState, b, currentBandShape (b));
    return sidechain_graph::computeNodes (graph, bands, processorRate (valueTreeState));
}

void CompressorPanel::paintSidechain (juce::Graphics& g)
{
    std::array<SidechainEQ::Settings, SidechainEQ::numBands> bands {};
    for (std::size_t b = 0; b < bands.size(); ++b)
        bands[b] = sidechain_graph::settingsFromControls ({ bandShapeBoxes[b].getSelectedId(), bandSlopeBoxes[b].getSelectedId(),
                                                            bandSliders[b][0].getValue(), bandSliders[b][1].getValue(),
                                                            bandSliders[b][2].getValue() });

    const auto graph = sidechainGraphBounds();
    // The view is rebuilt on each paint, so the nodes are recomputed from the current parameters
    // every time.
    const sidechain_graph::PanelView view { sidechainBounds(),
                                            sidechainControlsFit(),
                                            graph,
                                            spectrumDisplayDb,
                                            bands,
                                            processorRate (valueTreeState),
                                            sidechainGraphNodes (graph),
                                            selectedBand };
    const auto panelBounds = getLocalBounds();
    // The texture callback captures the panel's local bounds, taken once before painting, along
    // with its texture members.
    sidechain_graph::paintSidechainPanel (g, view,
                                          [this, panelBounds] (juce::Graphics& graphics, juce::Rectangle<float> area, float cornerSize)
                                          { paintPanelTexture (graphics, area, cornerSize, textureImage, panelBounds, panelTexture); });
}

void CompressorPanel::mouseDown (const juce::MouseEvent& e)
{
    // Any drag left over from a missed mouse-up is ended first, so its gestures end before a new
    // grab.
    finishGraphDrag();

    const auto graph = sidechainGraphBounds();
    // Right clicks, hidden controls, a graph under 50 x 50 and points outside it are ignored.
    if (! sidechain_graph::acceptsClick (e.mods.isLeftButtonDown(), sidechainControlsFit(), graph, e.position))
        return;

    // The hit radius is 11 px, and the selected band wins whenever it lies within that radius.
    const int hit =
        sidechain_graph::hitTest (sidechainGraphNodes (graph), e.position.x, e.position.y, static_cast<int> (selectedBand), 11.0);
    if (hit < 0)
        return;

    const auto band = static_cast<std::size_t> (hit);
    selectSidechainBand (band);
    // If a parameter is missing, the drag comes back cleared, and mouseDrag then ignores it.
    graphDrag = sidechain_graph::armDrag (valueTreeState, band, currentBandShape (band), e.position, graph);
}

void CompressorPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (! graphDrag.armed)
        return;
    // If the window is resized mid-drag, the graph bounds change, so the drag ends rather than
    // mapping against the old extents.
    if (sidechain_graph::dragIsStale (graphDrag, sidechainControlsFit(), sidechainGraphBounds(), currentBandShape (graphDrag.band)))
    {
        finishGraphDrag();
        return;
    }
    // dragTo begins the gestures only after 2 px of movement; the repaint lets the nodes follow.
    sidechain_graph::dragTo (graphDrag, e.position);
    repaint();
}

void CompressorPanel::mouseUp (const juce::MouseEvent&)
{
    // This runs even when no drag was armed; finishing a cleared drag ends nothing.
    finishGraphDrag();
}

void CompressorPanel::finishGraphDrag()
{
    sidechain_graph::finishDrag (graphDrag);
}

} // namespace varncomp
