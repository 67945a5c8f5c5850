#pragma once

#include "processor/DetectorSpectrum.h"

#include <atomic>
#include <thread>

namespace varncomp
{

// The editor's detector-spectrum thread. It holds the spectrum's consumer
// claim while it runs; until the analysis lands the thread only idles.
//
// Threads: start, stop and isRunning on the message thread.
class SpectrumWorker
{
public:
    explicit SpectrumWorker (DetectorSpectrum& spectrumToRead) noexcept;
    ~SpectrumWorker();

    SpectrumWorker (const SpectrumWorker&) = delete;
    SpectrumWorker& operator= (const SpectrumWorker&) = delete;

    // False when another editor holds the spectrum's claim or the thread
    // could not start; the caller tries again later.
    bool start (double sampleRate);

    // Returns once the thread has ended and the claim is given back.
    void stop();

    bool isRunning() const noexcept { return running; }

private:
    void run();

    DetectorSpectrum* spectrum;
    std::thread thread;
    std::atomic<bool> stopRequested { false };
    bool running = false;
};

} // namespace varncomp
