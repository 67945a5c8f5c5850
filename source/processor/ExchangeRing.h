#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace varncomp
{

// Two 64-byte lines: current x86 cores prefetch lines in adjacent pairs, so
// one line of distance is not enough to keep producer and consumer apart.
inline constexpr std::size_t exchangeCacheLine = 128;

// A single-producer single-consumer ring of fixed capacity that hands display
// data from the audio thread (the producer) to one consumer thread.
//
// Indices are 64-bit counters that only grow; entry i lives in slot
// i & (capacity - 1). The producer writes only the slots and the write index,
// the consumer only the read index. The producer never waits: an entry it has
// no room for is lost and counted. Exactly one consumer is attached at a time,
// through the consumer claim. Nothing here allocates, locks or blocks.
//
// Ordering: the producer loads the read index (acquire) before it decides
// there is room, writes the slots, then stores the write index (release); the
// consumer loads the write index (acquire), reads the slots, then stores the
// read index (release).
template <typename Entry, std::size_t capacity>
class alignas (exchangeCacheLine) ExchangeRing
{
    static_assert (capacity > 0 && (capacity & (capacity - 1)) == 0, "the slot of an index is found by masking");

public:
    static constexpr std::uint64_t size = capacity;

    // Producer (audio thread) ------------------------------------------------

    // Slots the producer may fill now; the consumer can only make it more.
    std::uint64_t freeSlots() const noexcept
    {
        return size - (writeIndex.load (std::memory_order_relaxed) - readIndex.load (std::memory_order_acquire));
    }

    // Stores the entry, or counts it as dropped when the ring is full.
    bool tryPush (const Entry& entry) noexcept
    {
        if (freeSlots() == 0)
        {
            countDrop();
            return false;
        }
        slotAhead (0) = entry;
        publish (1);
        return true;
    }

    // For producers that fill several slots and publish them together: the
    // slot `offset` places past the last published entry. Only slots within
    // freeSlots() may be written.
    Entry& slotAhead (std::uint64_t offset) noexcept { return slots[(writeIndex.load (std::memory_order_relaxed) + offset) & mask]; }

    // Makes the next `count` slots visible to the consumer.
    void publish (std::uint64_t count) noexcept
    {
        writeIndex.store (writeIndex.load (std::memory_order_relaxed) + count, std::memory_order_release);
    }

    void countDrop() noexcept { dropped.fetch_add (1, std::memory_order_relaxed); }

    // Consumer -----------------------------------------------------------------

    // The claim by exchange; true when this caller now holds it.
    bool claimByExchange() noexcept { return ! consumerClaimed.exchange (true, std::memory_order_acq_rel); }

    // The claim by compare-exchange; a refused attempt leaves the flag unwritten.
    bool claimByCompareExchange() noexcept
    {
        bool expected = false;
        return consumerClaimed.compare_exchange_strong (expected, true, std::memory_order_acq_rel, std::memory_order_acquire);
    }

    // Only the holder of the claim may call this.
    void releaseConsumer() noexcept { consumerClaimed.store (false, std::memory_order_release); }

    // Entries pushed but not yet consumed.
    std::uint64_t unread() const noexcept
    {
        return writeIndex.load (std::memory_order_acquire) - readIndex.load (std::memory_order_relaxed);
    }

    // Skips everything queued: how a new consumer attaches, and how it
    // resynchronises after entries were dropped.
    void discardUnread() noexcept { readIndex.store (writeIndex.load (std::memory_order_acquire), std::memory_order_release); }

    // Takes the oldest unread entry; false when there is none.
    bool tryPop (Entry& entry) noexcept
    {
        const auto read = readIndex.load (std::memory_order_relaxed);
        if (read == writeIndex.load (std::memory_order_acquire))
            return false;
        entry = slots[read & mask];
        readIndex.store (read + 1, std::memory_order_release);
        return true;
    }

    // Entries lost to a full ring since construction; it only grows.
    std::uint64_t droppedCount() const noexcept { return dropped.load (std::memory_order_relaxed); }

private:
    static constexpr std::uint64_t mask = size - 1;

    std::array<Entry, capacity> slots {};
    std::atomic<bool> consumerClaimed { false };
    alignas (exchangeCacheLine) std::atomic<std::uint64_t> writeIndex { 0 };
    alignas (exchangeCacheLine) std::atomic<std::uint64_t> readIndex { 0 };
    // The class alignment pads the rest of this line, so whatever follows the
    // ring starts on a line of its own.
    alignas (exchangeCacheLine) std::atomic<std::uint64_t> dropped { 0 };
};

} // namespace varncomp
