/*
 * Checks the processor's whole block path through ProcessorHarness. The tests cover the reported
 * latency at ordinary, out-of-range and overflowing sample rates, bypass as a pure delay, and gain
 * staging. They also cover independence from block size, the meters, empty blocks, and parameter
 * changes that travel with their audio. Further tests cover recovery from non-finite input and
 * parameters, sidechain routing chosen by bus layout and switch, the dry and wet floors, the
 * reduction meter, and the rate of history points. Most checks start reading output after the
 * latency, because the first latency samples are the delay's initial silence.
 */
#include "engines/SaturationTestSignals.h"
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
    // At 48 kHz the look-ahead is 72 + 480 = 552. At 44.1 kHz it is 66 + 441 = 507.
    EXPECT_EQ (varntest::accentLookahead (48000.0), 552);
    EXPECT_EQ (varntest::accentLookahead (44100.0), 507);

    // A rate of 0 or NaN is expected to prepare with the latency that 48 kHz gives.
    const struct
    {
        double rate;
        int latency;
    } cases[] { { 48000.0, expectedLatency (48000.0) },
                { 44100.0, expectedLatency (44100.0) },
                { 0.0, expectedLatency (48000.0) },
                { std::nan (""), expectedLatency (48000.0) } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        ProcessorHarness harness;
        harness.prepare (c.rate);
        EXPECT_EQ (harness.processor().getLatencySamples(), c.latency);
    }
}

