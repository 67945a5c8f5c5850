/*
 * Tests the saturation output stage, which takes blocks of per-sample records stored one row per
 * field. It hands each record back delayed by the saturator's latency, and when saturating it puts
 * the saturated wet in place of the wet part of the output. Helpers pack Frame structs into the
 * records' rows and back, run the stage chunk by chunk, and build the expected output from a
 * separate mono saturator run in the same chunks. The cases cover preparation, refused
 * preparation, pass-through when not ready, refused calls, reset and processing without
 * allocation.
 */
#include "engines/SaturationOutput.h"

#include "engines/SaturationTestSignals.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace
{
using varncomp::SaturationOutput;
using varncomp::SaturationProcessor;
using varncomp::test::oversamplerLatency;
using Records = SaturationOutput::Records;

// One sample's record, its fields in the order of the stage's rows.
struct Frame
{
    float output[2] {};
    float wet[2] {};
    float dryInput[2] {};
    float outputGain {};
    float bypassMix {};
    float styleReductionDb {};
    float appliedReductionDb {};
    float accentInPeak {};
    float accentOutPeak {};
    float actionDb {};
};
using Fields = std::array<float, Records::rowCount>;

// memcpy and bit_cast rely on this. If a field is added to Frame or a row to Records, the sizes
// stop matching and the build fails instead of fields landing in the wrong rows.
static_assert (sizeof (Frame) == sizeof (Fields), "a frame is one float per row");

Fields fieldsOf (const Frame& frame)
{
    Fields fields {};
    // Copies the floats in declaration order, so Frame's k-th float becomes row k.
    std::memcpy (fields.data(), &frame, sizeof (Fields));
    return fields;
}

// Every field differs from sample to sample, so a field delayed by the wrong
// amount, or not at all, shows. The wet part is a loud sine (the waveshaper
// bends it), the rest of the output a quieter one.
Frame recordAt (int n)
{
    // Phase in radians of a tone at sample n, assuming 48 kHz.
    const auto phase = [n] (double frequency) { return 2.0 * std::numbers::pi * frequency * n / 48000.0; };
    const auto x = static_cast<float> (n);
    Frame frame {};
    for (int c = 0; c < 2; ++c)
    {
        frame.wet[c] = static_cast<float> (0.9 * std::sin (phase (1000.0) + 0.5 * c));
        frame.output[c] = frame.wet[c] + static_cast<float> (0.25 * (c + 1) * std::sin (phase (300.0)));
        // Rises by 0.001 per sample and is offset by the channel index, so the two channels never
        // hold the same value.
        frame.dryInput[c] = 0.001f * x + static_cast<float> (c);
    }
    frame.outputGain = 1.0f + x;
    // Small but different at every sample: sample 500 gives 0.05.
    frame.bypassMix = x / 10000.0f;
    frame.styleReductionDb = x + 0.5f;
    frame.appliedReductionDb = x + 0.25f;
    frame.accentInPeak = x + 0.125f;
    frame.accentOutPeak = x + 0.375f;
    frame.actionDb = -x - 1.0f;
    return frame;
}

std::vector<Frame> records (int count)
{
    std::vector<Frame> frames;
    for (int n = 0; n < count; ++n)
        frames.push_back (recordAt (n));
    return frames;
}

Frame delayedRecord (const std::vector<Frame>& input, int n)
{
    // The first oversamplerLatency records come out as all-zero frames, the delay line's starting
    // contents. After that, output n is input n - oversamplerLatency.
    return n < oversamplerLatency ? Frame {} : input[static_cast<size_t> (n - oversamplerLatency)];
}

void putFrames (const Frame* frames, int count, Records& records)
{
    // rows() gives one row per field, and row r at sample i receives field r of frame i.
    auto rows = records.rows();
    for (int i = 0; i < count; ++i)
    {
        const auto fields = fieldsOf (frames[i]);
        for (size_t r = 0; r < rows.size(); ++r)
            rows[r][i] = fields[r];
    }
}

void takeFrames (Records& records, int count, Frame* frames)
{
    const auto rows = records.rows();
    for (int i = 0; i < count; ++i)
    {
        Fields fields {};
        for (size_t r = 0; r < rows.size(); ++r)
            fields[r] = rows[r][i];
        // Rebuilds a Frame from one float per row. bit_cast needs equal sizes, which the
        // static_assert guarantees.
        frames[i] = std::bit_cast<Frame> (fields);
    }
}

// Hands the records over in the processor's chunks of at most 256 samples.
std::vector<Frame> runStage (SaturationOutput& stage, std::vector<Frame> frames, int numChannels, int chunk = 256)
{
    const int length = static_cast<int> (frames.size());
    // One Records is reused for every chunk, and putFrames overwrites the rows before each process
    // call.
    auto records = std::make_unique<Records>();
    for (int offset = 0; offset < length; offset += chunk)
    {
        // The last chunk may be shorter: 300 records in chunks of 256 go in as 256 and then 44.
        const int count = std::min (chunk, length - offset);
        putFrames (frames.data() + offset, count, *records);
        stage.process (records.get(), numChannels, count);
        takeFrames (*records, count, frames.data() + offset);
    }
    return frames;
}

std::unique_ptr<SaturationOutput> preparedStage (double sampleRate, int channels, bool enabled, double amount)
{
    auto stage = std::make_unique<SaturationOutput>();
    // EXPECT rather than ASSERT, so a refused preparation is reported and the stage is still
    // returned for the test to use.
    EXPECT_TRUE (stage->prepare (sampleRate, channels, enabled, amount));
    return stage;
}

// What a mono saturator alone makes of one channel's wet signal, run in the
// same chunks as the stage runs it (channels are processed independently).
std::vector<float> saturatedWet (const std::vector<Frame>& frames, int channel, double amount, int chunk = 256)
{
    SaturationProcessor saturator;
    saturator.setControls (true, amount);
    // Prepared as mono with blocks of 256, the stage's largest chunk, so its filter state moves in
    // step with the stage's per-channel saturation.
    EXPECT_TRUE (saturator.prepare (48000.0, 1, 256));
    std::vector<float> wet;
    for (const auto& frame : frames)
        wet.push_back (frame.wet[channel]);
    for (size_t offset = 0; offset < wet.size(); offset += static_cast<size_t> (chunk))
    {
        float* channels[] { wet.data() + offset };
        // The last call takes whatever is left, the same split that runStage makes.
        saturator.process (channels, 1, std::min (chunk, static_cast<int> (wet.size() - offset)), false);
    }
    return wet;
}

TEST (SaturationOutput, IsReadyWithTheSaturatorsLatencyAtEveryRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int channels : { 1, 2 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, " << channels << " channels");
            SaturationOutput stage;
            EXPECT_TRUE (stage.prepare (rate, channels, true, 0.25));
            EXPECT_TRUE (stage.ready);
            EXPECT_EQ (stage.latency, oversamplerLatency);
            // The stage's latency must equal the one its own saturator reports.
            EXPECT_EQ (stage.saturator.latencySamples(), oversamplerLatency);
            EXPECT_EQ (stage.position, 0);
        }
}

struct FailedPreparation
{
    const char* name;
    double sampleRate;
    int channels;
};

TEST (SaturationOutput, FailedPreparationLeavesTheStageNotReadyAndPassingRecordsThrough)
{
    // Each case is one that prepare refuses: 0 or 17 channels, a rate of 7999 Hz, or NaN.
    const FailedPreparation cases[] {
        { "no input channels", 48000.0, 0 },
        { "17 channels", 48000.0, 17 },
        { "rate below the range", 7999.0, 2 },
        { "rate not a number", std::numeric_limits<double>::quiet_NaN(), 2 },
    };
    const auto input = records (300);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SaturationOutput fresh;
        EXPECT_FALSE (fresh.prepare (c.sampleRate, c.channels, true, 1.0));

        // A stage that was ready before gives up its earlier preparation too.
        auto earlier = preparedStage (48000.0, 2, true, 1.0);
        // A refused re-preparation must also drop the readiness the stage had before.
        EXPECT_FALSE (earlier->prepare (c.sampleRate, c.channels, true, 1.0));

        for (auto* stage : { &fresh, earlier.get() })
        {
            EXPECT_FALSE (stage->ready);
            EXPECT_EQ (stage->latency, 0);
            // A stage that is not ready hands every field of every record back unchanged and
            // undelayed, with the latency reported as 0.
            const auto output = runStage (*stage, input, 2);
            for (size_t n = 0; n < input.size(); ++n)
                ASSERT_EQ (fieldsOf (output[n]), fieldsOf (input[n])) << "record " << n;
        }
    }
}

