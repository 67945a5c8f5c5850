#pragma once

#include "engines/SaturationOutput.h"

namespace varncomp
{

// The per-sample record of the processor: the saturation stage's frame plus
// the dry part of the mix, which the accent gain must leave alone.
struct LookaheadFrame : SaturationOutput::Frame
{
    float dryPart[2];
};

} // namespace varncomp
