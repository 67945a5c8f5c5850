#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>
#include <optional>

namespace varncomp::sidechain_graph
{

// One band's node on the graph (six per graph, in band order).
struct Node
{
    bool active = false; // drawn and hittable
    double x = 0.0;      // at the band frequency
    double y = 0.0;      // the handle: the gain for shapes with gain, else curveY
    double curveY = 0.0; // the band's own response at its frequency
};

using Nodes = std::array<Node, 6>;

// A band as its parameters stand (raw values, as the host sees them).
struct BandParameters
{
    int shapeMenuId = 1; // 1 (Off) to 11
    float frequencyHz = 1000.0f;
    float gainDb = 0.0f;
    float q = 0.707f;
    float slopeIndex = 1.0f; // choice index into cutSlopes
};

// Each band on its own, designed at `rate`: a band without parameters, Off,
// or refused by the designer or the response evaluation gets no node.
Nodes computeNodes (juce::Rectangle<float> graph, const std::array<std::optional<BandParameters>, 6>& bands, double rate) noexcept;

// The band whose node a point hits within `radius`: the selected band when
// it is one of them, otherwise the nearest (the lower band on a tie); -1 for
// none. Inactive nodes are never hit.
int hitTest (const Nodes& nodes, double x, double y, int selectedBand, double radius) noexcept;

} // namespace varncomp::sidechain_graph
