#pragma once

namespace varncomp
{

// detectorLevelDb of `count` levels at once, with the very same float results
// bit for bit: the logarithms run side by side in SIMD lanes, and any value
// whose single-precision rounding the fast logarithm cannot decide with
// certainty takes the library's logarithm instead. Audio thread safe: no
// allocation, no lock, no system call.
void detectorLevelDbArray (const double* levels, float* levelsDb, int count) noexcept;

} // namespace varncomp
