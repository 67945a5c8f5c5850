/*
 * Turns raw Parameters into the values a signature-A engine runs. Each non-finite field takes a
 * fallback, and finite ones are clamped to a fixed range. The per-engine rules change only the
 * knee floor, the release fallback and whether the release is clamped here. runningThresholdDb
 * reuses the same path to report the threshold the engines actually run.
 */
#include "engines/SignatureASanitising.h"

#include "engines/ControlSanitising.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{
Parameters sanitiseSignatureA (const Parameters& params, const SignatureARules& rules) noexcept
{
    Parameters out;
    // Threshold is only made finite, never clamped.
    out.thresholdDb = finiteOr (params.thresholdDb, -18.0f);
    out.slope = finiteOrLimited (params.slope, 0.0f, 0.0f, 1.0f);
    out.kneeDb = finiteOrLimited (params.kneeDb, 0.0f, rules.kneeMinimumDb, 72.0f);
    out.rangeDb = finiteOrLimited (params.rangeDb, 0.0f, 0.0f, 120.0f);
    out.attackMs = finiteOrLimited (params.attackMs, 0.005f, 0.005f, 250.0f);
    // With pumpingRules, a finite release passes through unclamped, to be limited after the
    // engine's own scaling.
    out.releaseMs = rules.releaseLimited ? finiteOrLimited (params.releaseMs, rules.releaseFallbackMs, 0.005f, 10000.0f)
                                         : finiteOr (params.releaseMs, rules.releaseFallbackMs);
    out.holdMs = finiteOrLimited (params.holdMs, 0.0f, 0.0f, 500.0f);
    out.wetGain = finiteOrLimited (params.wetGain, 1.0f, 0.0f, 64.0f);
    out.dryGain = finiteOrLimited (params.dryGain, 0.0f, 0.0f, 64.0f);
    out.makeupDb = finiteOrLimited (params.makeupDb, 0.0f, 0.0f, 12.0f);
    out.stereoLink = finiteOrLimited (params.stereoLink, 1.0f, 0.0f, 1.0f);
    return out;
}

float runningThresholdDb (float thresholdDb) noexcept
{
    Parameters params;
    params.thresholdDb = thresholdDb;
    // Threshold handling does not depend on the rules, so the clean rules serve every engine: a
    // NaN runs as -18.
    return sanitiseSignatureA (params, cleanRules).thresholdDb;
}

} // namespace varncomp
