/*
 * Runs AccentMemory end to end through AccentRig, which plays mono click audio at 120 bpm and 48
 * kHz from a given quarter position and returns that play's markers and envelope. A rig groove of
 * n quarters has one click per quarter, heard as one hit in the HI-MID lane and one in HIGH. Bars
 * are committed to the groove memory as later bar lines pass. Hits are scored against the
 * committed bars, and only surprising ones produce envelope events. The tests cover learning,
 * hold, stop and reset, the memory-bars setting, bad input and the per-call marker limit.
 */
#include "accent/AccentMemory.h"
#include "support/AccentRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using varncomp::accent::AccentMemory;
using varntest::AccentRig;
using varntest::addClick;

// Lane indices of the two lanes a click is detected in.
constexpr int hiMid = 2;
constexpr int high = 3;

// 120 bpm at 48 kHz: a quarter is 24000 samples, a bar of 4/4 96000.
constexpr std::int64_t quarter = 24000;
constexpr std::int64_t bar = 96000;

// With the defaults at 48 kHz: ramp 72 samples, delay 72 + 480 = 552, so an
// event starts 480 samples after its onset. One sixteenth at 120 bpm is
// 125 ms = 6000 samples: release llround(0.4 x 6000) = 2400, hold
// 6000 - 72 - 2400 = 3528.
constexpr std::int64_t ramp = 72;
constexpr std::int64_t eventDelay = 480;
constexpr std::int64_t hold = 3528;
constexpr std::int64_t release = 2400;

// True when every sample with index below from, or at or above to, is exactly 0; the range [from,
// to) itself is not checked.
bool allZeroOutside (const std::vector<float>& envelope, std::int64_t from, std::int64_t to)
{
    for (std::int64_t i = 0; i < static_cast<std::int64_t> (envelope.size()); ++i)
        if ((i < from || i >= to) && envelope[static_cast<size_t> (i)] != 0.0f)
            return false;
    return true;
}

bool allZero (const std::vector<float>& envelope)
{
    // An empty range, so the whole envelope must be 0.
    return allZeroOutside (envelope, 0, 0);
}

// One event of amount 1 whose ramp starts at `start` (index into the envelope).
void expectFullEventFrom (const std::vector<float>& envelope, std::int64_t start)
{
    const auto at = [&] (std::int64_t i) { return envelope[static_cast<size_t> (i)]; };
    EXPECT_EQ (at (start - 1), 0.0f);
    EXPECT_FLOAT_EQ (at (start), 1.0f / 72.0f);
    EXPECT_FLOAT_EQ (at (start + ramp - 1), 1.0f);
    EXPECT_FLOAT_EQ (at (start + ramp + hold - 1), 1.0f);
    // The release starts one step down from full and falls by 1/2400 per sample.
    EXPECT_FLOAT_EQ (at (start + ramp + hold), 1.0f - 1.0f / 2400.0f);
    EXPECT_EQ (at (start + ramp + hold + release - 1), 0.0f) << "the last sample of the release is 0";
    // The last release sample is left out of the range only because it was already checked to be
    // 0.
    EXPECT_TRUE (allZeroOutside (envelope, start, start + ramp + hold + release - 1));
}

// Expects exactly one marker at this onset in this lane. With none it returns a default marker, so
// the caller's checks fail instead of reading an empty vector.
AccentMemory::Marker onlyMarker (const std::vector<AccentMemory::Marker>& markers, std::int64_t onset, int lane)
{
    std::vector<AccentMemory::Marker> found;
    for (const auto& m : markers)
        if (m.onsetSample == onset && m.lane == lane)
            found.push_back (m);
    EXPECT_EQ (found.size(), 1u) << "markers of lane " << lane << " at " << onset;
    return found.empty() ? AccentMemory::Marker {} : found.front();
}