TEST (SaturationOutput, NeverPreparedPassesRecordsThroughUndelayed)
{
    SaturationOutput stage;
    const auto input = records (300);
    const auto output = runStage (stage, input, 2);
    for (size_t n = 0; n < input.size(); ++n)
        ASSERT_EQ (fieldsOf (output[n]), fieldsOf (input[n])) << "record " << n;
}

struct UnsaturatedStage
{
    const char* name;
    bool enabled;
    double amount;
};

TEST (SaturationOutput, WithoutSaturationEveryFieldComesOutDelayedByTheLatency)
{
    // The two ways of leaving saturation off: disabled, or enabled with amount 0.
    const UnsaturatedStage cases[] { { "switched off", false, 1.0 }, { "amount 0", true, 0.0 } };
    const auto input = records (1000);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto stage = preparedStage (48000.0, 2, c.enabled, c.amount);
        // Chunks of 100 put the chunk edges away from the 256 limit, so the delay line must carry
        // its position across ten calls.
        const auto output = runStage (*stage, input, 2, 100);
        for (int n = 0; n < 1000; ++n)
            ASSERT_EQ (fieldsOf (output[static_cast<size_t> (n)]), fieldsOf (delayedRecord (input, n))) << "record " << n;
    }
}

// The output keeps its non-wet part and takes the saturated wet in place of
// the wet, in the channels that have one; all the other fields come out
// delayed.
void expectWetReplaced (const std::vector<Frame>& output, const std::vector<Frame>& input,
                        const std::vector<std::vector<float>>& saturatedChannels)
{
    for (int n = 0; n < static_cast<int> (output.size()); ++n)
    {
        const auto at = static_cast<size_t> (n);
        Frame expected = delayedRecord (input, n);
        for (size_t c = 0; c < saturatedChannels.size(); ++c)
            expected.output[c] = saturatedChannels[c][at] - expected.wet[c] + expected.output[c];
        ASSERT_EQ (fieldsOf (output[at]), fieldsOf (expected)) << "record " << n;
    }
}

