#pragma once

#include "engines/EngineParameters.h"

namespace varncomp
{

// Automatic make-up: each rule estimates its engine's static gain change for
// a steady input at -6 dBFS and makes up half of the reduction, 0..12 dB.
// Each takes the block's base record, built from the raw parameter values.
float genericMakeupDb (const Parameters& base) noexcept;
float optoMakeupDb (const Parameters& base) noexcept;
float rxlMakeupDb (const Parameters& base) noexcept;
float vocalMakeupDb (const Parameters& base) noexcept;
float variMuMakeupDb (const Parameters& base) noexcept;

} // namespace varncomp
