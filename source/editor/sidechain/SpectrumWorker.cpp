#include "editor/sidechain/SpectrumWorker.h"

#include "editor/sidechain/SpectrumConsumer.h"

#include <chrono>
#include <system_error>

namespace varncomp
{
namespace
{
constexpr auto idleSleep = std::chrono::milliseconds (5);
} // namespace

bool SpectrumWorker::start (double sampleRate)
{
    const double rate = SpectrumAnalysis::usableRate (sampleRate);
    if (running)
    {
        spectrum->setSampleRate (rate);
        return true;
    }

    if (! spectrum->tryClaimConsumer())
        return false;

    spectrum->setSampleRate (rate);
    stopRequested.store (false, std::memory_order_release);
    spectrum->discardUnread();
    spectrum->setActive (true);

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

void SpectrumWorker::stop() noexcept
{
    if (! running)
        return;

    spectrum->setActive (false);
    stopRequested.store (true, std::memory_order_release);
    if (thread.joinable())
        thread.join();
    // Only now: until the join the old thread may still be reading the ring.
    spectrum->releaseConsumer();
    running = false;
}

void SpectrumWorker::run() noexcept
{
    SpectrumConsumer consumer (*spectrum, SpectrumConsumer::TimePoint::clock::now());
    const auto now = [] { return SpectrumConsumer::TimePoint::clock::now(); };
    while (! stopRequested.load (std::memory_order_acquire))
        if (! consumer.runPass (now))
            std::this_thread::sleep_for (idleSleep);
}

} // namespace varncomp
