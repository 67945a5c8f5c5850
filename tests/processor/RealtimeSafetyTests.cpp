#include "support/AccentRig.h"
#include "support/FailingThreadStarts.h"
#include "support/ProcessorHarness.h"
#include "support/RealtimeProbe.h"
#include "support/RingConsumer.h"
#include "support/ScriptedPlayHead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace
{
using varncomp::test::RealtimeProbe;

struct PipelineSetup
{
    const char* name;
    juce::AudioChannelSet main;
    juce::AudioChannelSet sidechain;
    bool external;
    bool saturation;
    bool autoGain;
    float surprise;
    bool detectorHearsTheInput;
    bool eqBands;     // detector bands on, moved between blocks
    bool offline;     // the audio thread designs the banks itself
    bool workerFails; // so it does in realtime, as the worker could not start
};

// 960 bpm: a quarter is 3000 samples, a bar 12000. Quiet noise with a click
// on every quarter and one more in bar 5, half a quarter after its line:
// enough bars to learn the groove and a hit that breaks it.
constexpr double pipelineBpm = 960.0;
constexpr int streamLength = 80000;

varntest::Signal clickyStream (int channels)
{
    auto stream = varntest::noise (channels, streamLength, 0.02f, 11);
    for (auto& channel : stream)
    {
        for (int at = 0; at + 3 <= streamLength; at += 3000)
            varntest::addClick (channel, at, 0.9f);
        varntest::addClick (channel, 5 * 12000 + 1500, 0.9f);
    }
    return stream;
}

void switchDetectorBandsOn (varntest::ProcessorHarness& harness)
{
    harness.set ("sc_1_shape", 1.0f); // Bell
    harness.set ("sc_1_gain", 6.0f);
    harness.set ("sc_2_shape_ext", 1.0f); // High Cut
    harness.set ("sc_2_freq", 8000.0f);
    harness.set ("sc_2_slope", 7.0f); // 96 dB/oct
    harness.set ("sc_3_shape", 2.0f); // Low Cut
    harness.set ("sc_3_freq", 80.0f);
    harness.set ("sc_4_shape_ext", 8.0f); // Flat Tilt
    harness.set ("sc_4_gain", -6.0f);
}

// A new key every style, so that every style's first block takes over a new
// bank; with the worker, one value moves again after its passes, so that the
// bank taken is behind the values and a rebuild is asked for.
void moveDetectorBands (varntest::ProcessorHarness& harness, int style, bool waitForWorker)
{
    harness.set ("sc_1_freq", 200.0f + 150.0f * static_cast<float> (style));
    harness.set ("sc_3_slope", static_cast<float> (style % 8));
    if (waitForWorker)
        std::this_thread::sleep_for (std::chrono::milliseconds (45)); // two passes of the worker
    harness.set ("sc_1_gain", 3.0f + static_cast<float> (style % 4));
}

// Processes blocks of many sizes in every style, changing controls between
// blocks as a host would, and counts what the audio thread did.
void expectRealtimeSafe (const PipelineSetup& setup)
{
    varntest::ProcessorHarness harness;
    auto& processor = harness.processor();
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (0) = setup.main;
    layout.outputBuses.getReference (0) = setup.main;
    layout.inputBuses.getReference (1) = setup.sidechain;
    ASSERT_TRUE (processor.setBusesLayout (layout));

    harness.set ("sidechain_external", setup.external ? 1.0f : 0.0f);
    harness.set ("saturation_enabled", setup.saturation ? 1.0f : 0.0f);
    harness.set ("auto_gain", setup.autoGain ? 1.0f : 0.0f);
    harness.set ("accent_surprise", setup.surprise);
    if (setup.eqBands)
        switchDetectorBandsOn (harness);
    processor.setNonRealtime (setup.offline);
    {
        std::optional<varncomp::test::FailingThreadStarts> failing;
        if (setup.workerFails)
            failing.emplace();
        harness.prepare (48000.0, 512);
    }

    varntest::ScriptedPlayHead playHead;
    playHead.bpm = pipelineBpm;
    processor.setPlayHead (&playHead);
    varntest::RingConsumer<varncomp::accent::VisualMarkerCollector<1024>, varncomp::accent::VisualMarker> markers (
        processor.getMarkerCollector());

    const int channels = processor.getTotalNumInputChannels();
    juce::AudioBuffer<float> buffer (channels, 4096);
    juce::MidiBuffer midi;
    const auto stream = clickyStream (channels);
    int position = 0;

    for (int style = 0; style < 14; ++style)
    {
        harness.set ("style", static_cast<float> (style));
        harness.set ("output_gain_db", static_cast<float> (style % 5) - 2.0f);
        harness.set ("bypass", style % 4 == 3 ? 1.0f : 0.0f);
        if (setup.eqBands)
            moveDetectorBands (harness, style, ! setup.offline && ! setup.workerFails);
        if (style == 5)
        {
            // A restored state queues a groove restore for the next block,
            // and the editor may ask to forget the groove.
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
            processor.requestAccentForget();
        }

        for (const int blockSize : { 1, 64, 256, 257, 1000, 4096 })
        {
            buffer.setSize (channels, blockSize, false, false, true);
            ASSERT_LE (position + blockSize, streamLength);
            for (int c = 0; c < channels; ++c)
                buffer.copyFrom (c, 0, stream[static_cast<size_t> (c)].data() + position, blockSize);

            const RealtimeProbe probe;
            if (blockSize == 257)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);
            const auto counted = probe.counted();
            ASSERT_FALSE (counted.any()) << setup.name << ", style " << style << ", " << blockSize << " samples: " << counted.heapCalls
                                         << " heap calls, " << counted.mutexWaits << " mutex waits, " << counted.yieldsOrSleeps
                                         << " yields or sleeps";
            position += blockSize;
            playHead.advance (blockSize, 48000.0);
        }
    }
    processor.setPlayHead (nullptr);
    if (setup.workerFails)
    {
        EXPECT_EQ (processor.getEqBankRing().publishedCount(), 0u) << setup.name << ": the blocks designed every bank";
    }

    // The accent path really ran: it learned the groove and treated the extra hit.
    const auto reported = markers.drain();
    const bool treated = std::any_of (reported.begin(), reported.end(), [] (const auto& m) { return m.amount > 0.0f; });
    EXPECT_EQ (treated, setup.detectorHearsTheInput) << setup.name << ": " << reported.size() << " markers";
}