TEST (SaturationOutput, SaturationReplacesTheWetPartOfTheDelayedOutput)
{
    const auto input = records (1000);
    auto stage = preparedStage (48000.0, 2, true, 1.0);
    const auto output = runStage (*stage, input, 2);

    const auto left = saturatedWet (input, 0, 1.0);
    // Each channel is compared against its own mono saturator, since channels are processed
    // independently.
    expectWetReplaced (output, input, { left, saturatedWet (input, 1, 1.0) });

    // At drive 6 the saturated wet keeps to about 1/6, while the wet input
    // reaches 0.9.
    const auto loudest = std::max_element (left.begin(), left.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
    // The bounds bracket 1/6, about 0.167.
    EXPECT_LT (std::abs (*loudest), 0.2f);
    EXPECT_GT (std::abs (*loudest), 0.15f);
}

// A mono preparation handed a stereo chunk saturates only channel 0; channel 1
// holds no saturated signal and must come out as its delayed record, not with
// its undelayed wet mixed in.
TEST (SaturationOutput, ChannelsTheSaturatorWasNotPreparedForKeepTheirDelayedOutput)
{
    const auto input = records (1000);
    auto stage = preparedStage (48000.0, 1, true, 1.0);
    // A stereo chunk sent to a mono-prepared stage, so only channel 0 gets a saturated
    // replacement.
    const auto output = runStage (*stage, input, 2);
    expectWetReplaced (output, input, { saturatedWet (input, 0, 1.0) });
}

struct RefusedCall
{
    const char* name;
    bool nullFrames;
    int numChannels;
    int numSamples;
};

TEST (SaturationOutput, RefusedCallsChangeNeitherTheRecordsNorTheStage)
{
    // Each case is a call the stage must refuse, leaving the chunk's records, its position and its
    // delay line as they were.
    const RefusedCall cases[] {
        { "257 samples", false, 2, 257 }, { "3 channels", false, 3, 64 },  { "no channels", false, 0, 64 },
        { "no samples", false, 2, 0 },    { "null records", true, 2, 64 },
    };

    auto stage = preparedStage (48000.0, 2, true, 1.0);
    // Running 100 records first leaves a nonzero position and a filled delay line, so a refused
    // call that touched either would show.
    runStage (*stage, records (100), 2);
    const int position = stage->position;
    // A snapshot of the delay line, compared byte for byte after each refused call.
    const auto delayLine = std::make_unique<decltype (stage->delayLine)> (stage->delayLine);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto input = records (256);
        auto chunk = std::make_unique<Records>();
        putFrames (input.data(), 256, *chunk);
        stage->process (c.nullFrames ? nullptr : chunk.get(), c.numChannels, c.numSamples);
        std::vector<Frame> frames (256);
        // Even when null is passed, the chunk is read back and must equal the input.
        takeFrames (*chunk, 256, frames.data());
        for (size_t n = 0; n < input.size(); ++n)
            ASSERT_EQ (fieldsOf (frames[n]), fieldsOf (input[n])) << "record " << n;
        EXPECT_EQ (stage->position, position);
        EXPECT_EQ (std::memcmp (delayLine.get(), &stage->delayLine, sizeof (stage->delayLine)), 0);
    }
}

