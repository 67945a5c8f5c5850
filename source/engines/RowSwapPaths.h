#pragma once

namespace varncomp
{

// Trades the contents of two float runs, one per instruction set. The AVX2
// one may only run where the CPU has AVX2.
void swapFloatsSse2 (float* a, float* b, int count) noexcept;
void swapFloatsAvx2 (float* a, float* b, int count) noexcept;

} // namespace varncomp
