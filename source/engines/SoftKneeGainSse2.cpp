/*
 * Provides the SSE2 entry point of softKneeGainTargets by instantiating the shared lane template
 * for xsimd::sse2.
 */
#include "engines/SoftKneeGainLanes.h"
#include "engines/SoftKneeGainPaths.h"

namespace varncomp
{

void softKneeGainTargetsSse2 (const float* levelsDb, float* targets, int count, double thresholdDb, double slope, double kneeDb) noexcept
{
    soft_knee_lanes::softKneeGainTargets<xsimd::sse2> (levelsDb, targets, count, thresholdDb, slope, kneeDb);
}

} // namespace varncomp
