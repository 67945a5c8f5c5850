/*
 * Reads the controls the signature-B engines share, replacing non-finite values with fallbacks and
 * clamping most fields. Release is only made finite here, because the law's factor is applied
 * before it is limited.
 */
#include "engines/SignatureBEngine.h"

#include "engines/ControlSanitising.h"

namespace varncomp
{

SignatureBControls sanitiseSignatureB (const Parameters& params) noexcept
{
    return { finiteOrLimited (params.attackMs, 10.0f, 0.005f, 250.0f), finiteOr (params.releaseMs, 100.0f),
             finiteOrLimited (params.holdMs, 0.0f, 0.0f, 500.0f),      finiteOrLimited (params.stereoLink, 1.0f, 0.0f, 1.0f),
             finiteOrLimited (params.rangeDb, 60.0f, 0.0f, 60.0f),     finiteOrLimited (params.wetGain, 1.0f, 0.0f, 64.0f),
             finiteOrLimited (params.dryGain, 0.0f, 0.0f, 10.0f),      finiteOrLimited (params.makeupDb, 0.0f, 0.0f, 12.0f) };
}

} // namespace varncomp
