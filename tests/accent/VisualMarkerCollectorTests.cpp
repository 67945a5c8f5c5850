/*
 * Tests the 1024-slot VisualMarkerCollector ring. The producer pushes accent markers with an
 * output sample, and a RingConsumer drains them as VisualMarkers. The tests check that every field
 * is copied and stamped with a generation. They also check that each push into a full ring is
 * dropped and counted on its own, and that resetProducer starts a new generation without losing
 * queued markers.
 */
#include "accent/VisualMarkerCollector.h"
#include "support/RingConsumer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace
{
using varncomp::accent::AccentMemory;
using varncomp::accent::VisualMarker;
using Collector = varncomp::accent::VisualMarkerCollector<1024>;
using Consumer = varntest::RingConsumer<Collector, VisualMarker>;

// Only onsetSample is set, so it serves as the identity that later checks read back to prove
// order.
AccentMemory::Marker numberedMarker (std::int64_t n)
{
    AccentMemory::Marker marker;
    marker.onsetSample = n;
    return marker;
}

struct MarkerRing : ::testing::Test
{
    // The consumer binds to the collector when the fixture is built, so the collector member must
    // be declared, and thus built, first.
    std::unique_ptr<Collector> collector = std::make_unique<Collector>();
    Consumer consumer { *collector };
};

TEST_F (MarkerRing, StampsAndCopiesEveryField)
{
    AccentMemory::Marker marker;
    marker.onsetSample = 96000;
    marker.barNumber = 17;
    marker.position = -0.125f;
    marker.barLength = 3.0f;
    marker.score = 0.75f;
    marker.amount = 0.5f;
    marker.lane = 2;
    marker.levelDb = -12.5f;
    marker.prominence = 0.25f;
    collector->push (marker, 96552);

    const auto markers = consumer.drain();
    ASSERT_EQ (markers.size(), 1u);
    const auto& m = markers[0];
    EXPECT_EQ (m.generation, 1u);
    EXPECT_EQ (m.outputSample, 96552);
    EXPECT_EQ (m.onsetSample, 96000);
    EXPECT_EQ (m.barNumber, 17);
    EXPECT_EQ (m.position, -0.125f);
    EXPECT_EQ (m.barLength, 3.0f);
    EXPECT_EQ (m.score, 0.75f);
    EXPECT_EQ (m.amount, 0.5f);
    EXPECT_EQ (m.lane, 2);
    EXPECT_EQ (m.levelDb, -12.5f);
    EXPECT_EQ (m.prominence, 0.25f);
}

TEST_F (MarkerRing, FullRingDropsEachMarkerOnItsOwn)
{
    // Exactly 1024 pushes fill the ring with no drop.
    for (std::int64_t n = 0; n < 1024; ++n)
        collector->push (numberedMarker (n), n);
    EXPECT_EQ (collector->droppedCount(), 0u);

    // Two markers into a full ring: both lost, both counted.
    collector->push (numberedMarker (5000), 5000);
    collector->push (numberedMarker (5001), 5001);
    EXPECT_EQ (collector->droppedCount(), 2u);

    // The consumer frees one slot between two markers: the first one after
    // it is stored, the next one is lost again.
    const auto first = consumer.drain (1);
    ASSERT_EQ (first.size(), 1u);
    EXPECT_EQ (first[0].onsetSample, 0);
    collector->push (numberedMarker (1024), 1024);
    collector->push (numberedMarker (5002), 5002);
    EXPECT_EQ (collector->droppedCount(), 3u);

    const auto rest = consumer.drain();
    ASSERT_EQ (rest.size(), 1024u);
    for (std::size_t k = 0; k < rest.size(); ++k)
    {
        // Marker 0 went out in the first drain and marker 1024 took its slot, so the k-th
        // remaining marker is k + 1, in onset and output sample alike.
        EXPECT_EQ (rest[k].onsetSample, static_cast<std::int64_t> (k + 1));
        EXPECT_EQ (rest[k].outputSample, static_cast<std::int64_t> (k + 1));
    }
}

TEST_F (MarkerRing, ResetStartsANewGenerationAndKeepsQueuedMarkers)
{
    collector->push (numberedMarker (1), 1);
    collector->resetProducer();
    EXPECT_EQ (collector->currentGeneration(), 2u);
    collector->push (numberedMarker (2), 2);

    const auto markers = consumer.drain();
    ASSERT_EQ (markers.size(), 2u);
    EXPECT_EQ (markers[0].generation, 1u);
    EXPECT_EQ (markers[1].generation, 2u);
    EXPECT_EQ (collector->droppedCount(), 0u);
}
} // namespace
