#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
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

TEST (DetectorEqualiser, OfflineRenderingHearsAChangeFromTheNextBlock)
{
    ProcessorHarness changed;
    ProcessorHarness unchanged;
    for (auto* harness : { &changed, &unchanged })
    {
        setHardCompressor (*harness);
        harness->processor().setNonRealtime (true);
        harness->prepare (rate, blockSize);
    }
    TonePlayer changedPlayer (changed);
    TonePlayer unchangedPlayer (unchanged);
    changedPlayer.play (48000);
    const float squeezed = unchangedPlayer.play (48000);

    setLowCutAt200Hz (changed);
    // One block of 8192 samples: a bank from the worker could not arrive before the block
    // ends (and offline it is discarded), so only a bank designed at the block's start lets
    // the detector go quiet; past the 552-sample look-ahead the 100 ms release has had 159 ms.
    const float released = changedPlayer.play (8192, 8192);
    const float stillSqueezed = unchangedPlayer.play (8192, 8192);
    EXPECT_NEAR (stillSqueezed, squeezed, 0.5f);
    EXPECT_LT (released, stillSqueezed - 3.0f);
}

} // namespace