TEST (AccentMemoryProcess, LearnsASteadyGrooveAndTreatsOnlyTheSurprises)
{
    AccentRig rig;
    auto& memory = rig.memory;

    // Bars 0 to 3: nothing to compare with yet.
    const auto learning = rig.play (rig.groove (16), 0.0);
    EXPECT_EQ (memory.grooveMemory.count, 3) << "bar 3 is committed when the line of bar 4 passes";
    ASSERT_EQ (learning.markers.size(), 32u) << "16 clicks in two lanes";
    for (const auto& m : learning.markers)
    {
        EXPECT_EQ (m.score, -1.0f);
        EXPECT_EQ (m.amount, 0.0f);
    }
    // No hit is scored yet, so none produces an event and the envelope stays 0.
    EXPECT_TRUE (allZero (learning.envelope));

    // Bar 4 repeats the groove: every hit matches all four bars.
    const auto matching = rig.play (rig.groove (4), 16.0);
    EXPECT_EQ (memory.grooveMemory.count, 4);
    ASSERT_EQ (matching.markers.size(), 8u);
    for (const auto& m : matching.markers)
    {
        EXPECT_EQ (m.barNumber, 4);
        EXPECT_NEAR (m.score, 0.0f, 1e-6);
        EXPECT_EQ (m.amount, 0.0f);
    }
    EXPECT_TRUE (allZero (matching.envelope));

    // Bar 5 adds a click at 1.5 quarters: 250 ms from every remembered hit.
    auto offGrid = rig.groove (4);
    addClick (offGrid, quarter * 3 / 2);
    const auto surprised = rig.play (offGrid, 20.0);
    // Marker onsets count samples from the first play: 5 × 96000 + 36000 = 516000. Envelope
    // indices restart at each play.
    const std::int64_t offGridOnset = 5 * bar + quarter * 3 / 2;
    const auto high1 = onlyMarker (surprised.markers, offGridOnset, high);
    EXPECT_EQ (high1.barNumber, 5);
    EXPECT_NEAR (high1.position, 1.5f, 1e-6);
    EXPECT_EQ (high1.barLength, 4.0f);
    EXPECT_EQ (high1.score, 1.0f);
    EXPECT_EQ (high1.amount, 1.0f) << "prominence " << high1.prominence << " is above the full-scale 0.25";
    const auto hiMid1 = onlyMarker (surprised.markers, offGridOnset, hiMid);
    EXPECT_EQ (hiMid1.score, 1.0f);
    // An amount below 0.1 means a HI-MID prominence below 0.025, so the click is weak in that
    // lane.
    EXPECT_NEAR (hiMid1.amount, hiMid1.prominence / 0.25f, 1e-6) << "a weak hit earns its share";
    EXPECT_LT (hiMid1.amount, 0.1f);
    // Every other hit in bar 5 lies on the remembered quarters and scores 0.
    for (const auto& m : surprised.markers)
    {
        if (m.onsetSample != offGridOnset)
        {
            EXPECT_NEAR (m.score, 0.0f, 1e-6);
        }
    }
    // Relative to this play, the event ramp starts at 36000 + 480 = 36480.
    expectFullEventFrom (surprised.envelope, quarter * 3 / 2 + eventDelay);

    // Bar 6 plays its third click four times louder: 12 dB beyond every remembered level.
    auto louder = rig.groove (4);
    // Placed at quarter 2, where the groove already clicks. The check below expects the level to
    // rise by 20 log10(4) ≈ 12.04 dB over bar 5's plain HIGH hit.
    addClick (louder, 2 * quarter, 3.0f);
    const auto loud = rig.play (louder, 24.0);
    const auto high2 = onlyMarker (loud.markers, 6 * bar + 2 * quarter, high);
    EXPECT_EQ (high2.score, 1.0f);
    EXPECT_EQ (high2.amount, 1.0f);
    EXPECT_NEAR (high2.levelDb - high1.levelDb, 20.0f * std::log10 (4.0f), 1e-3);
    expectFullEventFrom (loud.envelope, 2 * quarter + eventDelay);
}

