#pragma once

#include <complex>
#include <span>

namespace varncomp
{

// In-place complex FFT in double precision: iterative radix-2
// decimation in time (bit-reversal permutation, then butterflies with
// twiddles stepped by multiplication). The size must be a power of two;
// any other size leaves the data untouched. Allocates nothing.
//
// JUCE's dsp::FFT works in single precision only, and the spectrum reads
// 120 dB down, so the editor carries its own transform.
void radixTwoFft (std::span<std::complex<double>> data) noexcept;

} // namespace varncomp
