/*
 * Places each sidechain band's draggable node on the graph and finds which node a point hits. Each
 * band is designed alone at the given rate, and its own response at its frequency sets curveY.
 * Shapes with gain put the handle at the gain level instead. hitTest then works on these nodes,
 * preferring the selected band.
 */
#include "editor/sidechain/GraphNodes.h"

#include "editor/sidechain/BandMenus.h"
#include "editor/sidechain/GraphGeometry.h"
#include "sidechain/SidechainEQ.h"

#include <algorithm>

namespace varncomp::sidechain_graph
{
namespace
{
std::optional<double> ownResponseDb (const BandParameters& band, double rate) noexcept
{
    std::array<SidechainEQ::Settings, SidechainEQ::numBands> settings {};
    // The choice index is rounded and clamped into 0..7, so 1.0 gives 12 dB/oct.
    const auto slope = std::clamp (juce::roundToInt (band.slopeIndex), 0, static_cast<int> (cutSlopes.size()) - 1);
    // The band sits alone in slot 0 and the other slots stay value-initialised, so the level
    // measured is the band's own response.
    settings[0] = { shapeForMenuId (band.shapeMenuId), band.frequencyHz, band.gainDb, band.q, cutSlopes[static_cast<std::size_t> (slope)] };

    SidechainEQ::PreparedBank bank;
    double levelDb = 0.0;
    // A failed design or evaluation gives no level, and so an inactive node.
    if (! SidechainEQ::prepareBank (rate, settings, bank) || ! SidechainEQ::magnitudeDb (bank, band.frequencyHz, levelDb))
        return std::nullopt;
    return levelDb;
}

Node nodeFor (juce::Rectangle<float> graph, const BandParameters& band, double rate) noexcept
{
    // Off (1) and unknown ids get an inactive node before any design is attempted.
    if (band.shapeMenuId < 2 || band.shapeMenuId > 11)
        return {};
    const auto levelDb = ownResponseDb (band, rate);
    if (! levelDb)
        return {};

    const double curveY = responseY (graph, *levelDb);
    // For gain shapes, the handle and the curve point can differ; the painter joins them when they
    // are over 1 px apart.
    const double handleY = shapeHasGain (band.shapeMenuId) ? responseY (graph, band.gainDb) : curveY;
    return { true, frequencyX (graph, band.frequencyHz), handleY, curveY };
}

double distanceSquared (const Node& node, double x, double y) noexcept
{
    return (node.x - x) * (node.x - x) + (node.y - y) * (node.y - y);
}
} // namespace

Nodes computeNodes (juce::Rectangle<float> graph, const std::array<std::optional<BandParameters>, 6>& bands, double rate) noexcept
{
    Nodes nodes {};
    for (std::size_t b = 0; b < nodes.size(); ++b)
        if (bands[b])
            nodes[b] = nodeFor (graph, *bands[b], rate);
    return nodes;
}

int hitTest (const Nodes& nodes, double x, double y, int selectedBand, double radius) noexcept
{
    // Squared distances are compared, so no square root is needed: radius 11 gives a limit of 121.
    const double limit = radius * radius;
    if (selectedBand >= 0 && selectedBand < static_cast<int> (nodes.size()))
    {
        const auto& selected = nodes[static_cast<std::size_t> (selectedBand)];
        if (selected.active && distanceSquared (selected, x, y) <= limit)
            return selectedBand;
    }

    int nearest = -1;
    double nearestDistance = limit;
    for (std::size_t b = 0; b < nodes.size(); ++b)
    {
        const double distance = distanceSquared (nodes[b], x, y);
        // The strict < keeps the lower band when two nodes are equally near.
        if (nodes[b].active && distance <= limit && (nearest < 0 || distance < nearestDistance))
        {
            nearest = static_cast<int> (b);
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace varncomp::sidechain_graph