TEST (AccentMemoryProcess, HoldFreezesTheGrooveButKeepsScoringAgainstIt)
{
    AccentRig rig;
    auto& memory = rig.memory;
    // groove(20) covers bars 0 to 4, and bar 4 is still uncommitted when the play ends.
    rig.play (rig.groove (20), 0.0);
    ASSERT_EQ (memory.grooveMemory.count, 4);

    // The arguments are memory bars, surprise, tolerance in percent and hold; a hold of 1 turns
    // the hold on.
    memory.setLiveControls (4.0f, 0.0f, 50.0f, 1.0f);
    auto offGrid = rig.groove (8);
    addClick (offGrid, quarter * 3 / 2);
    addClick (offGrid, bar + quarter * 3 / 2);
    // Quarter 20 is bar 5; the two off-grid clicks sit at 1.5 quarters in bars 5 and 6.
    const auto held = rig.play (offGrid, 20.0);

    EXPECT_EQ (memory.grooveMemory.count, 4);
    EXPECT_EQ (memory.grooveMemory.newest (0).number, 3) << "bars 4 and 5 were not committed";
    // Per bar, in the HIGH lane: quarters 0, 1, 1.5, 2 and 3.
    const auto highHits = held.markersIn (high);
    // Five HIGH hits per bar over bars 5 and 6: indices 2 and 7 are the off-grid clicks, and index
    // 5 is bar 6's first quarter.
    ASSERT_EQ (highHits.size(), 10u);
    EXPECT_EQ (highHits[2].score, 1.0f) << "off the grid in bar 5";
    EXPECT_EQ (highHits[7].score, 1.0f) << "off the grid in bar 6: bar 5 was not learned";
    EXPECT_NEAR (highHits[5].score, 0.0f, 1e-6) << "the held groove still scores";

    // Hold off again; the next play starts at bar 7, quarter 28.
    memory.setLiveControls (4.0f, 0.0f, 50.0f, 0.0f);
    rig.play (rig.groove (4), 28.0);
    EXPECT_EQ (memory.grooveMemory.count, 5);
    EXPECT_EQ (memory.grooveMemory.newest (0).number, 6) << "the line of bar 7 commits bar 6 once the hold is off";
}

TEST (AccentMemoryProcess, StoppingAndResettingKeepTheRememberedGroove)
{
    AccentRig rig;
    auto& memory = rig.memory;
    rig.play (rig.groove (18), 0.0); // bars 0-3 committed, bar 4 half played
    ASSERT_EQ (memory.grooveMemory.count, 4);

    // 2560 samples of silence played with the third argument false, which the test expects to
    // unlock the clock.
    rig.play (std::vector<float> (10 * 256), 0.0, false);
    EXPECT_FALSE (memory.clock.locked);
    EXPECT_EQ (memory.grooveMemory.count, 4) << "the unfinished bar 4 is dropped, the others stay";

    // Quarter 24 is bar 6. With four bars already kept, its hits are scored as soon as playing
    // resumes.
    const auto restarted = rig.play (rig.groove (4), 24.0);
    ASSERT_EQ (restarted.markers.size(), 8u);
    for (const auto& m : restarted.markers)
        EXPECT_NEAR (m.score, 0.0f, 1e-6) << "bar 6 is scored at once";

    // reset keeps the groove memory, but as the onset of 0 below shows, it restarts the sample
    // count that marker onsets use.
    memory.reset();
    EXPECT_EQ (memory.grooveMemory.count, 4);
    const auto afterReset = rig.play (rig.groove (4), 28.0);
    ASSERT_EQ (afterReset.markers.size(), 8u);
    EXPECT_EQ (afterReset.markers.front().onsetSample, 0) << "the running count restarts";
    for (const auto& m : afterReset.markers)
        EXPECT_NEAR (m.score, 0.0f, 1e-6);
}

