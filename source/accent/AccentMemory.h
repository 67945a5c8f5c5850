#pragma once

#include "accent/AccentRecords.h"
#include "accent/GrooveClock.h"
#include "accent/GrooveMemory.h"
#include "accent/HitDetector.h"
#include "accent/SurpriseScorer.h"

#include <cstdint>

namespace varncomp::accent
{

// Learns the groove of the detector signal and marks the hits that break it.
//
// Per sample it finds hits in four lanes, places them on the host's bar grid,
// scores every finished hit against the remembered bars and turns surprising,
// prominent hits into accent events: trapezoids in 0..1 that ramp up over
// rampSamples, hold, and release over the last share of one sixteenth note
// (80 to 200 ms in all). process() writes their maximum per sample. The
// processor delays its audio by delaySamples, so an event, which starts
// delaySamples - rampSamples after its hit's onset, ramps up just before the
// delayed onset; the processor scales the envelope by the accent amount in dB
// (positive lifts, negative lowers).
//
// Whole bars seen from their line are committed to the groove memory when the
// next line passes (a bar whose last hit is still being measured waits,
// parked, for it); hits just before a line count for the next bar. While
// `hold` is on nothing is committed. Every scored hit of a call is reported
// in `markers`, up to 128.
//
// Thread: process() on the audio thread; prepare() and reset() outside block
// processing. Nothing here allocates, locks or throws. The members are public
// because the processor writes the live controls, restores and clears the
// groove memory, and reads the markers, the clock and the delay.
class AccentMemory
{
public:
    // The processor passes exactly these defaults.
    struct Config
    {
        HitDetector::Config detector;
        double envelopeRampMs = 1.5;       // attack ramp of an accent event
        double releaseShare = 0.4;         // share of an event's length used for its release
        double minEnvelopeMs = 80.0;       // shortest accent event
        double maxEnvelopeMs = 200.0;      // longest accent event
        SurpriseWindows windows;           // before the tolerance scaling
        std::int32_t delaySamples = -1;    // below 0: envelope ramp plus detector window
        double prominenceFullScale = 0.25; // hit prominence that earns full treatment
        double earlyWindowMs = 50.0;       // before a bar line, counts for the next bar; at least windowMs + 5
    };

    // One scored hit reported for display.
    struct Marker
    {
        std::int64_t onsetSample = 0; // running sample count at the hit's onset
        std::int64_t barNumber = 0;   // the bar the hit was placed in (the next one for an early hit)
        float position = 0.0f;        // quarters from that bar's start, negative for an early hit
        float barLength = 4.0f;       // that bar's length in quarters
        float score = 0.0f;           // surprise 0..1, or -1 when too few bars were remembered
        float amount = 0.0f;          // treatment 0..1, 0 when not treated
        std::int32_t lane = 0;        // 0..3
        float levelDb = -120.0f;
        float prominence = 1.0f; // 0..1
    };

    // One scheduled accent, on the running sample count.
    struct AccentEvent
    {
        std::int64_t startSample = 0; // the ramp starts here
        float amount = 0.0f;          // peak value 0..1
        std::int64_t holdSamples = 0; // at full amount after the ramp
        std::int64_t releaseSamples = 1;
    };

    // The onset context of a lane's open hit window.
    struct PendingHit
    {
        bool measuring = false; // the window opened while the clock was locked
        SurpriseScorer::Query query;
    };

    // Hits that arrived just before the open bar's end line.
    struct EarlyHits
    {
        static constexpr int capacity = 32;

        std::int64_t barNumber = 0; // the bar they count for; meaningful while count > 0
        std::int32_t count = 0;
        GrooveMemory::BarHit hits[capacity] {};
    };

    static constexpr int maxEvents = 32;
    static constexpr int maxMarkers = 128;

    // Derives the look-ahead and the units' constants for the rate (48 kHz
    // when it is not finite and positive), forgets the remembered groove,
    // limits the live controls and clears the running state.
    void prepare (double sampleRate, const Config& newConfig) noexcept;

