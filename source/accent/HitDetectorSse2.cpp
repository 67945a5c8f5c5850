/*
 * Gives HitDetector::analyse its SSE2 path by instantiating the shared lane analysis for xsimd's
 * SSE2 architecture.
 */
#include "accent/HitDetectorLanes.h"
#include "accent/HitDetectorPaths.h"

namespace varncomp::accent
{

void analyseHitsSse2 (HitDetector& detector, const float* x, int count, HitDetector::Analysis& analysis) noexcept
{
    hit_lanes::analyse<xsimd::sse2> (detector, x, count, analysis);
}

} // namespace varncomp::accent
