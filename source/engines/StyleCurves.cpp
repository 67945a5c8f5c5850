#include "engines/StyleCurves.h"

#include "engines/CleanCompressor.h"
#include "engines/UpwardResearch.h"
#include "engines/VariMuResearch.h"
#include "engines/VocalResearch.h"

namespace varncomp
{
namespace
{
// Stand-in: the Punch and Mastering engines' own curves (the generic soft-knee
// curve) are not built yet; their styles draw no gain change until they are.
float punchCurveStandIn (float, const Parameters&) noexcept
{
    return 0.0f;
}

float masteringCurveStandIn (float, const Parameters&) noexcept
{
    return 0.0f;
}

// Style indices whose curve is not the generic one.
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
            return punchCurveStandIn (levelDb, params);
        case upwardStyle:
            return UpwardResearch::targetBoostDb (levelDb, params);
        case variMuStyle:
            return VariMuResearch::targetGainDb (levelDb, params);
        case vocalStyle:
            return VocalResearch::targetGainDb (levelDb, params);
        case masteringStyle:
            return masteringCurveStandIn (levelDb, params);
        default:
            // Clean, Versatile, Smooth, RXL, Ve-Va, Classic, Opto, Bus and
            // Pumping all draw the core's curve, whatever their engine does.
            return CleanCompressor::gainForLevelDb (levelDb, params);
    }
}

} // namespace varncomp
