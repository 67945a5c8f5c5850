#include "engines/StyleCurves.h"

#include "engines/CleanCompressor.h"
#include "engines/MasteringResearch.h"
#include "engines/PunchResearch.h"
#include "engines/UpwardResearch.h"
#include "engines/VariMuResearch.h"
#include "engines/VocalResearch.h"

namespace varncomp
{
namespace
{
// Style indices that do not draw the Clean engine's curve.
enum StyleWithOwnCurve
{
    punchStyle = 3,
    upwardStyle = 4,
    variMuStyle = 7,
    vocalStyle = 10,
    masteringStyle = 11,
};
} // namespace

float styleCurveGainDb (int style, float levelDb, const Parameters& params) noexcept
{
    switch (style)
    {
        case punchStyle:
            return PunchResearch::gainForLevelDb (levelDb, params);
        case upwardStyle:
            return UpwardResearch::targetBoostDb (levelDb, params);
        case variMuStyle:
            return VariMuResearch::targetGainDb (levelDb, params);
        case vocalStyle:
            return VocalResearch::targetGainDb (levelDb, params);
        case masteringStyle:
            return MasteringResearch::gainForLevelDb (levelDb, params);
        default:
            // Clean, Versatile, Smooth, RXL, Ve-Va, Classic, Opto, Bus and
            // Pumping all draw the core's curve, whatever their engine does.
            return CleanCompressor::gainForLevelDb (levelDb, params);
    }
}

} // namespace varncomp
