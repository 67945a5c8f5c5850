#include "support/ExpectedLatency.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using varntest::ProcessorHarness;
using varntest::Signal;

using varntest::expectedLatency;

// A style whose engine leaves the level alone: Clean with ratio 1.
void setTransparent (ProcessorHarness& harness)
{
    harness.set ("style", 0.0f);
    harness.set ("ratio", 1.0f);
}

TEST (BlockPipeline, ReportsTheLookaheadAsLatency)
{
    EXPECT_EQ (varntest::accentLookahead (48000.0), 552);
    EXPECT_EQ (varntest::accentLookahead (44100.0), 507);

    const struct
    {
        double rate;
        int latency;
    } cases[] { { 48000.0, expectedLatency (48000.0) }, { 44100.0, expectedLatency (44100.0) },
                { 0.0, expectedLatency (48000.0) }, { std::nan (""), expectedLatency (48000.0) } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        ProcessorHarness harness;
        harness.prepare (c.rate);
        EXPECT_EQ (harness.processor().getLatencySamples(), c.latency);
    }
}

TEST (BlockPipeline, BypassGivesTheRawInputDelayedByTheLatency)
{
    ProcessorHarness harness;
    harness.set ("bypass", 1.0f);
    harness.set ("input_gain_db", 12.0f);
    harness.prepare (48000.0);
    const int latency = harness.processor().getLatencySamples();

    const auto input = varntest::noise (2, 4000, 0.8f);
    const auto output = harness.process (input, 512);
    for (size_t c = 0; c < 2; ++c)
        for (int i = 0; i < 4000; ++i)
        {
            const float expected = i < latency ? 0.0f : input[c][static_cast<size_t> (i - latency)];
            ASSERT_EQ (output[c][static_cast<size_t> (i)], expected) << "channel " << c << " sample " << i;
        }
}

TEST (BlockPipeline, InputAndOutputGainsScaleTheSignal)
{
    ProcessorHarness harness;
    setTransparent (harness);
    harness.set ("input_gain_db", 6.0f);
    harness.set ("output_gain_db", -12.0f);
    harness.prepare (48000.0);

    const auto input = varntest::constant (2, 2000, 0.25f);
    const auto output = harness.process (input, 300);
    // 0.25 * 10^(6/20) * 10^(-12/20) = 0.25 * 10^(-0.3)
    const float expected = 0.25f * std::pow (10.0f, -0.3f);
    for (int i = expectedLatency (48000.0); i < 2000; ++i)
        ASSERT_NEAR (output[0][static_cast<size_t> (i)], expected, 1.0e-6f) << i;
}

TEST (BlockPipeline, ChunkingIsInvisible)
{
    const auto input = varntest::noise (2, 1000, 0.9f, 7);
    const auto runWithBlocks = [&] (int blockSize) {
        ProcessorHarness harness;
        harness.set ("style", 1.0f);
        harness.set ("threshold_db", -30.0f);
        harness.set ("input_gain_db", 3.0f);
        harness.prepare (48000.0, 1000);
        return harness.process (input, blockSize);
    };

    const auto whole = runWithBlocks (1000);
    for (const int blockSize : { 1, 100, 256 })
    {
        SCOPED_TRACE (blockSize);
        EXPECT_EQ (runWithBlocks (blockSize), whole);
    }
}

TEST (BlockPipeline, MetersReadSilenceAndFullScale)
{
    ProcessorHarness harness;
    setTransparent (harness);
    harness.prepare (48000.0);
    auto& processor = harness.processor();

    harness.process (varntest::constant (2, 512, 0.0f), 512);
    EXPECT_EQ (processor.getMeters().inputPeakDb, -100.0f);
    EXPECT_EQ (processor.getMeters().outputPeakDb, -100.0f);

    // A sine whose peak sample is exactly 1.0: a quarter-period of 12 samples.
    const auto full = varntest::sine (2, 4800, 48000.0 / 48.0, 48000.0, 1.0f);
    harness.process (full, 4800);
    EXPECT_FLOAT_EQ (processor.getMeters().inputPeakDb, 0.0f);
    EXPECT_NEAR (processor.getMeters().outputPeakDb, 0.0f, 1.0e-5f);

    // -120 dBFS is below the meter floor.
    harness.process (varntest::constant (2, 512, 1.0e-6f), 512);
    EXPECT_EQ (processor.getMeters().inputPeakDb, -100.0f);
}

