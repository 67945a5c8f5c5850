#pragma once

#include "accent/HitDetector.h"

namespace varncomp::accent
{

// HitDetector::analyse, one per instruction set. The AVX2 one may only run
// where the CPU has AVX2.
void analyseHitsSse2 (HitDetector& detector, const float* x, int count, HitDetector::Analysis& analysis) noexcept;
void analyseHitsAvx2 (HitDetector& detector, const float* x, int count, HitDetector::Analysis& analysis) noexcept;

using AnalyseHits = void (*) (HitDetector&, const float*, int, HitDetector::Analysis&) noexcept;

} // namespace varncomp::accent
