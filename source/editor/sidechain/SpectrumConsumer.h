#pragma once

#include "editor/sidechain/SpectrumAnalysis.h"
#include "processor/DetectorSpectrum.h"

#include <cstdint>

namespace varncomp
{

// The consumer side of the detector ring, one pass at a time: follows a new
// configuration (rate) and ring overflows, drains a bounded number of frames
// into the analysis and publishes each new spectrum. The caller holds the
// consumer claim and supplies the clock, so tests can script time.
//
// No heap memory; about 100 kB, meant for the worker thread's stack.
class SpectrumConsumer
{
public:
    using TimePoint = SpectrumAnalysis::TimePoint;

    // Bounds one pass, so the stop flag and the configuration are looked at
    // again regularly even while the ring stays full.
    static constexpr std::uint64_t maxFramesPerPass = 4096;

    // Starts from the floor at the spectrum's current rate and publishes it.
    SpectrumConsumer (DetectorSpectrum& spectrum, TimePoint now) noexcept;

    // One pass; `now` is asked for the time at its start and after the
    // frames are consumed. True when frames were waiting, so the next pass
    // should follow at once; false when idle.
    template <typename Now>
    bool runPass (Now&& now) noexcept
    {
        followConfiguration (now());
        followDrops();
        const bool hadFrames = consumeWaiting();
        return finishPass (hadFrames, now());
    }

    const SpectrumAnalysis& analysis() const noexcept { return state; }

private:
    void followConfiguration (TimePoint now) noexcept;
    void followDrops() noexcept;
    bool consumeWaiting() noexcept;
    bool finishPass (bool hadFrames, TimePoint now) noexcept;
    void publish() noexcept { spectrum.publishSpectrum (state.smoothedDb()); }

    DetectorSpectrum& spectrum;
    SpectrumAnalysis state;
    std::uint64_t seenGeneration = 0;
    std::uint64_t seenDropped = 0;
};

} // namespace varncomp
