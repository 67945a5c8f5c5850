#pragma once

#include "sidechain/EqSnapshot.h"
#include "sidechain/SidechainEQ.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace varncomp
{

// One designed bank with what it was designed from.
struct EqBankRecord
{
    SidechainEQ::PreparedBank bank;
    std::uint64_t generation = 0; // the EQ generation read before designing
    EqSnapshot key {};            // the 36 values it was designed from
};

// What the worker reads before it designs a bank.
struct EqBankRequest
{
    std::uint64_t generation = 0;
    double sampleRate = 0.0;
    std::uint64_t rebuildRequests = 0;
};

// Hands prepared banks from the EQ worker (the one producer) to the audio
// thread (the one consumer) through eight slots, and carries the counters
// both sides watch. Nothing here locks, waits or allocates.
//
// `published` and `consumed` only grow; record i lives in slot i & 7. The
// worker fills a slot only while fewer than eight records are unread and then
// publishes it (release); the audio thread copies only the newest record and
// then marks everything up to it consumed (release), so no slot is ever
// written while it is being copied.
//
// The preparation thread stores `sampleRate` before it increments
// `generation`, and the worker reads them in the other order, so a record
// stamped with the current generation was designed at the current rate.
// `appliedKey`, `applied` and `lastNonRealtime` belong to the audio thread
// while blocks run, and to preparation and reset otherwise.
class EqBankRing
{
public:
    static constexpr std::uint64_t capacity = 8;

    // Worker: the generation, rate and rebuild count, in that order.
    EqBankRequest readRequest() const noexcept;

    // Worker: copies the record into the next slot and publishes it; false,
    // storing nothing, while eight records are unread.
    bool tryPublish (const EqBankRecord& record) noexcept;

    // Audio thread: copies the newest unread record into `out`, dropping the
    // older unread ones; false, leaving `out` alone, when nothing is unread.
    bool takeNewest (EqBankRecord& out) noexcept;

    std::uint64_t publishedCount() const noexcept { return published.value.load (std::memory_order_acquire); }
    std::uint64_t consumedCount() const noexcept { return consumed.value.load (std::memory_order_acquire); }

    std::atomic<double> sampleRate { 0.0 };           // the rate the worker designs for
    std::atomic<std::uint64_t> generation { 0 };      // 0: never prepared
    std::atomic<std::uint64_t> rebuildRequests { 0 }; // the audio thread's calls for a fresh bank
    EqSnapshot appliedKey {};                         // values of the bank last handed to the equaliser
    bool applied = false;                             // appliedKey is meaningful
    bool lastNonRealtime = false;                     // the previous block designed its own bank (offline or without the worker)

private:
    // A counter filling a cache line of its own, so that the two sides never share one.
    struct alignas (64) LineCounter
    {
        std::atomic<std::uint64_t> value { 0 };
    };

    std::array<EqBankRecord, capacity> records {};
    LineCounter published; // written by the worker only
    LineCounter consumed;  // written by the audio thread only
};

} // namespace varncomp
