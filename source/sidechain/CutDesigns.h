#pragma once

#include "sidechain/SidechainEQ.h"

namespace varncomp
{

// The cascades of a low or high cut slot (shape lowCut or highCut, frequency
// already clamped). Both write sections from 0 on and set extraSections; they
// expect sections 1..7 to be unity already and leave all memory alone.

// Butterworth cut of order slope / 6: a first-order section when the order is
// odd, then the biquads, lowest Q first. The band's Q is not used.
void writeButterworthCut (SidechainEQ::Slot& slot, double sampleRate) noexcept;

// Order-16 elliptic cut (0.1 dB ripple, at least 160 dB stopband from about
// 1.234 x the cutoff on the prewarped scale) in eight biquads. Gain and Q are not used.
void writeEllipticCut (SidechainEQ::Slot& slot, double sampleRate) noexcept;

} // namespace varncomp
