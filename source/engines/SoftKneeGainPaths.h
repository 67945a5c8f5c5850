#pragma once

namespace varncomp
{

// softKneeGainTargets, one per instruction set. The AVX2 one may only run
// where the CPU has AVX2.
void softKneeGainTargetsSse2 (const float* levelsDb, float* targets, int count, double thresholdDb, double slope, double kneeDb) noexcept;
void softKneeGainTargetsAvx2 (const float* levelsDb, float* targets, int count, double thresholdDb, double slope, double kneeDb) noexcept;

} // namespace varncomp
