#pragma once

#include "sidechain/EqBankRing.h"

#include <cstdint>

namespace varncomp
{

// The EQ worker's side of the bank ring: remembers what it last published and
// designs a complete bank whenever the generation, the rebuild count or any
// of the 36 values differ from it. Runs on the worker thread only; designing
// allocates nothing.
class EqBankBuilder
{
public:
    // One pass. Publishes and returns true when a new bank was due, could be
    // designed and found room; otherwise publishes nothing and remembers
    // nothing, so that a refused design or a full ring is retried next pass.
    // Nothing is built before the first preparation (generation 0).
    bool publishIfChanged (EqBankRing& ring, const EqBankRequest& request, const EqSnapshot& values) noexcept;

private:
    bool matchesLastPublished (const EqBankRequest& request, const EqSnapshot& values) const noexcept;

    bool hasPublished = false;
    std::uint64_t lastGeneration = 0;
    std::uint64_t lastRebuildRequests = 0;
    EqSnapshot lastKey {};
};

} // namespace varncomp
