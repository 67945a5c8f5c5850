#pragma once

#include "engines/EngineParameters.h"

namespace varncomp
{

// Static gain (dB) of a compressor style at a steady input level (dBFS): the
// target curve the editor draws for the current style. Negative is reduction,
// positive boost (only the Upward style boosts). style is the style index
// 0 .. 13; any other value gets the generic soft-knee curve. Reads threshold,
// slope, knee and range only; time behaviour, stereo link, the Upward
// headroom limit and the RXL two-way action are no part of the curves.
// Pure: no state, no allocation, callable from any thread.
float styleCurveGainDb (int style, float levelDb, const Parameters& params) noexcept;

} // namespace varncomp
