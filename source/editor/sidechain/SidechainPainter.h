#pragma once

#include "editor/sidechain/GraphNodes.h"
#include "editor/sidechain/SpectrumOutline.h"
#include "sidechain/SidechainEQ.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>
#include <functional>

namespace varncomp::sidechain_graph
{

// Everything the sidechain panel's drawing reads, gathered by the panel.
struct PanelView
{
    juce::Rectangle<int> panel;                                        // the open lower panel's rectangle
    bool controlsFit = false;                                          // the panel is tall enough for the band controls
    juce::Rectangle<float> graph;                                      // graphBounds (panel)
    SpectrumBins spectrumDb;                                           // the panel's copy of the published bins
    std::array<SidechainEQ::Settings, SidechainEQ::numBands> bands {}; // from the band controls
    double rate = 48000.0;                                             // designRate (processor rate)
    Nodes nodes {};                                                    // from the parameters
    std::size_t selectedBand = 0;
};

// Paints the panel's texture into a rounded area (area, corner size).
using TexturePainter = std::function<void (juce::Graphics&, juce::Rectangle<float>, float)>;

// The graph is drawn when the band controls fit and it is at least 50 x 50.
bool showsGraph (bool controlsFit, juce::Rectangle<float> graph);

// The whole sidechain panel: its background, the height message when the
// controls do not fit, and otherwise the graph (grid, spectrum, response
// curve or its failure message, nodes, labels).
void paintSidechainPanel (juce::Graphics& g, const PanelView& view, const TexturePainter& paintTexture);

} // namespace varncomp::sidechain_graph
