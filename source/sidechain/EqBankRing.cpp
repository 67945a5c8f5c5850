/*
 * Runs the counters of the single-producer, single-consumer ring. A slot is a counter masked with
 * capacity - 1, which needs capacity to be a power of two.
 */
#include "sidechain/EqBankRing.h"

namespace varncomp
{

EqBankRequest EqBankRing::readRequest() const noexcept
{
    EqBankRequest request;
    request.generation = generation.load (std::memory_order_acquire);
    request.sampleRate = sampleRate.load (std::memory_order_acquire);
    request.rebuildRequests = rebuildRequests.load (std::memory_order_acquire);
    return request;
}

bool EqBankRing::tryPublish (const EqBankRecord& record) noexcept
{
    // Relaxed is enough here because only the worker writes published.
    const auto next = published.value.load (std::memory_order_relaxed);
    // Acquire: the audio thread's copy out of a slot is finished before the slot is reused.
    if (next - consumed.value.load (std::memory_order_acquire) >= capacity)
        return false;

    // For example, counter 9 with capacity 8 lands in slot 1.
    records[next & (capacity - 1)] = record;
    published.value.store (next + 1, std::memory_order_release);
    return true;
}

bool EqBankRing::takeNewest (EqBankRecord& out) noexcept
{
    const auto newest = published.value.load (std::memory_order_acquire);
    if (newest == consumed.value.load (std::memory_order_relaxed))
        return false;

    // For example, with published 10 and consumed 7, this copies record 9 from slot 1. Storing 10
    // then drops records 7 and 8 as well.
    out = records[(newest - 1) & (capacity - 1)];
    consumed.value.store (newest, std::memory_order_release);
    return true;
}

} // namespace varncomp
