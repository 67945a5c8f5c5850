#pragma once

namespace varncomp
{

// The saturation stage holds every finite sample within +-this before its
// filters and its waveshaper, so that neither can overflow.
inline constexpr double waveshaperSampleLimit = 1.0e100;

} // namespace varncomp