TEST (RealtimeSafety, TheWholePipelineNeitherAllocatesNorWaits)
{
    if (! RealtimeProbe::available() || ! varncomp::test::FailingThreadStarts::available())
        GTEST_SKIP() << "the probe cannot interpose the C library under a sanitizer";

    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();
    const auto off = juce::AudioChannelSet::disabled();
    const PipelineSetup setups[] {
        { "stereo, defaults", stereo, off, false, false, false, 0.0f, true, false, false },
        { "stereo, saturation, auto gain, accent", stereo, off, false, true, true, 0.7f, true, false, false },
        { "stereo with stereo sidechain", stereo, stereo, true, true, false, -0.5f, true, false, false },
        { "mono with stereo sidechain", mono, stereo, true, false, true, 0.0f, true, false, false },
        { "mono, sidechain selected but absent", mono, off, true, true, false, 1.0f, false, false, false },
        { "stereo, detector bands moving", stereo, off, false, false, true, 0.3f, true, true, false },
        { "mono with stereo sidechain, detector bands moving", mono, stereo, true, false, false, 0.0f, true, true, false },
        { "stereo, detector bands moving offline", stereo, off, false, true, false, 0.0f, true, true, true, false },
        { "stereo, detector bands moving, no worker", stereo, off, false, false, true, 0.3f, true, true, false, true },
    };
    for (const auto& setup : setups)
        expectRealtimeSafe (setup);
}

TEST (RealtimeSafety, TheProbeSeesWhatItMustForbid)
{
    if (! RealtimeProbe::available())
        GTEST_SKIP() << "the probe cannot interpose the C library under a sanitizer";

    const RealtimeProbe probe;
    {
        const std::vector<float> heap (16);
        juce::CriticalSection section;
        const juce::ScopedLock lock (section);
        juce::Thread::yield();
    }
    const auto counted = probe.counted();
    EXPECT_GE (counted.heapCalls, 2u);
    EXPECT_GE (counted.mutexWaits, 1u);
    EXPECT_GE (counted.yieldsOrSleeps, 1u);
}

} // namespace
