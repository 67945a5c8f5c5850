/*
 * Checks how AccentMemory turns a scored hit into an envelope event and a marker. Most tests
 * restore a groove memory of four bars that hold no hits, so any hit scores 1. Each test then
 * calls handleHit with a query (bar, position, tempo) and a detected hit, and reads the events and
 * markers arrays, or calls process to render the envelope those events produce.
 */
#include "accent/AccentMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
using varncomp::accent::AccentMemory;
using varncomp::accent::GrooveMemory;
using varncomp::accent::HitDetector;
using varncomp::accent::SurpriseScorer;
using varncomp::accent::Transport;

// Four remembered bars without hits: every hit scores 1.
AccentMemory memoryThatFindsEverythingSurprising()
{
    AccentMemory memory;
    memory.prepare (48000.0, {});
    GrooveMemory::Snapshot empty;
    empty.count = 4;
    // Bar numbers 10, 9, 8 and 7, so the queried bar 11 directly follows the remembered bars.
    for (int k = 0; k < 4; ++k)
        empty.bars[k].number = 10 - k;
    // A refused snapshot would leave nothing to compare with, and the tests below would see
    // unscored hits rather than score 1.
    EXPECT_TRUE (memory.grooveMemory.restore (empty));
    return memory;
}

SurpriseScorer::Query queryAtTempo (double msPerQuarter)
{
    SurpriseScorer::Query query;
    query.barNumber = 11;
    query.position = 1.0;
    query.msPerQuarter = msPerQuarter;
    return query;
}

// Only the onset and the prominence vary; the other two fields stay at 3 and -20 in every test.
HitDetector::Hit hitAt (std::int64_t onsetSample, float prominence = 1.0f)
{
    return { onsetSample, 3, -20.0f, prominence };
}

