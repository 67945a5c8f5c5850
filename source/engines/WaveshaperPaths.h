#pragma once

namespace varncomp
{

// shapeSamples, one per instruction set. The AVX2 one may only run where the
// CPU has AVX2.
void shapeSamplesSse2 (double* samples, const double* drives, int count) noexcept;
void shapeSamplesAvx2 (double* samples, const double* drives, int count) noexcept;

} // namespace varncomp
