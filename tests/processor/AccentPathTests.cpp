/*
 * Tests the accent path end to end. A groove of clicks on every quarter for six bars, plus one
 * off-beat click in bar 5, is played through a ProcessorHarness with a scripted play head, once
 * with accent_surprise at 0 and once at 1. playWithSurprise collects four things from a run: the
 * output, the markers drained from the processor's marker collector, the reported latency, and the
 * accent snapshot both before and after a forget request. The first test compares the two runs
 * sample by sample; the second reads the remembered bars from the snapshot.
 */
#include "support/AccentRig.h"
#include "support/ProcessorHarness.h"
#include "support/RingConsumer.h"
#include "support/ScriptedPlayHead.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using varncomp::accent::VisualMarker;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;
// 120 bpm at 48 kHz: a quarter is 24000 samples, a bar of 4/4 96000.
constexpr std::int64_t quarter = 24000;
constexpr std::int64_t bar = 96000;
// A click on every quarter for six bars; bar 5 has one more at 1.5 quarters.
constexpr std::int64_t surpriseOnset = 5 * bar + 3 * quarter / 2;
// The marker lane in which the surprising click is looked for.
constexpr int high = 3;

// The surprise falls at 5 x 96000 + 36000 = 516000, which is 36000 samples into bar 5. Both
// channels hold the same mono clicks.
varntest::Signal grooveWithASurprise()
{
    // The buffer is 6 x 96000 + 24000 = 600000 samples, so the last quarter click at 552000 is
    // followed by 48000 samples of tail.
    std::vector<float> mono (static_cast<size_t> (6 * bar + quarter));
    for (std::int64_t q = 0; q < 24; ++q)
        varntest::addClick (mono, q * quarter, 0.5f);
    varntest::addClick (mono, surpriseOnset, 0.5f);
    return { mono, mono };
}

// What one run leaves behind, so that two runs with different settings can be compared.
struct Played
{
    varntest::Signal output;
    std::vector<VisualMarker> markers;
    int latency = 0;
    // Read right after the groove. afterForget is read after a forget request followed by one
    // silent block.
    varncomp::accent::VisualSnapshot published;
    varncomp::accent::VisualSnapshot afterForget;
};

Played playWithSurprise (float surprise)
{
    varntest::ProcessorHarness harness;
    // Parameters are set before prepare, so the first block already uses them.
    harness.set ("accent_surprise", surprise);
    harness.set ("accent_depth", 12.0f);
    harness.prepare (rate, blockSize);

    auto& processor = harness.processor();
    // The harness calls back with each block's length, which keeps this play head's position in
    // step with the audio.
    varntest::ScriptedPlayHead playHead;
    processor.setPlayHead (&playHead);
    // Attached before any audio, so the consumer drains the markers of every block.
    varntest::RingConsumer<varncomp::accent::VisualMarkerCollector<1024>, VisualMarker> consumer (processor.getMarkerCollector());
    EXPECT_TRUE (consumer.attached());

    Played played;
    played.output = harness.process (grooveWithASurprise(), blockSize, [&] (int samples) { playHead.advance (samples, rate); });
    played.markers = consumer.drain();
    played.latency = processor.getLatencySamples();
    played.published = processor.readAccentSnapshot();

    // The forget is only requested here. The silent 512-sample block that follows lets the
    // processor act on it before the snapshot is read again.
    processor.requestAccentForget();
    harness.process (varntest::constant (2, blockSize, 0.0f), blockSize, [&] (int samples) { playHead.advance (samples, rate); });
    played.afterForget = processor.readAccentSnapshot();
    // The processor holds a pointer to this local play head, so it is cleared before the play head
    // goes out of scope.
    processor.setPlayHead (nullptr);
    return played;
}

// Largest absolute sample in [from, to). It returns 0 for an empty range, and the caller keeps
// `to` within the signal.
float peakIn (const std::vector<float>& signal, std::int64_t from, std::int64_t to)
{
    float peak = 0.0f;
    for (auto i = from; i < to; ++i)
        peak = std::max (peak, std::abs (signal[static_cast<size_t> (i)]));
    return peak;
}

