/*
 * Converts control states to EQ settings and evaluates the combined six-band response at the curve
 * frequencies.
 */
#include "editor/sidechain/ResponseCurve.h"

#include "editor/sidechain/BandMenus.h"

namespace varncomp::sidechain_graph
{

SidechainEQ::Settings settingsFromControls (const BandControls& controls) noexcept
{
    // A slope id of 0, meaning nothing selected, falls back to 12 dB/oct.
    const bool knownSlope = controls.slopeMenuId >= 1 && controls.slopeMenuId <= static_cast<int> (cutSlopes.size());
    return { shapeForMenuId (controls.shapeMenuId), controls.frequencyHz, controls.gainDb, controls.q,
             knownSlope ? cutSlopes[static_cast<std::size_t> (controls.slopeMenuId - 1)] : 12 };
}

bool responseCurveDb (const std::array<SidechainEQ::Settings, SidechainEQ::numBands>& bands, double rate, CurveDb& out) noexcept
{
    SidechainEQ::PreparedBank bank;
    if (! SidechainEQ::prepareBank (rate, bands, bank))
        return false;
    // This stops at the first failing point, leaving the earlier entries filled and the rest
    // untouched.
    for (int i = 0; i <= curveSteps; ++i)
        if (! SidechainEQ::magnitudeDb (bank, curveFrequency (i), out[static_cast<std::size_t> (i)]))
            return false;
    return true;
}

} // namespace varncomp::sidechain_graph