TEST (SaturationOutput, ResetClearsTheDelayLineAndKeepsReadinessAndLatency)
{
    auto stage = preparedStage (48000.0, 2, false, 0.25);
    runStage (*stage, records (500), 2);

    // After reset, the output must be exactly the delayed records with zero frames first, which
    // shows that nothing from the earlier 500 records is left in the delay line.
    stage->reset (false, 0.25);
    EXPECT_TRUE (stage->ready);
    EXPECT_EQ (stage->latency, oversamplerLatency);
    EXPECT_EQ (stage->position, 0);

    const auto input = records (300);
    const auto output = runStage (*stage, input, 2);
    for (int n = 0; n < 300; ++n)
        ASSERT_EQ (fieldsOf (output[static_cast<size_t> (n)]), fieldsOf (delayedRecord (input, n))) << "record " << n;
}

// The audio thread must not allocate; JUCE's oversampler allocates only when
// it is built.
TEST (SaturationOutput, ProcessingResettingAndControlChangesAllocateNothing)
{
    auto stage = preparedStage (48000.0, 2, true, 0.5);
    auto chunk = std::make_unique<Records>();
    putFrames (records (256).data(), 256, *chunk);
    std::vector<float> longBlock (1000, 0.25f);

    // Counts the heap allocations and frees made while the lambda runs.
    const auto count = varncomp::test::countAllocations (
        [&]
        {
            for (int block = 0; block < 40; ++block)
            {
                // Switches saturation off every tenth block and steps the amount through 0 to 0.6,
                // so the control changes keep happening while the stage processes.
                stage->saturator.setControls (block % 10 != 0, 0.1 * (block % 7));
                stage->process (chunk.get(), 2, 256);
            }
            stage->reset (true, 1.0);
            // After the reset, processes 1 channel and 17 samples, a size other than the prepared
            // one.
            stage->process (chunk.get(), 1, 17);
            float* channels[] { longBlock.data() };
            // Calls the saturator directly with 1000 samples, more than the 256 the stage
            // processes at once, and still expects no allocation.
            stage->saturator.process (channels, 1, 1000, false);
        });

    EXPECT_EQ (count.allocations, 0u);
    EXPECT_EQ (count.deallocations, 0u);
}

} // namespace
