// The saturator lets its oversampler sleep while nothing of the wet path is
// heard (switch resting off, or drive resting at 0) and replays what it
// missed before the wet is heard again. These tests hold it against a plain
// model whose oversampler never sleeps: the output must match to the bit.

#include "engines/SaturationProcessor.h"
#include "engines/Waveshaper.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Both the saturator and the model run at this rate. The model's ramp lengths come from it: the
// switch ramp is floor(0.01 × 48000) = 480 input samples. The drive ramp is floor(0.04 × 48000) =
// 1920 steps, taken once per 4x sample, so it also spans 480 input samples.
constexpr double rate = 48000.0;
// The model's oversampler and input buffer are sized for this many samples, so each process call
// must pass no more than this; the test passes 100.
constexpr int chunk = 256;

// A linear ramp as the saturator's controls define it: `length` steps of
// (new - current) / length, landing exactly on the target.
struct ModelRamp
{
    // current is the last value returned, step is the change per call, and remaining counts the
    // calls left; length must be set to a positive count before moveTo is used.
    double current = 0.0, target = 0.0, step = 0.0;
    int remaining = 0, length = 0;

    void moveTo (double value)
    {
        // Repeating the same target leaves a running ramp alone, so re-sending unchanged controls
        // does not restart it. A new target restarts from current over the full length: from 0.5
        // toward 0 with length 480, step = -0.5 / 480.
        if (value == target)
            return;
        target = value;
        remaining = length;
        step = (value - current) / length;
    }

    double next()
    {
        if (remaining > 0)
        {
            current += step;
            // Summing step may stop just short of the target, so the last call sets it exactly;
            // the model depends on this, because it tests the switch against exactly 1.0 and 0.0.
            if (--remaining == 0)
                current = target;
        }
        return current;
    }
};

// Mono model, oversampler always running: dry delayed by the latency; wet =
// the stage's waveshaper, tanh (x drive) / drive, at 4x; out = dry, wet or the linear blend.
class AlwaysAwakeModel
{
public:
    AlwaysAwakeModel (bool enabled, double amount)
        : oversampler (1, 2, juce::dsp::Oversampling<double>::filterHalfBandFIREquiripple, true, true), input (1, chunk)
    {
        oversampler.initProcessing (chunk);
        // The latency is rounded to whole samples and the dry delay line gets that many slots, so
        // dry sample i lines up with the wet sample leaving the oversampler at the same time.
        latency = static_cast<int> (std::round (oversampler.getLatencyInSamples()));
        dryLine.assign (static_cast<size_t> (latency), 0.0);
        switchRamp.length = static_cast<int> (std::floor (0.01 * rate));
        driveRamp.length = static_cast<int> (std::floor (0.04 * rate));
        // Both ramps start at rest on their targets, so the first block has no ramp.
        switchRamp.current = switchRamp.target = enabled ? 1.0 : 0.0;
        driveRamp.current = driveRamp.target = 6.0 * amount;
    }

    void setControls (bool enabled, double amount)
    {
        switchRamp.moveTo (enabled ? 1.0 : 0.0);
        driveRamp.moveTo (6.0 * amount);
    }

