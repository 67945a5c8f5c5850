/*
 * Checks GrooveClock, which locks onto the host's transport once per block through beginBlock and
 * then counts samples through advance. Each advance reports the bar index, the position in the
 * bar, the bar length, ms per quarter, whether a bar line was just crossed, whether the lock began
 * on a line, and whether the clock is locked. A clock must be prepared with a sample rate before
 * its first beginBlock. The tests cover where the first lock lands on the grid and how the clock
 * follows tempo, metre, position jumps, stops, resets and unusable input. The helpers below drive
 * the clock in 256-sample chunks with a synthetic host.
 */
#include "accent/GrooveClock.h"
#include "accent/HitDetector.h"
#include "support/HostTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
using varncomp::accent::GrooveClock;
using varncomp::accent::HitDetector;
using varncomp::accent::Transport;
using varntest::playingAt;

// Sample rate for the synthetic host and the default rate for prepared clocks; with 120 bpm it
// gives 24000 samples per quarter.
constexpr double rate = 48000.0;
// Block size used by play: one beginBlock every 256 samples, each followed by one advance per
// sample.
constexpr std::int64_t chunk = 256;
// At 120 bpm and 48 kHz a quarter lasts 24000 samples.
constexpr double quarterPerSample = 1.0 / 24000.0;
// Non-finite values fed into transport fields, bar starts and sample rates to check that they are
// refused or ignored.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Takes the transport by value and returns a copy that reports a host bar start at barStartPpq.
Transport withBarStart (Transport t, double barStartPpq)
{
    t.hasBarStart = true;
    t.barStartPpq = barStartPpq;
    return t;
}

// prepare has to run before beginBlock; the clock is returned so each test row starts from a fresh
// prepared state.
GrooveClock preparedClock (double sampleRate = rate)
{
    GrooveClock clock;
    clock.prepare (sampleRate);
    return clock;
}

// Calls advance `samples` times and returns only the last report; with 0 samples it returns a
// default-constructed Sample.
GrooveClock::Sample advanceBy (GrooveClock& clock, std::int64_t samples)
{
    GrooveClock::Sample last;
    for (std::int64_t i = 0; i < samples; ++i)
        last = clock.advance();
    return last;
}

// Drives the clock the way the accent memory will: one beginBlock per chunk
// of 256 samples with the host's view of that chunk, then one advance per
// sample. Returns every sample's report; `relocks` counts true beginBlocks.
struct Played
{
    // Indexed by sample number from 0, because play starts counting at sample 0.
    std::vector<GrooveClock::Sample> samples;
    // Counts the beginBlock calls that returned true, meaning an existing lock was dropped or
    // replaced.
    int relocks = 0;
};

// The last chunk may be partial. For example, 73000 samples give 285 full chunks and a final chunk
// of 40 samples, so the returned vector holds exactly numSamples reports.
Played play (GrooveClock& clock, std::int64_t numSamples, const std::function<Transport (std::int64_t chunkStart)>& host)
{
    Played played;
    for (std::int64_t start = 0; start < numSamples; start += chunk)
    {
        if (clock.beginBlock (host (start)))
            ++played.relocks;
        for (std::int64_t i = start; i < std::min (start + chunk, numSamples); ++i)
            played.samples.push_back (clock.advance());
    }
    return played;
}

// The block pipeline's advance of a block's position to each chunk start.
std::function<Transport (std::int64_t)> steadyHost (double startPpq, double bpm = 120.0, std::int32_t numerator = 4,
                                                    std::int32_t denominator = 4)
{
    // Captures by value so the lambda outlives the call. The host ppq at a chunk start is startPpq
    // + chunkStart × bpm / (rate × 60); at 120 bpm the chunk at 256 reports 256 / 24000 ≈ 0.010667
    // quarter.
    return [=] (std::int64_t chunkStart)
    { return playingAt (startPpq + static_cast<double> (chunkStart) * bpm / (rate * 60.0), bpm, numerator, denominator); };
}

// Lists the sample indices whose report has newBar set, which are the bar lines the clock crossed.
std::vector<std::int64_t> barLinesOf (const Played& played)
{
    std::vector<std::int64_t> lines;
    for (size_t i = 0; i < played.samples.size(); ++i)
        if (played.samples[i].newBar)
            lines.push_back (static_cast<std::int64_t> (i));
    return lines;
}

