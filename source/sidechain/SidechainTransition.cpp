/*
 * Decides when a prepared bank replaces the running one. A valid bank at the same rate starts a
 * fade at once or, while a fade runs, waits; only the latest waiting bank is kept. startTransition
 * copies the bank into nextSlots, lets unchanged bands keep their running memory and sets the fade
 * length. finishTransitionSample counts one sample down. At zero it adopts nextSlots and starts
 * the waiting bank's fade.
 */
#include "sidechain/SidechainEQ.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{
namespace
{
// At 48 kHz this is ceil(240) = 240 samples; at 44.1 kHz it is ceil(220.5) = 221.
constexpr double transitionSeconds = 0.005;

bool sameCoefficients (const SidechainEQ::Section& a, const SidechainEQ::Section& b) noexcept
{
    // Exact equality: a coefficient that differs in its last bit counts as a new design.
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
}

// Frequency, gain, Q and slope are not compared: only what the filter computes matters.
bool sameDesign (const SidechainEQ::Slot& a, const SidechainEQ::Slot& b) noexcept
{
    // Equal extraSections means both slots use the same number of sections, so the loop below uses
    // a's count for both.
    if (a.shape != b.shape || a.extraSections != b.extraSections)
        return false;
    for (std::size_t i = 0; i < a.sectionsInUse(); ++i)
        if (! sameCoefficients (a.sections[i], b.sections[i]))
            return false;
    return true;
}

void carryMemory (const SidechainEQ::Slot& from, SidechainEQ::Slot& to) noexcept
{
    // Only the sections in use are copied; the rest keep what the bank carried.
    for (std::size_t i = 0; i < from.sectionsInUse(); ++i)
        to.sections[i].state = from.sections[i].state;
}
} // namespace

bool SidechainEQ::applyPreparedAtBlockBoundary (const PreparedBank& bank) noexcept
{
    // Written so that a NaN rate differs too.
    if (! bank.valid || ! (bank.sampleRate == sampleRate))
        return false;

    if (transitionRemaining == 0)
    {
        startTransition (bank, true);
    }
    else
    {
        pendingBank = bank;
        hasPendingBank = true;
    }
    return true;
}

void SidechainEQ::startTransition (const PreparedBank& bank, bool carryState) noexcept
{
    nextSlots = bank.slots;
    if (carryState)
        for (std::size_t band = 0; band < slots.size(); ++band)
            if (sameDesign (slots[band], nextSlots[band]))
                carryMemory (slots[band], nextSlots[band]);

    // The length is at least one sample; it also serves as the denominator of the fade weights.
    transitionLength = std::max<std::uint64_t> (static_cast<std::uint64_t> (std::ceil (transitionSeconds * sampleRate)), 1);
    transitionRemaining = transitionLength;
}

void SidechainEQ::finishTransitionSample() noexcept
{
    // process calls this only while a fade runs, so the count reaches zero here and does not wrap.
    if (--transitionRemaining > 0)
        return;

    // nextSlots has run during the whole fade, so its memory carries straight on.
    slots = nextSlots;
    if (hasPendingBank)
    {
        hasPendingBank = false;
        // The waiting bank fades from the bank just adopted; bands it leaves unchanged keep their
        // memory.
        startTransition (pendingBank, true);
    }
}

} // namespace varncomp