TEST (AccentMemoryProcess, MemoryBarsSetHowManyBarsAreNeeded)
{
    struct Row
    {
        const char* name;
        float memoryBars;
        std::int64_t firstScoredBar; // min(memoryBars, 4)
    };
    const Row rows[] = { { "1 bar", 1.0f, 1 }, { "2 bars", 2.0f, 2 }, { "4 bars", 4.0f, 4 }, { "8 bars need 4", 8.0f, 4 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        AccentRig rig;
        rig.memory.setLiveControls (row.memoryBars, 0.0f, 50.0f, 0.0f);
        // groove(40) is bars 0 to 9. Every marker of a bar before firstScoredBar is unscored, and
        // every later one matches.
        const auto played = rig.play (rig.groove (40), 0.0);
        for (const auto& m : played.markers)
        {
            SCOPED_TRACE ("bar " + std::to_string (m.barNumber));
            EXPECT_NEAR (m.score, m.barNumber < row.firstScoredBar ? -1.0f : 0.0f, 1e-6);
        }
        // The memory keeps eight bars whatever the setting, so bar 0 is the one dropped and bar 1
        // is the oldest.
        EXPECT_EQ (rig.memory.grooveMemory.count, 8) << "nine bars committed, eight kept";
        EXPECT_EQ (rig.memory.grooveMemory.newest (7).number, 1);
    }
}

TEST (AccentMemoryProcess, NonFiniteSamplesAndMissingChannelsAreSilence)
{
    // Two quarters with one click at quarter 1; the clean mono play gives the reference markers.
    std::vector<float> click (2 * quarter);
    addClick (click, quarter);
    AccentRig reference;
    const auto expected = reference.play (click, 0.0).markers;
    ASSERT_EQ (expected.size(), 2u);

    const float nanf = std::numeric_limits<float>::quiet_NaN();
    const float inff = std::numeric_limits<float>::infinity();
    auto poisoned = click;
    // Every third sample that is 0 becomes NaN or -inf. Non-finite samples must count as silence
    // and leave the click's markers unchanged.
    for (size_t i = 0; i < poisoned.size(); i += 3)
        if (poisoned[i] == 0.0f)
            poisoned[i] = i % 2 == 0 ? nanf : -inff;
    // Paired with a NaN channel, a click at twice the amplitude must give exactly the reference
    // levels and prominences.
    std::vector<float> doubled (click.size());
    for (size_t i = 0; i < click.size(); ++i)
        doubled[i] = 2.0f * click[i];
    const std::vector<float> allNan (click.size(), nanf);

    struct Row
    {
        const char* name;
        std::vector<const float*> channels;
        bool hearsTheClick;
    };
    // By these rows, a null second channel is ignored, while a null first channel or no channels
    // at all yield no hits.
    const Row rows[] = {
        { "mono with non-finite silence", { poisoned.data() }, true },
        { "stereo: twice the click and a channel of NaN", { doubled.data(), allNan.data() }, true },
        { "stereo whose second channel is null", { click.data(), nullptr }, true },
        { "stereo whose first channel is null", { nullptr, click.data() }, false },
        { "no channels", {}, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        AccentRig rig;
        const auto channelCount = static_cast<int> (row.channels.size());
        const auto markers =
            rig.playChannels (channelCount > 0 ? row.channels.data() : nullptr, channelCount, static_cast<std::int64_t> (click.size()), 0.0)
                .markers;
        if (! row.hearsTheClick)
        {
            EXPECT_TRUE (markers.empty());
            continue;
        }
        ASSERT_EQ (markers.size(), expected.size());
        for (size_t i = 0; i < markers.size(); ++i)
        {
            EXPECT_EQ (markers[i].onsetSample, expected[i].onsetSample);
            EXPECT_EQ (markers[i].levelDb, expected[i].levelDb);
            EXPECT_EQ (markers[i].prominence, expected[i].prominence);
        }
    }
}

TEST (AccentMemoryProcess, ACallReportsAtMost128Markers)
{
    // 70 clicks 2500 samples apart in one call: 140 hits, two per click
    // (HI-MID, then HIGH, finishing at the same sample).
    std::vector<float> clicks (70 * 2500);
    for (int k = 0; k < 70; ++k)
        addClick (clicks, k * 2500);

    AccentMemory memory;
    memory.prepare (48000.0, {});
    std::vector<float> envelope (clicks.size());
    const float* channels[] { clicks.data() };
    memory.process (channels, 1, static_cast<int> (clicks.size()), varntest::playingAt (0.0), envelope.data());

    // Markers are capped at 128 per call. Clicks 0 to 63 fill them with two markers each, HI-MID
    // before HIGH.
    ASSERT_EQ (memory.markerCount, 128);
    EXPECT_EQ (memory.markers[0].onsetSample, 0);
    EXPECT_EQ (memory.markers[126].lane, hiMid);
    EXPECT_EQ (memory.markers[127].lane, high);
    EXPECT_EQ (memory.markers[127].onsetSample, 63 * 2500) << "the 128th marker is the second of click 63";

    // 70 × 2500 = 175000 samples, so this call continues exactly where the first ended and sees
    // the click at its own sample 0.
    memory.process (channels, 1, 2500, varntest::playingAt (175000.0 / quarter), envelope.data());
    EXPECT_EQ (memory.markerCount, 2) << "the next call reports again";
}

} // namespace
