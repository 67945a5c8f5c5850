#pragma once

#include "processor/ExchangeRing.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace varncomp
{

// An exchange ring whose entries carry the producer generation they were
// pushed in. Every producer reset starts a new generation, so the consumer
// can tell entries of the old run from those of the new one without the
// producer ever touching the indices.
//
// The derived collector stamps generationToStamp() into each entry it
// pushes. The generations are written only by resets (on the host's control
// thread while no block runs) and read as atomics everywhere.
template <typename Entry, std::size_t capacity>
class StampedCollector : private ExchangeRing<Entry, capacity>
{
    using Ring = ExchangeRing<Entry, capacity>;

public:
    // Consumer: one holder of the claim at a time, released by that holder.
    bool tryClaimConsumer() noexcept { return Ring::claimByExchange(); }
    using Ring::discardUnread;
    using Ring::droppedCount;
    using Ring::releaseConsumer;
    using Ring::tryPop;
    using Ring::unread;

    // The consumer's view of the producer generation; an entry stamped with
    // another value belongs to a run before the latest reset.
    std::uint64_t currentGeneration() const noexcept { return generation.load (std::memory_order_acquire); }

protected:
    using Ring::tryPush;

    std::uint64_t generationToStamp() const noexcept { return producerGeneration.load (std::memory_order_relaxed); }

    void startNewGeneration() noexcept
    {
        const auto next = producerGeneration.load (std::memory_order_relaxed) + 1;
        producerGeneration.store (next, std::memory_order_relaxed);
        generation.store (next, std::memory_order_release);
    }

private:
    std::atomic<std::uint64_t> generation { 1 };
    std::atomic<std::uint64_t> producerGeneration { 1 };
};

} // namespace varncomp
