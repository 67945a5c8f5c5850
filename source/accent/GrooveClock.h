#pragma once

#include "accent/AccentRecords.h"

#include <cstdint>

namespace varncomp::accent
{

// Places every sample of the detector signal on the host's bar grid.
//
// Once per chunk, beginBlock() compares the host transport with where the
// clock's own sample count puts the chunk's first sample: within half a
// millisecond (or two samples) it keeps running, re-anchoring its tempo when
// only the tempo changed; otherwise it relocks to the host's position. A
// transport that is not playing or lacks a usable tempo, position or metre
// unlocks it. Between chunks advance() moves one sample per call and reports
// bar lines.
//
// Positions and lengths are in quarter notes. Thread: audio thread, inside the
// accent memory; prepare() and reset() outside block processing. Nothing here
// allocates, locks or throws. The members are public because the accent memory
// reads the lock and bar-end flags and the processor copies lastSample.
class GrooveClock
{
public:
    // The clock's report for one sample; the defaults are the report of an
    // unlocked clock.
    struct Sample
    {
        bool valid = false;         // the clock is locked
        bool newBar = false;        // a bar line was crossed at this sample
        bool startedOnLine = false; // the current bar was seen from its line
        std::int64_t barIndex = 0;  // index of the current bar on the host grid
        double positionInBar = 0.0; // from the current bar's start, never negative
        double barLength = 4.0;     // quarters per bar
        double msPerQuarter = 0.0;  // 60000 / tempo
    };

    // Takes the rate (48 kHz when it is not finite and positive) and unlocks.
    void prepare (double sampleRate) noexcept;

    // Unlocks; the next usable transport is a first lock.
    void reset() noexcept;

    // Once at the start of every chunk. True only when the clock was locked
    // and has now relocked or lost lock: whatever was collected for the
    // current bar no longer lines up. A first lock, a continuing clock and a
    // tempo re-anchor give false.
    bool beginBlock (const Transport& transport) noexcept;

    // One sample. While locked it advances the grid and updates lastSample;
    // while unlocked it gives the unlocked report and changes nothing.
    Sample advance() noexcept;

    double sampleRate = 48000.0;
    bool locked = false;
    bool reachedBarEnd = false; // at the last beginBlock the clock was within 1.5 samples of its bar's end
    bool startedOnLine = false; // the lock came at most 1.5 samples after the line, or the line was crossed while locked
    double ppqPerSample = 0.0;
    double bpm = 120.0;
    double barLength = 4.0;
    double anchorPpq = 0.0; // host position at the anchor sample
    double barStartPpq = 0.0;
    std::int64_t samplesSinceAnchor = 0;
    std::int64_t barIndex = 0;
    Sample lastSample; // the last sample reported while locked

private:
    void lockTo (const Transport& transport, double newStep, double newLength) noexcept;
};

} // namespace varncomp::accent