    // Clears the running state: clock, detector, events, open and parked
    // bars, early hits, markers and the sample count. The remembered groove
    // and the live controls stay.
    void reset() noexcept;

    // The live controls from the raw values of accent_memory_bars,
    // accent_surprise, accent_tolerance (percent) and accent_hold, with
    // workingWindows following the tolerance. Non-finite values take the
    // defaults.
    void setLiveControls (float memoryBarsValue, float surpriseValue, float tolerancePercent, float holdValue) noexcept;

    // One chunk of the equalised detector signal (one or two channels; two
    // are mixed to mono, a null channel is silence). Writes numSamples
    // envelope values into accentOut and reports the chunk's scored hits in
    // markers.
    void process (const float* const* channels, int numChannels, int numSamples, const Transport& transport, float* accentOut) noexcept;

    // A bar line was crossed while a bar was open: settles the parked bar,
    // commits or parks the open one and opens the bar of `sample`.
    void closeBar (const GrooveClock::Sample& sample) noexcept;

    // Scores, stores, treats and reports one finished hit; the query is
    // completed from the hit.
    void handleHit (SurpriseScorer::Query query, const HitDetector::Hit& hit) noexcept;

    Config config;

    // Live controls, written by the processor every block.
    std::int32_t memoryBars = 4;    // 1..8
    float surprise = 0.0f;          // -1..1; read only by the processor
    float tolerance = 0.5f;         // 0..1
    bool hold = false;              // freezes the groove memory
    SurpriseWindows workingWindows; // config.windows scaled by 2^(2 (tolerance - 0.5))

    GrooveClock clock;
    HitDetector detector;
    AccentEvent events[maxEvents] {};
    std::int32_t eventCount = 0; // the first eventCount are live, in no particular order
    double envelopeRampMs = 1.5;
    double releaseShare = 0.4;
    double minEnvelopeMs = 80.0;
    double maxEnvelopeMs = 200.0;
    double sampleRate = 48000.0;
    std::int64_t rampSamples = 72;
    GrooveMemory grooveMemory;
    std::int64_t delaySamples = 0;  // look-ahead of the accent path; 64 bits, as it grows with the rate
    std::int64_t sampleCounter = 0; // running count since the last reset
    double earlyWindowMs = 50.0;

    // Bar bookkeeping.
    GrooveMemory::Bar openBar;   // the bar being collected
    GrooveMemory::Bar parkedBar; // a finished bar waiting for a hit still being measured
    bool barOpen = false;
    bool openSeenFromLine = false;
    bool barParked = false;
    bool parkedSeenFromLine = false;
    EarlyHits earlyHits;

    PendingHit pending[HitDetector::laneCount] {};
    Marker markers[maxMarkers] {};
    std::int32_t markerCount = 0;

private:
    void limitLiveControls() noexcept;
    void monoInputs (const float* const* channels, int numChannels, int start, int count, float* mono) const noexcept;
    void processRun (const float* const* channels, int numChannels, int runStart, int runLength, float* accentOut) noexcept;
    void followBars (const GrooveClock::Sample& sample) noexcept;
    void startHitWindow (int lane, const GrooveClock::Sample& sample) noexcept;
    void dropOpenWindows() noexcept;
    void report (const SurpriseScorer::Query& query, const HitDetector::Hit& hit, float score, float amount) noexcept;

    // Bar bookkeeping.
    void openFirstBar (const GrooveClock::Sample& sample) noexcept;
    void storeHit (std::int64_t barNumber, const GrooveMemory::BarHit& hit) noexcept;
    void settleParkedBar() noexcept;
    void dropBarsOnRelock() noexcept;
    bool isStillMeasuring (std::int64_t barNumber) const noexcept;
    void commitIfCommittable (const GrooveMemory::Bar& bar, bool seenFromLine) noexcept;

    // Accent events.
    void scheduleEvent (std::int64_t onsetSample, double msPerQuarter, float amount) noexcept;
    float envelopeAt (std::int64_t n) noexcept;
};

} // namespace varncomp::accent
