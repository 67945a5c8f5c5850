/*
 * The waveshaper's SIMD body built for SSE2, the path taken where AVX2 is absent.
 */
#include "engines/WaveshaperLanes.h"
#include "engines/WaveshaperPaths.h"

namespace varncomp
{

void shapeSamplesSse2 (double* samples, const double* drives, int count) noexcept
{
    waveshaper_lanes::shapeSamples<xsimd::sse2> (samples, drives, count);
}

} // namespace varncomp