TEST (BlockPipeline, EmptyBlocksChangeNothing)
{
    ProcessorHarness harness;
    harness.prepare (48000.0);
    harness.process (varntest::constant (2, 512, 0.5f), 512);
    const float before = harness.processor().getMeters().inputPeakDb;

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    harness.processor().processBlock (empty, midi);
    juce::AudioBuffer<float> noChannels (0, 64);
    harness.processor().processBlock (noChannels, midi);
    EXPECT_EQ (harness.processor().getMeters().inputPeakDb, before);
}

TEST (BlockPipeline, OutputGainAndBypassTravelWithTheirAudio)
{
    // A change made between blocks is sampled into the records of the next
    // block, so it reaches the output exactly one latency later.
    for (const bool changeBypass : { false, true })
    {
        SCOPED_TRACE (changeBypass ? "bypass" : "output gain");
        ProcessorHarness harness;
        setTransparent (harness);
        harness.set ("input_gain_db", 6.0f); // processed and bypassed paths differ
        harness.prepare (48000.0);
        const int latency = harness.processor().getLatencySamples();

        const int changeAt = 2048;
        const auto input = varntest::constant (2, 4096, 0.25f);
        const Signal first (input.size(), std::vector<float> (input[0].begin(), input[0].begin() + changeAt));
        const auto settled = harness.process (first, 512);

        if (changeBypass)
            harness.set ("bypass", 1.0f);
        else
            harness.set ("output_gain_db", -6.0f);
        const auto after = harness.process (first, 512);

        const float steady = settled[0].back();
        for (int i = 0; i < latency; ++i)
            ASSERT_EQ (after[0][static_cast<size_t> (i)], steady) << i;
        EXPECT_LT (after[0][static_cast<size_t> (latency)], steady);
    }
}

TEST (BlockPipeline, HostileInputNeverLeavesNonFiniteOutput)
{
    ProcessorHarness harness;
    harness.set ("style", 1.0f);
    harness.prepare (48000.0);

    auto input = varntest::noise (2, 4096, 1.0f, 3);
    input[0][10] = std::numeric_limits<float>::quiet_NaN();
    input[1][20] = std::numeric_limits<float>::infinity();
    input[0][30] = -std::numeric_limits<float>::infinity();
    input[1][40] = std::numeric_limits<float>::denorm_min();
    for (const auto* id : { "threshold_db", "ratio", "attack_ms", "release_ms", "wet_db", "dry_db", "input_gain_db", "output_gain_db" })
        harness.setRaw (id, std::numeric_limits<float>::quiet_NaN());
    harness.process (input, 333);

    // Once the bad values have left the look-ahead, everything is finite again.
    for (const auto* id : { "threshold_db", "ratio", "attack_ms", "release_ms", "wet_db", "dry_db", "input_gain_db", "output_gain_db" })
        harness.setRaw (id, 0.0f);
    harness.set ("ratio", 4.0f);
    const auto output = harness.process (varntest::noise (2, 8192, 1.0f, 4), 512);
    for (const auto& channel : output)
        for (size_t i = 2048; i < channel.size(); ++i)
            ASSERT_TRUE (std::isfinite (channel[i])) << i;
}

TEST (BlockPipeline, PreparesForEverySampleRate)
{
    for (const double rate : { 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        ProcessorHarness harness;
        harness.set ("style", 1.0f);
        harness.prepare (rate);
        EXPECT_EQ (harness.processor().getLatencySamples(), expectedLatency (rate));
        const auto output = harness.process (varntest::sine (2, 3000, 440.0, rate, 0.9f), 700);
        for (const auto& channel : output)
            for (const float sample : channel)
                ASSERT_TRUE (std::isfinite (sample));
    }
}

} // namespace
