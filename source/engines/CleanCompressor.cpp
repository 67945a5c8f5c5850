/*
 * Builds the Clean engine: the core's instantiation, a prepare and a reset that also restart the
 * research detector at the given amount, and the core's soft-knee curve as its static gain.
 */
#include "engines/CleanCompressor.h"

#include "engines/SignatureAEngineImpl.h"

namespace varncomp
{

template class SignatureAEngine<CleanDesign>;

void CleanCompressor::prepare (double newSampleRate, float researchAmount) noexcept
{
    SignatureAEngine::prepare (newSampleRate);
    // Only prepare switches the research state on; reset leaves that flag as it finds it.
    research.active = true;
    research_detector::restart (research, research_detector::usableAmount (researchAmount));
}

void CleanCompressor::reset (float researchAmount) noexcept
{
    SignatureAEngine::reset();
    research_detector::restart (research, research_detector::usableAmount (researchAmount));
}

float CleanCompressor::gainForLevelDb (float levelDb, const Parameters& params) noexcept
{
    return softKneeCurveGainDb (levelDb, params);
}

} // namespace varncomp
