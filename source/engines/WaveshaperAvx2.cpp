/*
 * The waveshaper's SIMD body built for AVX2, chosen only where the CPU reports AVX2.
 */
#include "engines/WaveshaperLanes.h"
#include "engines/WaveshaperPaths.h"

namespace varncomp
{

void shapeSamplesAvx2 (double* samples, const double* drives, int count) noexcept
{
    waveshaper_lanes::shapeSamples<xsimd::avx2> (samples, drives, count);
}

} // namespace varncomp
