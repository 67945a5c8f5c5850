#pragma once

#include "accent/AccentRecords.h"
#include "accent/GrooveClock.h"
#include "accent/GrooveMemory.h"
#include "accent/HitDetector.h"

#include <cstdint>

namespace varncomp::accent
{

// Stand-in: keeps the groove clock on the host's bar grid but finds no hits
// and keeps the envelope at 0; it already reports the look-ahead, holds the
// live controls and derives the scoring windows the real memory will use.
//
// Thread: process() on the audio thread; prepare() and reset() outside block
// processing. Nothing here allocates, locks or throws.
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

    static constexpr int maxMarkers = 128;

    // Derives the look-ahead and the units' constants for the rate (48 kHz
    // when it is not finite and positive), forgets the remembered groove,
    // limits the live controls and clears the running state.
    void prepare (double sampleRate, const Config& newConfig) noexcept;

    // Clears the running state; the remembered groove and the live controls stay.
    void reset() noexcept;

    // The live controls from the raw values of accent_memory_bars,
    // accent_surprise, accent_tolerance (percent) and accent_hold, with
    // workingWindows following the tolerance. Non-finite values take the
    // defaults.
    void setLiveControls (float memoryBarsValue, float surpriseValue, float tolerancePercent, float holdValue) noexcept;

    // One chunk of the equalised detector signal; writes numSamples envelope values.
    void process (const float* const* channels, int numChannels, int numSamples, const Transport& transport,
                  float* accentOut) noexcept;

    Config config;

    // Live controls, written by the processor every block.
    std::int32_t memoryBars = 4; // 1..8
    float surprise = 0.0f;       // -1..1; read only by the processor
    float tolerance = 0.5f;      // 0..1
    bool hold = false;
    SurpriseWindows workingWindows; // config.windows scaled by 2^(2 (tolerance - 0.5))

    GrooveClock clock;
    HitDetector detector;
    GrooveMemory grooveMemory;
    std::int32_t delaySamples = 0; // look-ahead of the accent path
    Marker markers[maxMarkers] {};
    std::int32_t markerCount = 0;

private:
    void limitLiveControls() noexcept;
};

} // namespace varncomp::accent