TEST (BlockPipeline, ReportsTheLookaheadAsLatencyFrom8kHzTo768kHzAndNoneWhenItDoesNotFit)
{
    // Look-ahead = llround(1.5 ms x rate) + llround(10 ms x rate) (halves
    // away from zero); the saturation stage adds its oversampler's 61 samples
    // from 8 kHz to 768 kHz and does not prepare above. The store holds
    // 16,384 records, so a look-ahead of 16,384 or more is switched off.
    constexpr int os = varncomp::test::oversamplerLatency;
    // The oversampler term disappears from 1,424,600 Hz upward, because the saturation stage does
    // not prepare there. Only the look-ahead remains, and above 16,383 even that is switched off.
    const struct
    {
        double rate;
        int latency;
    } cases[] {
        { 8000.0, 12 + 80 + os },
        { 11025.0, 17 + 110 + os }, // 16.5375 -> 17, 110.25 -> 110
        { 16000.0, 24 + 160 + os },
        { 22050.0, 33 + 221 + os }, // 33.075 -> 33, 220.5 -> 221
        { 32000.0, 48 + 320 + os },
        { 44100.0, 66 + 441 + os }, // 66.15 -> 66
        { 48000.0, 72 + 480 + os },
        { 88200.0, 132 + 882 + os }, // 132.3 -> 132
        { 96000.0, 144 + 960 + os },
        { 176400.0, 265 + 1764 + os }, // 264.6 -> 265
        { 192000.0, 288 + 1920 + os },
        { 352800.0, 529 + 3528 + os }, // 529.2 -> 529
        { 384000.0, 576 + 3840 + os },
        { 705600.0, 1058 + 7056 + os }, // 1058.4 -> 1058
        { 768000.0, 1152 + 7680 + os },
        { 1424600.0, 2137 + 14246 }, // 2136.9 -> 2137: 16,383 still fits
        { 1424700.0, 0 },            // 2137.05 -> 2137, + 14,247 = 16,384: off
        // 560,213,197.5 -> 560,213,198 plus 3,734,754,650 = 2^32 + 552:
        // off, where a 32-bit delay would wrap to 552.
        { 373475465000.0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        // Each case uses a fresh harness, so no earlier preparation carries over.
        ProcessorHarness harness;
        harness.prepare (c.rate);
        EXPECT_EQ (harness.processor().getLatencySamples(), c.latency);
    }
}

TEST (BlockPipeline, BypassGivesTheRawInputDelayedByTheLatency)
{
    ProcessorHarness harness;
    harness.set ("bypass", 1.0f);
    // If the +12 dB input gain were applied, the output would be about four times the input. The
    // exact match below shows that bypass skips it.
    harness.set ("input_gain_db", 12.0f);
    harness.prepare (48000.0);
    const int latency = harness.processor().getLatencySamples();

    const auto input = varntest::noise (2, 4000, 0.8f);
    // 4000 samples in blocks of 512 gives seven full blocks and one of 416, so the delay spans
    // block edges.
    const auto output = harness.process (input, 512);
    for (size_t c = 0; c < 2; ++c)
        for (int i = 0; i < 4000; ++i)
        {
            // Until the first input sample emerges the output is silence; after that it is the
            // input shifted by exactly `latency`, compared bit for bit.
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
    // Reading starts past the latency, so the delay's initial silence is skipped.
    for (int i = expectedLatency (48000.0); i < 2000; ++i)
        ASSERT_NEAR (output[0][static_cast<size_t> (i)], expected, 1.0e-6f) << i;
}

TEST (BlockPipeline, ChunkingIsInvisible)
{
    const auto input = varntest::noise (2, 1000, 0.9f, 7);
    const auto runWithBlocks = [&] (int blockSize)
    {
        ProcessorHarness harness;
        // Style 1 with a -30 dB threshold and +3 dB of input gain makes the noise work the engine,
        // so any dependence on block size would show.
        harness.set ("style", 1.0f);
        harness.set ("threshold_db", -30.0f);
        harness.set ("input_gain_db", 3.0f);
        // Prepared for blocks of up to 1000, so the single-block run fits.
        harness.prepare (48000.0, 1000);
        return harness.process (input, blockSize);
    };

    const auto whole = runWithBlocks (1000);
    for (const int blockSize : { 1, 100, 256 })
    {
        SCOPED_TRACE (blockSize);
        // Whole-signal equality: every sample on both channels must match the one-block run.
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
    // Silence reads as the meter floor of -100 dB.
    EXPECT_EQ (processor.getMeters().inputPeakDb, -100.0f);
    EXPECT_EQ (processor.getMeters().outputPeakDb, -100.0f);

    // A sine whose peak sample is exactly 1.0: a quarter-period of 12 samples.
    const auto full = varntest::sine (2, 4800, 48000.0 / 48.0, 48000.0, 1.0f);
    harness.process (full, 4800);
    EXPECT_FLOAT_EQ (processor.getMeters().inputPeakDb, 0.0f);
    // The output is only near 0 dB, because on the transparent path it passes through the
    // processing and is not copied.
    EXPECT_NEAR (processor.getMeters().outputPeakDb, 0.0f, 1.0e-5f);

    // -120 dBFS is below the meter floor.
    harness.process (varntest::constant (2, 512, 1.0e-6f), 512);
    // 1e-6 clamps to the -100 floor. This also shows that the reading follows the latest block
    // rather than holding the earlier 0 dB peak.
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
    // A buffer with zero samples and a buffer with zero channels. Neither may disturb the meter
    // reading left by the 0.5 block.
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
        // Only the first 2048 samples are used, and the same chunk is played again after the
        // change.
        const Signal first (input.size(), std::vector<float> (input[0].begin(), input[0].begin() + changeAt));
        const auto settled = harness.process (first, 512);

        if (changeBypass)
            harness.set ("bypass", 1.0f);
        else
            harness.set ("output_gain_db", -6.0f);
        const auto after = harness.process (first, 512);

        const float steady = settled[0].back();
        // For one latency the output still comes from audio recorded before the change, so it must
        // equal the settled value.
        for (int i = 0; i < latency; ++i)
            ASSERT_EQ (after[0][static_cast<size_t> (i)], steady) << i;
        // The first sample recorded after the change emerges exactly at `latency`. It is lower
        // because -6 dB of output gain lowers it, or because bypass drops the +6 dB input gain.
        EXPECT_LT (after[0][static_cast<size_t> (latency)], steady);
    }
}

TEST (BlockPipeline, HostileInputNeverLeavesNonFiniteOutput)
{
    ProcessorHarness harness;
    harness.set ("style", 1.0f);
    harness.prepare (48000.0);

    auto input = varntest::noise (2, 4096, 1.0f, 3);
    // NaN, both infinities and the smallest denormal are put at separate positions in the input.
    input[0][10] = std::numeric_limits<float>::quiet_NaN();
    input[1][20] = std::numeric_limits<float>::infinity();
    input[0][30] = -std::numeric_limits<float>::infinity();
    input[1][40] = std::numeric_limits<float>::denorm_min();
    for (const auto* id : { "threshold_db", "ratio", "attack_ms", "release_ms", "wet_db", "dry_db", "input_gain_db", "output_gain_db" })
        harness.setRaw (id, std::numeric_limits<float>::quiet_NaN());
    // 333 is not a divisor of 4096, so the bad samples and values cross block edges.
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
        // 3000 samples in blocks of 700 ends on a short final block of 200.
        const auto output = harness.process (varntest::sine (2, 3000, 440.0, rate, 0.9f), 700);
        for (const auto& channel : output)
            for (const float sample : channel)
                ASSERT_TRUE (std::isfinite (sample));
    }
}

} // namespace

