#pragma once

#include "sidechain/SidechainEQ.h"

namespace varncomp
{

// Runs every active section of a bank over a chunk in one overlapping pass:
// at each step section j works on sample i - j, so the sections no longer
// wait for each other sample by sample. Each section still sees exactly the
// samples, in the order and with the arithmetic of running the bank sample by
// sample, so the output and the states are the same to the bit.
// One or two channels, in place; the caller checks the arguments.
void runSectionsOverlapped (SidechainEQ::Bank& bank, float* const* channels, int numChannels, int numSamples) noexcept;

} // namespace varncomp
