/*
 * Instantiates the signature-A engine for the Mastering design, whose static curve is the shared
 * soft-knee gain.
 */
#include "engines/MasteringResearch.h"

#include "engines/SignatureAEngineImpl.h"
#include "engines/SoftKneeGain.h"

namespace varncomp
{

template class SignatureAEngine<MasteringDesign>;

float MasteringResearch::gainForLevelDb (float levelDb, const Parameters& params) noexcept
{
    return softKneeCurveGainDb (levelDb, params);
}

} // namespace varncomp
