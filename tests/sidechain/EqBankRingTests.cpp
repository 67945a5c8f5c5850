/*
 * Checks the hand-over ring that passes prepared EQ records from a publishing thread to a taking
 * one. tryPublish stores a record while fewer than eight are unread. takeNewest copies out only
 * the latest unread record and counts every unread one as consumed. Each record is stamped so that
 * all its fields equal its generation, which lets isWhole spot a copy mixed from two publications.
 * The tests cover an empty take, the eight-record limit with counters running past one lap, and a
 * threaded run of 3000 records.
 */
#include "sidechain/EqBankRing.h"
#include "sidechain/EqKeyTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace varncomp;
using namespace varncomp::testing;

// A record whose every field says which one it is, so that a copy torn between two publications shows.
EqBankRecord stamped (std::uint64_t n)
{
    EqBankRecord record;
    record.generation = n;
    record.key.fill (static_cast<float> (n));
    record.bank.sampleRate = static_cast<double> (n);
    for (auto& slot : record.bank.slots)
        slot.frequencyHz = static_cast<double> (n);
    return record;
}

bool isWhole (const EqBankRecord& record)
{
    const auto n = record.generation;
    // Exact comparison works here because every generation used, up to 3000, is an integer that
    // float and double both hold exactly.
    bool whole = record.bank.sampleRate == static_cast<double> (n);
    for (const float value : record.key)
        whole = whole && value == static_cast<float> (n);
    for (const auto& slot : record.bank.slots)
        whole = whole && slot.frequencyHz == static_cast<double> (n);
    return whole;
}

TEST (EqBankRing, TakesOnlyTheNewestAndDropsTheRest)
{
    EqBankRing ring;
    EqBankRecord taken = stamped (99);
    EXPECT_FALSE (ring.takeNewest (taken));
    EXPECT_EQ (taken.generation, 99u) << "nothing unread leaves the copy alone";

    for (std::uint64_t n = 1; n <= 3; ++n)
        ASSERT_TRUE (ring.tryPublish (stamped (n)));
    // Records 1 and 2 are never handed out, yet consumedCount reaches 3: a take marks everything
    // unread as consumed, not just the record it copies.
    ASSERT_TRUE (ring.takeNewest (taken));
    EXPECT_EQ (taken.generation, 3u);
    EXPECT_TRUE (isWhole (taken));
    EXPECT_EQ (ring.publishedCount(), 3u);
    EXPECT_EQ (ring.consumedCount(), 3u);
    EXPECT_FALSE (ring.takeNewest (taken));
}

TEST (EqBankRing, HoldsAtMostEightUnreadRecords)
{
    EqBankRing ring;
    for (std::uint64_t n = 1; n <= 8; ++n)
        ASSERT_TRUE (ring.tryPublish (stamped (n)));
    // The ninth publish is refused while eight are unread, and publishedCount stays at 8, so a
    // refused record is not counted.
    EXPECT_FALSE (ring.tryPublish (stamped (9)));
    EXPECT_EQ (ring.publishedCount(), 8u);

    EqBankRecord taken;
    ASSERT_TRUE (ring.takeNewest (taken));
    EXPECT_EQ (taken.generation, 8u);

    // A take frees every slot; the counters run on around the ring.
    for (std::uint64_t n = 9; n <= 16; ++n)
        ASSERT_TRUE (ring.tryPublish (stamped (n)));
    EXPECT_FALSE (ring.tryPublish (stamped (17)));
    ASSERT_TRUE (ring.takeNewest (taken));
    EXPECT_EQ (taken.generation, 16u);
    EXPECT_TRUE (isWhole (taken));
    EXPECT_EQ (ring.publishedCount(), 16u);
    EXPECT_EQ (ring.consumedCount(), 16u);
}

TEST (EqBankRing, ThreadedHandOverNeverTearsARecord)
{
    constexpr std::uint64_t last = 3000;
    EqBankRing ring;
    std::atomic<bool> consumerGaveUp { false };

    std::thread worker (
        [&]
        {
            // n advances only on a successful publish, so no generation is skipped. The
            // consumerGaveUp check lets the worker stop if the main loop quits early, so the join
            // below cannot hang.
            for (std::uint64_t n = 1; n <= last && ! consumerGaveUp.load();)
                if (ring.tryPublish (stamped (n)))
                    ++n;
                else
                    std::this_thread::yield();
        });

    // Both sides yield when they find nothing to do, so the hand-over also
    // completes on a loaded machine with fewer cores than threads.
    std::uint64_t newestSeen = 0;
    std::uint64_t takes = 0;
    EqBankRecord taken;
    // idle counts only failed takes and is never reset, which bounds the wait at 20 million empty
    // polls if the worker stalls.
    for (long idle = 0; newestSeen < last && idle < 20'000'000;)
    {
        if (! ring.takeNewest (taken))
        {
            ++idle;
            std::this_thread::yield();
            continue;
        }
        ++takes;
        ASSERT_TRUE (isWhole (taken)) << "record " << taken.generation;
        // Strictly rising generations show that a take never returns a record older than one
        // already seen.
        ASSERT_GT (taken.generation, newestSeen);
        newestSeen = taken.generation;
    }
    consumerGaveUp.store (true);
    worker.join();

    EXPECT_EQ (newestSeen, last);
    EXPECT_EQ (ring.publishedCount(), last);
    EXPECT_EQ (ring.consumedCount(), last);
    // With at most eight unread at any time, one take covers at most eight publications, so 3000
    // records need at least 3000 / 8 = 375 takes.
    EXPECT_GE (takes, last / 8) << "the worker never runs more than eight ahead";
}

} // namespace