TEST (AccentMemoryEvents, LengthFollowsASixteenthWithinItsLimits)
{
    struct Row
    {
        const char* name;
        double msPerQuarter;
        float prominence;
        float amount;
        std::int64_t holdSamples;
        std::int64_t releaseSamples;
    };
    // Ramp 72 samples at 48 kHz; length L = sixteenth clamped to 80..200 ms.
    const Row rows[] = {
        // 125 ms = 6000: release 2400, hold 6000 - 72 - 2400 = 3528.
        { "120 bpm", 500.0, 1.0f, 1.0f, 3528, 2400 },
        // 50 ms clamps to 80 ms = 3840: release 1536, hold 2232.
        { "300 bpm", 200.0, 1.0f, 1.0f, 2232, 1536 },
        // 250 ms clamps to 200 ms = 9600: release 3840, hold 5688.
        { "60 bpm", 1000.0, 1.0f, 1.0f, 5688, 3840 },
        // Prominence 0.1 earns 0.1 / 0.25 of the score.
        { "a weak hit", 500.0, 0.1f, 0.4f, 3528, 2400 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto memory = memoryThatFindsEverythingSurprising();
        memory.handleHit (queryAtTempo (row.msPerQuarter), hitAt (1000, row.prominence));

        ASSERT_EQ (memory.eventCount, 1);
        const auto& event = memory.events[0];
        // The event starts 552 - 72 = 480 samples after the onset, at 1480 here, whatever the
        // tempo or amount.
        EXPECT_EQ (event.startSample, 1000 + 552 - 72);
        // Amount is prominence over 0.25, capped at 1: prominence 1 gives 1 and 0.1 gives 0.4,
        // while hold and release stay the same.
        EXPECT_NEAR (event.amount, row.amount, 1e-6);
        EXPECT_EQ (event.holdSamples, row.holdSamples);
        EXPECT_EQ (event.releaseSamples, row.releaseSamples);
        ASSERT_EQ (memory.markerCount, 1);
        EXPECT_EQ (memory.markers[0].score, 1.0f);
        EXPECT_NEAR (memory.markers[0].amount, row.amount, 1e-6);
    }
}

TEST (AccentMemoryEvents, AnUnscoredHitIsReportedButNotTreated)
{
    AccentMemory memory;
    memory.prepare (48000.0, {});
    memory.handleHit (queryAtTempo (500.0), hitAt (1000));
    EXPECT_EQ (memory.eventCount, 0);
    ASSERT_EQ (memory.markerCount, 1);
    // With an empty groove memory the marker carries score -1 as its no-score value, and no event
    // is created.
    EXPECT_EQ (memory.markers[0].score, -1.0f);
    EXPECT_EQ (memory.markers[0].amount, 0.0f);
}

TEST (AccentMemoryEvents, AFullListGivesWayOnlyToLaterEvents)
{
    auto memory = memoryThatFindsEverythingSurprising();
    // Forty hits one sample apart, each event ending 480 + 6000 samples after its onset.
    for (std::int64_t onset = 0; onset < 40; ++onset)
        memory.handleHit (queryAtTempo (500.0), hitAt (onset));

    const auto starts = [&]
    {
        std::vector<std::int64_t> s;
        for (int e = 0; e < memory.eventCount; ++e)
            s.push_back (memory.events[e].startSample - 480);
        std::sort (s.begin(), s.end());
        return s;
    };
    // The list holds 32 events; once it is full, each of hits 32 to 39 took the slot of the event
    // ending earliest.
    ASSERT_EQ (memory.eventCount, 32);
    std::vector<std::int64_t> expected;
    for (std::int64_t onset = 8; onset < 40; ++onset)
        expected.push_back (onset);
    EXPECT_EQ (starts(), expected) << "hits 32 to 39 replaced the events of hits 0 to 7";

    // A second hit at onset 8 ends exactly when the earliest stored event does, not later, so it
    // replaces nothing.
    memory.handleHit (queryAtTempo (500.0), hitAt (8));
    EXPECT_EQ (starts(), expected) << "an event ending with the earliest is discarded";
}

TEST (AccentMemoryEvents, TheEnvelopeRunsWithoutInputOrTransport)
{
    auto memory = memoryThatFindsEverythingSurprising();
    memory.handleHit (queryAtTempo (500.0), hitAt (0));
    memory.handleHit (queryAtTempo (500.0), hitAt (100, 0.125f)); // amount 0.5, later

    // Prefilled with -1 so that any sample the process calls leave unwritten shows up.
    std::vector<float> envelope (7000, -1.0f);
    // The first call has no channels and the second has two null channel pointers, yet events
    // already made still render. Splitting at 256 checks that an event carries across blocks.
    memory.process (nullptr, 0, 256, Transport {}, envelope.data());
    memory.process (nullptr, 2, 7000 - 256, Transport {}, envelope.data() + 256);

    // First event: start 480, ramp to 551, hold to 4079, release 4080..6479.
    // Second: start 580, full 0.5 from 651 to 4179, release 4180..6579.
    EXPECT_EQ (envelope[479], 0.0f);
    EXPECT_FLOAT_EQ (envelope[480], 1.0f / 72.0f);
    EXPECT_FLOAT_EQ (envelope[4079], 1.0f);
    EXPECT_FLOAT_EQ (envelope[4080], 1.0f - 1.0f / 2400.0f);
    // 6300: first at 1 - 2221/2400, second at 0.5 (1 - 2121/2400): the larger.
    EXPECT_FLOAT_EQ (envelope[6300], std::max (1.0f - 2221.0f / 2400.0f, 0.5f * (1.0f - 2121.0f / 2400.0f)));
    // 6500: the first has ended; the second is at 0.5 (1 - 2321/2400).
    EXPECT_FLOAT_EQ (envelope[6500], 0.5f * (1.0f - 2321.0f / 2400.0f));
    EXPECT_EQ (envelope[6579], 0.0f);
    EXPECT_EQ (envelope[6999], 0.0f);
    EXPECT_EQ (memory.eventCount, 0) << "ended events are removed";
}

} // namespace
