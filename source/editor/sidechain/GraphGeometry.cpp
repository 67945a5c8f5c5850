/*
 * Maps the sidechain panel, frequencies and response levels onto graph coordinates, and picks the
 * rate the filter designs use.
 */
#include "editor/sidechain/GraphGeometry.h"

#include <algorithm>
#include <cmath>

namespace varncomp::sidechain_graph
{

juce::Rectangle<float> graphBounds (juce::Rectangle<int> sidechainPanel) noexcept
{
    const auto panel = sidechainPanel.toFloat();
    const float width = std::max (panel.getWidth() - 320.0f - 20.0f, 0.0f);
    const float height = std::max (panel.getHeight() - 30.0f, 0.0f);
    // A panel at (0, 0) of 800 x 300 gives a graph at x 330, y 15, sized 460 x 270.
    return { panel.getX() + 320.0f + 10.0f, panel.getY() + 15.0f, width, height };
}

double designRate (double processorRate) noexcept
{
    return std::isnan (processorRate) || processorRate < 1000.0 ? 48000.0 : processorRate;
}

double curveFrequency (int step) noexcept
{
    return lowestHz * std::pow (highestHz / lowestHz, static_cast<double> (step) / curveSteps);
}

double frequencyX (juce::Rectangle<float> graph, double frequencyHz) noexcept
{
    // The negated test also sends NaN to the left edge.
    if (! (frequencyHz >= lowestHz))
        return graph.getX();
    // On a 600 px graph, 1 kHz gives log(50)/log(1000) ≈ 0.566, so x ≈ 340.
    return graph.getX() + graph.getWidth() * std::log (std::min (frequencyHz, highestHz) / lowestHz) / std::log (highestHz / lowestHz);
}

double responseY (juce::Rectangle<float> graph, double levelDb) noexcept
{
    const double centre = graph.getY() + graph.getHeight() / 2.0;
    return centre - std::clamp (levelDb, -responseRangeDb, responseRangeDb) * graph.getHeight() / (2.0 * responseRangeDb);
}

} // namespace varncomp::sidechain_graph
