#include "sidechain/EqBankHandOver.h"

namespace varncomp
{
namespace
{
void requestRebuild (EqBankRing& ring) noexcept
{
    ring.rebuildRequests.fetch_add (1, std::memory_order_acq_rel);
}

bool isRunning (const EqBankRing& ring, const EqSnapshot& key) noexcept
{
    return ring.applied && ring.appliedKey == key;
}

// Remembered only when the equaliser accepts the bank: one of another rate keeps the old key.
void offer (EqBankRing& ring, SidechainEQ& equaliser, const SidechainEQ::PreparedBank& bank, const EqSnapshot& key) noexcept
{
    if (! equaliser.applyPreparedAtBlockBoundary (bank))
        return;
    ring.appliedKey = key;
    ring.applied = true;
}

void takeOverWorkerBank (EqBankRing& ring, SidechainEQ& equaliser, const EqSnapshot& current) noexcept
{
    EqBankRecord record;
    if (! ring.takeNewest (record))
        return;

    if (record.generation != ring.generation.load (std::memory_order_acquire))
    {
        requestRebuild (ring);
        return;
    }

    // Under automation the values move on while the worker designs, so the
    // newest bank is behind more often than not. It still comes closer than
    // the running one: apply it under its own key and ask for the current
    // values, so the equaliser trails by a worker pass and lands exactly once
    // the values rest.
    if (! isRunning (ring, record.key))
        offer (ring, equaliser, record.bank, record.key);
    if (record.key != current)
        requestRebuild (ring);
}

void designOnTheSpot (EqBankRing& ring, SidechainEQ& equaliser, const EqSnapshot& current) noexcept
{
    if (isRunning (ring, current))
        return;

    SidechainEQ::PreparedBank bank;
    if (prepareEqBank (ring.sampleRate.load (std::memory_order_acquire), current, bank))
        offer (ring, equaliser, bank, current);
}
} // namespace

void handOverEqBank (EqBankRing& ring, SidechainEQ& equaliser, const EqSnapshot& current, bool designHere) noexcept
{
    // The worker's last bank may predate what the blocks designed themselves.
    if (ring.lastNonRealtime && ! designHere)
        requestRebuild (ring);
    ring.lastNonRealtime = designHere;

    if (! designHere)
    {
        takeOverWorkerBank (ring, equaliser, current);
        return;
    }

    // The block designs its own bank; a worker bank is taken only to free its slot.
    EqBankRecord discarded;
    ring.takeNewest (discarded);
    designOnTheSpot (ring, equaliser, current);
}

} // namespace varncomp