namespace
{

// Steady output level over the last tenth of a run, relative to the input.
float settledGain (const Signal& output, float inputLevel)
{
    const auto& channel = output[0];
    float peak = 0.0f;
    for (size_t i = channel.size() - channel.size() / 10; i < channel.size(); ++i)
        peak = std::max (peak, std::abs (channel[i]));
    return peak / inputLevel;
}

TEST (BlockPipeline, TheDetectorListensWhereTheSidechainSwitchSays)
{
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();
    const auto off = juce::AudioChannelSet::disabled();
    // 0.9 is about -0.9 dBFS.
    constexpr float loud = 0.9f;    // about 39 dB over a -40 dB threshold
    // 0.005 is about -46 dBFS.
    constexpr float quiet = 0.005f; // about 6 dB under it

    const struct
    {
        const char* name;
        juce::AudioChannelSet main;
        juce::AudioChannelSet sidechain;
        bool external;
        float mainLevel;
        float sidechainLeft;
        float sidechainRight;
        bool compressed;
    } cases[] {
        { "loud main, own detector", stereo, off, false, loud, 0, 0, true },
        { "loud main, sidechain selected but absent: silence", stereo, off, true, loud, 0, 0, false },
        { "quiet main, loud sidechain selected", stereo, stereo, true, quiet, loud, loud, true },
        { "quiet main, loud sidechain not selected", stereo, stereo, false, quiet, loud, loud, false },
        { "loud main, silent sidechain selected", stereo, stereo, true, loud, 0, 0, false },
        { "quiet main, loud mono sidechain", stereo, mono, true, quiet, loud, 0, true },
        { "quiet mono main, loud right sidechain channel", mono, stereo, true, quiet, 0, loud, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness harness;
        auto layout = harness.processor().getBusesLayout();
        // Bus 0 carries the main signal in and out, and input bus 1 is the sidechain. The layout
        // is set before prepare.
        layout.inputBuses.getReference (0) = c.main;
        layout.outputBuses.getReference (0) = c.main;
        layout.inputBuses.getReference (1) = c.sidechain;
        ASSERT_TRUE (harness.processor().setBusesLayout (layout));
        harness.set ("style", 0.0f);
        harness.set ("threshold_db", -40.0f);
        harness.set ("ratio", 20.0f);
        harness.set ("sidechain_external", c.external ? 1.0f : 0.0f);
        harness.prepare (48000.0);

        const int mainChannels = c.main.size();
        auto input = varntest::constant (mainChannels, 24000, c.mainLevel);
        // Sidechain channels are appended after the main channels until the total reaches the main
        // plus sidechain count. A disabled sidechain adds none, a mono one adds only the left
        // level, and a mono main with a stereo sidechain gives three channels.
        for (const float level : { c.sidechainLeft, c.sidechainRight })
            if (static_cast<int> (input.size()) < mainChannels + c.sidechain.size())
                input.push_back (std::vector<float> (24000, level));

        // Blocks of 512 over 24000 samples give the release time to settle before the last tenth
        // is measured.
        const float gain = settledGain (harness.process (input, 512), c.mainLevel);
        if (c.compressed)
            EXPECT_LT (gain, 0.5f);
        else
            EXPECT_NEAR (gain, 1.0f, 1.0e-4f);
    }
}

TEST (BlockPipeline, DryAtItsLowestContributesNothing)
{
    const struct
    {
        float wetDb;
        float dryDb;
        float gain;
    } cases[] {
        { -60.0f, -60.0f, 0.0f },     // both at their floor: silence
        { -60.0f, 0.0f, 1.0f },       // only the untouched dry path at unity
        { -60.0f, -6.0f, 0.501187f }, // 10^(-6/20)
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dryDb);
        ProcessorHarness harness;
        harness.set ("style", 0.0f);
        harness.set ("threshold_db", -40.0f);
        // With wet at its -60 floor, the 0.5 DC that would be compressed contributes nothing, so
        // only the dry level is heard.
        harness.set ("wet_db", c.wetDb);
        harness.set ("dry_db", c.dryDb);
        harness.prepare (48000.0);
        const float gain = settledGain (harness.process (varntest::constant (2, 24000, 0.5f), 512), 0.5f);
        EXPECT_NEAR (gain, c.gain, 1.0e-5f);
    }
}

TEST (BlockPipeline, TheReductionMeterFollowsTheLastRecord)
{
    ProcessorHarness harness;
    harness.set ("style", 0.0f);
    harness.set ("threshold_db", -40.0f);
    harness.set ("ratio", 20.0f);
    harness.set ("knee_db", 0.0f);
    harness.prepare (48000.0);
    harness.process (varntest::constant (2, 24000, 0.5f), 512);
    // DC at 0.5 (-6.02 dBFS) is 33.98 dB over the threshold; slope 0.95 takes
    // off 32.28 dB once settled.
    EXPECT_NEAR (harness.processor().getMeters().gainReductionDb, 32.28f, 0.02f);

    // The 4800 bypassed samples outlast the 613-sample latency at 48 kHz, so the last record is a
    // bypassed one.
    harness.set ("bypass", 1.0f);
    harness.process (varntest::constant (2, 4800, 0.5f), 512);
    // Bypassed records report no reduction.
    EXPECT_EQ (harness.processor().getMeters().gainReductionDb, 0.0f);
}

} // namespace