// ---------------------------------------------------------------- locking and counting

TEST (GrooveClock, PlayingFromBarZeroCountsBarsAndPositions)
{
    // 480000 samples at 120 bpm are 20 quarters, which is five 4/4 bars.
    auto clock = preparedClock();
    const auto played = play (clock, 480000, steadyHost (0.0));

    // The host's position at each chunk start matches the clock's own count, so the clock never
    // relocks.
    EXPECT_EQ (played.relocks, 0);
    // 120 bpm at 48 kHz gives 120 / (48000 × 60) = 1/24000 quarter per sample.
    EXPECT_DOUBLE_EQ (clock.ppqPerSample, quarterPerSample);
    // Sample 0 is missing from the list because the first sample after a lock never reports
    // newBar, even on a line.
    EXPECT_EQ (barLinesOf (played), (std::vector<std::int64_t> { 96000, 192000, 288000, 384000 }));

    struct Row
    {
        std::int64_t sample;
        std::int64_t bar;
        double position;
    };
    // 95999 is the last sample of bar 0, one sample's worth of quarter short of 4; sample 479999
    // is the last sample of bar 4.
    const Row rows[] = {
        { 0, 0, 0.0 },     { 48000, 0, 2.0 },  { 95999, 0, 4.0 - quarterPerSample },
        { 96000, 1, 0.0 }, { 120000, 1, 1.0 }, { 479999, 4, 4.0 - quarterPerSample },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE ("sample " + std::to_string (row.sample));
        const auto& s = played.samples[static_cast<size_t> (row.sample)];
        EXPECT_TRUE (s.valid);
        // Every sample keeps startedOnLine because the lock began exactly at ppq 0, which is a bar
        // line.
        EXPECT_TRUE (s.startedOnLine);
        EXPECT_EQ (s.barIndex, row.bar);
        // Sums of 1/24000 steps: far below a sample's 4.2e-5 quarter.
        EXPECT_NEAR (s.positionInBar, row.position, 1e-9);
        EXPECT_EQ (s.barLength, 4.0);
        // 60000 ms / 120 bpm = 500 ms per quarter.
        EXPECT_EQ (s.msPerQuarter, 500.0);
    }
    // lastSample holds the report of the most recent advance, here sample 479999 in bar 4.
    EXPECT_EQ (clock.lastSample.barIndex, 4);
}

TEST (GrooveClock, DetectedHitsLandOnTheirBarAndPosition)
{
    // Unit clicks: their HIGH-lane onset is the click sample itself.
    struct Row
    {
        std::int64_t clickAt;
        std::int64_t bar;
        double position;
    };
    const Row rows[] = {
        { 120000, 1, 1.0 }, // 5 quarters
        { 187200, 1, 3.8 }, // 7.8 quarters
        { 192000, 2, 0.0 }, // on the line of bar 2
    };

    auto clock = preparedClock();
    HitDetector detector;
    // The detector uses the same rate as the clock, so sample indices passed to process line up
    // with the clock's samples.
    detector.prepare (rate, {});
    const auto host = steadyHost (0.0);

    std::vector<std::pair<std::int64_t, GrooveClock::Sample>> onsets;
    for (std::int64_t start = 0; start < 200000; start += chunk)
    {
        // The return value is ignored; the steady host never asks for a relock.
        clock.beginBlock (host (start));
        for (std::int64_t n = start; n < start + chunk; ++n)
        {
            // advance runs before the detector sees sample n, so `s` is the clock's report for the
            // very sample the click lands on.
            const auto s = clock.advance();
            bool click = false;
            // A click is a one-sample impulse of 1.0 on the listed samples and silence everywhere
            // else.
            for (const auto& row : rows)
                click = click || row.clickAt == n;
            // Only onsets with bit 3 of the returned mask set are collected and paired with that
            // sample's report.
            if ((detector.process (click ? 1.0f : 0.0f, n).onsets >> 3) & 1u)
                onsets.emplace_back (n, s);
        }
    }

    // Each click must produce exactly one collected onset, in click order.
    ASSERT_EQ (onsets.size(), std::size (rows));
    for (size_t i = 0; i < onsets.size(); ++i)
    {
        SCOPED_TRACE ("click at " + std::to_string (rows[i].clickAt));
        EXPECT_EQ (onsets[i].first, rows[i].clickAt);
        EXPECT_EQ (onsets[i].second.barIndex, rows[i].bar);
        EXPECT_NEAR (onsets[i].second.positionInBar, rows[i].position, 1e-9);
    }
}