    void process (float* samples, int length)
    {
        std::vector<double> dry (static_cast<size_t> (length)), switches (dry), drives (dry);
        for (int i = 0; i < length; ++i)
        {
            // A non-finite input becomes 0 before it reaches either the dry line or the
            // oversampler.
            const double x = std::isfinite (samples[i]) ? static_cast<double> (samples[i]) : 0.0;
            input.setSample (0, i, x);
            // The line is read before it is written, so the value read was stored exactly latency
            // samples earlier.
            dry[static_cast<size_t> (i)] = dryLine[static_cast<size_t> (position)];
            dryLine[static_cast<size_t> (position)] = x;
            position = (position + 1) % latency;
            switches[static_cast<size_t> (i)] = switchRamp.next();
        }

        juce::dsp::AudioBlock<double> block (input);
        auto sub = block.getSubBlock (0, static_cast<size_t> (length));
        auto up = oversampler.processSamplesUp (sub);
        double* oversampled = up.getChannelPointer (0);
        // Drive advances once per 4x sample, four times per input sample. Input sample i records
        // the drive of its last sub-sample (k % 4 == 3); for example, i = 2 takes k = 11.
        for (int k = 0; k < 4 * length; ++k)
        {
            const double drive = driveRamp.next();
            if (k % 4 == 3)
                drives[static_cast<size_t> (k / 4)] = drive;
            varncomp::shapeSamples (oversampled + k, &drive, 1);
        }
        // Downsampling writes into sub, which is the input buffer itself, so input.getSample now
        // reads the wet signal.
        oversampler.processSamplesDown (sub);

        for (int i = 0; i < length; ++i)
        {
            const auto at = static_cast<size_t> (i);
            const double s = switches[at];
            double out = dry[at];
            // Output stays dry whenever the switch or the drive is 0 at that sample. A switch of
            // exactly 1 takes the wet unblended; otherwise the result blends, so s = 0.25 gives
            // 0.75 dry plus 0.25 wet.
            if (s != 0.0 && drives[at] != 0.0)
                out = s == 1.0 ? input.getSample (0, i) : (1.0 - s) * dry[at] + s * input.getSample (0, i);
            samples[i] = static_cast<float> (out);
        }
    }

private:
    juce::dsp::Oversampling<double> oversampler;
    juce::AudioBuffer<double> input;
    int latency = 0;
    std::vector<double> dryLine;
    int position = 0;
    ModelRamp switchRamp, driveRamp;
};

// Comparing bit patterns fails on any difference, even 0.0 against -0.0.
std::uint32_t bitsOf (float value)
{
    return std::bit_cast<std::uint32_t> (value);
}

struct Controls
{
    // A change is applied only when the 100-sample loop offset equals this value, so it must be a
    // multiple of 100 below the test length.
    int fromSample;
    bool enabled;
    double amount;
};

struct SleepCase
{
    const char* name;
    // All three entries are applied in order, and a repeated identical entry does nothing because
    // ModelRamp::moveTo ignores an unchanged target.
    Controls controls[3];
};

TEST (SaturationSleep, WakingUpGivesWhatAnOversamplerThatNeverSleptGives)
{
    const SleepCase cases[] {
        { "switch off for long, then on", { { 0, false, 0.5 }, { 6000, true, 0.5 }, { 6000, true, 0.5 } } },
        { "switch off shorter than the kept history", { { 0, true, 0.5 }, { 2000, false, 0.5 }, { 2600, true, 0.5 } } },
        { "drive at 0 for long, then up", { { 0, true, 0.0 }, { 6000, true, 0.7 }, { 6000, true, 0.7 } } },
        { "drive at 0 briefly, switch fading", { { 0, true, 0.3 }, { 2000, true, 0.0 }, { 3000, false, 0.6 } } },
    };
    constexpr int length = 12000;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        varncomp::SaturationProcessor saturator;
        // Controls are set before prepare, so the saturator starts at rest on the same values the
        // model's constructor takes.
        saturator.setControls (c.controls[0].enabled, c.controls[0].amount);
        ASSERT_TRUE (saturator.prepare (rate, 1, chunk));
        AlwaysAwakeModel model (c.controls[0].enabled, c.controls[0].amount);

        // The test runs 12000 samples in blocks of 100, and each block is compared before the next
        // one runs.
        for (int offset = 0; offset < length; offset += 100)
        {
            for (const auto& change : c.controls)
                if (change.fromSample == offset)
                {
                    saturator.setControls (change.enabled, change.amount);
                    model.setControls (change.enabled, change.amount);
                }

            std::vector<float> block (100);
            for (int i = 0; i < 100; ++i)
                block[static_cast<size_t> (i)] =
                    static_cast<float> (0.9 * std::sin (0.013 * (offset + i)) + 0.2 * std::sin (0.31 * (offset + i)));
            auto expected = block;
            float* channels[1] { block.data() };
            saturator.process (channels, 1, 100, false);
            model.process (expected.data(), 100);

            // ASSERT stops each case at its first mismatch and reports the absolute sample index.
            for (int i = 0; i < 100; ++i)
                ASSERT_EQ (bitsOf (block[static_cast<size_t> (i)]), bitsOf (expected[static_cast<size_t> (i)])) << "sample " << offset + i;
        }
    }
}
} // namespace