#include "support/RingConsumer.h"

namespace
{

TEST (BlockPipeline, HistoryGetsOneHundredTwentyPointsPerSecondAtAnyBlockSize)
{
    for (const double rate : { 44100.0, 48000.0 })
        for (const int blockSize : { 1, 333, 4096 })
        {
            SCOPED_TRACE (std::to_string (rate) + " Hz, blocks of " + std::to_string (blockSize));
            ProcessorHarness harness;
            harness.set ("style", 0.0f);
            harness.set ("threshold_db", -40.0f);
            harness.prepare (rate);
            auto& history = harness.processor().getHistoryCollector();
            varntest::RingConsumer<varncomp::HistoryCollector<1024>, varncomp::HistoryPoint> consumer (history);
            ASSERT_TRUE (consumer.attached());

            // Two seconds of audio give 240 points; the last one closes on the
            // last sample.
            const int length = static_cast<int> (2 * rate);
            harness.process (varntest::constant (2, length, 0.5f), blockSize);
            const auto points = consumer.drain();
            ASSERT_EQ (points.size(), 240u);
            EXPECT_EQ (points.back().endSample, static_cast<std::uint64_t> (length));
            // The last point carries the collector's current generation.
            EXPECT_EQ (points.back().generation, history.currentGeneration());
            // Once the look-ahead is through, the points carry the input and the reduction.
            EXPECT_FLOAT_EQ (points.back().levels[varncomp::HistoryPoint::rawInput], 0.5f);
            EXPECT_GT (points.back().reductions[varncomp::HistoryPoint::styleReduction], 20.0f);
        }
}

} // namespace
