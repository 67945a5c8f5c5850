/*
 * Runs the editor's spectrum thread under the detector spectrum's consumer claim: start claims,
 * sets the rate, drops stale frames and turns feeding on before launching; stop turns feeding off,
 * joins, then releases the claim. The thread so far only polls its stop flag every 5 ms.
 */
#include "editor/sidechain/SpectrumWorker.h"

#include <chrono>
#include <cmath>
#include <system_error>

namespace varncomp
{

SpectrumWorker::SpectrumWorker (DetectorSpectrum& spectrumToRead) noexcept : spectrum (&spectrumToRead) {}

SpectrumWorker::~SpectrumWorker()
{
    stop();
}

bool SpectrumWorker::start (double sampleRate)
{
    const double rate = std::isfinite (sampleRate) && sampleRate >= 1000.0 ? sampleRate : 48000.0;
    // A repeated start only passes the new rate on.
    if (running)
    {
        spectrum->setSampleRate (rate);
        return true;
    }
    if (! spectrum->tryClaimConsumer())
        return false;

    spectrum->setSampleRate (rate);
    stopRequested.store (false);
    spectrum->discardUnread();
    spectrum->setActive (true);
    // A failed launch undoes activation and claim so a later start can retry.
    try
    {
        thread = std::thread ([this] { run(); });
    }
    catch (const std::system_error&)
    {
        spectrum->setActive (false);
        spectrum->releaseConsumer();
        return false;
    }
    running = true;
    return true;
}

void SpectrumWorker::stop()
{
    if (! running)
        return;
    // The audio thread stops feeding first; the claim goes back only once
    // the thread that consumed under it has ended.
    spectrum->setActive (false);
    stopRequested.store (true);
    if (thread.joinable())
        thread.join();
    spectrum->releaseConsumer();
    running = false;
}

void SpectrumWorker::run()
{
    while (! stopRequested.load())
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
}

} // namespace varncomp