TEST (AccentPath, ASurprisingHitInALearnedGrooveIsLiftedAndMarked)
{
    const auto plain = playWithSurprise (0.0f);
    const auto lifted = playWithSurprise (1.0f);
    const auto latency = lifted.latency;
    // Both runs must share the same delay, or the sample positions compared below would not line
    // up.
    ASSERT_EQ (plain.latency, latency);

    // Searches every marker, so if several match, the last one in lane `high` at the surprise
    // onset is kept.
    const VisualMarker* surprising = nullptr;
    for (const auto& marker : lifted.markers)
        if (marker.onsetSample == surpriseOnset && marker.lane == high)
            surprising = &marker;
    ASSERT_NE (surprising, nullptr);
    EXPECT_EQ (surprising->score, 1.0f);
    EXPECT_EQ (surprising->amount, 1.0f);
    EXPECT_EQ (surprising->barNumber, 5);
    EXPECT_EQ (surprising->outputSample, surpriseOnset + latency) << "where the onset leaves the plug-in";

    // The event ramps over the 72 samples before the delayed onset, holds for
    // 3528 and releases over 2400, ending 5928 samples after the onset.
    const auto affectedFrom = surpriseOnset - 72 + latency;
    // Half-open range: 3528 + 2400 = 5928 samples after the onset, plus the 72-sample ramp before
    // it.
    const auto affectedTo = surpriseOnset + 5928 + latency;
    for (size_t c = 0; c < 2; ++c)
    {
        SCOPED_TRACE ("channel " + std::to_string (c));
        const auto& a = plain.output[c];
        const auto& b = lifted.output[c];
        bool sameElsewhere = true;
        // Outside the affected range, samples must be bit-identical, not merely close.
        for (std::int64_t i = 0; i < static_cast<std::int64_t> (a.size()); ++i)
            if ((i < affectedFrom || i >= affectedTo) && a[static_cast<size_t> (i)] != b[static_cast<size_t> (i)])
                sameElsewhere = false;
        EXPECT_TRUE (sameElsewhere) << "only the surprising hit is treated";

        // Over the hold the wet signal is multiplied by 10^(12 / 20) = 3.98107.
        const auto holdFrom = surpriseOnset + latency;
        const auto plainPeak = peakIn (a, holdFrom, holdFrom + 3528);
        // Guards the ratio below against a near-zero denominator.
        ASSERT_GT (plainPeak, 0.01f);
        EXPECT_NEAR (peakIn (b, holdFrom, holdFrom + 3528) / plainPeak, 3.98107f, 1e-4);
    }
}

TEST (AccentPath, TheDisplaySnapshotShowsTheRememberedBarsNewestFirst)
{
    const auto played = playWithSurprise (1.0f);

    // The line of bar 6 has passed: bars 0 to 5 are remembered.
    const auto& snapshot = played.published;
    // Bars 0 to 5 come back with the newest first, so entry k holds bar 5 - k.
    ASSERT_EQ (snapshot.groove.count, 6);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (snapshot.groove.bars[k].number, 5 - k);
    EXPECT_EQ (snapshot.groove.bars[0].hitCount, 10) << "five clicks in two lanes";
    // Any other bar holds four quarter clicks, seen in two lanes, for 8 hits.
    EXPECT_EQ (snapshot.groove.bars[1].hitCount, 8);
    EXPECT_TRUE (snapshot.ready);
    EXPECT_TRUE (snapshot.clockValid);
    EXPECT_EQ (snapshot.barIndex, 6);

    // A single silent block after the request is enough to clear the groove and drop readiness,
    // while the clock stays valid.
    EXPECT_EQ (played.afterForget.groove.count, 0) << "Forget empties the groove at the next block";
    EXPECT_FALSE (played.afterForget.ready);
    EXPECT_TRUE (played.afterForget.clockValid);
}

} // namespace
