/*
 * Decides on each worker pass whether to design and publish a fresh bank. The request's
 * generation, its rebuild count and the values are recorded only after the ring accepts the
 * record.
 */
#include "sidechain/EqBankBuilder.h"

namespace varncomp
{

bool EqBankBuilder::publishIfChanged (EqBankRing& ring, const EqBankRequest& request, const EqSnapshot& values) noexcept
{
    if (request.generation == 0 || matchesLastPublished (request, values))
        return false;

    EqBankRecord record;
    record.generation = request.generation;
    record.key = values;
    if (! prepareEqBank (request.sampleRate, values, record.bank))
        return false;
    if (! ring.tryPublish (record))
        return false;

    hasPublished = true;
    lastGeneration = request.generation;
    lastRebuildRequests = request.rebuildRequests;
    lastKey = values;
    return true;
}

bool EqBankBuilder::matchesLastPublished (const EqBankRequest& request, const EqSnapshot& values) const noexcept
{
    // Values are compared with float equality, so a key holding a NaN never matches and is
    // designed again on every pass.
    return hasPublished && request.generation == lastGeneration && request.rebuildRequests == lastRebuildRequests && values == lastKey;
}

} // namespace varncomp
