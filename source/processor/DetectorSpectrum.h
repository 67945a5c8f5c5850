#pragma once

#include "processor/ExchangeRing.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace varncomp
{

// One stereo sample of the equalised detector signal.
struct DetectorFrame
{
    float left = 0.0f;
    float right = 0.0f;
};

// The detector signal on its way to the editor's spectrum thread, and the
// spectrum that thread publishes back.
//
// The audio thread pushes detector samples only while the spectrum thread
// has set the object active; when the ring is full it skips the rest of the
// chunk and counts one drop. The spectrum thread holds the consumer claim
// (taken by compare-exchange), drains the ring and publishes spectrumBins dB
// values, which any editor may copy at any time: a copy may mix bins of two
// successive publications.
//
// Threads: push() on the audio thread; setSampleRate() from preparation and
// from the spectrum thread; the consumer side on the spectrum thread;
// copySpectrum() on the message thread.
class DetectorSpectrum : private ExchangeRing<DetectorFrame, 16384>
{
    using Ring = ExchangeRing<DetectorFrame, 16384>;

public:
    using Frame = DetectorFrame;

    // The most frames the ring holds: a longer chunk cannot reach the
    // spectrum thread whole.
    static constexpr std::uint64_t ringFrames = Ring::size;
    static constexpr std::size_t spectrumBins = 1025;
    static constexpr float silenceDb = -120.0f;

    DetectorSpectrum() noexcept;

    // Audio thread, once per chunk: one or two channel arrays of numSamples
    // each. A mono detector enters as identical left and right; a
    // non-finite sample enters as 0.
    void push (const float* const* channels, int numChannels, int numSamples) noexcept;

    // Rates below 1 kHz or not finite are taken as 48 kHz. Every call starts
    // a new configuration generation, on which the consumer restarts its analysis.
    void setSampleRate (double rate) noexcept;
    double currentSampleRate() const noexcept { return sampleRate.load (std::memory_order_acquire); }
    std::uint64_t currentConfigGeneration() const noexcept { return configGeneration.load (std::memory_order_acquire); }

    // Consumer (spectrum thread).
    bool tryClaimConsumer() noexcept { return Ring::claimByCompareExchange(); }
    using Ring::discardUnread;
    using Ring::droppedCount;
    using Ring::releaseConsumer;
    using Ring::tryPop;
    using Ring::unread;

    // The audio thread feeds the ring only while this is set.
    void setActive (bool shouldFeed) noexcept { active.store (shouldFeed, std::memory_order_release); }

    void publishSpectrum (const std::array<float, spectrumBins>& binsDb) noexcept;
    void copySpectrum (std::array<float, spectrumBins>& binsDb) const noexcept;

private:
    // Atomic so that reading while the spectrum thread publishes is defined;
    // relaxed loads and stores cost what plain ones do.
    std::array<std::atomic<float>, spectrumBins> spectrumDb;
    std::atomic<bool> active { false };
    std::atomic<double> sampleRate { 48000.0 };
    std::atomic<std::uint64_t> configGeneration { 0 };
};

} // namespace varncomp
