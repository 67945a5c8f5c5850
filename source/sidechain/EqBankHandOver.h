#pragma once

#include "sidechain/EqBankRing.h"
#include "sidechain/SidechainEQ.h"

namespace varncomp
{

// The audio thread's side of the bank ring, run once per block before the
// first chunk with the 36 current values and the host's offline flag.
//
// In realtime it takes the newest published bank and hands it to the
// equaliser only when its generation and values are the current ones (and it
// is not already running); a stale bank is dropped and a rebuild requested.
// Offline it designs the bank itself whenever the values differ from the ones
// last handed over, so rendered audio follows every automated change; the
// first realtime block after offline rendering requests a rebuild.
//
// Allocates nothing and never waits: one record copy and at most two key
// comparisons in realtime, at most one bank design offline.
void handOverEqBank (EqBankRing& ring, SidechainEQ& equaliser, const EqSnapshot& current, bool nonRealtime) noexcept;

} // namespace varncomp
