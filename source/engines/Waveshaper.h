#pragma once

namespace varncomp
{

// The saturation stage's waveshaper over `count` oversampled samples, in
// place: each sample is first held within +-waveshaperSampleLimit (anything
// non-finite becomes 0), then becomes tanh (x drive) / drive where its drive
// is above 0 and stays as it is otherwise. The hyperbolic tangent runs side
// by side in SIMD lanes, within a few units in the last place of a double.
// Audio thread safe: no allocation, no lock, no system call.
void shapeSamples (double* samples, const double* drives, int count) noexcept;

} // namespace varncomp