// Each row locks a fresh clock once and checks only the first advance, so the results show where
// beginBlock places the position. The 1.4 and 1.6 sample rows bound the distance after a line
// within which a lock still counts as starting on that line.
TEST (GrooveClock, FirstLockPlacesThePositionOnTheGrid)
{
    struct Row
    {
        const char* name;
        Transport transport;
        std::int64_t bar;
        double position;
        bool startedOnLine;
    };
    // Pre-roll at -1: floor(-1 / 4) = -1 gives bar -1, and -1 - (-4) = 3 gives position 3. A host
    // bar start is used only when it is finite, not ahead of the position and less than a bar
    // behind it; otherwise the 4-quarter grid from 0 places 5.0 in bar 1 at 1.0.
    const Row rows[] = {
        { "start of bar 0", playingAt (0.0), 0, 0.0, true },
        { "on the line of bar 1", playingAt (4.0), 1, 0.0, true },
        { "inside bar 1, no bar start from the host", playingAt (5.0), 1, 1.0, false },
        { "1.4 samples after the line", playingAt (4.0 + 1.4 * quarterPerSample), 1, 1.4 * quarterPerSample, true },
        { "1.6 samples after the line", playingAt (4.0 + 1.6 * quarterPerSample), 1, 1.6 * quarterPerSample, false },
        { "a rounding error short of the line", playingAt (4.0 - 1e-12), 1, 0.0, true },
        { "pre-roll before bar 0", playingAt (-1.0), -1, 3.0, false },
        // llround(3 / 4) = 1.
        { "host bar start 3 at position 5", withBarStart (playingAt (5.0), 3.0), 1, 2.0, false },
        { "host bar start a whole bar back is ignored", withBarStart (playingAt (5.0), 1.0), 1, 1.0, false },
        { "host bar start ahead of the position is ignored", withBarStart (playingAt (5.0), 6.0), 1, 1.0, false },
        { "host bar start that is not finite is ignored", withBarStart (playingAt (5.0), nan), 1, 1.0, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto clock = preparedClock();
        // beginBlock returns true only when a lock is lost or replaced, so locking a fresh clock
        // returns false.
        EXPECT_FALSE (clock.beginBlock (row.transport)) << "a first lock is no relock";
        ASSERT_TRUE (clock.locked);
        const auto s = clock.advance();
        EXPECT_EQ (s.barIndex, row.bar);
        EXPECT_NEAR (s.positionInBar, row.position, 1e-12);
        EXPECT_EQ (s.startedOnLine, row.startedOnLine);
        // The first sample after a lock never reports newBar, even when it sits exactly on a line.
        EXPECT_FALSE (s.newBar);
    }
}

TEST (GrooveClock, TimeSignaturesSetTheBarLength)
{
    struct Row
    {
        std::int32_t numerator;
        std::int32_t denominator;
        double barLength;
        std::int64_t firstLine; // bar length x 24000 samples
    };
    // The same bar length can come from different metres: 3/4 and 6/8 both give 3 quarters and a
    // first line at 72000.
    const Row rows[] = {
        { 3, 4, 3.0, 72000 },   { 6, 8, 3.0, 72000 }, { 7, 8, 3.5, 84000 },
        { 7, 16, 1.75, 42000 }, { 2, 2, 4.0, 96000 }, { 5, 4, 5.0, 120000 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::to_string (row.numerator) + "/" + std::to_string (row.denominator));
        auto clock = preparedClock();
        // 1000 samples past the first line stay inside bar 1, because even the shortest bar here,
        // at 42000 samples, is longer than that.
        const auto played = play (clock, row.firstLine + 1000, steadyHost (0.0, 120.0, row.numerator, row.denominator));
        EXPECT_EQ (played.relocks, 0);
        const auto lines = barLinesOf (played);
        ASSERT_FALSE (lines.empty());
        EXPECT_EQ (lines.front(), row.firstLine);
        EXPECT_EQ (played.samples.back().barLength, row.barLength);
        // The final sample is still in bar 1 because only one line has been crossed.
        EXPECT_EQ (played.samples.back().barIndex, 1);
    }
}

// ---------------------------------------------------------------- following the host

TEST (GrooveClock, TempoChangeReanchorsWithoutMovingTheGrid)
{
    // 120 bpm up to sample 48128 (188 chunks, 2.0053333 quarters), then 60 bpm:
    // 1.9946667 quarters to the line at 48000 samples per quarter = 95744
    // samples, so the line falls on sample 48128 + 95744 = 143872.
    constexpr std::int64_t change = 48128;
    // The host's ppq at the chunk where the tempo drops to 60 bpm: 48128 / 24000 ≈ 2.0053333
    // quarters.
    constexpr double ppqAtChange = 48128.0 / 24000.0;
    auto clock = preparedClock();
    const auto played = play (clock, 150000,
                              [&] (std::int64_t start)
                              {
                                  if (start < change)
                                      return playingAt (static_cast<double> (start) * quarterPerSample);
                                  return playingAt (ppqAtChange + static_cast<double> (start - change) / 48000.0, 60.0);
                              });

    // At the change the host's position agrees with the clock's count, so the new tempo only
    // re-anchors and the existing grid is kept.
    EXPECT_EQ (played.relocks, 0);
    EXPECT_EQ (barLinesOf (played), std::vector<std::int64_t> { 143872 });
    // The anchor stays at the change point: later chunks at a steady 60 bpm agree with the count
    // and do not re-anchor.
    EXPECT_NEAR (clock.anchorPpq, ppqAtChange, 1e-12);
    EXPECT_DOUBLE_EQ (clock.ppqPerSample, 1.0 / 48000.0);
    EXPECT_EQ (clock.bpm, 60.0);
    EXPECT_EQ (played.samples[change].msPerQuarter, 1000.0);
    // Bar 0 starts at ppq 0, so the position in the bar at the change sample equals the host's ppq
    // there.
    EXPECT_NEAR (played.samples[change].positionInBar, ppqAtChange, 1e-9);
}

// The tempo rises linearly from 120 bpm at sample 0 toward 180 bpm by sample 400000, changing on
// every chunk.
TEST (GrooveClock, TempoRampFollowsTheHostsPositionEveryChunk)
{
    // The host integrates its tempo per chunk; the clock re-anchors on every
    // chunk and must agree with the host at each chunk start.
    auto clock = preparedClock();
    double ppq = 0.0;
    std::int64_t reanchors = 0;
    for (std::int64_t start = 0; start < 400000; start += chunk)
    {
        const double bpm = 120.0 + 60.0 * static_cast<double> (start) / 400000.0;
        // Each chunk's host position matches the clock's prediction, so the new tempo never causes
        // a relock.
        EXPECT_FALSE (clock.beginBlock (playingAt (ppq, bpm)));
        // samplesSinceAnchor is 0 right after beginBlock only when the clock re-anchored in that
        // call, which includes the first lock.
        reanchors += clock.samplesSinceAnchor == 0 ? 1 : 0;

        const auto s = clock.advance();
        ASSERT_TRUE (s.valid);
        EXPECT_EQ (s.barIndex, static_cast<std::int64_t> (std::floor (ppq / 4.0)));
        EXPECT_NEAR (s.positionInBar, ppq - 4.0 * std::floor (ppq / 4.0), 1e-9);
        // Finishes the chunk after the one sample checked at its start.
        advanceBy (clock, chunk - 1);
        // Advances the host by the chunk's own tempo, exactly as the clock counts within the
        // chunk, so the only mismatch at the next chunk is the tempo itself.
        ppq += static_cast<double> (chunk) * bpm / (rate * 60.0);
    }
    // Every chunk re-anchors: ceil(400000 / 256) = 1563 chunks.
    EXPECT_EQ (reanchors, (400000 + chunk - 1) / chunk);
}

TEST (GrooveClock, PositionErrorsBeyondHalfAMillisecondOrTwoSamplesRelock)
{
    enum class Outcome
    {
        keepsCounting,
        reanchors,
        relocks
    };
    struct Row
    {
        const char* name;
        double sampleRate;
        double bpm;   // the host's tempo at the checked chunk (120 before it)
        double error; // quarters between the host's chunk start and the clock's
        Outcome outcome;
    };
    // At 48 kHz and 120 bpm the tolerance is max(0.0005 s x 2 quarters/s, 2 x 1/24000) = 0.001
    // quarter. At 1 kHz a sample is 0.002 quarter, so two samples (0.004) win; with the
    // tempo doubling there, two samples of the new tempo (0.008) win.
    const Row rows[] = {
        { "one sample late", 48000.0, 120.0, quarterPerSample, Outcome::keepsCounting },
        { "0.0009 quarter early", 48000.0, 120.0, -0.0009, Outcome::keepsCounting },
        { "0.002 quarter late", 48000.0, 120.0, 0.002, Outcome::relocks },
        { "0.002 quarter early", 48000.0, 120.0, -0.002, Outcome::relocks },
        { "1 kHz, 1.5 samples late", 1000.0, 120.0, 0.003, Outcome::keepsCounting },
        { "1 kHz, 2.5 samples late", 1000.0, 120.0, 0.005, Outcome::relocks },
        { "1 kHz, tempo doubles 0.007 quarter late", 1000.0, 240.0, 0.007, Outcome::reanchors },
        { "1 kHz, tempo doubles 0.009 quarter late", 1000.0, 240.0, 0.009, Outcome::relocks },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Each row locks at ppq 0 with 120 bpm, counts 2560 samples and then presents a host
        // position off by `error` quarters.
        auto clock = preparedClock (row.sampleRate);
        ASSERT_FALSE (clock.beginBlock (playingAt (0.0)));
        advanceBy (clock, 2560);
        // The clock's expected position after 2560 samples: 0.10667 quarter at 48 kHz, or 5.12
        // quarters at 1 kHz.
        const double predicted = 2560.0 * 120.0 / (row.sampleRate * 60.0);
        const double reported = predicted + row.error;

        // Only a position error beyond the tolerance relocks and returns true; a tempo change
        // within tolerance re-anchors quietly.
        EXPECT_EQ (clock.beginBlock (playingAt (reported, row.bpm)), row.outcome == Outcome::relocks);
        EXPECT_TRUE (clock.locked);
        switch (row.outcome)
        {
            case Outcome::keepsCounting:
                // The host's reading is not taken over.
                EXPECT_EQ (clock.anchorPpq, 0.0);
                EXPECT_EQ (clock.samplesSinceAnchor, 2560);
                break;
            case Outcome::reanchors:
            case Outcome::relocks:
                EXPECT_EQ (clock.anchorPpq, reported);
                EXPECT_EQ (clock.samplesSinceAnchor, 0);
                EXPECT_EQ (clock.bpm, row.bpm);
                break;
        }
    }
}

// Each row locks at ppq 0, plays some samples and then has the host jump back to 0, which always
// counts as a relock.
TEST (GrooveClock, LoopJumpRelocksAndTellsWhetherTheBarWasFinished)
{
    struct Row
    {
        const char* name;
        std::int64_t jumpAfter; // samples played from ppq 0 before the host jumps back to 0
        bool reachedBarEnd;
    };
    // The bar ends after 96000 samples; within 1.5 samples of it counts as reached.
    const Row rows[] = {
        { "jump at the bar line", 96000, true },
        { "one sample short of the line", 95999, true },
        { "two samples short of the line", 95998, false },
        { "jump in the middle of the bar", 48128, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto clock = preparedClock();
        ASSERT_FALSE (clock.beginBlock (playingAt (0.0)));
        // After 95999 advances the clock is one sample short of the line, which is within the
        // 1.5-sample reach, so reachedBarEnd is true.
        advanceBy (clock, row.jumpAfter);

        // The relock itself sets reachedBarEnd, based on how far the count got before the jump.
        EXPECT_TRUE (clock.beginBlock (playingAt (0.0)));
        EXPECT_EQ (clock.reachedBarEnd, row.reachedBarEnd);
        EXPECT_TRUE (clock.locked);
        const auto s = clock.advance();
        EXPECT_EQ (s.barIndex, 0);
        EXPECT_EQ (s.positionInBar, 0.0);
        EXPECT_TRUE (s.startedOnLine);
    }
}

// Both rows present ppq 4.0, which matches the clock's count after 96000 samples, so the relock
// comes from the bar length changing to 3.
TEST (GrooveClock, MetreChangeRelocksOntoTheNewBarLength)
{
    struct Row
    {
        const char* name;
        Transport transport;
        double barStart;
        std::int64_t bar;
        double position;
        bool startedOnLine;
    };
    // 4/4 played to ppq 4.0, then the host turns to 3/4 there.
    const Row rows[] = {
        // The host's line at 4.0 is used: bar llround(4 / 3) = 1.
        { "with the host's bar start", withBarStart (playingAt (4.0, 120.0, 3, 4), 4.0), 4.0, 1, 0.0, true },
        // Without it the 3/4 grid from position 0 puts a line at 3.0.
        { "without a bar start", playingAt (4.0, 120.0, 3, 4), 3.0, 1, 1.0, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto clock = preparedClock();
        ASSERT_FALSE (clock.beginBlock (playingAt (0.0)));
        advanceBy (clock, 96000);

        EXPECT_TRUE (clock.beginBlock (row.transport));
        EXPECT_EQ (clock.barLength, 3.0);
        // Without a host bar start, floor(4 / 3) = 1 puts the line at 3.0 and the position at 1.0.
        EXPECT_EQ (clock.barStartPpq, row.barStart);
        const auto s = clock.advance();
        EXPECT_EQ (s.barIndex, row.bar);
        EXPECT_NEAR (s.positionInBar, row.position, 1e-12);
        EXPECT_EQ (s.startedOnLine, row.startedOnLine);
    }
}

// A stopped transport drops an existing lock; the clock keeps its last locked report, and playing
// again locks like a fresh clock.
TEST (GrooveClock, StopKeepsTheLastLockedSampleAndRestartIsAFirstLock)
{
    auto clock = preparedClock();
    ASSERT_FALSE (clock.beginBlock (playingAt (0.0)));
    const auto lastPlayed = advanceBy (clock, 1000);

    // The host position matches the clock's count; only `playing` makes this transport unusable.
    auto stopped = playingAt (1000.0 * quarterPerSample);
    stopped.playing = false;
    EXPECT_TRUE (clock.beginBlock (stopped)) << "losing lock drops what was collected";
    EXPECT_FALSE (clock.locked);

    // While unlocked, advance reports an invalid sample with bar 0, a 4-quarter bar and 0 ms per
    // quarter.
    const auto unlocked = clock.advance();
    EXPECT_FALSE (unlocked.valid);
    EXPECT_EQ (unlocked.barIndex, 0);
    EXPECT_EQ (unlocked.barLength, 4.0);
    EXPECT_EQ (unlocked.msPerQuarter, 0.0);
    // lastSample is not overwritten by the unlocked advance. The 1000th advance reported sample
    // 999, so its position is 999/24000.
    EXPECT_EQ (clock.lastSample.positionInBar, lastPlayed.positionInBar);
    EXPECT_NEAR (clock.lastSample.positionInBar, 999.0 * quarterPerSample, 1e-12);
    EXPECT_TRUE (clock.lastSample.valid);

    EXPECT_FALSE (clock.beginBlock (stopped)) << "an unlocked clock has nothing to drop";
    // After the unlock this lock counts as a first lock (returns false), and 8.0 / 4 puts it in
    // bar 2.
    EXPECT_FALSE (clock.beginBlock (playingAt (8.0)));
    EXPECT_TRUE (clock.locked);
    EXPECT_EQ (clock.advance().barIndex, 2);
}

TEST (GrooveClock, ResetUnlocksAndTheNextLockIsAFirstLock)
{
    auto clock = preparedClock();
    ASSERT_FALSE (clock.beginBlock (playingAt (0.0)));
    advanceBy (clock, 5000);

    // reset unlocks the clock and clears the sample count since the anchor, so the next beginBlock
    // has nothing to drop.
    clock.reset();
    EXPECT_FALSE (clock.locked);
    EXPECT_EQ (clock.samplesSinceAnchor, 0);
    EXPECT_FALSE (clock.beginBlock (playingAt (20.0)));
    // 20 quarters / 4 = bar 5.
    EXPECT_EQ (clock.advance().barIndex, 5);
}

// ---------------------------------------------------------------- failure handling

TEST (GrooveClock, TransportsWithoutAUsableTempoPositionOrMetreUnlock)
{
    struct Row
    {
        const char* name;
        std::function<void (Transport&)> change;
        bool usable;
    };
    // Each row changes one field of a transport locked at 5.0 with a bar start at 4.0. From the
    // rows, the accepted ranges are bpm 20 to 999, numerator 1 to 16 and denominators 2, 4, 8 and
    // 16. A missing or non-finite bar start still locks.
    const Row rows[] = {
        { "complete", [] (Transport&) {}, true },
        { "host reports nothing", [] (Transport& t) { t = Transport {}; }, false },
        { "not playing", [] (Transport& t) { t.playing = false; }, false },
        { "no tempo", [] (Transport& t) { t.hasBpm = false; }, false },
        { "no position", [] (Transport& t) { t.hasPpq = false; }, false },
        { "no bar start", [] (Transport& t) { t.hasBarStart = false; }, true },
        { "bar start not finite", [] (Transport& t) { t.barStartPpq = inf; }, true },
        { "tempo not a number", [] (Transport& t) { t.bpm = nan; }, false },
        { "tempo infinite", [] (Transport& t) { t.bpm = inf; }, false },
        { "tempo 19.99", [] (Transport& t) { t.bpm = 19.99; }, false },
        { "tempo exactly 20", [] (Transport& t) { t.bpm = 20.0; }, true },
        { "tempo exactly 999", [] (Transport& t) { t.bpm = 999.0; }, true },
        { "tempo 999.5", [] (Transport& t) { t.bpm = 999.5; }, false },
        { "position not a number", [] (Transport& t) { t.ppqPosition = nan; }, false },
        { "position infinite", [] (Transport& t) { t.ppqPosition = -inf; }, false },
        { "numerator 0", [] (Transport& t) { t.numerator = 0; }, false },
        { "numerator 1", [] (Transport& t) { t.numerator = 1; }, true },
        { "numerator 16", [] (Transport& t) { t.numerator = 16; }, true },
        { "numerator 17", [] (Transport& t) { t.numerator = 17; }, false },
        { "denominator 1", [] (Transport& t) { t.denominator = 1; }, false },
        { "denominator 2", [] (Transport& t) { t.denominator = 2; }, true },
        { "denominator 6", [] (Transport& t) { t.denominator = 6; }, false },
        { "denominator 16", [] (Transport& t) { t.denominator = 16; }, true },
        { "denominator 32", [] (Transport& t) { t.denominator = 32; }, false },
        { "denominator 0", [] (Transport& t) { t.denominator = 0; }, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto transport = withBarStart (playingAt (5.0), 4.0);
        row.change (transport);

        auto fresh = preparedClock();
        // A fresh clock has no lock to drop, so beginBlock returns false whether or not the
        // transport is usable.
        EXPECT_FALSE (fresh.beginBlock (transport));
        EXPECT_EQ (fresh.locked, row.usable);

        auto running = preparedClock();
        ASSERT_FALSE (running.beginBlock (playingAt (0.0)));
        advanceBy (running, 1000);
        // Only unusable transports are checked on a running clock: they must drop the lock, return
        // true and make the next advance invalid.
        if (! row.usable)
        {
            EXPECT_TRUE (running.beginBlock (transport));
            EXPECT_FALSE (running.locked);
            EXPECT_FALSE (running.advance().valid);
        }
    }
}

TEST (GrooveClock, UnusableSampleRatesRunAt48k)
{
    // Zero, negative and non-finite rates are each replaced by 48000 in prepare.
    const double rows[] = { 0.0, -48000.0, inf, -inf, nan };
    for (const double sampleRate : rows)
    {
        SCOPED_TRACE ("rate " + std::to_string (sampleRate));
        auto clock = preparedClock (sampleRate);
        EXPECT_EQ (clock.sampleRate, 48000.0);
        ASSERT_FALSE (clock.beginBlock (playingAt (0.0)));
        EXPECT_DOUBLE_EQ (clock.ppqPerSample, quarterPerSample);
    }

    // A usable rate is taken as it is: 120 bpm at 44.1 kHz is 2 / 44100 quarter per sample.
    auto clock = preparedClock (44100.0);
    ASSERT_FALSE (clock.beginBlock (playingAt (0.0)));
    // 120 / (44100 × 60) = 2/44100 quarter per sample.
    EXPECT_DOUBLE_EQ (clock.ppqPerSample, 2.0 / 44100.0);
}

} // namespace
