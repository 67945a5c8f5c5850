/*
 * Instantiates the signature-A core for the Punch design and defines Punch's static gain curve.
 */
#include "engines/PunchResearch.h"

#include "engines/SignatureAEngineImpl.h"
#include "engines/SoftKneeGain.h"

namespace varncomp
{

template class SignatureAEngine<PunchDesign>;

float PunchResearch::gainForLevelDb (float levelDb, const Parameters& params) noexcept
{
    // Delegates to the shared soft-knee curve.
    return softKneeCurveGainDb (levelDb, params);
}

} // namespace varncomp
