#include "sidechain/EqSnapshot.h"
#include "support/FailingThreadStarts.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{
using varncomp::test::FailingThreadStarts;
using varntest::ProcessorHarness;
using varntest::Signal;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// A hard compressor listening to its own input (the detector hears the main
// signal through the equaliser). A 50 Hz tone at 0.5 peaks 24 dB over its
// threshold, so it is squeezed by well over 10 dB.
void setHardCompressor (ProcessorHarness& harness)
{
    harness.set ("style", 0.0f);
    harness.set ("threshold_db", -30.0f);
    harness.set ("ratio", 10.0f);
    harness.set ("knee_db", 0.0f);
    harness.set ("sidechain_external", 0.0f);
}

// Band 1 a 48 dB/oct low cut at 200 Hz: two octaves above the tone it takes
// 10 log10(1 + 4^16) = 96 dB off it, so the detector hears about -102 dBFS.
void setLowCutAt200Hz (ProcessorHarness& harness)
{
    harness.set ("sc_1_shape", 2.0f); // Low Cut
    harness.set ("sc_1_freq", 200.0f);
    harness.set ("sc_1_slope", 5.0f); // 48 dB/oct
}

// Feeds the 50 Hz tone on, block after block, without breaking its phase.
class TonePlayer
{
public:
    explicit TonePlayer (ProcessorHarness& h) : harness (h) {}

    float play (int samples, int samplesPerBlock = blockSize)
    {
        const auto tone = varntest::sine (2, position + samples, 50.0, rate, 0.5f);
        Signal block (2);
        for (size_t c = 0; c < 2; ++c)
            block[c].assign (tone[c].begin() + position, tone[c].end());
        harness.process (block, samplesPerBlock);
        position += samples;
        return harness.processor().getMeters().gainReductionDb;
    }

private:
    ProcessorHarness& harness;
    int position = 0;
};

TEST (DetectorEqualiser, ABandSwitchedOnWhilePlayingReachesTheDetector)
{
    ProcessorHarness harness;
    setHardCompressor (harness);
    harness.prepare (rate, blockSize);
    TonePlayer player (harness);
    const float before = player.play (48000);
    ASSERT_GT (before, 10.0f);

    setLowCutAt200Hz (harness);
    // The worker looks every 20 ms; the release then takes the reduction down.
    // Bounded: at most 2000 blocks with a 2 ms pause each.
    float reduction = before;
    for (int block = 0; block < 2000 && reduction > 0.1f; ++block)
    {
        reduction = player.play (blockSize);
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    EXPECT_LT (reduction, 0.1f);
}

TEST (DetectorEqualiser, BandsSetBeforePreparationAreHeardFromTheStart)
{
    ProcessorHarness harness;
    setHardCompressor (harness);
    setLowCutAt200Hz (harness);
    harness.prepare (rate, blockSize);
    EXPECT_LT (TonePlayer (harness).play (48000), 0.1f);
}

// Switches the low cut on in one of two equal instances and plays one block
// of 8192 samples in both. A bank from the worker could not arrive before the
// block ends, so only a bank designed at the block's start lets the detector
// go quiet; past the 552-sample look-ahead the 100 ms release has had 159 ms.
struct OneBlockAfterTheChange
{
    float released;
    float stillSqueezed;
    float squeezedBefore;
};

OneBlockAfterTheChange playOneBlockAfterTheChange (const std::function<void (ProcessorHarness&)>& prepare,
                                                   const std::function<void (ProcessorHarness&)>& afterOneBlock = {})
{
    ProcessorHarness changed;
    ProcessorHarness unchanged;
    for (auto* harness : { &changed, &unchanged })
    {
        setHardCompressor (*harness);
        prepare (*harness);
    }
    TonePlayer changedPlayer (changed);
    TonePlayer unchangedPlayer (unchanged);
    changedPlayer.play (48000);
    const float squeezed = unchangedPlayer.play (48000);

    setLowCutAt200Hz (changed);
    const float released = changedPlayer.play (8192, 8192);
    if (afterOneBlock)
        afterOneBlock (changed);
    return { released, unchangedPlayer.play (8192, 8192), squeezed };
}

TEST (DetectorEqualiser, OfflineRenderingHearsAChangeFromTheNextBlock)
{
    const auto heard = playOneBlockAfterTheChange (
        [] (ProcessorHarness& harness)
        {
            harness.processor().setNonRealtime (true);
            harness.prepare (rate, blockSize);
        });
    EXPECT_NEAR (heard.stillSqueezed, heard.squeezedBefore, 0.5f);
    EXPECT_LT (heard.released, heard.stillSqueezed - 3.0f);
}

TEST (DetectorEqualiser, WithoutItsWorkerABandSwitchedOnWhilePlayingIsHeardFromTheNextBlock)
{
    if (! FailingThreadStarts::available())
        GTEST_SKIP() << "thread creation cannot be interposed under a sanitizer";

    const auto heard = playOneBlockAfterTheChange (
        [] (ProcessorHarness& harness)
        {
            const FailingThreadStarts failing;
            harness.prepare (rate, blockSize);
        },
        [] (ProcessorHarness& harness)
        {
            const auto& ring = harness.processor().getEqBankRing();
            EXPECT_EQ (ring.publishedCount(), 0u) << "no worker ran";
            EXPECT_EQ (ring.appliedKey[varncomp::eqKeyFrequency (0)], 200.0f);
            EXPECT_EQ (ring.appliedKey[varncomp::eqKeySlope (0)], 5.0f);
        });
    EXPECT_NEAR (heard.stillSqueezed, heard.squeezedBefore, 0.5f);
    EXPECT_LT (heard.released, heard.stillSqueezed - 3.0f);
}

TEST (DetectorEqualiser, TheNextPreparationStartsAWorkerThatFailedToStart)
{
    if (! FailingThreadStarts::available())
        GTEST_SKIP() << "thread creation cannot be interposed under a sanitizer";

    ProcessorHarness harness;
    {
        const FailingThreadStarts failing;
        harness.prepare (rate, blockSize);
    }
    harness.prepare (rate, blockSize);

    // The worker's first pass publishes the bank of the current values.
    const auto& ring = harness.processor().getEqBankRing();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (ring.publishedCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    EXPECT_GT (ring.publishedCount(), 0u);
}

} // namespace
