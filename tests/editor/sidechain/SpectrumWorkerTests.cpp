/*
 * Tests a SpectrumWorker against the DetectorSpectrum it serves: only one worker may hold the
 * spectrum's consumer claim, start settles the sample rate, and stop ends the audio side's feed
 * and frees the claim. Each test builds the spectrum on the heap and one or two workers on it.
 * Producer plays the audio thread on a thread of its own. publishedBin reads one bin of what the
 * worker has published, and eventually polls a condition until a deadline.
 */
#include "editor/sidechain/SpectrumWorker.h"

#include "editor/sidechain/SpectrumSignals.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>

namespace
{
using varncomp::DetectorSpectrum;
using varncomp::SpectrumWorker;
using Clock = std::chrono::steady_clock;

// Plays the audio thread: pushes chunks of a sine while the ring has room,
// so the worker sees contiguous data.
class Producer
{
public:
    // The thread member is declared after spectrum and stopping, so both are initialised before
    // run() starts on the new thread; declaring it earlier would let run read them uninitialised.
    explicit Producer (DetectorSpectrum& target) : spectrum (target), thread ([this] { run(); }) {}
    ~Producer()
    {
        // The flag is set before join so the loop exits at its next check; without it join would
        // wait forever.
        stopping.store (true);
        thread.join();
    }

private:
    void run()
    {
        // 64 × 48000 / 2048 = 1500 Hz, the centre of bin 64, so the tone's energy lands in that
        // bin.
        varncomp::test::SineFrames sine { varncomp::test::binCentreHz (64.0, 48000.0) };
        std::array<float, 256> chunk {};
        while (! stopping.load())
        {
            // Each push adds 256 samples, so with this single producer no more than 4096 + 256 =
            // 4352 samples wait unread.
            if (spectrum.unread() > 4096)
            {
                std::this_thread::yield();
                continue;
            }
            for (auto& s : chunk)
                s = sine.next().left;
            // One channel pointer, matching the channel count of 1 passed to push.
            const float* channels[] { chunk.data() };
            spectrum.push (channels, 1, static_cast<int> (chunk.size()));
        }
    }

    DetectorSpectrum& spectrum;
    std::atomic<bool> stopping { false };
    std::thread thread;
};

// Copies the whole published spectrum and returns bin k; k must be below spectrumBins.
float publishedBin (const DetectorSpectrum& spectrum, std::size_t k)
{
    std::array<float, DetectorSpectrum::spectrumBins> bins {};
    spectrum.copySpectrum (bins);
    return bins[k];
}

// Returns false once the limit passes without the condition holding, so a stalled worker fails the
// test instead of hanging it.
template <typename Condition>
bool eventually (Condition condition, std::chrono::seconds limit = std::chrono::seconds (10))
{
    const auto deadline = Clock::now() + limit;
    while (! condition())
    {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}
} // namespace

TEST (SpectrumWorker, OneWorkerHoldsTheClaimUntilStopReturns)
{
    auto spectrum = std::make_unique<DetectorSpectrum>();
    SpectrumWorker first (*spectrum);
    SpectrumWorker second (*spectrum);

    ASSERT_TRUE (first.start (48000.0));
    EXPECT_TRUE (first.isRunning());
    EXPECT_FALSE (second.start (48000.0));
    EXPECT_FALSE (second.isRunning());

    first.stop();
    EXPECT_FALSE (first.isRunning());
    EXPECT_TRUE (second.start (48000.0));
    second.stop();
}

// The rate is set to 96000 before each start, so the 48000 read afterwards is what start chose for
// NaN or 500 Hz, not a leftover.
TEST (SpectrumWorker, UnusableRatesStartAtFortyEightKilohertz)
{
    auto spectrum = std::make_unique<DetectorSpectrum>();
    SpectrumWorker worker (*spectrum);
    for (const double rate : { std::numeric_limits<double>::quiet_NaN(), 500.0 })
    {
        spectrum->setSampleRate (96000.0);
        ASSERT_TRUE (worker.start (rate));
        EXPECT_EQ (spectrum->currentSampleRate(), 48000.0) << rate;
        worker.stop();
    }
}

// A start on a running worker still succeeds; it sets the new rate and raises the config
// generation by exactly one.
TEST (SpectrumWorker, StartWhileRunningHandsOverTheRate)
{
    auto spectrum = std::make_unique<DetectorSpectrum>();
    SpectrumWorker worker (*spectrum);
    ASSERT_TRUE (worker.start (48000.0));
    const auto generation = spectrum->currentConfigGeneration();
    EXPECT_TRUE (worker.start (96000.0));
    EXPECT_EQ (spectrum->currentSampleRate(), 96000.0);
    EXPECT_EQ (spectrum->currentConfigGeneration(), generation + 1);
}

// While running, the audio side feeds the ring; once stop returns it no
// longer does, and the claim is free.
TEST (SpectrumWorker, StopEndsTheFeedAndFreesTheClaim)
{
    // After stop, a 64-sample push leaves nothing unread, and the consumer claim can be taken
    // again.
    auto spectrum = std::make_unique<DetectorSpectrum>();
    SpectrumWorker worker (*spectrum);
    ASSERT_TRUE (worker.start (48000.0));
    worker.stop();

    const std::array<float, 64> chunk {};
    const float* channels[] { chunk.data() };
    spectrum->push (channels, 1, 64);
    EXPECT_EQ (spectrum->unread(), 0u);
    EXPECT_TRUE (spectrum->tryClaimConsumer());
}

// A second editor's worker is refused, yet every editor reads what the
// first one's worker publishes.
TEST (SpectrumWorker, SecondEditorSeesTheFirstOnesSpectrum)
{
    auto spectrum = std::make_unique<DetectorSpectrum>();
    SpectrumWorker first (*spectrum);
    SpectrumWorker second (*spectrum);
    ASSERT_TRUE (first.start (48000.0));
    ASSERT_FALSE (second.start (48000.0));

    // The producer is constructed after the workers, so it is destroyed first and its thread stops
    // pushing before they go.
    const Producer producer (*spectrum);
    // The tone's bin rises above -1, while bin 300, far from it, must stay below -60.
    EXPECT_TRUE (eventually ([&] { return publishedBin (*spectrum, 64) > -1.0f; }));
    EXPECT_LT (publishedBin (*spectrum, 300), -60.0f);
}

// Start and stop race the audio side's feed; run under ThreadSanitizer by
// scripts/tsan.
TEST (SpectrumWorker, FiveHundredStartStopCyclesBesideAProducer)
{
    auto spectrum = std::make_unique<DetectorSpectrum>();
    SpectrumWorker worker (*spectrum);
    const Producer producer (*spectrum);
    // Rates alternate 48000 and 44100 across 500 start/stop cycles while the producer keeps
    // pushing; after the last stop the claim must be free.
    for (int cycle = 0; cycle < 500; ++cycle)
    {
        ASSERT_TRUE (worker.start (cycle % 2 == 0 ? 48000.0 : 44100.0)) << cycle;
        worker.stop();
    }
    EXPECT_TRUE (spectrum->tryClaimConsumer());
}
