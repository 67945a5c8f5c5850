#pragma once

#include "processor/DetectorSpectrum.h"

#include <atomic>
#include <thread>

namespace varncomp
{

// The editor's detector spectrum thread. While running it holds the
// detector spectrum's consumer claim, keeps the audio thread feeding the
// ring, and publishes the smoothed spectrum that every open editor copies.
//
// start, stop and the destructor belong to the message thread; run is the
// thread body. At most one worker per processor runs at a time: the claim
// refuses the others.
class SpectrumWorker
{
public:
    explicit SpectrumWorker (DetectorSpectrum& spectrumToAnalyse) noexcept : spectrum (&spectrumToAnalyse) {}
    ~SpectrumWorker() { stop(); }

    SpectrumWorker (const SpectrumWorker&) = delete;
    SpectrumWorker& operator= (const SpectrumWorker&) = delete;

    // Starts analysing at the rate (48 kHz below 1 kHz or when not finite);
    // while running, only hands the new rate over. False, with nothing
    // changed, while another worker holds the claim or when no thread could
    // be started.
    bool start (double sampleRate);

    // Stops the feed, ends the thread and waits for it, then gives the claim
    // back. Does nothing when not running.
    void stop() noexcept;

    bool isRunning() const noexcept { return running; }

    // The thread body: analyses until stop is requested. Allocates nothing
    // and never throws.
    void run() noexcept;

private:
    DetectorSpectrum* spectrum;
    std::thread thread;
    std::atomic<bool> stopRequested { false };
    bool running = false;
};

} // namespace varncomp
