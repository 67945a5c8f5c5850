#pragma once

#include "processor/DetectorSpectrum.h"

#include <array>
#include <chrono>
#include <complex>
#include <cstddef>

namespace varncomp
{

// The spectrum thread's analysis, free of threads and clocks so it can be
// driven by hand: detector frames go in one at a time, the times of the
// pass come from the caller, and the smoothed 1025-bin spectrum in dB comes
// out.
//
// Windows of 2048 samples overlap by half (a hop of 1024). Each is Hann
// windowed, transformed per channel, turned into a dB spectrum of the mean
// power of both channels and folded into the smoothed spectrum by a one-pole
// step with a 100 ms time constant per hop. When the data stops, the
// display holds and then falls towards the floor with the same time
// constant, measured from the last data. The hold is 150 ms, or twice the
// host's period when that is longer: a host with large buffers hands over
// its blocks less often than every 150 ms, and the display, and its window,
// must last from one block to the next.
//
// The period is learned from the intervals between arrivals of data, but a
// host also stops calling while its transport is stopped, and a pause is no
// period. So a stream that has learned its period and then went quiet for
// longer than its hold has paused: the interval across the pause is not
// taken, the period before it stays, and the stream starts anew. The first
// interval of a new stream (after a restart or a pause) is taken even when
// the hold ran out inside it, as it does after a restart for any blocks more
// than 150 ms apart. An interval longer than the detector ring lasts is never
// taken: no host could hand over a block that long whole.
//
// About 100 kB with no heap memory: meant to live on the worker thread's
// own stack.
class SpectrumAnalysis
{
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    static constexpr std::size_t windowSize = 2048;
    static constexpr std::size_t hopSize = 1024;
    static constexpr std::size_t bins = DetectorSpectrum::spectrumBins;
    static constexpr float floorDb = DetectorSpectrum::silenceDb;
    using Bins = std::array<float, bins>;

    SpectrumAnalysis() noexcept;

    // Every bin to the floor, an empty window, the coefficient of the rate
    // (taken as 48 kHz below 1 kHz or when not finite), both times at `now`.
    void restart (double sampleRate, TimePoint now) noexcept;

    // Empties the window: the next analysis waits for 2048 new samples.
    void restartWindow() noexcept { fill = 0; }

    // Appends one frame; true when it completed a window, whose analysis has
    // then been folded into smoothedDb().
    bool addFrame (const DetectorFrame& frame) noexcept;

    // Frames were consumed in the pass that ended at `now`: the hold period
    // and the decay both count from here. The first such pass after an idle
    // one is an arrival.
    void noteData (TimePoint now) noexcept;

    // An idle pass at `now`: once the hold has passed without data, one decay
    // step from the previous step (or the last data) to now, which also
    // empties the window. True when the spectrum changed and should be
    // published.
    bool decayWhenIdle (TimePoint now) noexcept;

    const Bins& smoothedDb() const noexcept { return smoothed; }
    float smoothingCoefficient() const noexcept { return coefficient; }

    static float coefficientForRate (double sampleRate) noexcept;

    // The rate the analysis works at: 48 kHz in place of one below 1 kHz or
    // not finite.
    static double usableRate (double sampleRate) noexcept;

private:
    void analyseWindow() noexcept;
    void slideWindow() noexcept;
    void noteArrival (TimePoint now) noexcept;
    bool endsAHostPeriod (TimePoint now) const noexcept;
    Clock::duration holdTime() const noexcept;

    using ComplexWindow = std::array<std::complex<double>, windowSize>;

    std::array<double, windowSize> hann {};
    std::array<float, windowSize> left {};
    std::array<float, windowSize> right {};
    std::size_t fill = 0;
    ComplexWindow leftSpectrum {};
    ComplexWindow rightSpectrum {};
    Bins smoothed {};
    float coefficient = 0.0f;
    TimePoint lastData {};
    TimePoint decayReference {};
    TimePoint lastArrival {};
    Clock::duration arrivalInterval {};
    Clock::duration longestHostPeriod {};
    bool hasArrival = false;
    // The stream has learned its period since the last restart or pause.
    bool periodLearned = false;
    bool idleSinceData = true;
};

} // namespace varncomp
