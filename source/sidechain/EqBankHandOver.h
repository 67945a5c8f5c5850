#pragma once

#include "sidechain/EqBankRing.h"
#include "sidechain/SidechainEQ.h"

namespace varncomp
{

// The audio thread's side of the bank ring, run once per block before the
// first chunk with the 36 current values and the host's offline flag.
//
// With the worker it takes the newest published bank and hands it to the
// equaliser when its generation is the current one (and it is not already
// running), even when the values have moved on since; a bank of an older
// generation is dropped, and a dropped or behind bank requests a rebuild.
// Without it (offline rendering, or a worker that could not start) it designs
// the bank itself whenever the values differ from the ones last handed over,
// so the audio follows every change; the first block that takes worker banks
// again requests a rebuild.
//
// Allocates nothing and never waits: one record copy and at most two key
// comparisons with the worker, at most one bank design without it.
void handOverEqBank (EqBankRing& ring, SidechainEQ& equaliser, const EqSnapshot& current, bool designHere) noexcept;

} // namespace varncomp
