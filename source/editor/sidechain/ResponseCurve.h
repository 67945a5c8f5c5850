#pragma once

#include "editor/sidechain/GraphGeometry.h"
#include "sidechain/SidechainEQ.h"

#include <array>

namespace varncomp::sidechain_graph
{

// A band as its controls show it: the menus' selected ids (0 when none) and
// the three knobs' values. The curve follows the controls, so while the
// parameters move (a drag, automation) it may run a tick ahead of the nodes.
struct BandControls
{
    int shapeMenuId = 0;
    int slopeMenuId = 0;
    double frequencyHz = 1000.0;
    double gainDb = 0.0;
    double q = 0.707;
};

// Off for a shape id outside 1..11, 12 dB/oct for a slope id outside 1..8.
SidechainEQ::Settings settingsFromControls (const BandControls& controls) noexcept;

using CurveDb = std::array<double, curveSteps + 1>;

// The six bands' combined response in dB at the 241 curve frequencies,
// designed afresh at `rate`. False, with `out` unspecified, when the design
// or any point fails.
bool responseCurveDb (const std::array<SidechainEQ::Settings, SidechainEQ::numBands>& bands, double rate, CurveDb& out) noexcept;

} // namespace varncomp::sidechain_graph
