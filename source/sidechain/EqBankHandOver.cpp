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

    if (record.generation != ring.generation.load (std::memory_order_acquire) || record.key != current)
    {
        requestRebuild (ring);
        return;
    }
    if (! isRunning (ring, record.key))
        offer (ring, equaliser, record.bank, record.key);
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

void handOverEqBank (EqBankRing& ring, SidechainEQ& equaliser, const EqSnapshot& current, bool nonRealtime) noexcept
{
    // The worker's last bank may predate what offline rendering handed over.
    if (ring.lastNonRealtime && ! nonRealtime)
        requestRebuild (ring);
    ring.lastNonRealtime = nonRealtime;

    if (! nonRealtime)
    {
        takeOverWorkerBank (ring, equaliser, current);
        return;
    }

    // Offline the block designs its own bank; a worker bank is taken only to free its slot.
    EqBankRecord discarded;
    ring.takeNewest (discarded);
    designOnTheSpot (ring, equaliser, current);
}

} // namespace varncomp
