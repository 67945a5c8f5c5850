// A real producer thread against a real consumer thread for each exchange
// object: every entry that arrives must be whole and in order, and every gap
// must be accounted for by the dropped count. Bounded: the producer stops
// after a fixed amount, the consumer once it has drained what was published.
// Meant to be run under ThreadSanitizer as well (scripts/tsan).

#include "accent/VisualMarkerCollector.h"
#include "processor/DetectorSpectrum.h"
#include "processor/HistoryCollector.h"
#include "support/RingConsumer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Runs `produce` and `consume` on two threads; `consume` is handed a
// function telling whether the producer has finished.
template <typename Produce, typename Consume>
void runConcurrently (Produce produce, Consume consume)
{
    std::atomic<bool> producerDone { false };
    std::thread consumer ([&] { consume ([&] { return producerDone.load (std::memory_order_acquire); }); });
    std::thread producer (
        [&]
        {
            produce();
            producerDone.store (true, std::memory_order_release);
        });
    producer.join();
    consumer.join();
}

// Calls `take` for every entry until the producer is done and nothing is left.
template <typename Exchange, typename Entry, typename Take>
void drainUntilDone (varntest::RingConsumer<Exchange, Entry>& consumer, const std::function<bool()>& producerDone, Take take)
{
    for (;;)
    {
        const bool done = producerDone();
        const auto entries = consumer.drain (256);
        for (const auto& entry : entries)
            take (entry);
        if (entries.empty())
        {
            if (done)
                return;
            std::this_thread::yield();
        }
    }
}

void yieldNowAndThen (std::uint64_t step)
{
    if (step % 4096 == 0)
        std::this_thread::yield();
}

// Points of a producer that feeds the value n for every level and reduction
// of sample n, with RXL boosts on even and cuts on odd samples.
constexpr std::uint64_t samplesPerStressPoint = 10; // a 1,200 Hz point clock

bool isWholePoint (const varncomp::HistoryPoint& p, std::uint64_t generation, std::uint64_t previousEnd)
{
    // The last sample of a point (even, as points are 10 samples long) holds
    // every peak; the largest cut comes from the odd sample before it.
    const auto v = static_cast<float> (p.endSample);
    return p.generation == generation && p.sampleCount == samplesPerStressPoint && p.endSample % samplesPerStressPoint == 0 &&
           p.endSample > previousEnd && p.levels == std::array { v, v, v, v } && p.reductions == std::array { v, v, v - 1.0f, v };
}

varncomp::accent::AccentMemory::Marker stressMarker (std::int64_t n)
{
    varncomp::accent::AccentMemory::Marker m;
    m.onsetSample = n;
    m.barNumber = n / 4;
    m.position = static_cast<float> (n % 4);
    m.lane = static_cast<std::int32_t> (n % 4);
    m.levelDb = -static_cast<float> (n % 100);
    return m;
}

constexpr std::int64_t stressMarkerDelay = 552;

bool isWholeMarker (const varncomp::accent::VisualMarker& m, std::int64_t next)
{
    const auto expected = stressMarker (m.onsetSample);
    return m.generation == 1 && m.onsetSample >= next && m.outputSample == m.onsetSample + stressMarkerDelay &&
           m.barNumber == expected.barNumber && m.position == expected.position && m.lane == expected.lane && m.levelDb == expected.levelDb;
}

TEST (ExchangeRingStress, HistoryPointsArriveWholeAndInOrder)
{
    using Collector = varncomp::HistoryCollector<1024>;
    constexpr std::uint64_t totalPoints = 100000;

    const auto collector = std::make_unique<Collector>();
    collector->resetProducer (1200.0);
    const auto generation = collector->currentGeneration();
    varntest::RingConsumer<Collector, Collector::Point> consumer (*collector);
    ASSERT_TRUE (consumer.attached());

    std::uint64_t received = 0, missing = 0, faults = 0;
    runConcurrently (
        [&]
        {
            for (std::uint64_t n = 1; n <= totalPoints * samplesPerStressPoint; ++n)
            {
                const auto v = static_cast<float> (n);
                collector->accumulate ({ v, v, v, v }, v, v, n % 2 == 0 ? v : -v, 0.0f);
                yieldNowAndThen (n);
            }
        },
        [&] (const std::function<bool()>& producerDone)
        {
            std::uint64_t previousEnd = 0;
            drainUntilDone (consumer, producerDone,
                            [&] (const Collector::Point& p)
                            {
                                faults += isWholePoint (p, generation, previousEnd) ? 0u : 1u;
                                missing += (p.endSample - previousEnd) / samplesPerStressPoint - 1;
                                previousEnd = p.endSample;
                                ++received;
                            });
            missing += (totalPoints * samplesPerStressPoint - previousEnd) / samplesPerStressPoint;
        });

    EXPECT_EQ (faults, 0u);
    EXPECT_GT (received, 0u);
    EXPECT_EQ (received + missing, totalPoints);
    EXPECT_EQ (missing, collector->droppedCount());
}

