#include "engines/SignatureASanitising.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{
namespace
{
float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

float limited (float value, float fallback, float lowest, float highest) noexcept
{
    return std::clamp (finiteOr (value, fallback), lowest, highest);
}
} // namespace

Parameters sanitiseSignatureA (const Parameters& params, const SignatureARules& rules) noexcept
{
    Parameters out;
    out.thresholdDb = finiteOr (params.thresholdDb, -18.0f);
    out.slope = limited (params.slope, 0.0f, 0.0f, 1.0f);
    out.kneeDb = limited (params.kneeDb, 0.0f, rules.kneeMinimumDb, 72.0f);
    out.rangeDb = limited (params.rangeDb, 0.0f, 0.0f, 120.0f);
    out.attackMs = limited (params.attackMs, 0.005f, 0.005f, 250.0f);
    out.releaseMs = rules.releaseLimited ? limited (params.releaseMs, rules.releaseFallbackMs, 0.005f, 10000.0f)
                                         : finiteOr (params.releaseMs, rules.releaseFallbackMs);
    out.holdMs = limited (params.holdMs, 0.0f, 0.0f, 500.0f);
    out.wetGain = limited (params.wetGain, 1.0f, 0.0f, 64.0f);
    out.dryGain = limited (params.dryGain, 0.0f, 0.0f, 64.0f);
    out.makeupDb = limited (params.makeupDb, 0.0f, 0.0f, 12.0f);
    out.stereoLink = limited (params.stereoLink, 1.0f, 0.0f, 1.0f);
    return out;
}

} // namespace varncomp