TEST (ExchangeRingStress, MarkersArriveWholeAndInOrder)
{
    using Collector = varncomp::accent::VisualMarkerCollector<1024>;
    using varncomp::accent::VisualMarker;
    constexpr std::int64_t totalMarkers = 200000;

    const auto collector = std::make_unique<Collector>();
    varntest::RingConsumer<Collector, VisualMarker> consumer (*collector);
    ASSERT_TRUE (consumer.attached());

    std::int64_t received = 0, missing = 0, faults = 0;
    runConcurrently (
        [&]
        {
            for (std::int64_t n = 0; n < totalMarkers; ++n)
            {
                collector->push (stressMarker (n), n + stressMarkerDelay);
                yieldNowAndThen (static_cast<std::uint64_t> (n));
            }
        },
        [&] (const std::function<bool()>& producerDone)
        {
            std::int64_t next = 0;
            drainUntilDone (consumer, producerDone,
                            [&] (const VisualMarker& m)
                            {
                                faults += isWholeMarker (m, next) ? 0 : 1;
                                missing += m.onsetSample - next;
                                next = m.onsetSample + 1;
                                ++received;
                            });
            missing += totalMarkers - next;
        });

    EXPECT_EQ (faults, 0);
    EXPECT_GT (received, 0);
    EXPECT_EQ (received + missing, totalMarkers);
    EXPECT_EQ (static_cast<std::uint64_t> (missing), collector->droppedCount());
}

TEST (ExchangeRingStress, DetectorFramesArriveWholeAndInOrder)
{
    using varncomp::DetectorSpectrum;
    constexpr int totalFrames = 2000000; // below 2^24, so every frame number is exact in float

    const auto spectrum = std::make_unique<DetectorSpectrum>();
    varntest::RingConsumer<DetectorSpectrum, DetectorSpectrum::Frame> consumer (*spectrum);
    ASSERT_TRUE (consumer.attached());
    spectrum->setActive (true);

    std::int64_t received = 0, gaps = 0, faults = 0;
    runConcurrently (
        [&]
        {
            std::vector<float> left (256), right (256);
            int length = 1;
            for (int first = 0; first < totalFrames; first += length)
            {
                length = std::min (1 + (first % 256), totalFrames - first);
                for (int i = 0; i < length; ++i)
                {
                    left[static_cast<std::size_t> (i)] = static_cast<float> (first + i);
                    right[static_cast<std::size_t> (i)] = -static_cast<float> (first + i);
                }
                const float* channels[] { left.data(), right.data() };
                spectrum->push (channels, 2, length);
                std::this_thread::yield();
            }
        },
        [&] (const std::function<bool()>& producerDone)
        {
            float next = 0.0f;
            drainUntilDone (consumer, producerDone,
                            [&] (const DetectorSpectrum::Frame& f)
                            {
                                faults += f.right == -f.left && f.left >= next ? 0 : 1; // frames carry n and -n
                                gaps += f.left > next ? 1 : 0;
                                next = f.left + 1.0f;
                                ++received;
                            });
        });

    EXPECT_EQ (faults, 0);
    EXPECT_GT (received, 0);
    // Each gap is the rest of a chunk the full ring cut short.
    EXPECT_LE (static_cast<std::uint64_t> (gaps), spectrum->droppedCount());
    EXPECT_EQ (received == totalFrames, spectrum->droppedCount() == 0);
}
} // namespace
